// The rucksack and the container: reading, locking, moving and parting with items, and buying room for more.
#include "game/assets/master/master_item.h"
#include "game/net/api/inventory_api.h"
#include "sandbox/server/action.h"

namespace sandbox {
namespace {

using Items = InventoryList::Items;

// Ten steps of ten places let each storage grow by 100 at most. Every step costs the same.
constexpr int kMostExpansions = 10;
constexpr int kExpansionStep = 10;
constexpr int kExpansionPrice = 100;

// Takes items out of the inventory. Worn ones cannot go; about locked ones the client has warned already.
Items GiveUp(Account& account, const List<Ref<IdRecord>>& ids) {
    // The ids may name items in the rucksack and the container alike, so both are searched
    // together.
    Items stored = account.inventory.RCK;
    stored.AddRange(account.inventory.CON);
    const Items items = Pick(ids, stored);
    account.inventory.Remove(items);
    // The items are out of the inventory but still whole, so that Sell can price them and
    // BreakDown can read their yield and quality.
    return items;
}

// An item without a catalogue row, or whose row has no RST, gets a default ResoInfo, so callers
// need no test for null.
MasterItem::ResoInfo WorthOf(const InventoryInfo& item) {
    const Ref<MasterItem> row = MasterData::Item->Load(item.DF);
    return row && row->RST ? *row->RST : MasterItem::ResoInfo();
}

// The client replaces its inventory with this reply's, so it is the whole of it, whatever categories were asked for.
void ShowInventory(Call& call, const APIInventorySummary::Request&, ResponseDataCommon& reply) {
    reply.INV = call.account->InventoryBlock();
}

// Parts with the items for nothing, so the list that GiveUp returns is not used.
void Discard(Call& call, const APIInventoryDrop::Request& request, ResponseDataCommon&) {
    GiveUp(*call.account, request.ITEM);
}

void Sell(Call& call, const APIInventoryDispose::Request& request, ResponseDataCommon& reply) {
    constexpr int kEther = static_cast<int>(EWealthKind::eETHER);
    Account& account = *call.account;
    // The gain is reported as the difference in the balance: 950 before and 1000 after shows 50.
    // It therefore agrees with the wealth block sent beside it.
    const int before = account.WealthOf(kEther);
    for (const Ref<InventoryInfo>& item : GiveUp(account, request.ITEM)) account.Earn(kEther, WorthOf(*item).MN);
    reply.WTH = account.WealthBlock();
    reply.WTH->WTH_ADD = {MakeRef(PresentWealthInfo{kEther, account.WealthOf(kEther) - before})};
}

// The materials keep the quality of what they came from.
void BreakDown(Call& call, const ItemListRequest& request, RestoreResponse& reply) {
    Account& account = *call.account;
    reply.INV_ADD = MakeRef<InventoryList>();
    reply.API = MakeRef(Restore{List<Ref<Restore::GetItem>>::Empty()});
    for (const Ref<InventoryInfo>& item : GiveUp(account, request.LIST)) {
        const Rows<MasterItem::ResoItem> yield = WorthOf(*item).ITEM;
        if (yield.empty()) throw Refusal{"還元できないアイテムが含まれています。"};
        for (const auto& line : yield) {
            // Each unit becomes an item with its own ID, so a line with CNT 3 adds three entries
            // to GET.
            for (int i = 0; i < line->CNT; ++i) {
                const Ref<InventoryInfo> material = account.MakeItem(line->DF, item->QTY);
                account.Obtain(material, *reply.INV_ADD);
                reply.API->GET.Add(MakeRef(Restore::GetItem{material->ID, material->DF}));
            }
        }
    }
}

// The moved items are reported again, because their PLC has changed.
template <EStorageKind To>
void Move(Call& call, const ItemListRequest& request, ResponseDataCommon& reply) {
    constexpr bool kToRucksack = To == EStorageKind::eRUCK;
    Account& account = *call.account;
    // Looks only in the storage opposite to the destination, which is where an item to be moved
    // has to be.
    const Items items = Pick(request.LIST, kToRucksack ? account.inventory.CON : account.inventory.RCK);
    // The whole batch is measured before anything moves: five items with room for four are refused
    // together, rather than four of them moved.
    if (items.Count() > account.RoomIn(To))
        throw Refusal{kToRucksack ? "リュックがいっぱいです。" : "コンテナがいっぱいです。"};
    for (const Ref<InventoryInfo>& item : items) account.Put(item, To);
    reply.INV = MakeRef<InventoryList>();
    (kToRucksack ? reply.INV->RCK : reply.INV->CON) = items;
}

template <bool Locked>
void SetLock(Call& call, const IdRecord& request, ResponseDataCommon&) {
    // The picked entries are the inventory's own items, so setting HLD changes the stored one. The
    // request carries a single id, hence the front of the list.
    Pick({MakeRef(request)}, call.account->inventory.AllAndContainer()).front()->HLD = Locked ? 1 : 0;
}

// The rucksack or the container of one account.
struct Storage {
    // References into the account, so a change made through a Storage, even a const one, is a
    // change to the account. A Storage must not outlive the account it was made from.
    int& capacity;
    int& expansions;

    // The size is part of the inventory's INFO while the number of expansions bought is kept on
    // the account itself; this pairs the two that belong to the same storage.
    static Storage Of(Account& account, EStorageKind kind) {
        if (kind == EStorageKind::eRUCK) return {account.inventory.INFO->RCK->SZ, account.rucksackExpansions};
        return {account.inventory.INFO->CON->SZ, account.containerExpansions};
    }

    bool CanGrow() const { return expansions < kMostExpansions; }

    Ref<StrageExpandInfo> Terms() const {
        // With a capacity of 50 the next size is 60. At the limit it equals the present capacity,
        // as there is no further step.
        const int next = CanGrow() ? capacity + kExpansionStep : capacity;
        const StrageExpandInfo::Info terms{expansions, kMostExpansions, capacity, next, kExpansionPrice};
        return MakeRef(StrageExpandInfo{MakeRef(terms)});
    }
};

// The kind is a template argument, so one body yields a separate handler for each storage in the
// table below.
template <EStorageKind Kind>
void ShowRoom(Call& call, StrageShowResponse& reply) {
    reply.API = Storage::Of(*call.account, Kind).Terms();
}

template <EStorageKind Kind>
void BuyRoom(Call& call, InventoryEnlargeResponse& reply) {
    const Storage storage = Storage::Of(*call.account, Kind);
    // The limit is tested before the payment, so a player at the limit is not charged.
    if (!storage.CanGrow()) throw Refusal{"これ以上拡張できません。"};
    if (!call.account->Pay(static_cast<int>(EWealthKind::eCALL), kExpansionPrice))
        throw Refusal{"ジェムが不足しています。"};
    // The count and the capacity have to change together: the count is what enforces the limit,
    // the capacity is the room itself.
    ++storage.expansions;
    storage.capacity += kExpansionStep;
    reply.WTH = call.account->WealthBlock();
    // Read after the growth, so the client sees the new capacity and the terms of the next step.
    reply.API = storage.Terms();
}

// Where two requests share a handler, the action is the same whichever of the two it was sent as.
const ActionTable kInventoryActions{
    Serve<APIHomeInventorySummary, APIExploreFieldInventorySummary>(ShowInventory),
    Serve<APIHomeInventoryDrop, APIExploreFieldInventoryDrop>(Discard),
    Serve<APIHomeInventoryDispose, APIExploreVillageInventoryDispose>(Sell),
    Serve<APIHomeInventoryRestore>(BreakDown),
    Serve<APIHomeInventoryBring>(Move<EStorageKind::eRUCK>),
    Serve<APIHomeInventoryReposit>(Move<EStorageKind::eCONTAINER>),
    Serve<APIComInventoryHold>(SetLock<true>),
    Serve<APIComInventoryUnhold>(SetLock<false>),
    Serve<APIComRuckShow>(ShowRoom<EStorageKind::eRUCK>),
    Serve<APIComContainerShow>(ShowRoom<EStorageKind::eCONTAINER>),
    Serve<APIComRuckEnlarge>(BuyRoom<EStorageKind::eRUCK>),
    Serve<APIComContainerEnlarge>(BuyRoom<EStorageKind::eCONTAINER>),
};

}  // namespace
}  // namespace sandbox
