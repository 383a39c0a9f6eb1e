// ItemSelection: the items that the player has picked, in the order of picking. Items are the same when their ids are.
#pragma once

#include <unordered_set>

#include "game/net/schema/inventory.h"

class ItemSelection {
public:
    using Item = Ref<InventoryInfo>;

    const InventoryList::Items& Items() const { return m_items; }
    List<int64_t> IDs() const;
    int Count() const { return m_items.Count(); }
    bool Contains(const Item& item) const { return item && m_ids.contains(item->ID); }
    // How many of these are selected.
    int CountAmong(const InventoryList::Items& items) const;

    void Set(const Item& item, bool selected);
    void Add(const InventoryList::Items& items);
    void Remove(const InventoryList::Items& items);
    void Clear() { *this = {}; }

private:
    InventoryList::Items m_items;
    std::unordered_set<int64_t> m_ids;
};
