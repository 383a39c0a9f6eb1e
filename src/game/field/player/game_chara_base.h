// Game_Chara_Base: a character model, assembled from parts.
#pragma once

#include <string>

#include "game/core/boot/system_mover_base.h"
#include "game/net/schema/make_chara_data.h"

class Game_Chara_Base : public System_Mover_Base {
public:
    // The bundle paths of model parts, by model id.
    static List<std::string> GetAssetList(const Ref<MakeCharaData>& mk);
    static List<std::string> GetWeaponPath(int id, EWeaponKind kind);
    static std::string GetShieldPath(int id);
    static std::string GetHelmPath(int id);
    static std::string GetBodyPath(int id, eRaceKind kind);
    static std::string GetFaceAccessoryPath(int id);
    static std::string GetBackAccessoryPath(int id);

    // Builds the model anew.
    void MakeCharaObject(Ref<MakeCharaData> data, bool springFlag, bool ignoreOptionParts, eAnimator anim);
    // What the model was built from.
    Ref<MakeCharaData> GetMakeCharaData() const { return m_makeCharaData; }

private:
    Ref<MakeCharaData> m_makeCharaData;
};
