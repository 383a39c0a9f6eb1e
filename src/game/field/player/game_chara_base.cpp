#include "game/field/player/game_chara_base.h"

#include "engine/scene/component_type.h"

COMPONENT(Game_Chara_Base, System_Mover_Base)

List<std::string> Game_Chara_Base::GetAssetList(const Ref<MakeCharaData>& mk) {
    NOT_BUILT();
    return {};
}

List<std::string> Game_Chara_Base::GetWeaponPath(int id, EWeaponKind kind) {
    NOT_BUILT();
    return {};
}

std::string Game_Chara_Base::GetShieldPath(int id) {
    NOT_BUILT();
    return {};
}

std::string Game_Chara_Base::GetHelmPath(int id) {
    NOT_BUILT();
    return {};
}

std::string Game_Chara_Base::GetBodyPath(int id, eRaceKind kind) {
    NOT_BUILT();
    return {};
}

std::string Game_Chara_Base::GetFaceAccessoryPath(int id) {
    NOT_BUILT();
    return {};
}

std::string Game_Chara_Base::GetBackAccessoryPath(int id) {
    NOT_BUILT();
    return {};
}

void Game_Chara_Base::MakeCharaObject(Ref<MakeCharaData> data, bool springFlag, bool ignoreOptionParts,
                                      eAnimator anim) {
    NOT_BUILT();
    m_makeCharaData = std::move(data);
}
