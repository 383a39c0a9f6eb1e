/*
 * Checks how the server moves, sells, locks and breaks down a player's items, sells more room and
 * accepts items for battle. A test reads the inventory or the money, sends a request and reads
 * again, so it sees what the server kept and not just what it replied. Refused requests must leave
 * everything as it was, which is checked by comparing whole inventories as JSON. Where a new
 * account cannot reach a state by playing, the test writes it into the server's database.
 */
#include <gmock/gmock.h>

#include "engine/base/json.h"
#include "game/assets/master/master_item.h"
#include "game/net/api/inventory_api.h"
#include "game/net/api/party_api.h"
#include "sandbox/server/sandbox_fixture.h"
#include "sandbox/server/store.h"

namespace {

using sandbox::Refusal;
using Items = InventoryList::Items;

constexpr int kCall = static_cast<int>(EWealthKind::eCALL);
constexpr int kEther = static_cast<int>(EWealthKind::eETHER);

// Requests name items by ID alone, so the other fields stay at their defaults and the server has
// to look the item up itself.
List<Ref<IdRecord>> Naming(const Items& items) {
    return items.Map([](const auto& item) { return MakeRef(IdRecord{item->ID}); });
}

class Storage : public SandboxTest {
protected:
    // Worth reads the master tables in the test's own process, so they are loaded before a test
    // body runs.
    Storage() { EXPECT_TRUE(MasterData::LoadFromFolder()); }

    Ref<InventoryList> Inventory() { return m_device.Send<APIHomeInventorySummary>().INV; }
    int Wealth(int kind) { return m_device.Send<APIComWealthInfo>().WTH->GetCount(kind); }
    static Ref<MasterItem::ResoInfo> Worth(const Ref<InventoryInfo>& item) {
        return MasterData::Item->Load(item->DF)->RST;
    }

    Device m_device = NewPlayer();
};

TEST_F(Storage, WhatIsSoldIsPaidForAndGone) {
    const Ref<InventoryList> before = Inventory();
    // One item from the rucksack and one from the container, so a single sale has to reach both
    // places.
    const Items sold{before->RCK[0], before->CON[0]};
    const int price = Worth(sold[0])->MN + Worth(sold[1])->MN;
    const int ether = Wealth(kEther);
    ASSERT_GT(price, 0);

    EXPECT_EQ(m_device.Send<APIHomeInventoryDispose>({Naming(sold)}).WTH->GetCount(kEther), ether + price);
    // The same IDs again: what has been sold is no longer there to be sold.
    EXPECT_EQ(m_device.Send<APIHomeInventoryDispose>({Naming(sold)}).ERR, Refusal::kNotAllowed);
    // Dropping removes an item as selling does, but the ether below stays where the sale left it.
    EXPECT_EQ(m_device.Send<APIExploreFieldInventoryDrop>({Naming({before->RCK[1]})}).ERR, 0);
    EXPECT_EQ(Wealth(kEther), ether + price);
    const Ref<InventoryList> after = Inventory();
    EXPECT_FALSE(after->Find(sold[0]->ID, true) || after->Find(sold[1]->ID, true));
    // Two fewer, not three: one rucksack item was sold and one dropped, while the third came out
    // of the container.
    EXPECT_EQ(after->INFO->RCK->CNT, before->RCK.Count() - 2);
}

TEST_F(Storage, OneBadItemRefusesTheWholeRequest) {
    const Ref<InventoryList> before = Inventory();
    const Ref<InventoryInfo> good = before->RCK[0];
    const int ether = Wealth(kEther);
    // Three ways to spoil a request that starts with a valid item: the same item twice, a piece of
    // equipment, and an ID that the player does not own.
    for (const auto& bad : {good, before->EQU[0], MakeRef(InventoryInfo{.ID = 7})}) {
        EXPECT_EQ(m_device.Send<APIHomeInventoryDispose>({Naming({good, bad})}).ERR, Refusal::kNotAllowed);
        EXPECT_EQ(m_device.Send<APIHomeInventoryReposit>({Naming({good, bad})}).ERR, Refusal::kNotAllowed);
    }
    EXPECT_EQ(m_device.Send<APIHomeInventoryDrop>({{nullptr}}).ERR, Refusal::kNotAllowed);
    // The item is already in the rucksack, so it cannot be brought there.
    EXPECT_EQ(m_device.Send<APIHomeInventoryBring>({Naming({good})}).ERR, Refusal::kNotAllowed);
    EXPECT_EQ(m_device.Send<APIComInventoryHold>({7}).ERR, Refusal::kNotAllowed);
    // Compares everything, so a valid item that was moved or sold before the bad one was noticed
    // would show.
    EXPECT_EQ(Json::Write(Inventory()), Json::Write(before));
    EXPECT_EQ(Wealth(kEther), ether);
}

TEST_F(Storage, ItemsMoveWithTheirLocks) {
    // Starts from an unlocked item, so that the lock seen later must come from the request below.
    const Ref<InventoryInfo> item = Inventory()->CON.Find([](const auto& held) { return held->HLD == 0; });
    m_device.Send<APIComInventoryHold>({item->ID});
    const Ref<InventoryInfo> brought = m_device.Send<APIHomeInventoryBring>({Naming({item})}).INV->RCK[0];
    EXPECT_EQ(brought->PLC, static_cast<int>(EStorageKind::eRUCK));
    EXPECT_EQ(Inventory()->Find(item->ID, false)->HLD, 1);

    // Unlocked again before it goes back, because the last line expects the item to equal its
    // first state in every field. It is looked for at the end of the container, where returned
    // items are added.
    m_device.Send<APIComInventoryUnhold>({item->ID});
    m_device.Send<APIHomeInventoryReposit>({Naming({item})});
    EXPECT_EQ(Json::Write(Inventory()->CON.back()), Json::Write(item));
}

TEST_F(Storage, TheRucksackTakesNoMoreThanItsCapacity) {
    // No new account holds enough to fill it, so it is shrunk behind the sandbox's back.
    {
        sandbox::Store store(DataFolder() / "sandbox/accounts.sqlite");
        const Ref<sandbox::Account> account = store.AccountOfMember("1");
        // Leaves exactly one free place, so two items must be refused together although one would
        // fit, and one alone then fills the rucksack.
        account->inventory.INFO->RCK->SZ = account->inventory.RCK.Count() + 1;
        store.SaveAccount(*account);
    }
    const Items stored = Inventory()->CON;
    EXPECT_EQ(m_device.Send<APIHomeInventoryBring>({Naming({stored[0], stored[1]})}).ERR, Refusal::kNotAllowed);
    EXPECT_EQ(m_device.Send<APIHomeInventoryBring>({Naming({stored[0]})}).ERR, 0);

    const Ref<InventoryInfo> crafted =
        Inventory()->CON.Find([](const auto& item) { return !Worth(item)->ITEM.empty(); });
    // Adds up the amounts, not the lines: lines of 2 and 3 materials take five places.
    int yield = 0;
    for (const auto& line : Worth(crafted)->ITEM) yield += line->CNT;
    // The container has room for the materials to its last place, once the crafted item has left it.
    {
        sandbox::Store store(DataFolder() / "sandbox/accounts.sqlite");
        const Ref<sandbox::Account> account = store.AccountOfMember("1");
        // With 10 items stored at first and one brought out, 9 remain. If the crafted one yields
        // 3, the size becomes 9 - 1 + 3 = 11, which fits only if the crafted item is taken out
        // before its materials are put in.
        account->inventory.INFO->CON->SZ = account->inventory.CON.Count() - 1 + yield;
        store.SaveAccount(*account);
    }
    const auto restored = m_device.Send<APIHomeInventoryRestore>({Naming({crafted})});
    EXPECT_EQ(restored.INV_ADD->CON.Count(), yield) << "the materials overflow into the container";
    EXPECT_EQ(Inventory()->CON.Count(), stored.Count() - 2 + yield);
}

TEST_F(Storage, RoomIsBoughtUntilTheLimitOrTheMoneyEnds) {
    const auto terms = m_device.Send<APIComRuckShow>().API->ENL;
    const int call = Wealth(kCall);
    EXPECT_EQ(m_device.Send<APIComRuckEnlarge>().API->ENL->NOW, terms->NEXT);
    EXPECT_EQ(Inventory()->INFO->RCK->SZ, terms->NEXT);
    // Counts from 1 because one enlargement was bought above. The one after the loop is past the
    // limit and must be refused.
    for (int i = 1; i < terms->MAX; ++i) ASSERT_EQ(m_device.Send<APIComRuckEnlarge>().ERR, 0);
    EXPECT_EQ(m_device.Send<APIComRuckEnlarge>().ERR, Refusal::kNotAllowed);
    EXPECT_EQ(Wealth(kCall), call - terms->MAX * terms->PRC);

    const int affordable = Wealth(kCall) / terms->PRC;
    // Makes sure that the money runs out before the limit does, or the loop below would test the
    // limit a second time.
    ASSERT_LT(affordable, terms->MAX);
    // Tries once more than the money allows: with 250 left and a price of 100, three requests go
    // out and two succeed. The replies are not checked, as the count read afterwards shows the
    // outcome.
    for (int i = 0; i <= affordable; ++i) m_device.Send<APIComContainerEnlarge>();
    EXPECT_EQ(m_device.Send<APIComContainerShow>().API->ENL->CNT, affordable);
}

TEST_F(Storage, BattleItemsMustSuitTheirSlots) {
    const auto offer = m_device.Send<APIHomePartyItemInfo>();
    // Takes the first rucksack item of the category, so the test depends on what a new account
    // carries and not on fixed item numbers.
    const auto kind = [&](ECategory category) {
        return offer.INV->RCK.Find([&](const auto& item) { return item->CATEG == static_cast<int>(category); })->DF;
    };
    const int bomb = kind(ECategory::eBOMB), potion = kind(ECategory::eRECOVERY);
    // Asks for 999, more than the player holds. The end of the test expects the amount to have
    // been cut to what is there.
    const auto slot = [](int no, int df) { return MakeRef(PartyItemData{no, df, 999}); };

    // Shows what is allowed: slot 1 may stay empty while slot 2 is filled, and the same bomb may
    // stand in both lists.
    EXPECT_EQ(
        m_device.Send<APIHomePartyItemChoose>({.ITEM = {slot(2, bomb)}, .AI = {slot(1, bomb), slot(2, potion)}}).ERR,
        0);
    // In order: a slot past the limit, a category that is no battle item, one item in two slots,
    // two items in one slot, a potion in the automatic slot that took a bomb above, slot 0, and a
    // null entry.
    const APIPartyItemChoose::Request refused[] = {
        {.ITEM = {slot(offer.API->MANU->LIM + 1, bomb)}},
        {.ITEM = {slot(1, kind(ECategory::eMATERIAL))}},
        {.ITEM = {slot(1, bomb), slot(2, bomb)}},
        {.ITEM = {slot(1, bomb), slot(1, potion)}},
        {.ITEM = {slot(1, potion)}, .AI = {slot(1, potion)}},
        {.AI = {slot(0, bomb)}},
        {.AI = {nullptr}},
    };
    // The pointer difference is the request's index in the array, which names the failing case.
    for (const auto& request : refused)
        EXPECT_EQ(m_device.Send<APIHomePartyItemChoose>(request).ERR, Refusal::kNotAllowed) << &request - refused;

    // Read through the exploration's own request, this must still be the accepted choice,
    // untouched by the refused ones.
    const Ref<PartyItemInfo> kept = m_device.Send<APIExploreFieldPartyItemInfo>().API;
    EXPECT_EQ(Json::Write(kept->MANU->LIST),
              Json::Write(List{MakeRef(PartyItemData{2, bomb, offer.INV->FindRck(bomb).Count()})}));
    EXPECT_EQ(kept->AUTO.Count(), 2);
}

}  // namespace
