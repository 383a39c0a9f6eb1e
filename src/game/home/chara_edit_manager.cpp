#include "game/home/chara_edit_manager.h"

#include "engine/scene/component_type.h"
#include "game/ui/coming_soon.h"

COMPONENT(CharaEditManager, Component)

Handle<CharaEditManager> CharaEditManager::Create(Handle<SceneObject> root) {
    NOT_BUILT();
    return SceneObject::Create("CharaEditManager", root)->Add<CharaEditManager>();
}

void CharaEditManager::Init(Ref<SalonInfo> info, Callback<bool> onExit, bool enableBack) {
    NOT_BUILT();
    ShowComingSoon();
    Destroy(Object());
    onExit(false);
}
