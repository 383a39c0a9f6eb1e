#include <gtest/gtest.h>

#include <map>

#include "game/messages/explore/room.h"
#include "game/net/api/field_api.h"
#include "game/net/schema/inventory.h"
#include "sandbox/server/sandbox_fixture.h"

namespace {

using sandbox::Refusal;

constexpr int64_t kStart = 1711940400;  // the sandbox's start date
constexpr int kGrass = 10710001;

class FieldSpotServer : public SandboxTest {
protected:
    FieldSpotServer() : device(NewPlayer()) { room = device.Send<APIExploreRoomCreate>({"lakeside", 1}).API->RID; }

    Ref<PickupSpot> Spot(int no) {
        const auto field = device.Send<APIExploreFieldEnter2>({room, 1}).API;
        return field->SPT.Find([&](const Ref<PickupSpot>& spot) { return spot->NO == no; });
    }
    int Held(int df) {
        const auto inventory = device.Send<APIHomeEnter>().INV;
        int count = 0;
        for (const Ref<InventoryInfo>& item : inventory->RCK) count += item->DF == df ? 1 : 0;
        return count;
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

    m_sandbox.SetClock(kStart + 600);
    EXPECT_EQ(Spot(1)->PK, "");
    EXPECT_EQ(device.Send<APIExploreFieldSpotPick>({1, 0}).ERR, 0);
    EXPECT_EQ(Held(kGrass), before + 4);
}

TEST_F(FieldSpotServer, OnlyTheRoomsAreaHasSpots) {
    EXPECT_EQ(device.Send<APIExploreFieldSpotPick>({99, 0}).ERR, Refusal::kNotAllowed);
    const int64_t grounds = device.Send<APIExploreRoomCreate>({"grounds", 2}).API->RID;
    EXPECT_EQ(device.Send<APIExploreFieldEnter2>({grounds, 1}).API->SPT.Count(), 0);
    EXPECT_EQ(device.Send<APIExploreFieldSpotPick>({1, 0}).ERR, Refusal::kNotAllowed);
}

}  // namespace

namespace {

std::map<int, int> RoomCounts(const ExploreRoomInfoResponse& reply) {
    std::map<int, int> counts;
    if (reply.API)
        for (const Ref<DfCntInfo>& field : reply.API->FD) counts[field->DF] = field->CNT;
    return counts;
}

// The count of players in rooms, by area: the maker, one who joined its room, and one alone in another area.
TEST_F(FieldSpotServer, CountsThePlayersInTheRoomsOfEachArea) {
    Device guest = NewPlayer("2");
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
}

}  // namespace
