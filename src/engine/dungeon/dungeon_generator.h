// DungeonGenerator builds a floor of rooms from room templates and a seed: the same floor for the same seed in every
// process, since it draws only from its own integer source. The start room stands at the origin; a main path of rooms
// leads from it to the goal room, which holds the way out, and side branches hang off the path. Rooms sit on a grid of
// square cells, turned by quarter turns so that their doorways meet; a doorway that meets another shows its open
// object, any other its closed one. Every SpawnPlace in the placed rooms is renamed "<n>_<its name>", n counting
// from 1 in the order the rooms were placed.
//
//   use: Dungeon/Kit/Generator      # a generator asset
//   DungeonGenerator: {seed: 7, startRoom: "@Dungeon/Kit/Start", goalRoom: "@Dungeon/Kit/Goal",
//                      rooms: ["@Dungeon/Kit/Hall", "@Dungeon/Kit/Corner"], mainPath: [4, 6], branches: [1, 3]}
//
//   generator->root = floorRoot;   // where the rooms go; by default below the generator
//   generator->onStatusChanged.Add({this, &Floor::OnStatus});
//   generator->Generate();         // Complete or Failed arrives in a later frame
//
// The rooms die with the generator.
#pragma once

#include <cstdint>

#include "engine/base/fields.h"
#include "engine/base/handler_list.h"
#include "engine/scene/component.h"

NAMED_ENUM(GenerationStatus, NotStarted, Generating, Complete, Failed)
// The sides of a room's cells; north is +z and east +x before the room is turned.
NAMED_ENUM(DoorSide, North, East, South, West)

// On a room template's root: how many cells it covers along x and z, from the cell it stands on.
class DungeonRoom : public Component {
public:
    int width = 1;
    int depth = 1;

    // Where it was placed, and in how many quarter turns clockwise seen from above.
    int CellX() const { return m_cellX; }
    int CellZ() const { return m_cellZ; }
    int Turns() const { return m_turns; }

private:
    friend class DungeonGenerator;
    int m_cellX = 0, m_cellZ = 0, m_turns = 0;
};

// On an object of a room: a way through the side of one of its cells. `cell` counts along that side from the room's
// corner at its lowest x and z.
class DungeonDoorway : public Component {
public:
    DoorSide side = DoorSide::North;
    int cell = 0;
    // Shown when another room's doorway meets it, and otherwise.
    Handle<SceneObject> openObject;
    Handle<SceneObject> closedObject;

    bool IsConnected() const { return m_connected; }

private:
    friend class DungeonGenerator;
    bool m_connected = false;
};

// Marks an object of a room where the field puts something when the floor is populated.
class SpawnPlace : public Component {};

class DungeonGenerator : public Component {
public:
    int seed = 0;
    // Draws a seed of its own at each Generate.
    bool shouldRandomizeSeed = false;
    // Where the rooms go; empty for its own object.
    Handle<SceneObject> root;
    Handle<SceneObject> startRoom;
    Handle<SceneObject> goalRoom;
    List<Handle<SceneObject>> rooms;
    // The edge of a cell in world units.
    float cellSize = 12;
    // Rooms between the start and the goal, at least and at most; each run is held to 200 rooms.
    Vec2 mainPath{3, 5};
    // Side branches, and the rooms of each.
    Vec2 branches{0, 2};
    Vec2 branchLength{1, 2};
    // How many times a dead end starts the floor again before it fails.
    int attempts = 20;
    Vec3 upVector{0, 1, 0};

    // Generating when Generate is called, then Complete or Failed in a later frame.
    HandlerList<Handle<DungeonGenerator>, GenerationStatus> onStatusChanged;

    // Clears the floor it made before and builds a new one over the next frame.
    void Generate();
    void Clear();
    GenerationStatus Status() const { return m_status; }
    // The seed the last floor was built from.
    int UsedSeed() const { return m_usedSeed; }

    // The rooms of the floor in the order they were placed; the first is the start, the goal the last of the main path.
    const List<Handle<DungeonRoom>>& Rooms() const { return m_rooms; }
    Handle<DungeonRoom> GoalRoom() const { return m_goal; }
    // Sums up the floor: rooms, their cells and turns, doorways and the names of the spawn places. Equal hashes mean
    // equal floors.
    uint64_t LayoutHash() const;

    // The direction that its rooms take for up.
    Vec3 UpVector() const { return upVector; }

protected:
    void OnDestroy() override;

private:
    void Run();
    bool Build(int seed);
    void SetStatus(GenerationStatus status);

    GenerationStatus m_status = GenerationStatus::NotStarted;
    int m_usedSeed = 0;
    List<Handle<DungeonRoom>> m_rooms = List<Handle<DungeonRoom>>::Empty();
    Handle<DungeonRoom> m_goal;
};
