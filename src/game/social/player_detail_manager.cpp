#include "game/social/player_detail_manager.h"

#include "engine/scene/component_type.h"
#include "game/ui/coming_soon.h"

COMPONENT(PlayerDetailManager, Component)

Handle<PlayerDetailManager> PlayerDetailManager::Create(Handle<SceneObject> root) {
    NOT_BUILT();
    return SceneObject::Create("PlayerDetailManager", root)->Add<PlayerDetailManager>();
}

void PlayerDetailManager::Init(Ref<PlayerInfo> myInfo, Callback<> onCloseEvent) {
    NOT_BUILT();
    ShowComingSoon();
    Object()->SetActive(false);
    onCloseEvent();
}
