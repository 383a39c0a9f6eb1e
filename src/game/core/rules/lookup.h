// Lookups that give null rather than fail, because the rules also run before the tables are loaded and on ids that
// the server sent.
#pragma once

#include <cstdint>

#include "engine/base/list.h"
#include "game/assets/master/master_data.h"
#include "game/net/schema/inventory.h"

// FindRow(MasterData::Item, df)
template <class Table>
auto FindRow(const Ref<Table>& table, int key) -> decltype(table->Find(key)) {
    return table ? table->Find(key) : nullptr;
}

// The id 0 stands for an empty slot and finds nothing.
inline Ref<InventoryInfo> FindItem(const List<Ref<InventoryInfo>>& items, int64_t id) {
    if (id == 0) return nullptr;
    return items.Find([id](const Ref<InventoryInfo>& item) { return item && item->ID == id; });
}
