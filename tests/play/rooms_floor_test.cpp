// Two players of one room on the floors of one dungeon: real processes, one sandbox with its room server and two
// clients, each with a script of tests/play/rooms/.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <regex>

#include "play/client_process.h"
#include "play/sandbox_process.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kMostTime = std::chrono::seconds(300);
constexpr int kWell = 20001;
constexpr int kGrotto = 10001;

// What a client printed of the floor it stood on under one name.
struct Floor {
    int dungeon = 0;
    int floor = 0;
    int64_t seed = 0;
    int64_t built = 0;
    std::string layout;
    std::string enemies;
};

std::optional<Floor> FloorOf(PlayClient& client, const std::string& name, Clock::time_point until) {
    const auto line = client.WaitForLine(
        "floor " + name + R"( dungeon (\d+) floor (\d+) seed (-?\d+) built (-?\d+) layout (\d+) enemies ([^\n]*))",
        until);
    if (!line) return std::nullopt;
    return Floor{std::stoi(line->at(1)),
                 std::stoi(line->at(2)),
                 std::stoll(line->at(3)),
                 std::stoll(line->at(4)),
                 line->at(5),
                 line->at(6)};
}

// Both stand on one floor of the grotto, built from the one seed that the room keeps for it.
void ExpectOneFloorOfTheGrotto(const Floor& a, const Floor& b) {
    EXPECT_EQ(a.dungeon, kGrotto);
    EXPECT_EQ(a.floor, 1);
    EXPECT_NE(a.seed, 0) << "the room keeps the floor's seed";
    EXPECT_EQ(a.built, a.seed) << "built from the room's seed";
    EXPECT_EQ(b.dungeon, a.dungeon);
    EXPECT_EQ(b.floor, a.floor);
    EXPECT_EQ(b.seed, a.seed);
    EXPECT_EQ(b.built, a.built);
    EXPECT_EQ(b.layout, a.layout) << "the same rooms";
    EXPECT_EQ(b.enemies, a.enemies) << "the same enemies in the same places";
}

// Two players of one room of the lakeside go down the academy's old well at once: they stand on one floor, built
// from the room's one seed, with the same rooms and the same enemies in the same places. Then one takes the stair
// down and the other follows it onto the same second floor, and the first floor, left by both, gives up its seed.
TEST(SharedFloorTest, TwoPlayersStandOnOneFloorOfTheWellAndOneFollowsTheOtherDown) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const auto until = Clock::now() + kMostTime;
    PlayClient first("well_first.script", folder.Path() / "player1", sandbox.ClientSettings());
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), first, until)) << first.Log();
    PlayClient second("well_second.script", folder.Path() / "player2", sandbox.ClientSettings());

    int64_t below = 0;
    for (const auto& [name, number] : {std::pair{"one", 1}, std::pair{"two", 2}}) {
        const std::optional<Floor> a = FloorOf(first, name, until);
        const std::optional<Floor> b = FloorOf(second, name, until);
        ASSERT_TRUE(a && b) << name << "\n" << first.Log() << second.Log();
        std::printf("floor %d: seed %lld, enemies %s\n", a->floor, static_cast<long long>(a->seed), a->enemies.c_str());
        EXPECT_EQ(a->dungeon, kWell);
        EXPECT_EQ(a->floor, number);
        EXPECT_NE(a->seed, 0) << "the room keeps the floor's seed";
        EXPECT_EQ(a->built, a->seed) << "built from the room's seed";
        EXPECT_EQ(b->dungeon, a->dungeon) << name;
        EXPECT_EQ(b->floor, a->floor) << name;
        EXPECT_EQ(b->seed, a->seed) << name;
        EXPECT_EQ(b->built, a->built) << name;
        EXPECT_EQ(b->layout, a->layout) << name << ": the same rooms";
        EXPECT_EQ(b->enemies, a->enemies) << name << ": the same enemies in the same places";
        if (number == 2) below = a->built;
    }
    // The last one off the first floor gave up its seed, on both clients.
    for (PlayClient* client : {&first, &second}) {
        const auto seeds = client->WaitForLine(R"(seeds after 1:(-?\d+) 2:(-?\d+))", until);
        ASSERT_TRUE(seeds) << client->Log();
        EXPECT_EQ(seeds->at(1), "0") << "the first floor, left by both";
        EXPECT_EQ(seeds->at(2), std::to_string(below)) << "the second floor";
    }
    EXPECT_EQ(first.Wait(until), 0) << first.Log();
    EXPECT_EQ(second.Wait(until), 0) << second.Log();
}

// Two players of one room of the lakeside walk to the grotto on the lake's shore and go down it, each through the
// entrance's own question: they stand on one floor built from the room's one seed, and each has the other in sight.
TEST(SharedFloorTest, TwoPlayersOfOneRoomWalkToTheLakesideGrottoAndGoDownItTogether) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const auto until = Clock::now() + kMostTime;
    PlayClient first("grotto_first.script", folder.Path() / "player1", sandbox.ClientSettings());
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), first, until)) << first.Log();
    PlayClient second("grotto_second.script", folder.Path() / "player2", sandbox.ClientSettings());

    const std::optional<Floor> a = FloorOf(first, "one", until);
    const std::optional<Floor> b = FloorOf(second, "one", until);
    ASSERT_TRUE(a && b) << first.Log() << second.Log();
    ExpectOneFloorOfTheGrotto(*a, *b);
    EXPECT_EQ(first.Wait(until), 0) << first.Log();
    EXPECT_EQ(second.Wait(until), 0) << second.Log();
}

// One player of a room of the lakeside goes down the grotto alone and stands on its first floor; the other comes
// down after it, long after the floor was built: it builds the same floor from the seed that the room keeps, and the
// first still stands on the floor it built.
TEST(SharedFloorTest, APlayerWhoComesDownToTheGrottoLaterStandsOnTheFloorTheFirstBuilt) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const auto until = Clock::now() + kMostTime;
    PlayClient first("grotto_early.script", folder.Path() / "player1", sandbox.ClientSettings(), 1);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), first, until)) << first.Log();
    PlayClient second("grotto_later.script", folder.Path() / "player2", sandbox.ClientSettings(), 2);
    const std::optional<Floor> alone = FloorOf(first, "alone", until);
    ASSERT_TRUE(alone) << first.Log() << second.Log();
    ASSERT_TRUE(second.WaitForLine("together down", until)) << second.Log();
    ASSERT_FALSE(Files::Write(folder.Path() / "down", ""));

    const std::optional<Floor> a = FloorOf(first, "one", until);
    const std::optional<Floor> b = FloorOf(second, "one", until);
    ASSERT_TRUE(a && b) << first.Log() << second.Log();
    std::printf("seeds %lld, then %lld and %lld\n", static_cast<long long>(alone->built),
                static_cast<long long>(a->built), static_cast<long long>(b->built));
    EXPECT_EQ(a->built, alone->built) << "the first still stands on the floor it built";
    EXPECT_EQ(a->layout, alone->layout);
    ExpectOneFloorOfTheGrotto(*a, *b);
    EXPECT_EQ(first.Wait(until), 0) << first.Log();
    EXPECT_EQ(second.Wait(until), 0) << second.Log();
}

// Two players of one room of the lakeside wait at the grotto's mouth with its question open and answer it in the same
// frame, so that both moves wait in the room's queue at once: the second builds the floor from the seed that the
// first drew. Each client draws from a random source of its own, as two phones do; with the same numbers, two floors
// that each had built from a seed of its own could still look like one.
TEST(SharedFloorTest, TwoPlayersWhoAnswerTheGrottosQuestionInTheSameFrameStandOnOneFloor) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const auto until = Clock::now() + kMostTime;
    PlayClient first("grotto_at_once.script", folder.Path() / "player1", sandbox.ClientSettings(), 1);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), first, until)) << first.Log();
    PlayClient second("grotto_at_once.script", folder.Path() / "player2", sandbox.ClientSettings(), 2);
    ASSERT_TRUE(first.WaitForLine("together descent", until) && second.WaitForLine("together descent", until))
        << first.Log() << second.Log();
    ASSERT_FALSE(Files::Write(folder.Path() / "descent", ""));

    const std::optional<Floor> a = FloorOf(first, "one", until);
    const std::optional<Floor> b = FloorOf(second, "one", until);
    ASSERT_TRUE(a && b) << first.Log() << second.Log();
    std::printf("seeds %lld and %lld\n", static_cast<long long>(a->built), static_cast<long long>(b->built));
    ExpectOneFloorOfTheGrotto(*a, *b);
    EXPECT_EQ(first.Wait(until), 0) << first.Log();
    EXPECT_EQ(second.Wait(until), 0) << second.Log();
}

// One player of a room of the lakeside leaves the grotto's first floor for the second in the same frame as the other
// comes down to the first: neither move holds the other, each player stands on a floor built from the seed that the
// room keeps for it, and both clients keep those same seeds for both floors.
TEST(SharedFloorTest, OnePlayerLeavesTheGrottosFirstFloorInTheFrameTheOtherComesDownToIt) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const auto until = Clock::now() + kMostTime;
    PlayClient first("grotto_down_first.script", folder.Path() / "player1", sandbox.ClientSettings(), 1);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), first, until)) << first.Log();
    PlayClient second("grotto_down_second.script", folder.Path() / "player2", sandbox.ClientSettings(), 2);
    ASSERT_TRUE(first.WaitForLine("together swap", until) && second.WaitForLine("together swap", until))
        << first.Log() << second.Log();
    ASSERT_FALSE(Files::Write(folder.Path() / "swap", ""));

    const std::optional<Floor> below = FloorOf(first, "two", until);
    const std::optional<Floor> above = FloorOf(second, "one", until);
    ASSERT_TRUE(below && above) << first.Log() << second.Log();
    EXPECT_EQ(below->dungeon, kGrotto);
    EXPECT_EQ(below->floor, 2);
    EXPECT_EQ(below->built, below->seed) << "the second floor, built from the room's seed";
    EXPECT_EQ(above->dungeon, kGrotto);
    EXPECT_EQ(above->floor, 1);
    EXPECT_NE(above->seed, 0) << "the first floor's seed, kept for the one who came down";
    EXPECT_EQ(above->built, above->seed) << "the first floor, built from the room's seed";
    // Each holds the other's seed once both stand on their floors: the one whose move the room served first may stand
    // on its floor long before the other's floor is built, and would report the other's floor as not built yet.
    ASSERT_TRUE(first.WaitForLine("together seeds", until) && second.WaitForLine("together seeds", until))
        << first.Log() << second.Log();
    ASSERT_FALSE(Files::Write(folder.Path() / "seeds", ""));
    const std::string seeds = fmt::format("1:{} 2:{}", above->built, below->built);
    const auto firstSeeds = first.WaitForLine(R"(seeds after ([^\n]*))", until);
    const auto secondSeeds = second.WaitForLine(R"(seeds after ([^\n]*))", until);
    ASSERT_TRUE(firstSeeds && secondSeeds) << first.Log() << second.Log();
    EXPECT_EQ(firstSeeds->at(1), seeds) << "as the first holds them";
    EXPECT_EQ(secondSeeds->at(1), seeds) << "as the second holds them";
    EXPECT_EQ(first.Wait(until), 0) << first.Log();
    EXPECT_EQ(second.Wait(until), 0) << second.Log();
}

}  // namespace
