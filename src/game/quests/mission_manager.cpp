#include "game/quests/mission_manager.h"

#include "engine/scene/component_type.h"

COMPONENT(MissionManager, Component)

Handle<MissionManager> MissionManager::Create(Handle<SceneObject> root) {
    NOT_BUILT();
    return SceneObject::Create("MissionManager", root)->Add<MissionManager>();
}

void MissionManager::Init(Mission::eMode defaultMode, Callback<> acOnClose) {
    NOT_BUILT();
    acOnClose();
    Destroy(Object());
}
