// GachaMaterialList: what one drawn item breaks down into, a row for each material; a row opens the item's card.
#pragma once

#include "game/messages/home/gacha_lot.h"
#include "game/ui/ui_window_base.h"

class ItemBar;

class GachaMaterialList : public UIWindowBase {
public:
    void Init(const Ref<ShopGachaLot::LotResult>& target);
    void OnDetail(Handle<ItemBar> target);
    int ShownRows() const;

private:
    Handle<SceneObject> m_sGrid;
    Handle<SceneObject> m_trDetailRoot;
    List<Handle<ItemBar>> m_vListItem;
};
