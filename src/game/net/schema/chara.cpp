/*
 * Reads and changes what a character wears in the main set EQU, the looks set CD_EQU and the sub
 * slots of SUB. The two sets have fixed slots, so taking an item off writes 0 there, while SUB
 * drops the whole record. RemoveEquip tries the three in turn and stops at the first success.
 */
#include "game/net/schema/chara.h"

#include "engine/base/copy.h"

namespace {

// A missing set gives seven zeros, so with two filled sub slots the visual ids of GetAllEquip
// still start at index 9.
List<int64_t> SlotIds(const Ref<EquipData>& set) {
    return set ? set->GetArray() : EquipData().GetArray();
}

// The list holds pointers into the set, so the write lands in the real slot. An id of 0 matches an
// empty slot.
bool ClearFirstSlotHolding(const Ref<EquipData>& set, int64_t id) {
    if (!set) return false;
    List<int64_t*> slots{&set->HD, &set->BD, &set->WL, &set->WR};
    for (const Ref<EquipData::Accessory>& accessory : set->AC)
        if (accessory) slots.Add(&accessory->ID);
    int64_t* const slot = slots.Find([id](const int64_t* held) { return *held == id; });
    if (slot) *slot = 0;
    return slot != nullptr;
}

auto InSlot(int no) {
    return [no](const Ref<SubEquip>& entry) { return entry && entry->NO == no; };
}

}  // namespace

List<int64_t> CharaDetail::GetAllEquip4Status() const {
    List<int64_t> ids = SlotIds(EQU);
    for (const Ref<SubEquip>& entry : SUB)
        if (entry && entry->ID > 0) ids.Add(entry->ID);
    return ids;
}

List<int64_t> CharaDetail::GetAllEquip() const {
    List<int64_t> ids = GetAllEquip4Status();
    ids.AddRange(SlotIds(CD_EQU));
    return ids;
}

int64_t CharaDetail::GetSubEquip(int no) const {
    const Ref<SubEquip> entry = SUB.Find(InSlot(no));
    return entry ? entry->ID : 0;
}

void CharaDetail::SetSubEquip(int index, const Ref<InventoryInfo>& inventory) {
    if (SUB.IsNull()) SUB.Clear();
    // Must precede the search for the slot: the record dropped here may be the one at this index,
    // and an item must not stay in two slots.
    if (inventory) RemoveSubEquip(inventory->ID);
    const Ref<SubEquip> entry = SUB.Find(InSlot(index));
    if (!inventory) {
        if (entry) SUB.Remove(entry);
    } else if (entry) {
        entry->ID = inventory->ID;
    } else {
        SUB.Add(MakeRef(SubEquip{.ID = inventory->ID, .NO = index}));
    }
}

bool CharaDetail::RemoveMainEquip(int64_t inv) {
    return ClearFirstSlotHolding(EQU, inv);
}

bool CharaDetail::RemoveVisualEquip(int64_t inv) {
    return ClearFirstSlotHolding(CD_EQU, inv);
}

bool CharaDetail::RemoveSubEquip(int64_t inv) {
    const Ref<SubEquip> entry = SUB.Find([inv](const auto& held) { return held && held->ID == inv; });
    return entry && SUB.Remove(entry);
}

bool CharaDetail::RemoveEquip(int64_t inv) {
    return RemoveMainEquip(inv) || RemoveVisualEquip(inv) || RemoveSubEquip(inv);
}

Ref<CharaDetail> CharaDetail::Clone() const {
    const Ref<CharaDetail> copy = MakeRef(DeepCopy(*this));
    // Puts the shared list and look back in place of the deep copies.
    copy->ELM = ELM;
    copy->MK = MK;
    return copy;
}
