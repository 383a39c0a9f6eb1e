#include "game/battle/presentation/game_chara_ba_base.h"

#include "engine/scene/component_type.h"
#include "game/field/player/face_motion_data.h"

COMPONENT(Game_Chara_BA_Base, Game_Chara_Base)

Handle<SceneObject> Game_Chara_BA_Base::GetPartsObject(eModelKind kind) const {
    return Game_Chara_Base::GetPartsObject(static_cast<Game_Chara_Base::eModelKind>(kind));
}

void Game_Chara_BA_Base::SetFace(int eye, int mouth, int frame, bool loop) {
    Game_Chara_Base::SetFace(static_cast<CharaMotion::eExpKind_Eye>(eye),
                             static_cast<CharaMotion::eExpKind_Mouth>(mouth), frame, loop);
}

void Game_Chara_BA_Base::SetFace(const std::string& name, int frame) {
    Game_Chara_Base::SetFace(name, frame);
}
