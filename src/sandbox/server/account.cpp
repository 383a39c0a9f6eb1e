/*
 * Changes one player's account and builds the detail and list records that replies carry. Wealth
 * is held in purses with a free and a paid part: Earn fills them up to a cap, and Pay and PayPaid
 * draw from them only when the amount is covered. A new item goes through MakeItem, which gives it
 * an id but no place, and then through Put or Obtain, which store it. Refusals and exceptions are
 * thrown before the account changes.
 */
#include "sandbox/server/account.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/assets/master/master_item.h"
#include "game/tutorial/tutorial_define.h"
#include "sandbox/server/action.h"

namespace sandbox {
namespace {

constexpr int kItemLevelCap = 10;
constexpr int kToolUses = 10;
constexpr int64_t kMostWealth = 999'999'999;

// Null when the player has no purse of this kind. The result is the account's own record, so
// changing it changes the wealth.
Ref<WealthInfo::Compensation> FindPurse(const Account& account, int kind) {
    const Ref<WealthInfo> entry = account.wealth.Find([kind](const auto& held) { return held->DF == kind; });
    return entry ? entry->CHG : nullptr;
}

}  // namespace

Ref<CharaDetail> Account::DetailOf(int df) const {
    const Ref<PartyMember> member = party.GetMember(df);
    if (!member) return nullptr;
    const auto detail = MakeRef<CharaDetail>();
    detail->DF = df;
    detail->ICON = member->ICON;
    detail->EQU = member->EQU;
    detail->ELM.Clear();
    detail->MK = member->MK;
    *detail->STT = {member->LV, member->EXP, member->GRD, member->FDM, member->LVCAP, kSubEquipSlots};
    detail->CD_EQU = member->CD_EQU;
    detail->CD_V = member->CD_V;
    // Sub-equipment is kept in one list for all characters, so only this character's slots are
    // taken.
    for (const Ref<SubEquipSlot>& slot : subEquip)
        if (slot->DF == df) detail->SUB.Add(MakeRef(SubEquip{slot->ID, slot->NO}));
    return detail;
}

void Account::FinishTutorial(int df) {
    if (Tutorial::Define::GetTutorialKind(df) == eTutorial::None) throw Refusal{"そのチュートリアルはありません。"};
    if (!finishedTutorials.Contains(df)) finishedTutorials.Add(df);
}

int Account::WealthOf(int kind) const {
    return WealthBlock()->GetCount(kind);
}

void Account::Earn(int kind, int free, int paid) {
    if (free < 0 || paid < 0) throw std::invalid_argument("a negative amount cannot be earned");
    if (!FindPurse(*this, kind)) wealth.Add(MakeRef(WealthInfo{{kind}, MakeRef<WealthInfo::Compensation>()}));
    const auto purse = FindPurse(*this, kind);
    purse->PRC += static_cast<int>(std::min<int64_t>(paid, kMostWealth - WealthOf(kind)));
    // The total is read again after the paid part went in, so both parts share one cap. With
    // 999,999,990 held, earning 8 paid and 5 free adds all 8 but only 1 free.
    purse->GVN += static_cast<int>(std::min<int64_t>(free, kMostWealth - WealthOf(kind)));
}

bool Account::Pay(int kind, int amount) {
    if (amount < 0 || amount > WealthOf(kind)) return false;
    if (const auto purse = FindPurse(*this, kind)) {
        // With 30 free and 50 paid, a price of 40 takes all 30 free and 10 paid.
        const int free = std::min(amount, purse->GVN);
        purse->GVN -= free;
        purse->PRC -= amount - free;
    }
    return true;
}

bool Account::PayPaid(int kind, int amount) {
    const auto purse = FindPurse(*this, kind);
    // A missing purse counts as zero, so only a price of 0 succeeds without one.
    if (amount < 0 || amount > (purse ? purse->PRC : 0)) return false;
    if (purse) purse->PRC -= amount;
    return true;
}

Ref<InventoryInfo> Account::MakeItem(int df, int quality, int trait) {
    const Ref<MasterItem> row = MasterData::Item->Load(df);
    if (!row) throw std::invalid_argument("the item table has no row " + std::to_string(df));
    const auto item = MakeRef<InventoryInfo>();
    // Taken after the row check, so an unknown item uses up no id.
    item->ID = NextId();
    item->DF = df;
    item->CATEG = static_cast<int>(row->CATEG);
    item->QTY = quality;
    item->QUA = row->CATEG == ECategory::eTOOL ? kToolUses : 1;
    item->STT->LVCAP = kItemLevelCap;
    item->TRT = trait;
    return item;
}

void Account::Put(const Ref<InventoryInfo>& item, EStorageKind storage) {
    item->PLC = static_cast<int>(storage);
    // Sub-equipment shares the list of equipment; only PLC tells the two apart.
    inventory.Add(storage == EStorageKind::eSUBEQUIP ? EStorageKind::eEQUIP : storage, {item});
}

void Account::Obtain(const Ref<InventoryInfo>& item, InventoryList& added) {
    // Decided once, before Put, so that storage and reply agree even when the item fills the last
    // place.
    const bool carried = RoomIn(EStorageKind::eRUCK) > 0;
    if (!carried && RoomIn(EStorageKind::eCONTAINER) <= 0) throw Refusal{"コンテナがいっぱいです。"};
    item->NEW = 1;
    Put(item, carried ? EStorageKind::eRUCK : EStorageKind::eCONTAINER);
    (carried ? added.RCK : added.CON).Add(item);
}

int Account::RoomIn(EStorageKind storage) const {
    const InventoryList::Have& have = storage == EStorageKind::eRUCK ? *inventory.INFO->RCK : *inventory.INFO->CON;
    return have.SZ - have.CNT;
}

InventoryList::Items Pick(const List<Ref<IdRecord>>& ids, InventoryList::Items stock) {
    InventoryList::Items picked = InventoryList::Items::Empty();
    for (const Ref<IdRecord>& id : ids) {
        const int index = stock.FindIndex([&](const auto& item) { return id && item->ID == id->ID; });
        if (index < 0) throw Refusal{"指定されたアイテムは選択できません。"};
        picked.Add(stock[index]);
        // An item can be picked once: for the ids 7 and 7 the second finds nothing and is refused,
        // as a null id is.
        stock.RemoveAt(index);
    }
    return picked;
}

Ref<PresentList> Account::PresentBlock() const {
    return MakeRef(PresentList{presents.Count(), NeverNull(presents)});
}

Ref<AlchemyUserInfo> Account::AlchemyBlock() const {
    const auto block = MakeRef(alchemy);
    block->ULRCP = List<int>::Empty();
    for (const Ref<MasterItem>& row : MasterData::Item->List()) {
        // ALT must be checked here, since the next line reads its level.
        const bool recipe = !row->RSP.empty() && row->ALT;
        if (recipe && (alchemy.LV >= row->ALT->LV || alchemy.IsUnlockRecipe(row->DF))) block->ULRCP.Add(row->DF);
    }
    return block;
}

}  // namespace sandbox
