#include "game/field/dungeon/dungeon_manager.h"

#include "engine/scene/component_type.h"

namespace KEL {

void DungeonManager::OnWake() {
    s_sharedInstance = this;
}

void DungeonManager::OnDestroy() {
    if (s_sharedInstance == this) s_sharedInstance = nullptr;
}

}  // namespace KEL

COMPONENT(KEL::DungeonManager, Component)
