#include "game/social/player_detail_manager.h"

#include "engine/scene/component_type.h"

COMPONENT(PlayerDetailManager, Component)

Handle<PlayerDetailManager> PlayerDetailManager::Create(Handle<SceneObject> root) {
    NOT_BUILT();
    return SceneObject::Create("PlayerDetailManager", root)->Add<PlayerDetailManager>();
}

void PlayerDetailManager::Init(Ref<PlayerInfo> myInfo, Callback<> onCloseEvent) {
    NOT_BUILT();
    Object()->SetActive(false);
    onCloseEvent();
}
