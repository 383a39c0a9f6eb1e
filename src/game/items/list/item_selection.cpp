/*
 * The picks live twice, as a list that keeps their order and as a set of ids that answers
 * membership, and every change has to keep the two in step.
 */
#include "game/items/list/item_selection.h"

List<int64_t> ItemSelection::IDs() const {
    return m_items.Map([](const Item& item) { return item->ID; });
}

int ItemSelection::CountAmong(const InventoryList::Items& items) const {
    return static_cast<int>(std::ranges::count_if(items, [this](const Item& item) { return Contains(item); }));
}

void ItemSelection::Set(const Item& item, bool selected) {
    if (selected)
        Add({item});
    else
        Remove({item});
}

void ItemSelection::Add(const InventoryList::Items& items) {
    for (const Item& item : items)
        if (m_ids.insert(item->ID).second) m_items.Add(item);
}

void ItemSelection::Remove(const InventoryList::Items& items) {
    // The ids go first, since the sweep keeps just what Contains still finds.
    for (const Item& item : items) m_ids.erase(item->ID);
    m_items.RemoveAll([this](const Item& item) { return !Contains(item); });
}
