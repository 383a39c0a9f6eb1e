// Breaking items down into materials: the rucksack's list in that mode, and the preview of what a selection yields.
#pragma once

#include "game/assets/master/master_item.h"
#include "game/items/list/item_wrap_list.h"
#include "game/ui/widgets/ui_list_view_base.h"

class InventoryListView;
class UILongTapButton;
class UIScrollListArrow;
class UITweenReset;

// What an item breaks down into; nothing for one that cannot be.
Rows<MasterItem::ResoItem> RestoreYield(const Ref<InventoryInfo>& inv);

// An item beside what it breaks down into. A touch anywhere on the row is one on the item's tile, so that a tap on its
// name selects it as a tap on its picture does.
class InventoryListRestoreItem : public Component {
public:
    // Shows the name and the yield, and gives the tile on which the item itself is to be shown.
    Handle<ItemBar> Init(const Ref<InventoryInfo>& inv);

protected:
    void OnWake() override;

private:
    Handle<InventoryListItemBar> m_sOrgItem;
    Handle<InventoryListItemBar> m_sRestoreItem;
    Handle<Label> m_sName;
    Handle<UILongTapButton> m_sTouch;
};

// One such row for each item.
class RestoreItemList : public ItemWrapList {
public:
    void InitItem(int index, Handle<SceneObject> target) override;

private:
    Handle<InventoryListView> m_sView;
};

// The preview popup.
class InventoryListRestoreList : public UIListViewBase<ItemBar> {
public:
    void Init(const InventoryList::Items& inv);
    void OnClose();
    void OnCloseEnd() { Object()->SetActive(false); }

private:
    Handle<UITweenReset> m_sAnim;
    Handle<UIScrollListArrow> m_sArrow;
    Handle<Label> m_sSelectNum;
};
