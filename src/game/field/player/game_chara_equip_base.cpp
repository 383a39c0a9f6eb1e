#include "game/field/player/game_chara_equip_base.h"

#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"

COMPONENT(Game_Chara_Equip_Base, Game_Chara_Base)

Handle<Game_Chara_Equip_Base> Game_Chara_Equip_Base::Create(Handle<SceneObject> root, bool, bool, bool) {
    NOT_BUILT();
    const Handle<SceneObject> model = SceneObject::Create("Chara", root);
    return model->Add<Game_Chara_Equip_Base>();
}

void Game_Chara_Equip_Base::SetAnime(EWeaponKind) {
    NOT_BUILT();
}

void Game_Chara_Equip_Base::SetExAnime(EExMotionKind, bool) {
    NOT_BUILT();
}

bool Game_Chara_Equip_Base::IsLoaded() const {
    NOT_BUILT();
    return true;
}

void Game_Chara_Equip_Base::UpdateScale(float) {
    NOT_BUILT();
}

void Game_Chara_Equip_Base::SetActiveOffWeapon() {
    NOT_BUILT();
}

void Game_Chara_Equip_Base::PlayGreeting(ESystemVoiceID) {
    NOT_BUILT();
}
