/*
 * Builds listed rooms in memory and checks which of them the matching code keeps, refuses or
 * finds. The table-driven tests start from a room that passes, spoil one property per case and
 * compare the verdict, so a failure points at a single rule. The random filter reports only
 * success or refusal, while the friend check also gives a message for the reason. Blocked users
 * live in the game state and ignored room ids in PhotonMatching itself, so both have to be set up
 * before a check runs.
 */
#include "game/multiplayer/room/photon_matching.h"

#include <gtest/gtest.h>

#include "engine/rooms/room_client.h"
#include "game/messages/social/friends.h"
#include "support/game_fixture.h"

namespace {

using PhotonMatching::eJoinCondition;

// The defaults describe a room that can be entered: open, with one player of four. A test passes
// more only for what it wants to spoil.
RoomInfo ListedRoom(std::string name, ValueMap properties, int count = 1, int max = 4, bool open = true) {
    return RoomInfo{.name = std::move(name),
                    .isOpen = open,
                    .playerCount = count,
                    .maxPlayers = max,
                    .properties = std::move(properties)};
}

// The kinds matter as much as the values: the area is text while the room id is a 64-bit integer,
// and the filter test below expects an area stored as a number to be refused.
ValueMap Props(int area = 12) {
    return {{"AreaID", std::to_string(area)},
            {"RoomName", "TALVIK_MASTER"},
            {"RoomID", int64_t{5001}},
            {"UserIDList", "101,202,"}};
}

class PhotonMatchingTest : public GameTest {
protected:
    // The ignored ids are static and outlive the fixture. Without this, id 5001, which Props gives
    // to its rooms, could stay ignored for the tests that follow, even after a failed assertion.
    ~PhotonMatchingTest() override { PhotonMatching::ClearIgnoreRoom(); }

    void Block(int64_t userId) {
        if (!State().sFriend) State().sFriend = MakeRef<FriendList>();
        auto blocked = MakeRef<FriendData>();
        blocked->UID = userId;
        State().sFriend->IGNR.Add(blocked);
    }

    // Each call starts from a fresh result, so no verdict carries over from the case before.
    bool Matches(const RoomInfo& room, int area = 12) {
        PhotonMatching::SearchResult result;
        PhotonMatching::CheckRoom(room, area, result);
        EXPECT_EQ(result.eFailedCondition, eJoinCondition::None) << "the random filter never sets a condition";
        return result.bSuccess;
    }
};

TEST_F(PhotonMatchingTest, KeepsOnlyTheRoomsOfThisGame) {
    ValueMap other = Props();
    other["RoomName"] = "SOMEONE_ELSE";
    ValueMap none = Props();
    none.Remove("RoomName");
    // Room b bears another name and c has none, so both drop out; a and d must stay in their
    // listed order.
    const std::vector<RoomInfo> kept = PhotonMatching::SearchLookRoomList(
        {ListedRoom("a", Props()), ListedRoom("b", other), ListedRoom("c", none), ListedRoom("d", Props())},
        "TALVIK_MASTER");
    // This has to stop the test on a wrong size, since the next lines index into the list.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].name, "a");
    EXPECT_EQ(kept[1].name, "d");
}

TEST_F(PhotonMatchingTest, TheRandomFilterRefusesEachFailingTest) {
    // User 202 is also in the list that Props writes, so a room left with that default would be
    // refused in every case.
    Block(202);
    struct Case {
        const char* what;
        std::function<void(RoomInfo&)> change;
        bool matches;
    };
    // The area given as the number 12 is refused though its value fits, whereas a user list given
    // as the number 101 is still read. The full room has 4 of 4 players.
    const std::vector<Case> cases = {
        {"a good room", [](RoomInfo&) {}, true},
        {"another area", [](RoomInfo& r) { r.properties["AreaID"] = "13"; }, false},
        {"an area that is a number", [](RoomInfo& r) { r.properties["AreaID"] = 12; }, false},
        {"closed", [](RoomInfo& r) { r.isOpen = false; }, false},
        {"full", [](RoomInfo& r) { r.playerCount = 4; }, false},
        {"no room id yet", [](RoomInfo& r) { r.properties.Remove("RoomID"); }, false},
        {"a room id that is not a number", [](RoomInfo& r) { r.properties["RoomID"] = "x"; }, false},
        {"no user list", [](RoomInfo& r) { r.properties.Remove("UserIDList"); }, false},
        {"a blocked user", [](RoomInfo& r) { r.properties["UserIDList"] = "101,202,"; }, false},
        {"a user list written as a number", [](RoomInfo& r) { r.properties["UserIDList"] = int64_t{101}; }, true},
        {"friends only", [](RoomInfo& r) { r.properties["FriendIDList"] = "7, 101"; }, false},
    };
    for (const Case& test : cases) {
        RoomInfo room = ListedRoom("r", Props());
        // Replaces the default list, which names the blocked 202, before the case makes its
        // change. In the other order this would overwrite the cases that alter the list.
        room.properties["UserIDList"] = "101,303,";
        test.change(room);
        EXPECT_EQ(Matches(room), test.matches) << test.what;
    }

    PhotonMatching::AddIgnoreRoom(5001);
    RoomInfo room = ListedRoom("r", Props());
    // Takes the blocked 202 out, so the ignored id 5001 is the only ground for refusal. The same
    // room matching after the clear confirms it.
    room.properties["UserIDList"] = "101,";
    EXPECT_FALSE(Matches(room)) << "an ignored room";
    PhotonMatching::ClearIgnoreRoom();
    EXPECT_TRUE(Matches(room));
}

TEST_F(PhotonMatchingTest, TheRandomSearchFindsTheOneGoodRoomAndProbesEachOnce) {
    std::vector<RoomInfo> rooms;
    // Twenty rooms of area 13 surround one of area 12. A search that gave up at the first refusal,
    // or tried some rooms twice and others not at all, could miss the right one.
    for (int i = 0; i < 20; ++i) rooms.push_back(ListedRoom("wrong" + std::to_string(i), Props(13)));
    rooms.push_back(ListedRoom("right", Props(12)));
    bool found = false;
    std::string name;
    PhotonMatching::SearchRoom(12, rooms, found, name);
    EXPECT_TRUE(found);
    EXPECT_EQ(name, "right");

    std::vector<RoomInfo> none;
    found = false;
    PhotonMatching::SearchRoom(12, none, found, name);
    EXPECT_FALSE(found);
}

TEST_F(PhotonMatchingTest, TheFriendCheckNamesWhyARoomCannotBeEntered) {
    Block(999);
    struct Case {
        const char* what;
        std::function<void(RoomInfo&)> change;
        eJoinCondition condition;  // None with found: true
        bool found;
    };
    // The searcher is user 12 and the friend sought is 101. The friend list "55, 12, 101" admits
    // 12 despite the spaces, but "123, 101" must not, so ids are compared whole and not as a piece
    // of text. In the blocked case 101 is still listed, which leaves 999 as the only obstacle.
    const std::vector<Case> cases = {
        {"open to all", [](RoomInfo&) {}, eJoinCondition::None, true},
        {"closed", [](RoomInfo& r) { r.isOpen = false; }, eJoinCondition::Multi, false},
        {"full", [](RoomInfo& r) { r.playerCount = 4; }, eJoinCondition::PlayerNum, false},
        {"no room id", [](RoomInfo& r) { r.properties.Remove("RoomID"); }, eJoinCondition::IgnoreRoom, false},
        {"a blocked user", [](RoomInfo& r) { r.properties["UserIDList"] = "101,999,"; }, eJoinCondition::IgnoreUser,
         false},
        {"the friend left", [](RoomInfo& r) { r.properties["UserIDList"] = "202,"; }, eJoinCondition::Friend, false},
        {"listed among the friends", [](RoomInfo& r) { r.properties["FriendIDList"] = "55, 12, 101"; },
         eJoinCondition::None, true},
        {"only a longer id holds the own id's digits", [](RoomInfo& r) { r.properties["FriendIDList"] = "123, 101"; },
         eJoinCondition::FriendRoom, false},
        {"area 0", [](RoomInfo& r) { r.properties["AreaID"] = "0"; }, eJoinCondition::Area, false},
        {"no area", [](RoomInfo& r) { r.properties.Remove("AreaID"); }, eJoinCondition::Area, false},
    };
    for (const Case& test : cases) {
        RoomInfo room = ListedRoom("TALVIK_MASTER_A12_P101_M0", Props());
        // Friend 101 has to be named here, or the cases would end in the Friend condition instead
        // of their own.
        room.properties["UserIDList"] = "101,";
        test.change(room);
        bool found = false;
        std::string message = "unchanged";
        int area = 0;
        // The decoy "other" comes first and would pass most of these checks, so a search that went
        // by anything but the room's name would wrongly succeed in the failing cases.
        PhotonMatching::SearchFriendRoom(room.name, 101, "12", {ListedRoom("other", Props()), room}, found, message,
                                         area);
        EXPECT_EQ(found, test.found) << test.what;
        if (test.found)
            EXPECT_EQ(message, "unchanged") << test.what;
        else
            EXPECT_EQ(message, PhotonMatching::GetConditionMessage(test.condition)) << test.what;
    }

    // Starts as true, so the call itself must write false when the name is not in the list.
    bool found = true;
    std::string message;
    int area = 0;
    PhotonMatching::SearchFriendRoom("gone", 101, "12", {}, found, message, area);
    EXPECT_FALSE(found);
    EXPECT_EQ(message, "部屋が既に解散しています");
}

}  // namespace

namespace {

// A room entered whose list of users names only users that the room server does not hold there is a copy of another's.
TEST(PhotonMatchingPlayersTest, ARoomNamingNoneOfItsPlayersIsACopy) {
    // The local flag marks the newcomer who runs the check; the others are those the server holds
    // in the room.
    const auto player = [](int actor, int64_t user, bool local = false) {
        return RoomPlayer{.actorNumber = actor, .isLocal = local, .userId = user};
    };
    struct Case {
        const char* what;
        const char* users;
        std::vector<RoomPlayer> players;
        bool copy;
    };
    // A copy needs a list that names somebody and players whose ids the server knows, with no
    // overlap. "101,202," against 901 and 303 is one; "303," is not, because the newcomer counts
    // too, and ids of 0 prove nothing either way.
    const std::vector<Case> cases = {
        {"the master and a friend are named",
         "101,202,",
         {player(1, 101), player(2, 202), player(3, 303, true)},
         false},
        {"one who left is still named beside the master", "101,202,", {player(2, 202), player(3, 303, true)}, false},
        {"named players, none of them here", "101,202,", {player(1, 901), player(3, 303, true)}, true},
        {"only the newcomer itself is named", "303,", {player(1, 901), player(3, 303, true)}, false},
        {"nobody is named yet", "", {player(1, 101), player(3, 303, true)}, false},
        {"a server that vouches for nobody", "101,", {player(1, 0), player(3, 0, true)}, false},
    };
    for (const Case& test : cases) {
        const ValueMap props = {{"UserIDList", test.users}};
        EXPECT_EQ(PhotonMatching::NamesNoneOfItsPlayers(props, test.players), test.copy) << test.what;
    }
    // A missing list is treated like an empty one: without names there is nothing to contradict.
    EXPECT_FALSE(PhotonMatching::NamesNoneOfItsPlayers({}, {player(1, 901), player(3, 303, true)})) << "no list";
}

}  // namespace
