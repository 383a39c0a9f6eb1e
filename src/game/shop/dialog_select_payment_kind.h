// DialogSelectPaymentKind: lets the player choose how to pay when one product takes several currencies. There is
// one entry for each price group.
#pragma once

#include "engine/base/callback.h"
#include "game/messages/home/item_shop.h"
#include "game/ui/ui_window_base.h"

class Button;
class Label;
class Picture;

class DialogSelectPaymentKindItem : public Component {
public:
    void Init(List<Ref<ShopComInfo::ShopSellInfo>> prices);
    Ref<ShopComInfo::ShopSellInfo> Price() const { return m_sCurrentPrice; }

private:
    Handle<Label> m_sPrice;
    Handle<Picture> m_txWealthIcon;
    Handle<Picture> m_txFaceIcon;
    Handle<Button> m_sButton;
    Ref<ShopComInfo::ShopSellInfo> m_sCurrentPrice;
    List<Ref<ShopComInfo::ShopSellInfo>> m_vPriceList;
};

class DialogSelectPaymentKind : public UIWindowBase {
public:
    static Handle<DialogSelectPaymentKind> Create();
    // `onSelect` runs once the dialog has closed, with no price when the player chose none.
    void Init(const List<Ref<ShopComInfo::ShopSellInfo>>& prices, Callback<Ref<ShopComInfo::ShopSellInfo>> onSelect);

    void OnDecide(Handle<DialogSelectPaymentKindItem> entry);
    void OnCloseEnd() override;

private:
    Handle<SceneObject> m_sGrid;
    Handle<DialogSelectPaymentKindItem> m_sPrefab;
    List<Handle<DialogSelectPaymentKindItem>> m_vListItem;
    Ref<ShopComInfo::ShopSellInfo> m_sSelect;
    Callback<Ref<ShopComInfo::ShopSellInfo>> m_sOnSelect;
};
