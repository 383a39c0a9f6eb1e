#include "game/battle/presentation/game_chara_ba_base.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"

COMPONENT(Game_Chara_BA_Base, Game_Chara_Base)

Handle<SceneObject> Game_Chara_BA_Base::GetPartsObject(eModelKind kind) const {
    NOT_BUILT();
    return nullptr;
}

void Game_Chara_BA_Base::SetFace(int eye, int mouth, int frame, bool loop) {
    NOT_BUILT();
}

void Game_Chara_BA_Base::SetFace(const std::string& name, int frame) {
    NOT_BUILT();
}
