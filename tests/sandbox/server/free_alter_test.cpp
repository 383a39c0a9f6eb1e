// Co-op synthesis on the server: what members put in is used up from each of them once the host makes it, and the
// host alone gets the result; a synthesis that names anything else books nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "game/net/api/alchemy_api.h"
#include "game/net/api/field_api.h"
#include "game/net/api/home_api.h"
#include "sandbox/server/sandbox_fixture.h"
#include "sandbox/server/store.h"

namespace {

constexpr int kLakeside = 1;
constexpr int kSpoon = static_cast<int>(EWealthKind::eSPOON);
constexpr int kStone = 10010001;
constexpr int kWater = 10050001;
constexpr int kMeal = 2;   // the third keyword ごはん
constexpr int kPie = 125;  // one of what it makes

using Slots = List<Ref<FreeAlterSlot>>;

// Two players in one room: both ask for a room named "room-a" and must land in the same one, since
// a synthesis that names a member of another room is refused. Nothing is put in yet when a test
// starts.
class FreeAlterServer : public SandboxTest {
protected:
    FreeAlterServer() : host(NewPlayer("1")), guest(NewPlayer("2")) {
        EnterRoom(host, "room-a");
        EnterRoom(guest, "room-a");
    }

    // ASSERT leaves only this helper, so after a failed entry the caller runs on. When that caller
    // is the constructor, GoogleTest does not start the test body.
    void EnterRoom(Device& device, const char* name) {
        const auto room = device.Send<APIExploreRoomCreate>({.PHO = name, .DF = kLakeside});
        ASSERT_EQ(room.ERR, 0);
        ASSERT_EQ(device.Send<APIExploreFieldEnter2>({.RID = room.API->RID, .RNO = 1}).ERR, 0);
    }

    // Gives the rucksack's item of that id after passing over `skip` others, or null if there are
    // too few. `skip` counts down only on a match: with 1, the first match compares 1 to 0 and
    // lowers it, the second finds 0 and is returned.
    static Ref<InventoryInfo> Carried(Device& device, int df, int skip = 0) {
        const auto home = device.Send<APIHomeEnter>();
        for (const Ref<InventoryInfo>& item : home.INV->RCK)
            if (item->DF == df && skip-- == 0) return item;
        return nullptr;
    }
    // The request goes out from `device`, but HOST is the fixture's host whoever sends it, so all
    // items are meant for the one synthesis.
    int Put(Device& device, int slot, const Ref<InventoryInfo>& item) {
        return device.Send<APIExploreFieldAlchemyFreePut>({.HOST = host.userId, .SLOT = slot, .ID = item->ID}).ERR;
    }
    Ref<sandbox::Account> Stored(const Device& device) {
        sandbox::Store store(DataFolder() / "sandbox/accounts.sqlite");
        return store.LoadAccount(device.userId);
    }
    static bool Holds(const sandbox::Account& account, int64_t id) {
        return account.inventory.RCK.Exists([&](const auto& item) { return item->ID == id; }) ||
               account.inventory.CON.Exists([&](const auto& item) { return item->ID == id; });
    }
    // The quality that the request must name, worked out here from two items: 41 and 42 give 113 /
    // 5 = 22.6, rounded up to 23.
    static int Quality(int a, int b) { return static_cast<int>(std::ceil(static_cast<float>(a + b + 30) / 5.0f)); }

    Device host;
    Device guest;
};

TEST_F(FreeAlterServer, TheHostsSynthesisUsesUpEachMembersItemAndGivesTheHostTheResult) {
    const Ref<InventoryInfo> stone = Carried(host, kStone);
    const Ref<InventoryInfo> water = Carried(guest, kWater);
    ASSERT_TRUE(stone && water);
    ASSERT_EQ(Put(host, 0, stone), 0);
    ASSERT_EQ(Put(guest, 1, water), 0);
    // Read after Carried has entered home, because the day's first entry gives a spoon as login
    // bonus and would hide the one spent.
    const int spoons = Stored(host)->WealthOf(kSpoon);
    const int quality = Quality(stone->QTY, water->QTY);
    // Each slot gives its number, the owner and the item's ID, and all three must match what was
    // put in.
    const Slots slots{MakeRef(FreeAlterSlot{0, host.userId, stone->ID}),
                      MakeRef(FreeAlterSlot{1, guest.userId, water->ID})};
    const auto made = host.Send<APIExploreFieldAlchemyFreeExecute>({0, 0, kMeal, kPie, quality, slots});
    ASSERT_EQ(made.ERR, 0);
    ASSERT_TRUE(made.INV_ADD && made.INV_ADD->RCK.Count() == 1);
    EXPECT_EQ(std::tuple(made.INV_ADD->RCK[0]->DF, made.INV_ADD->RCK[0]->QTY), std::tuple(kPie, quality));

    const Ref<sandbox::Account> hostAfter = Stored(host);
    const Ref<sandbox::Account> guestAfter = Stored(guest);
    EXPECT_FALSE(Holds(*hostAfter, stone->ID));
    EXPECT_FALSE(Holds(*guestAfter, water->ID));
    EXPECT_TRUE(Holds(*hostAfter, made.INV_ADD->RCK[0]->ID));
    EXPECT_EQ(hostAfter->WealthOf(kSpoon), spoons - 1);
    EXPECT_TRUE(hostAfter->freeAlterPledges.empty());
    EXPECT_TRUE(guestAfter->freeAlterPledges.empty());
    // Made once: the same slots again find nothing put in.
    EXPECT_EQ(host.Send<APIExploreFieldAlchemyFreeExecute>({0, 0, kMeal, kPie, quality, slots}).ERR, 1);
}

TEST_F(FreeAlterServer, ASynthesisThatNamesWhatWasNotPutInBooksNothing) {
    const Ref<InventoryInfo> stone = Carried(host, kStone);
    const Ref<InventoryInfo> water = Carried(guest, kWater);
    const Ref<InventoryInfo> otherWater = Carried(guest, kWater, 1);
    ASSERT_TRUE(stone && water && otherWater);
    ASSERT_EQ(Put(host, 0, stone), 0);
    ASSERT_EQ(Put(guest, 1, water), 0);
    EXPECT_EQ(Put(guest, 2, MakeRef(InventoryInfo{.ID = int64_t{1} << 40})), 1) << "an item the guest lacks";
    // This refusal also keeps otherWater out of the synthesis, which the first refused case below
    // relies on.
    EXPECT_EQ(Put(guest, 5, otherWater), 1) << "no such slot";
    const int quality = Quality(stone->QTY, water->QTY);
    const auto slot = [](int index, const Device& who, int64_t item) {
        return MakeRef(FreeAlterSlot{index, who.userId, item});
    };
    Device stranger = NewPlayer("3");
    EnterRoom(stranger, "room-b");
    const Ref<InventoryInfo> strangersWater = Carried(stranger, kWater);
    // The server takes this put although the stranger stands in another room; the refusal comes
    // when the host makes the synthesis.
    ASSERT_EQ(Put(stranger, 2, strangersWater), 0);
    // The cases vary the synthesis that would succeed: stone in slot 0, water in slot 1, kMeal,
    // kPie and the right quality. The last one names a quality fitted to the stranger's water, so
    // that the quality cannot be the reason for its refusal.
    const struct {
        const char* what;
        int k3;
        int item;
        int quality;
        Slots slots;
    } refused[] = {
        {"an item the guest did not put in",
         kMeal,
         kPie,
         quality,
         {slot(0, host, stone->ID), slot(1, guest, otherWater->ID)}},
        {"the guest's item in another slot",
         kMeal,
         kPie,
         quality,
         {slot(0, host, stone->ID), slot(2, guest, water->ID)}},
        {"the guest's item as the host's", kMeal, kPie, quality, {slot(0, host, stone->ID), slot(1, host, water->ID)}},
        {"a quality the slots do not give",
         kMeal,
         kPie,
         quality + 1,
         {slot(0, host, stone->ID), slot(1, guest, water->ID)}},
        {"an item the keyword cannot make", kMeal, 58, quality, {slot(0, host, stone->ID), slot(1, guest, water->ID)}},
        {"a keyword outside its list", 10, 3, quality, {slot(0, host, stone->ID), slot(1, guest, water->ID)}},
        {"one slot twice", kMeal, kPie, quality, {slot(0, host, stone->ID), slot(0, guest, water->ID)}},
        {"nothing put in", kMeal, kPie, 8, {slot(0, guest, 0)}},
        {"a member of another room",
         kMeal,
         kPie,
         Quality(stone->QTY, strangersWater->QTY),
         {slot(0, host, stone->ID), slot(2, stranger, strangersWater->ID)}},
    };
    const int spoons = Stored(host)->WealthOf(kSpoon);
    // All cases run against the same puts, which works only as long as a refusal changes nothing;
    // the accounts are therefore checked once, after the last.
    for (const auto& each : refused)
        EXPECT_EQ(
            host.Send<APIExploreFieldAlchemyFreeExecute>({0, 0, each.k3, each.item, each.quality, each.slots}).ERR, 1)
            << each.what;
    const Ref<sandbox::Account> hostAfter = Stored(host);
    EXPECT_TRUE(Holds(*hostAfter, stone->ID));
    EXPECT_TRUE(Holds(*Stored(guest), water->ID));
    EXPECT_TRUE(Holds(*Stored(stranger), strangersWater->ID));
    EXPECT_EQ(hostAfter->WealthOf(kSpoon), spoons);
    EXPECT_EQ(hostAfter->inventory.RCK.FindAll([](const auto& item) { return item->DF == kPie; }).Count(), 0);
}

}  // namespace
