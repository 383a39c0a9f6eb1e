/*
 * Holds the item lists of the inventory and the map form of a single item. Searches and merges
 * walk the lists in the order of kLists, and joined results share the item records instead of
 * copying them. Both forms of Add first remove the incoming ids from all four lists and then
 * append, so an item that changes storage does not remain in its old one. Changes to the lists end
 * in UpdateCount, which keeps the counts in INFO in step with the container and the rucksack.
 */
#include "game/net/schema/inventory.h"

#include <initializer_list>
#include <unordered_set>

#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"

namespace {

using Items = InventoryList::Items;

// In the order in which they are searched and merged.
constexpr Items InventoryList::* kLists[] = {&InventoryList::CON, &InventoryList::RCK, &InventoryList::EQU,
                                             &InventoryList::CD_EQU};

// Builds a new list without null entries, so callers may read each item unchecked.
Items Join(std::initializer_list<const Items*> lists) {
    Items joined = Items::Empty();
    for (const Items* list : lists)
        for (const Ref<InventoryInfo>& item : *list)
            if (item) joined.Add(item);
    return joined;
}

auto HasId(int64_t id) {
    return [id](const Ref<InventoryInfo>& item) { return item && item->ID == id; };
}

auto IsKind(int df) {
    return [df](const Ref<InventoryInfo>& item) { return item && item->DF == df; };
}

// A null source means nothing to add and leaves the target as it was.
void Append(Items& list, const Items& items) {
    if (!items.IsNull()) list.AddRange(Join({&items}));
}

// A capacity created here starts with a count of 0 and a size of 100, the defaults of Have.
void AddMissingCapacities(InventoryList& inventory) {
    if (!inventory.INFO) inventory.INFO = MakeRef<InventoryList::Info>();
    if (!inventory.INFO->CON) inventory.INFO->CON = MakeRef<InventoryList::Have>();
    if (!inventory.INFO->RCK) inventory.INFO->RCK = MakeRef<InventoryList::Have>();
}

}  // namespace

int InventoryInfo::SUB() const {
    return PLC == static_cast<int>(EStorageKind::eSUBEQUIP) ? 1 : 0;
}

// Overwrites PLC as a whole: with any value but 1, an item marked eRUCK becomes eNONE.
void InventoryInfo::SetSUB(int sub) {
    PLC = static_cast<int>(sub == 1 ? EStorageKind::eSUBEQUIP : EStorageKind::eNONE);
}

Ref<InventoryInfo> InventoryInfo::DeepCopy() const {
    const Ref<InventoryInfo> copy = MakeRef(*this);
    // Copying the record copies only the reference, so the status needs its own copy or a change
    // of level would show in both items.
    if (STT) copy->STT = MakeRef(*STT);
    return copy;
}

void InventoryInfo::MakeTutorialData(int no) {
    static const List<int> kPlaceholders{10710001, 10730001, 10220001, 10200001};
    // Accepts 1 to 4 and leaves the item untouched otherwise. The subtraction is done in 64 bits,
    // so even the smallest int cannot overflow.
    if (!kPlaceholders.HasIndex(no - 1LL)) return;
    ID = no;
    DF = kPlaceholders[no - 1];
    QTY = 50;
    TRT = 0;
}

ValueMap InventoryInfo::ToDictionary(const Ref<InventoryInfo>& info) {
    if (!info) return {};
    // This changes the item passed in, so other holders of the same record see the new status too.
    if (!info->STT) info->STT = MakeRef<InventoryStatus>();
    const InventoryStatus& status = *info->STT;
    // PLC travels only as the SUB flag. An item stored as eRUCK therefore comes back from
    // FromDictionary as eNONE.
    return {{"ID", info->ID},        {"DF", info->DF},      {"CATEG", info->CATEG},      {"QTY", info->QTY},
            {"QUA", info->QUA},      {"STT_LV", status.LV}, {"STT_LVCAP", status.LVCAP}, {"STT_LVBRK", status.LVBRK},
            {"STT_EXP", status.EXP}, {"TRT", info->TRT},    {"HLD", info->HLD},          {"EC", info->EC},
            {"SUB", info->SUB()},    {"NEW", info->NEW},    {"QTEXP", info->QTEXP}};
}

Ref<InventoryInfo> InventoryInfo::FromDictionary(const ValueMap& map) {
    if (map.IsNull()) return nullptr;
    // The map comes from another player: a value that does not convert counts as absent.
    const auto read = [&](const char* key, int& field) { field = map.At(key).ToInt().value_or(field); };
    const auto info = MakeRef<InventoryInfo>();
    info->ID = map.At("ID").ToLong().value_or(0);
    read("DF", info->DF);
    read("CATEG", info->CATEG);
    read("QTY", info->QTY);
    read("QUA", info->QUA);
    read("STT_LV", info->STT->LV);
    read("STT_LVCAP", info->STT->LVCAP);
    read("STT_LVBRK", info->STT->LVBRK);
    read("STT_EXP", info->STT->EXP);
    read("TRT", info->TRT);
    read("HLD", info->HLD);
    read("EC", info->EC);
    info->SetSUB(map.At("SUB").ToInt().value_or(0));
    read("NEW", info->NEW);
    read("QTEXP", info->QTEXP);
    return info;
}

bool InventoryList::Info::IsCapacityOver() const {
    // Either storage alone is enough. Worn items have no capacity and do not count.
    return (CON && CON->CNT > CON->SZ) || (RCK && RCK->CNT > RCK->SZ);
}

void InventoryList::Init() {
    for (const auto list : kLists)
        if ((this->*list).IsNull()) this->*list = Items::Empty();
    AddMissingCapacities(*this);
}

Items InventoryList::All() const {
    return Join({&RCK, &EQU, &CD_EQU});
}

Items InventoryList::AllAndContainer() const {
    return Join({&CON, &RCK, &EQU, &CD_EQU});
}

Items InventoryList::AllAndContainerConditional() const {
    return GameStateManager::Instance()->UseContainerItem() && !System_MenuManager::IsField() ? AllAndContainer()
                                                                                              : All();
}

Ref<InventoryInfo> InventoryList::Find(int64_t inventoryID, bool container) const {
    for (const auto list : kLists) {
        // Skipping the container makes an item that lies only there come back as null.
        if (list == &InventoryList::CON && !container) continue;
        if (Ref<InventoryInfo> item = (this->*list).Find(HasId(inventoryID))) return item;
    }
    return nullptr;
}

// The caller says whether this is the field, unlike AllAndContainerConditional, which asks the
// menu manager.
Items InventoryList::FindAll(int df, bool isField) const {
    return (!isField && GameStateManager::Instance()->UseContainerItem() ? AllAndContainer() : All())
        .FindAll(IsKind(df));
}

Items InventoryList::FindRck(int df) const {
    return RCK.FindAll(IsKind(df));
}

void InventoryList::Add(const Ref<InventoryList>& add) {
    if (!add) return;
    // A copy, because an inventory taken over from a reply may be asked to merge that same reply.
    const InventoryList incoming = *add;
    // Has to come before the appending, since removal goes by id and would take the new entries
    // out again.
    Remove(incoming.AllAndContainer());
    for (const auto list : kLists) Append(this->*list, incoming.*list);
    UpdateCount();
}

// The list is taken by value, so one of this inventory's own lists can be passed: Remove replaces
// the member, and the argument still holds the items to append.
void InventoryList::Add(EStorageKind strage, Items add) {
    Remove(add);
    switch (strage) {
        case EStorageKind::eCONTAINER: Append(CON, add); break;
        case EStorageKind::eRUCK: Append(RCK, add); break;
        case EStorageKind::eEQUIP: Append(EQU, add); break;
        case EStorageKind::eVIS_EQUIP: Append(CD_EQU, add); break;
        default: break;
    }
    // Remove has already counted, but before the new items were in.
    UpdateCount();
}

void InventoryList::Remove(const Items& remove) {
    if (!remove.IsNull()) Remove(Join({&remove}).Map([](const Ref<InventoryInfo>& item) { return item->ID; }));
}

// Drops every entry with a listed id, and null entries along with them. The order of the rest is
// kept, and a null list stays null.
void InventoryList::Remove(const List<int64_t>& itemIDs) {
    const std::unordered_set<int64_t> ids(itemIDs.begin(), itemIDs.end());
    for (const auto list : kLists) {
        if ((this->*list).IsNull()) continue;
        this->*list =
            (this->*list).FindAll([&](const Ref<InventoryInfo>& item) { return item && !ids.contains(item->ID); });
    }
    UpdateCount();
}

void InventoryList::Remove(int64_t itemID) {
    for (const auto list : kLists)
        if (const int index = (this->*list).FindIndex(HasId(itemID)); index >= 0) (this->*list).RemoveAt(index);
    UpdateCount();
}

// A null list leaves its count as it stands, and the sizes are not touched.
void InventoryList::UpdateCount() {
    AddMissingCapacities(*this);
    if (!CON.IsNull()) INFO->CON->CNT = CON.Count();
    if (!RCK.IsNull()) INFO->RCK->CNT = RCK.Count();
}
