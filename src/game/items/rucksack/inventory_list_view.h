// InventoryListView: the item list of the rucksack screen. It keeps the entries of a tab, that tab's sort and filter,
// the selection and the carried count. It knows nothing of the server.
#pragma once

#include "game/items/list/item_selection.h"
#include "game/items/list/item_wrap_list.h"
#include "game/items/rucksack/inventory_kinds.h"

class RestoreItemList;
class SortBar;

class InventoryListView : public Component {
public:
    using Items = InventoryList::Items;

    void Init(EInventoryEditKind editKind, EInventoryMainTabKind kind, int limit, Items inventories);
    // These rebuild the list and keep the selection.
    void Init(EInventoryMainTabKind kind);
    void Init();
    // Clears the selection and rebuilds.
    void UpdateInventory(Items inventories);
    virtual void UpdateLimit(int limit);

    // Both take effect with the next rebuild.
    void SetMode(EInventoryEditKind editKind) { m_eEditMode = editKind; }
    void InitEvent(ItemBarEvent selectEvent, ItemBarEvent detailEvent);
    // Shows an entry on a tile as the mode wants it.
    void InitItemBar(Handle<ItemBar> target, const Ref<InventoryInfo>& inv) const;

    // The selection follows the tile's mark.
    void Select(Handle<ItemBar> item) { m_vSelectList.Set(item->Info(), item->Select()); }
    // Selects the plain materials that are shown. When they all are selected already, it releases everything that is
    // shown and answers false.
    bool SelectAll();
    void ResetSelect();
    const ItemSelection& SelectList() const { return m_vSelectList; }

    const Items& Shown() const { return m_vDispInventories; }
    int ItemNum() const { return m_vDispInventories.Count(); }

private:
    void ShowCount();

    Handle<ItemWrapList> m_sNormalList;
    Handle<RestoreItemList> m_sRestore;
    Handle<SortBar> m_sSortBar;
    Handle<Label> m_sCount;

    EInventoryEditKind m_eEditMode = EInventoryEditKind::eLIST;
    EInventoryMainTabKind m_eFilterGroup = EInventoryMainTabKind::eALL;
    Items m_vInventories;
    Items m_vDispInventories;
    ItemSelection m_vSelectList;
    int m_iHaveNum = 0;
    int m_iLimitNum = 0;
    ItemBarEvent m_sSelectEvent;
    ItemBarEvent m_sDetailEvent;
};

// The view's grid, in every mode but eRESTORE.
class InventoryNormalListView : public ItemWrapList {
protected:
    void InitItemBar(Handle<ItemBar> target, const Ref<InventoryInfo>& inv) override;

private:
    Handle<InventoryListView> m_sView;
};
