// A dungeon's way points on the server: asked about and opened on the floor where the player stands, kept with the
// account, named in the dungeon's information, and the floor entered again from the entrance; and a dungeon that the
// room shares.
#include <gtest/gtest.h>

#include "game/net/api/dungeon_api.h"
#include "game/net/api/field_api.h"
#include "sandbox/server/sandbox_fixture.h"

namespace {

constexpr int kGrounds = 2;  // the academy's grounds, where the old well opens
constexpr int kWell = 20001;
constexpr int kWayPointFloor = 2;  // the well's middle floor has a way point; its first and last have none
constexpr int kGrotto = 10001;     // the lakeside's, without way points

class WayPointServer : public SandboxTest {
protected:
    WayPointServer() : delver(NewPlayer("1")) { EnterWell(delver); }

    void EnterWell(Device& device, const char* room = "grounds") {
        const auto made = device.Send<APIExploreRoomCreate>({.PHO = room, .DF = kGrounds});
        ASSERT_EQ(made.ERR, 0);
        lastRoom = made.API->RID;
        ASSERT_EQ(device.Send<APIExploreFieldEnter2>({.RID = made.API->RID, .RNO = 1}).ERR, 0);
        ASSERT_EQ(device.Send<APIExploreDungeonCreate>({.DF = kWell}).ERR, 0);
    }
    static void EnterFloor(Device& device, int floor) {
        ASSERT_EQ(device.Send<APIExploreDungeonFloorCreate>({{kWell, floor}, MakeRef<FloorPosInfo>()}).ERR, 0);
        ASSERT_EQ(device.Send<APIExploreDungeonFloorEnter>({kWell, floor}).ERR, 0);
    }
    static std::vector<int> WayPoints(Device& device) {
        const auto info = device.Send<APIExploreDungeonInfo>({.DF = kWell});
        EXPECT_EQ(info.ERR, 0);
        std::vector<int> floors;
        if (info.API)
            for (const Ref<DungeonWayPoint>& point : info.API->WPT) floors.push_back(point->FLR);
        return floors;
    }
    static int Open(Device& device, int floor) {
        const auto info = device.Send<APIExploreDungeonFloorInfo>({kWell, floor});
        EXPECT_EQ(info.ERR, 0) << "floor " << floor;
        return info.API ? info.API->OPN : -1;
    }

    int64_t lastRoom = 0;  // of the latest EnterWell
    Device delver;
};

// A dungeon is the room's: another player of the room enters the one its maker made without making it again, and
// meets the enemies of the floor that the maker built, where the maker met them.
TEST_F(WayPointServer, ARoomMateEntersTheDungeonTheRoomMadeAndMeetsItsFloor) {
    const auto places = MakeRef<FloorPosInfo>();
    places->ENS = {MakeRef(FloorPosInfo::PosCount{.POS = 3, .CNT = 1}),
                   MakeRef(FloorPosInfo::PosCount{.POS = 7, .CNT = 2})};
    ASSERT_EQ(delver.Send<APIExploreDungeonFloorCreate>({{kWell, 1}, places}).ERR, 0);
    const auto made = delver.Send<APIExploreDungeonFloorEnter>({kWell, 1});
    ASSERT_EQ(made.ERR, 0);
    const auto positions = [](const DungeonFieldData& floor) {
        std::vector<int> at;
        for (const Ref<EnemySpot>& enemy : floor.DGN->ENS) at.push_back(enemy->POS);
        return at;
    };
    ASSERT_EQ(positions(*made.API), (std::vector{3, 7, 7}));

    Device mate = NewPlayer("2");
    ASSERT_EQ(mate.Send<APIExploreFieldEnter2>({.RID = lastRoom, .RNO = 2}).ERR, 0);
    const auto met = mate.Send<APIExploreDungeonFloorEnter>({kWell, 1});
    ASSERT_EQ(met.ERR, 0);
    EXPECT_EQ(positions(*met.API), positions(*made.API));

    Device stranger = NewPlayer("3");
    EnterWell(stranger, "elsewhere");
    const auto alone = stranger.Send<APIExploreDungeonFloorEnter>({kWell, 1});
    ASSERT_EQ(alone.ERR, 0);
    EXPECT_TRUE(positions(*alone.API).empty()) << "a floor that another room built";
}

// A way point is opened only where the floor has one and the player stands on it; once open the floor's information
// says so, a second stamp books nothing new, and the dungeon's information names it.
TEST_F(WayPointServer, AWayPointIsOpenedOnItsOwnFloorAndNamedInTheDungeonsInformation) {
    EnterFloor(delver, 1);
    EXPECT_EQ(Open(delver, 1), 0);
    EXPECT_EQ(delver.Send<APIExploreDungeonFloorStamp>({kWell, 1}).ERR, 1) << "the first floor has no way point";
    EXPECT_EQ(delver.Send<APIExploreDungeonFloorStamp>({kWell, kWayPointFloor}).ERR, 1) << "stamped from above";
    EXPECT_EQ(delver.Send<APIExploreDungeonFloorInfo>({kWell, kWayPointFloor}).ERR, 1) << "asked from above";
    ASSERT_EQ(delver.Send<APIExploreDungeonFloorLeave>({kWell, 1}).ERR, 0);

    EnterFloor(delver, kWayPointFloor);
    EXPECT_EQ(Open(delver, kWayPointFloor), 0);
    EXPECT_TRUE(WayPoints(delver).empty());
    ASSERT_EQ(delver.Send<APIExploreDungeonFloorStamp>({kWell, kWayPointFloor}).ERR, 0);
    EXPECT_GE(Open(delver, kWayPointFloor), 1);
    EXPECT_EQ(delver.Send<APIExploreDungeonFloorStamp>({kWell, kWayPointFloor}).ERR, 0) << "stamped again";
    EXPECT_EQ(WayPoints(delver), std::vector<int>{kWayPointFloor});
    const auto grotto = delver.Send<APIExploreDungeonInfo>({.DF = kGrotto});
    ASSERT_EQ(grotto.ERR, 0);
    EXPECT_EQ(grotto.API->WPT.Count(), 0) << "another dungeon's";

    ASSERT_EQ(delver.Send<APIExploreDungeonFloorLeave>({kWell, kWayPointFloor}).ERR, 0);
    EnterFloor(delver, 3);
    EXPECT_EQ(delver.Send<APIExploreDungeonFloorStamp>({kWell, 3}).ERR, 1) << "the last floor has no way point";
    EXPECT_EQ(WayPoints(delver), std::vector<int>{kWayPointFloor});
}

// What a player opened is the player's: kept out of the dungeon and in a later room, where the entrance enters that
// floor at once, and named to nobody else.
TEST_F(WayPointServer, AnOpenedWayPointIsThePlayersOwnAndItsFloorIsEnteredFromTheEntrance) {
    EnterFloor(delver, 1);
    ASSERT_EQ(delver.Send<APIExploreDungeonFloorLeave>({kWell, 1}).ERR, 0);
    EnterFloor(delver, kWayPointFloor);
    ASSERT_EQ(delver.Send<APIExploreDungeonFloorStamp>({kWell, kWayPointFloor}).ERR, 0);
    ASSERT_EQ(delver.Send<APIExploreDungeonFloorLeave>({kWell, kWayPointFloor}).ERR, 0);
    ASSERT_EQ(delver.Send<APIExploreDungeonLeave>({.DF = kWell}).ERR, 0);
    ASSERT_EQ(delver.Send<APIExploreRoomLeave>().ERR, 0);

    Device other = NewPlayer("2");
    EnterWell(other, "other");
    EXPECT_TRUE(WayPoints(other).empty());

    EnterWell(delver, "grounds again");
    EXPECT_EQ(WayPoints(delver), std::vector<int>{kWayPointFloor});
    EnterFloor(delver, kWayPointFloor);
    EXPECT_GE(Open(delver, kWayPointFloor), 1);
}

}  // namespace
