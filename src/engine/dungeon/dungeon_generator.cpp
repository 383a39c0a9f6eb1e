/*
 * Builds a random floor of rooms on a grid of cells. Generate clears the old floor and posts Run,
 * which calls Build: it reads the templates into kinds, grows a plan in numbers alone, and copies
 * templates into the scene only once a plan has its goal room. A plan is a tree: Grow hangs each
 * new room on one open doorway of an earlier one. The draws of a build come from one source
 * started with the seed, so adding or reordering a draw changes the floor that a seed gives.
 */
#include "engine/dungeon/dungeon_generator.h"

#include <climits>
#include <map>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/component_type.h"
#include "engine/scene/frame.h"

COMPONENT(DungeonRoom, Component, FIELDS(width, depth))
COMPONENT(DungeonDoorway, Component, FIELDS(side, cell, openObject, closedObject))
COMPONENT(SpawnPlace, Component)
COMPONENT(DungeonGenerator, Component,
          FIELDS(seed, shouldRandomizeSeed, root, startRoom, goalRoom, rooms, cellSize, mainPath, branches,
                 branchLength, attempts, upVector))

namespace {

using Cell = std::pair<int, int>;

// Clockwise, so that a quarter turn adds one to a side and the opposite side is two away.
constexpr Cell kStep[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};  // by side: north, east, south, west

// A room template as the generator reads it.
struct Kind {
    Handle<SceneObject> source;
    int width = 1, depth = 1;
    struct Door {
        int side;
        Cell cell;  // before turning, from the lowest corner
    };
    // In the order the template's children are searched; a doorway is known by its index here,
    // also in the finished copy.
    std::vector<Door> doors;
};

// A room of the floor being planned.
struct Placed {
    // Owned by the list in Build, which outlives the plan.
    const Kind* kind;
    Cell at;  // its lowest cell
    int turns;
    // One flag for each doorway of the kind, sized by Plan::Add and set by Grow.
    std::vector<bool> connected;

    int Width() const { return turns % 2 ? kind->depth : kind->width; }
    int Depth() const { return turns % 2 ? kind->width : kind->depth; }
    // A cell of the template, turned by quarter turns clockwise seen from above, in floor cells.
    Cell Turned(Cell cell) const {
        int x = cell.first, z = cell.second, w = kind->width, d = kind->depth;
        for (int i = 0; i < turns; ++i) {
            // One turn takes the cell (2, 0) of a room 3 wide and 2 deep to (0, 0), its south-east
            // corner becoming the south-west one. Width and depth then swap, because the next turn
            // starts from the turned room.
            std::tie(x, z) = std::pair(z, w - 1 - x);
            std::swap(w, d);
        }
        return {at.first + x, at.second + z};
    }
    int Side(int door) const { return (kind->doors[door].side + turns) % 4; }
    Cell DoorCell(int door) const { return Turned(kind->doors[door].cell); }
    // The cell just outside the doorway, which a neighbour has to cover with a doorway of its own.
    Cell Beyond(int door) const {
        const Cell cell = DoorCell(door);
        const Cell step = kStep[Side(door)];
        return {cell.first + step.first, cell.second + step.second};
    }
};

struct Plan {
    std::vector<Placed> rooms;
    // Each covered cell, with the index of the room that covers it.
    std::map<Cell, int> taken;
    int goal = -1;

    bool Fits(const Placed& room) const {
        for (int x = 0; x < room.Width(); ++x)
            for (int z = 0; z < room.Depth(); ++z)
                if (taken.contains({room.at.first + x, room.at.second + z})) return false;
        return true;
    }
    // Does not check for overlap: call Fits first. Adding can move the rooms in memory, so hold on
    // to indexes, not references.
    int Add(Placed room) {
        const int index = static_cast<int>(rooms.size());
        for (int x = 0; x < room.Width(); ++x)
            for (int z = 0; z < room.Depth(); ++z) taken[{room.at.first + x, room.at.second + z}] = index;
        room.connected.assign(room.kind->doors.size(), false);
        rooms.push_back(std::move(room));
        return index;
    }
    // The doorways of a room that lead to free cells.
    std::vector<int> OpenDoors(int index) const {
        std::vector<int> open;
        const Placed& room = rooms[index];
        // A doorway that faces a taken cell is left out even if the room there has a doorway
        // opposite; two rooms that merely touch stay unconnected.
        for (int door = 0; door < static_cast<int>(room.kind->doors.size()); ++door)
            if (!room.connected[door] && !taken.contains(room.Beyond(door))) open.push_back(door);
        return open;
    }
};

template <class T>
void Shuffle(std::vector<T>& items, RandomSource& random) {
    // Each item trades places with one at or before it, possibly itself. Lists of fewer than two
    // items use no draw.
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) std::swap(items[i], items[random.Range(0, i + 1)]);
}

// A floor holds at most this many rooms of each kind of run.
constexpr int kMostRooms = 200;

int Between(Vec2 range, RandomSource& random) {
    // Both ends count. A range of (-2, 4) gives 0 to 4, and a reversed one such as (3, 1) gives 3.
    const int low = std::clamp(Math::RoundToInt(range.x), 0, kMostRooms);
    const int high = std::clamp(Math::RoundToInt(range.y), low, kMostRooms);
    return random.Range(low, high + 1);
}

// Hangs a room of one of the kinds on an open doorway of room `from`; its index, or -1 when none fits.
int Grow(Plan& plan, int from, const std::vector<const Kind*>& kinds, RandomSource& random) {
    // Tries every open doorway with every fitting option before giving up; on failure the plan is
    // unchanged, though random numbers have been used.
    std::vector<int> doors = plan.OpenDoors(from);
    Shuffle(doors, random);
    for (const int door : doors) {
        const Cell beyond = plan.rooms[from].Beyond(door);
        const int facing = (plan.rooms[from].Side(door) + 2) % 4;
        struct Option {
            const Kind* kind;
            int turns, door;
        };
        std::vector<Option> options;
        for (const Kind* kind : kinds)
            for (int turns = 0; turns < 4; ++turns)
                for (int own = 0; own < static_cast<int>(kind->doors.size()); ++own)
                    if ((kind->doors[own].side + turns) % 4 == facing) options.push_back({kind, turns, own});
        Shuffle(options, random);
        for (const Option& option : options) {
            Placed room{option.kind, {0, 0}, option.turns, {}};
            const Cell cell = room.DoorCell(option.door);
            // Measured with the room at (0, 0), the doorway's cell is its offset. With the cell
            // beyond at (4, 2) and an offset of (1, 0), the room goes to (3, 2).
            room.at = {beyond.first - cell.first, beyond.second - cell.second};
            if (!plan.Fits(room)) continue;
            const int index = plan.Add(room);
            plan.rooms[from].connected[door] = true;
            plan.rooms[index].connected[option.door] = true;
            return index;
        }
    }
    return -1;
}

}  // namespace

void DungeonGenerator::Generate() {
    Clear();
    // The drawn seed replaces the field's value.
    if (shouldRandomizeSeed) seed = Random::Range(1, INT_MAX);
    SetStatus(GenerationStatus::Generating);
    Frame::Post({this, [this] { Run(); }});
}

void DungeonGenerator::Run() {
    // Clear takes the status back, which cancels a posted run. After two calls of Generate in a
    // row the first run builds and the second stops here.
    if (m_status != GenerationStatus::Generating) return;
    m_usedSeed = seed;
    SetStatus(Build(seed) ? GenerationStatus::Complete : GenerationStatus::Failed);
}

// Every failure is found before the first copy is made, so a failed build leaves no rooms in the
// scene.
bool DungeonGenerator::Build(int floorSeed) {
    const auto problem = [&](std::string_view what) {
        Log::Problem(fmt::format("The dungeon generator {} cannot build a floor: {}.", Object()->Path(), what));
        return false;
    };
    if (!startRoom || !goalRoom) return problem("it lacks a start or a goal room");
    if (!(cellSize > 0)) return problem("its cells have no size");

    // The kinds of room, as their templates describe them.
    std::vector<std::unique_ptr<Kind>> kinds;
    const auto read = [&](Handle<SceneObject> source) -> const Kind* {
        if (!source) return nullptr;
        auto kind = std::make_unique<Kind>();
        kind->source = source;
        // A template without this component counts as a single cell.
        if (const Handle<DungeonRoom> room = source->Get<DungeonRoom>()) {
            kind->width = std::max(1, room->width);
            kind->depth = std::max(1, room->depth);
        }
        for (const Handle<DungeonDoorway>& door : source->GetAllInChildren<DungeonDoorway>(Inactive::Include)) {
            const int side = static_cast<int>(door->side) & 3;
            const int along = side % 2 ? kind->depth : kind->width;
            // Counted from the west or south end of the side and kept on it: in a room 3 wide and
            // 2 deep, an east doorway at cell 5 lands on (2, 1).
            const int cell = std::clamp(door->cell, 0, along - 1);
            const Cell at = side == 0   ? Cell{cell, kind->depth - 1}
                            : side == 1 ? Cell{kind->width - 1, cell}
                            : side == 2 ? Cell{cell, 0}
                                        : Cell{0, cell};
            kind->doors.push_back({side, at});
        }
        kinds.push_back(std::move(kind));
        return kinds.back().get();
    };
    const Kind* start = read(startRoom);
    const Kind* goal = read(goalRoom);
    std::vector<const Kind*> middle;
    for (const Handle<SceneObject>& room : rooms)
        if (const Kind* kind = read(room); kind && !kind->doors.empty()) middle.push_back(kind);
    if (start->doors.empty() || goal->doors.empty()) return problem("its start or goal room has no doorway");
    // An empty list passes if the main path may have no rooms between start and goal; an attempt
    // that draws a longer path then fails in Grow.
    if (middle.empty() && Math::RoundToInt(mainPath.x) > 0) return problem("it has no rooms with doorways");

    // Through 32 bits first, so that a negative seed is not sign-extended: -1 becomes 4294967295.
    RandomSource random(static_cast<uint64_t>(static_cast<uint32_t>(floorSeed)));
    Plan plan;
    // The random source carries on between attempts, so a new attempt does not repeat the failed
    // one.
    for (int attempt = 0; attempt < std::clamp(attempts, 1, 1000) && plan.goal < 0; ++attempt) {
        plan = {};
        int last = plan.Add({start, {0, 0}, 0, {}});
        const int length = Between(mainPath, random);
        std::vector<int> path{last};
        for (int i = 0; i < length && last >= 0; ++i) path.push_back(last = Grow(plan, last, middle, random));
        if (last < 0) continue;
        // Placed before the branches, which could otherwise take its room. It is not part of the
        // path, so no branch starts from it.
        plan.goal = Grow(plan, last, {goal}, random);
        if (plan.goal < 0) continue;
        const int branchCount = Between(branches, random);
        for (int branch = 0; branch < branchCount && !middle.empty(); ++branch) {
            // A branch leaves a room of the main path that still has a free doorway.
            std::vector<int> roots;
            // Gathered anew for each branch, since earlier ones may have blocked doorways.
            for (const int room : path)
                if (!plan.OpenDoors(room).empty()) roots.push_back(room);
            if (roots.empty()) break;
            int from = roots[random.Range(0, static_cast<int>(roots.size()))];
            // A branch that gets stuck just ends early; the floor still counts.
            for (int step = Between(branchLength, random); step > 0 && from >= 0; --step)
                from = Grow(plan, from, middle, random);
        }
    }
    if (plan.goal < 0) return problem(fmt::format("no floor fitted in {} attempts", std::clamp(attempts, 1, 1000)));

    // The start room's middle is the origin.
    const Placed& first = plan.rooms.front();
    const Vec2 origin((first.Width() - 1) / 2.0f, (first.Depth() - 1) / 2.0f);
    const Handle<SceneObject> parent = root ? root : Object();
    int place = 0;
    for (int index = 0; index < static_cast<int>(plan.rooms.size()); ++index) {
        const Placed& placed = plan.rooms[index];
        const Handle<SceneObject> copy = ::Instantiate(placed.kind->source, parent);
        // In cells: a room at (4, 2), 2 wide and 1 deep, has its middle at (4.5, 2). From a start
        // room of one cell and a cell size of 10, that is an offset of (45, 20).
        const Vec2 middle =
            Vec2(placed.at.first, placed.at.second) + Vec2(placed.Width() - 1, placed.Depth() - 1) / 2.0f;
        const Vec2 offset = (middle - origin) * cellSize;
        copy->SetLocalPosition({offset.x, 0, offset.y});
        // Turns about the object's own origin, which therefore has to be the middle of the
        // template's cells.
        copy->SetLocalEuler({0, 90.0f * placed.turns, 0});
        Handle<DungeonRoom> room = copy->Get<DungeonRoom>();
        if (!room) room = copy->Add<DungeonRoom>();
        room->m_cellX = placed.at.first;
        room->m_cellZ = placed.at.second;
        room->m_turns = placed.turns;
        const List<Handle<DungeonDoorway>> doors = copy->GetAllInChildren<DungeonDoorway>(Inactive::Include);
        // Matched by index with the doorways read from the template, so both searches must list
        // them in the same order and include inactive ones.
        for (int door = 0; door < doors.Count() && door < static_cast<int>(placed.connected.size()); ++door) {
            const bool open = placed.connected[door];
            doors[door]->m_connected = open;
            if (doors[door]->openObject) doors[door]->openObject->SetActive(open);
            if (doors[door]->closedObject) doors[door]->closedObject->SetActive(!open);
        }
        for (const Handle<SpawnPlace>& spot : copy->GetAllInChildren<SpawnPlace>(Inactive::Include))
            spot->Object()->SetName(fmt::format("{}_{}", ++place, spot->Object()->Name()));
        m_rooms.Add(room);
        if (index == plan.goal) m_goal = room;
    }
    return true;
}

void DungeonGenerator::Clear() {
    for (const Handle<DungeonRoom>& room : m_rooms)
        if (room) Destroy(room->Object());
    m_rooms = List<Handle<DungeonRoom>>::Empty();
    m_goal = nullptr;
    // Set without firing onStatusChanged. A finished or failed status stays as it is.
    if (m_status == GenerationStatus::Generating) m_status = GenerationStatus::NotStarted;
}

void DungeonGenerator::SetStatus(GenerationStatus status) {
    // Stored first, so that listeners already find the new status.
    m_status = status;
    onStatusChanged.Fire(this, status);
}

uint64_t DungeonGenerator::LayoutHash() const {
    // FNV-1a over what makes the floor.
    uint64_t hash = 14695981039346656037ull;
    const auto mix = [&](std::string_view text) {
        for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        // Closes each text, so that "ab", "c" and "a", "bc" differ; the byte 0xff does not occur
        // in UTF-8.
        hash = (hash ^ 0xff) * 1099511628211ull;
    };
    // The order of the rooms counts, and an empty floor gives the starting value.
    for (const Handle<DungeonRoom>& room : m_rooms) {
        if (!room) continue;
        mix(fmt::format("{} {} {} {}", room->Object()->Name(), room->CellX(), room->CellZ(), room->Turns()));
        for (const Handle<DungeonDoorway>& door : room->GetAllInChildren<DungeonDoorway>(Inactive::Include))
            mix(door->IsConnected() ? "open" : "closed");
        for (const Handle<SpawnPlace>& spot : room->GetAllInChildren<SpawnPlace>(Inactive::Include))
            mix(spot->Object()->Name());
    }
    return hash;
}

void DungeonGenerator::OnDestroy() {
    // The rooms may hang under another root and would then outlive the generator.
    Clear();
}
