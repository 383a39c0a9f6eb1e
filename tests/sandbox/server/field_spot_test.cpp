/*
 * Sends field requests to the sandbox server as a player's device and checks both the reply and
 * what the server has booked. The fixture's constructor makes one player and one lakeside room,
 * and its helpers ask the server again at each call, so a check sees the booked state and not a
 * pick's own reply. A pick names no room: the server judges it by the room the player is in, so
 * making another room changes what may be picked. Where a test needs a state that play would reach
 * slowly, it moves the clock or edits the saved account.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/assets/master/master_data.h"
#include "game/messages/explore/room.h"
#include "game/net/api/field_api.h"
#include "game/net/api/title_api.h"
#include "game/net/schema/inventory.h"
#include "sandbox/server/sandbox_fixture.h"
#include "sandbox/server/store.h"

namespace {

using sandbox::Refusal;

// 03:00:00 UTC on 1 April 2024, so the ten minutes that the picked grass stays away end at
// 03:10:00 in the checks below.
constexpr int64_t kStart = 1711940400;  // the sandbox's start date
constexpr int kGrass = 10710001;
constexpr int kBrassPickaxe = 10440002;
constexpr int kSteelPickaxe = 10440003;
constexpr int kFishingRod = 10460001;
constexpr int kStone = 2;    // by the path; it takes the brass pickaxe
constexpr int kOutcrop = 4;  // on the eastern shore; it takes both pickaxes

class FieldSpotServer : public SandboxTest {
protected:
    FieldSpotServer() : device(NewPlayer()) { room = device.Send<APIExploreRoomCreate>({"lakeside", 1}).API->RID; }

    // Enters the field anew, so the spot comes as the server has it now, and the player stands in
    // the fixture's room afterwards.
    Ref<PickupSpot> Spot(int no) {
        const auto field = device.Send<APIExploreFieldEnter2>({room, 1}).API;
        return field->SPT.Find([&](const Ref<PickupSpot>& spot) { return spot->NO == no; });
    }
    // Counts entries of the rucksack, not the quantity within them: two grasses from one pick are
    // two entries and raise it by 2.
    int Held(int df) {
        const auto inventory = device.Send<APIHomeEnter>().INV;
        int count = 0;
        for (const Ref<InventoryInfo>& item : inventory->RCK) count += item->DF == df ? 1 : 0;
        return count;
    }

    // The player's first item of that id in the rucksack, or in the container.
    Ref<InventoryInfo> Item(int df, bool carried = true) {
        const auto inventory = device.Send<APIHomeEnter>().INV;
        return (carried ? inventory->RCK : inventory->CON).Find([&](const Ref<InventoryInfo>& item) {
            return item->DF == df;
        });
    }
    // Looks in the rucksack first and then in the container, so a null result means that the
    // player has the item in neither, which is how the tests see that it is used up.
    Ref<InventoryInfo> ItemById(int64_t id) {
        const auto inventory = device.Send<APIHomeEnter>().INV;
        const Ref<InventoryInfo> carried = inventory->Find(id, false);
        return carried ? carried : inventory->Find(id, true);
    }

    Device device;
    int64_t room = 0;
};

TEST_F(FieldSpotServer, APickIsBookedOnceAndTheSpotIsGoneUntilItsTime) {
    const Ref<PickupSpot> grass = Spot(1);
    ASSERT_TRUE(grass);
    EXPECT_EQ(grass->POS, 1);
    EXPECT_EQ(grass->KILL, 0);
    EXPECT_EQ(grass->PK, "");
    EXPECT_EQ(grass->OC_00 + grass->OC_12 + grass->WEA_FIN + grass->WEA_AFR, 4);
    const int before = Held(kGrass);

    // The second value is the ID of the tool; 0 picks with bare hands.
    const auto picked = device.Send<APIExploreFieldSpotPick>({1, 0});
    ASSERT_EQ(picked.ERR, 0);
    ASSERT_TRUE(picked.INV_ADD);
    EXPECT_EQ(picked.INV_ADD->RCK.Count(), 2);
    ASSERT_EQ(picked.API->SPT_UP.Count(), 1);
    EXPECT_EQ(picked.API->SPT_UP[0]->NO, 1);
    EXPECT_EQ(picked.API->SPT_UP[0]->PK, "2024-04-01 03:10:00");
    EXPECT_EQ(Held(kGrass), before + 2);

    // Until its time the spot is taken for every entry, and a second pick books nothing.
    EXPECT_EQ(device.Send<APIExploreFieldSpotPick>({1, 0}).ERR, Refusal::kNotAllowed);
    EXPECT_EQ(Held(kGrass), before + 2);
    EXPECT_EQ(Spot(1)->PK, "2024-04-01 03:10:00");
    EXPECT_EQ(device.Send<APIExploreFieldReload>({room}).API->SPT[0]->PK, "2024-04-01 03:10:00");

    // Exactly the second named in PK: 600 seconds after the start is 03:10:00, and the spot must
    // be back then, not one second later.
    m_sandbox.SetClock(kStart + 600);
    EXPECT_EQ(Spot(1)->PK, "");
    EXPECT_EQ(device.Send<APIExploreFieldSpotPick>({1, 0}).ERR, 0);
    EXPECT_EQ(Held(kGrass), before + 4);
}

TEST_F(FieldSpotServer, AToolThePointTakesLosesAUseThereAndGoesWithItsLast) {
    const Ref<PickupSpot> stone = Spot(kStone);
    ASSERT_TRUE(stone);
    ASSERT_EQ(stone->TL.Count(), 1);
    EXPECT_EQ(stone->TL[0]->DF, kBrassPickaxe);
    EXPECT_TRUE(Spot(1)->TL.empty()) << "the grass takes bare hands";

    const Ref<InventoryInfo> pickaxe = Item(kBrassPickaxe);
    ASSERT_TRUE(pickaxe) << "a new player carries the brass pickaxe";
    // With one use left the first pick would already remove the pickaxe, and the reading after it
    // would find nothing to compare.
    ASSERT_GT(pickaxe->QUA, 1);
    ASSERT_EQ(device.Send<APIExploreFieldSpotPick>({kStone, pickaxe->ID}).ERR, 0);
    EXPECT_EQ(ItemById(pickaxe->ID)->QUA, pickaxe->QUA - 1);

    {
        // Sets the pickaxe to its last use in the saved account. The block closes the store before
        // the next request, in which the server must find the change.
        sandbox::Store store(DataFolder() / "sandbox/accounts.sqlite");
        const Ref<sandbox::Account> account = store.LoadAccount(device.userId);
        account->inventory.Find(pickaxe->ID, false)->QUA = 1;
        store.SaveAccount(*account);
    }
    // Another point than before, because the stone has just been picked and is refused until its
    // time.
    ASSERT_EQ(device.Send<APIExploreFieldSpotPick>({kOutcrop, pickaxe->ID}).ERR, 0);
    EXPECT_FALSE(ItemById(pickaxe->ID)) << "its last use is gone";
}

TEST_F(FieldSpotServer, AToolThatIsNotCarriedOrNotTakenThereIsRefusedAndBooksNothing) {
    const Ref<InventoryInfo> rod = Item(kFishingRod);
    const Ref<InventoryInfo> steel = Item(kSteelPickaxe, false);
    ASSERT_TRUE(rod) << "a new player carries a fishing rod";
    ASSERT_TRUE(steel) << "and keeps a steel pickaxe in the container";
    ASSERT_FALSE(Item(kSteelPickaxe)) << "but does not carry one";
    // The point is open in each case, so the tool alone can be the reason for the refusal.
    const struct {
        int spot;
        int64_t tool;
        const char* what;
    } cases[] = {
        {kStone, rod->ID, "a tool that the point does not take"},
        {kOutcrop, steel->ID, "a tool that the point takes, left in the container"},
        {kStone, 999999, "an item that the player does not have"},
    };
    for (const auto& pick : cases) {
        EXPECT_EQ(device.Send<APIExploreFieldSpotPick>({pick.spot, pick.tool}).ERR, Refusal::kNotAllowed) << pick.what;
        EXPECT_EQ(Spot(pick.spot)->PK, "") << pick.what << ": the point is still there";
    }
    EXPECT_EQ(ItemById(rod->ID)->QUA, rod->QUA);
    EXPECT_EQ(ItemById(steel->ID)->QUA, steel->QUA);
}

TEST_F(FieldSpotServer, OnlyTheRoomsAreaHasSpots) {
    EXPECT_EQ(device.Send<APIExploreFieldSpotPick>({99, 0}).ERR, Refusal::kNotAllowed);
    // Making the room moves the player out of the lakeside, whose spot 1 must then be refused
    // though it was not picked.
    const int64_t grounds = device.Send<APIExploreRoomCreate>({"grounds", 2}).API->RID;
    EXPECT_EQ(device.Send<APIExploreFieldEnter2>({grounds, 1}).API->SPT.Count(), 0);
    EXPECT_EQ(device.Send<APIExploreFieldSpotPick>({1, 0}).ERR, Refusal::kNotAllowed);
}

}  // namespace

namespace {

// Turns the reply into a map from area to players, empty if the reply has no API. Comparing whole
// maps also proves that an area without players is not listed, since an entry with count 0 would
// make them differ.
std::map<int, int> RoomCounts(const ExploreRoomInfoResponse& reply) {
    std::map<int, int> counts;
    if (reply.API)
        for (const Ref<DfCntInfo>& field : reply.API->FD) counts[field->DF] = field->CNT;
    return counts;
}

// The count of players in rooms, by area: the maker, one who joined its room, and one alone in another area.
TEST_F(FieldSpotServer, CountsThePlayersInTheRoomsOfEachArea) {
    Device guest = NewPlayer("2");
    // The maker counts from the making of the room, before any entry into the field; the guest, in
    // no room yet, does not.
    EXPECT_EQ(RoomCounts(guest.Send<APIExploreRoomInfo>({1})), (std::map<int, int>{{1, 1}}));
    ASSERT_EQ(guest.Send<APIExploreFieldEnter2>({room, 2}).ERR, 0);
    Device loner = NewPlayer("3");
    loner.Send<APIExploreRoomCreate>({"grounds", 2});
    const auto reply = guest.Send<APIExploreRoomInfo>({1});
    EXPECT_EQ(reply.ERR, 0);
    EXPECT_EQ(RoomCounts(reply), (std::map<int, int>{{1, 2}, {2, 1}}));
    ASSERT_EQ(guest.Send<APIExploreRoomLeave>().ERR, 0);
    EXPECT_EQ(RoomCounts(device.Send<APIExploreRoomInfo>({1})), (std::map<int, int>{{1, 1}, {2, 1}}))
        << "a leaver counts no more";
    // A game closed in the field leaves its room without a word; started again, it logs in.
    ASSERT_EQ(loner.Send<APITitleUserLogin>({.ID = loner.userId}).ERR, 0);
    EXPECT_EQ(RoomCounts(device.Send<APIExploreRoomInfo>({1})), (std::map<int, int>{{1, 1}}))
        << "nor one whose game started again";
}

// The room service keeps a room and hands its master on once its maker leaves: the room takes players in while
// anyone stands in it, its maker too when it comes back, and none once the last has gone.
TEST_F(FieldSpotServer, ARoomTakesPlayersInWhileAnyoneIsInItItsMakerGoneOrNot) {
    Device guest = NewPlayer("2");
    ASSERT_EQ(guest.Send<APIExploreFieldEnter2>({room, 2}).ERR, 0);
    ASSERT_EQ(device.Send<APIExploreRoomLeave>().ERR, 0);
    Device late = NewPlayer("3");
    EXPECT_EQ(late.Send<APIExploreFieldEnter2>({room, 3}).ERR, 0) << "a newcomer after the maker left";
    EXPECT_EQ(device.Send<APIExploreFieldEnter2>({room, 1}).ERR, 0) << "the maker, back again";
    EXPECT_GT(device.Send<APIExploreFieldEnter2>({room, 1}).API->SPT.Count(), 0) << "the lakeside's spots";
    // All three have to leave, as one left behind would keep the room open and the next check
    // would fail.
    for (Device* player : {&device, &guest, &late}) ASSERT_EQ(player->Send<APIExploreRoomLeave>().ERR, 0);
    EXPECT_NE(guest.Send<APIExploreFieldEnter2>({room, 2}).ERR, 0) << "an empty room";
    EXPECT_NE(guest.Send<APIExploreFieldEnter2>({0, 2}).ERR, 0) << "no room";
}

// A gimmick of the room's area is set off with its bomb, which is used up, leaves what it holds, and is gone until its
// time; one the area does not have is refused.
TEST_F(FieldSpotServer, AGimmickIsSetOffOnceWithItsBomb) {
    constexpr int kBarrel = 11, kBomb = 10790001, kDrop = 10010001;
    ASSERT_TRUE(MasterData::LoadFromFolder());
    std::vector<int64_t> bombs;
    {
        sandbox::Store store(DataFolder() / "sandbox/accounts.sqlite");
        const Ref<sandbox::Account> account = store.LoadAccount(device.userId);
        // Two bombs: the first is used up, the second shows that a refusal keeps the item.
        for (int i = 0; i < 2; ++i) {
            const Ref<InventoryInfo> bomb = account->MakeItem(kBomb, 50);
            account->Put(bomb, EStorageKind::eRUCK);
            bombs.push_back(bomb->ID);
        }
        store.SaveAccount(*account);
    }
    ASSERT_TRUE(device.Send<APIExploreFieldEnter2>({room, 1}).API);
    const int drops = Held(kDrop);
    const auto set = device.Send<APIExploreFieldGimmickActivate>({kBarrel, bombs[0]});
    ASSERT_EQ(set.ERR, 0);
    ASSERT_TRUE(set.API);
    EXPECT_TRUE(set.API->ACT);
    EXPECT_FALSE(ItemById(bombs[0])) << "the bomb is used up";
    EXPECT_EQ(Held(kDrop), drops + 1);
    EXPECT_EQ(device.Send<APIExploreFieldGimmickActivate>({kBarrel, bombs[1]}).ERR, Refusal::kNotAllowed) << "again";
    EXPECT_TRUE(ItemById(bombs[1])) << "a refused bomb is kept";
    EXPECT_EQ(device.Send<APIExploreFieldGimmickActivate>({99, bombs[1]}).ERR, Refusal::kNotAllowed);
}

}  // namespace
