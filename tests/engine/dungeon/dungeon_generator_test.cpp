#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/dungeon/dungeon_generator.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "support/engine_fixture.h"

namespace {

using ::testing::StartsWith;

class DungeonTest : public EngineTest {
protected:
    // A generator of the sample kit under a navigation surface, as the field places one.
    Handle<DungeonGenerator> Make(int seed, std::string_view more = "") {
        m_surface = Spawn("{name: Floor, NavMeshSurface: {}}");
        const Handle<SceneObject> asset = Spawn(
            fmt::format("{{use: Dungeon/Kit/Generator, DungeonGenerator: {{seed: {}{}}}}}", seed, more), m_surface);
        const Handle<DungeonGenerator> generator = asset->Get<DungeonGenerator>();
        generator->root = m_surface;
        generator->onStatusChanged.Add(
            Unowned([statuses = &m_statuses](Handle<DungeonGenerator>, GenerationStatus status) {
                statuses->push_back(status);
            }));
        return generator;
    }

    Handle<SceneObject> m_surface;
    std::vector<GenerationStatus> m_statuses;
};

TEST_F(DungeonTest, AFloorOfMeetingRoomsLeadsFromTheOriginToTheGoal) {
    const Handle<DungeonGenerator> generator = Make(7);
    generator->Generate();
    EXPECT_EQ(m_statuses, std::vector{GenerationStatus::Generating});
    EXPECT_TRUE(generator->Rooms().empty());
    Step();
    ASSERT_EQ(m_statuses, (std::vector{GenerationStatus::Generating, GenerationStatus::Complete}));

    const List<Handle<DungeonRoom>>& rooms = generator->Rooms();
    ASSERT_GE(rooms.Count(), 6);  // the start, three on the way, the goal and a branch
    EXPECT_EQ(rooms[0]->Object()->Name(), "Start");
    EXPECT_EQ(rooms[0]->Object()->Position(), Vec3(0));
    ASSERT_TRUE(generator->GoalRoom());
    EXPECT_EQ(generator->GoalRoom()->Object()->Name(), "Goal");
    EXPECT_EQ(generator->GoalRoom()->Object()->Parent(), m_surface);

    // Every open doorway meets one other on the edge between their cells, and none stands alone.
    List<Vec3> edges = List<Vec3>::Empty();
    for (const Handle<DungeonRoom>& room : rooms)
        for (const Handle<DungeonDoorway>& door : room->GetAllInChildren<DungeonDoorway>(Inactive::Include)) {
            EXPECT_EQ(door->openObject->IsActive(), door->IsConnected());
            EXPECT_EQ(door->closedObject->IsActive(), !door->IsConnected());
            if (door->IsConnected()) edges.Add(door->Object()->ToWorld({0, 0, 6}));
        }
    EXPECT_EQ(edges.Count(), 2 * (rooms.Count() - 1));
    for (const Vec3& edge : edges)
        EXPECT_EQ(std::ranges::count_if(edges, [&](Vec3 other) { return glm::distance(edge, other) < 0.01f; }), 2);
    std::set<std::pair<int, int>> cells;
    for (const Handle<DungeonRoom>& room : rooms) EXPECT_TRUE(cells.insert({room->CellX(), room->CellZ()}).second);

    // The spawn places are numbered in the order of the rooms.
    List<std::string> places = List<std::string>::Empty();
    for (const Handle<DungeonRoom>& room : rooms)
        for (const Handle<SpawnPlace>& place : room->GetAllInChildren<SpawnPlace>(Inactive::Include))
            places.Add(place->Object()->Name());
    ASSERT_FALSE(places.empty());
    for (int i = 0; i < places.Count(); ++i) EXPECT_THAT(places[i], StartsWith(fmt::format("{}_", i + 1)));

    // Its navigation leads from the origin to the way out.
    ASSERT_TRUE(m_surface->Get<NavMeshSurface>()->BuildNavMesh());
    const Vec3 exit = generator->GoalRoom()->Object()->FindChild("Exit")->Position();
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, 0}, exit).status, NavMeshPathStatus::Complete);

    // The floor dies with its generator.
    const Handle<SceneObject> start = rooms[0]->Object();
    Destroy(generator->Object());
    Step();
    EXPECT_FALSE(start);
}

// Every connected doorway of the floor meets one other on the edge between their cells, and no two rooms cover one
// cell.
void ExpectRoomsMeetAtTheirDoorways(const DungeonGenerator& generator) {
    List<Vec3> edges = List<Vec3>::Empty();
    std::set<std::pair<int, int>> cells;
    for (const Handle<DungeonRoom>& room : generator.Rooms()) {
        const int across = room->Turns() % 2 ? room->depth : room->width;
        const int along = room->Turns() % 2 ? room->width : room->depth;
        for (int x = 0; x < across; ++x)
            for (int z = 0; z < along; ++z)
                EXPECT_TRUE(cells.insert({room->CellX() + x, room->CellZ() + z}).second)
                    << room->Object()->Name() << " covers a cell twice";
        for (const Handle<DungeonDoorway>& door : room->GetAllInChildren<DungeonDoorway>(Inactive::Include))
            if (door->IsConnected()) edges.Add(door->Object()->ToWorld({0, 0, 6}));
    }
    EXPECT_EQ(edges.Count(), 2 * (generator.Rooms().Count() - 1));
    for (const Vec3& edge : edges)
        EXPECT_EQ(std::ranges::count_if(edges, [&](Vec3 other) { return glm::distance(edge, other) < 0.01f; }), 2)
            << "a doorway at " << edge.x << ", " << edge.z << " meets no other";
}

// The kit's hallway is two cells long. Over many floors it stands turned every way, and wherever it stands, its
// doorways and every other room's meet on the edges between their cells.
TEST_F(DungeonTest, LongRoomsTurnedEveryWayMeetTheirNeighboursAtTheirDoorways) {
    std::set<int> hallwayTurns;
    for (int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(fmt::format("seed {}", seed));
        const Handle<DungeonGenerator> generator = Make(seed);
        generator->Generate();
        Step();
        ASSERT_EQ(generator->Status(), GenerationStatus::Complete);
        for (const Handle<DungeonRoom>& room : generator->Rooms())
            if (room->Object()->Name() == "Hallway") hallwayTurns.insert(room->Turns());
        ExpectRoomsMeetAtTheirDoorways(*generator);
        Destroy(generator->Object());
        Destroy(m_surface);
        Step();
    }
    EXPECT_EQ(hallwayTurns, (std::set<int>{0, 1, 2, 3}));
}

// A room two cells wide, with a doorway on each side, on the east, south and west of its eastern cell.
TEST_F(DungeonTest, WideRoomsMeetTheirNeighboursAtTheirDoorways) {
    const Handle<SceneObject> wide = LoadTemplate(R"(
DungeonRoom: {width: 2}
children:
  - {use: Dungeon/Kit/Floor, name: Floor, at: [-6, 0, 0]}
  - {use: Dungeon/Kit/Floor, name: Floor2, at: [6, 0, 0]}
  - {use: Dungeon/Kit/Side, name: North, at: [-6, 0, 0], DungeonDoorway: {side: North}}
  - {use: Dungeon/Kit/Side, name: East, at: [6, 0, 0], rotate: [0, 90, 0], DungeonDoorway: {side: East}}
  - {use: Dungeon/Kit/Side, name: South, at: [6, 0, 0], rotate: [0, 180, 0], DungeonDoorway: {side: South, cell: 1}}
  - {use: Dungeon/Kit/Side, name: West, at: [-6, 0, 0], rotate: [0, 270, 0], DungeonDoorway: {side: West}}
)");
    ASSERT_TRUE(wide);
    for (int seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(fmt::format("seed {}", seed));
        const Handle<DungeonGenerator> generator = Make(seed, ", branches: [0, 0]");
        generator->rooms = {wide};
        generator->Generate();
        Step();
        ASSERT_EQ(generator->Status(), GenerationStatus::Complete);
        ExpectRoomsMeetAtTheirDoorways(*generator);
        Destroy(generator->Object());
        Destroy(m_surface);
        Step();
    }
}

// A generation that is cleared before the frame that builds it builds nothing.
TEST_F(DungeonTest, AGenerationClearedBeforeItsFrameBuildsNothing) {
    const Handle<DungeonGenerator> generator = Make(7);
    generator->Generate();
    generator->Clear();
    Step(2);
    EXPECT_EQ(generator->Status(), GenerationStatus::NotStarted);
    EXPECT_TRUE(generator->Rooms().empty());
    EXPECT_EQ(m_statuses, std::vector{GenerationStatus::Generating});
    EXPECT_EQ(m_surface->ChildCount(), 1) << "only the asset";
}

// A room of the list that is missing, or has no doorway, is passed over, and the floor is built from the others.
TEST_F(DungeonTest, AMissingOrDoorlessRoomIsPassedOver) {
    const Handle<DungeonGenerator> generator =
        Make(5, ", rooms: [null, '@Dungeon/Kit/Floor', '@Dungeon/Kit/Hall', '@Dungeon/Kit/Corner']");
    generator->Generate();
    Step();
    ASSERT_EQ(generator->Status(), GenerationStatus::Complete);
    for (const Handle<DungeonRoom>& room : generator->Rooms()) EXPECT_NE(room->Object()->Name(), "Floor");
}

TEST_F(DungeonTest, ASeedGivesItsFloorAgain) {
    const Handle<DungeonGenerator> generator = Make(11);
    std::set<uint64_t> hashes;
    for (const int seed : {11, 12, 13, 11}) {
        generator->seed = seed;
        generator->Generate();
        Step();
        ASSERT_EQ(generator->Status(), GenerationStatus::Complete);
        EXPECT_EQ(generator->UsedSeed(), seed);
        hashes.insert(generator->LayoutHash());
    }
    EXPECT_EQ(hashes.size(), 3u);
    Step();
    EXPECT_EQ(m_surface->ChildCount(), 1 + generator->Rooms().Count());  // the asset and the last floor
}

// Run by the test below in processes of its own.
TEST_F(DungeonTest, DISABLED_PrintTheHashOfASeed) {
    const Handle<DungeonGenerator> generator = Make(std::atoi(std::getenv("DUNGEON_SEED")));
    generator->Generate();
    Step();
    std::printf("hash=%llu\n", static_cast<unsigned long long>(generator->LayoutHash()));
}

TEST_F(DungeonTest, TwoProcessesBuildTheSameFloorFromASeed) {
    const auto hashIn = [](int seed) {
        const std::string command = fmt::format(
            "DUNGEON_SEED={} /proc/{}/exe --gtest_also_run_disabled_tests "
            "--gtest_filter=DungeonTest.DISABLED_PrintTheHashOfASeed 2>&1",
            seed, getpid());
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        char buffer[256];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        if (pipe) pclose(pipe);
        const size_t at = output.find("hash=");
        return at == std::string::npos ? std::string("none: " + output) : output.substr(at, output.find('\n', at) - at);
    };
    const std::string first = hashIn(4242);
    EXPECT_THAT(first, StartsWith("hash="));
    EXPECT_EQ(hashIn(4242), first);
    EXPECT_NE(hashIn(4243), first);
}

TEST_F(DungeonTest, ABrokenAssetFailsOnceWithoutAFloor) {
    EXPECT_FALSE(LoadTemplate("use: Dungeon/Kit/Generator\nDungeonGenerator: {rooms: ['@Dungeon/Kit/Nowhere']}"));
    EXPECT_THAT(Log::TakeFaults(), ::testing::ElementsAre(StartsWith("test.yaml:2: ")));

    const Handle<DungeonGenerator> generator = Make(3, ", startRoom: null");
    generator->Generate();
    Step();
    EXPECT_EQ(generator->Status(), GenerationStatus::Failed);
    EXPECT_TRUE(generator->Rooms().empty());

    const Handle<DungeonGenerator> cramped = Make(3, ", rooms: ['@Dungeon/Kit/Goal'], attempts: 3");
    cramped->Generate();
    Step();
    EXPECT_EQ(cramped->Status(), GenerationStatus::Failed);

    const Handle<DungeonGenerator> endless = Make(3, ", mainPath: [1000000, 1000000], branches: [0, 0]");
    endless->Generate();
    Step();
    EXPECT_NE(endless->Status(), GenerationStatus::Generating);  // held to 200 rooms, it ends
    EXPECT_LE(endless->Rooms().Count(), 202);
}

}  // namespace
