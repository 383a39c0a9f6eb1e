/*
 * Keeps one growing table of slots: a tracked object holds a slot, and handles find it by number
 * and generation.
 */
#include "engine/base/handle.h"

#include <vector>

struct Tracked::Table {
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> free;
};

Tracked::Slot* Tracked::s_slots = nullptr;

Tracked::Table& Tracked::TheTable() {
    // Never destroyed: static objects hold handles and die in no fixed order.
    static auto* table = new Table;
    return *table;
}

Tracked::Tracked() {
    Table& table = TheTable();
    if (table.free.empty()) {
        m_slot = static_cast<uint32_t>(table.slots.size());
        table.slots.push_back({});
        // Growing may move the slots, so the pointer that handles read through is fetched again.
        s_slots = table.slots.data();
    } else {
        m_slot = table.free.back();
        table.free.pop_back();
    }
    s_slots[m_slot].target = this;
}

Tracked::~Tracked() {
    Untrack();
}

void Tracked::Untrack() {
    if (!m_slot) return;
    // The raised generation keeps old handles empty even after the slot is given out again.
    s_slots[m_slot] = {nullptr, s_slots[m_slot].generation + 1};
    TheTable().free.push_back(m_slot);
    m_slot = 0;
}
