#include "engine/dungeon/dungeon_generator.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "engine/scene/frame.h"

COMPONENT(DungeonRoom, Component, FIELDS(width, depth))
COMPONENT(DungeonDoorway, Component, FIELDS(side, cell, openObject, closedObject))
COMPONENT(SpawnPlace, Component)
COMPONENT(DungeonGenerator, Component,
          FIELDS(seed, shouldRandomizeSeed, root, startRoom, goalRoom, rooms, cellSize, mainPath, branches,
                 branchLength, attempts, upVector))

void DungeonGenerator::Generate() {
    Clear();
    SetStatus(GenerationStatus::Generating);
    Frame::Post({this, [this] { Run(); }});
}

void DungeonGenerator::Run() {
    SetStatus(Build(seed) ? GenerationStatus::Complete : GenerationStatus::Failed);
}

bool DungeonGenerator::Build(int) {
    NOT_BUILT();
    return false;
}

void DungeonGenerator::Clear() {
    for (const Handle<DungeonRoom>& room : m_rooms) Destroy(room ? room->Object() : nullptr);
    m_rooms = List<Handle<DungeonRoom>>::Empty();
    m_goal = nullptr;
}

void DungeonGenerator::SetStatus(GenerationStatus status) {
    m_status = status;
    onStatusChanged.Fire(this, status);
}

uint64_t DungeonGenerator::LayoutHash() const {
    NOT_BUILT();
    return 0;
}

void DungeonGenerator::OnDestroy() {
    Clear();
}
