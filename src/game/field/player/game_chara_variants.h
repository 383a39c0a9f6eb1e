// The small model variants: the selection screen's model, the town and paper maps' figures, and the aura that shows a
// weapon's quality on an equipment model.
#pragma once

#include "engine/base/callback.h"
#include "game/field/player/game_chara_base.h"

struct Clip;

// Stands by a clip of its own and plays a decide clip when its gender is chosen.
class Game_Chara_Select_Base : public Game_Chara_Base {
public:
    void SetAnimSystem(const Ref<MakeCharaData>& data, Handle<SceneObject> bodyObj) override;
    void InstantiateModel(const Ref<MakeCharaData>& mk, bool springFlag, bool ignoreOptionParts) override;
    void SetDecideAnim(int gender);

    Ref<Clip> stay;
    List<Ref<Clip>> decideList = List<Ref<Clip>>::Empty();
};

// A figure on the town or paper map: a party character in the party's look, anyone else in the master's.
class Game_Chara_TM_Base : public Game_Chara_Base {
public:
    static constexpr int kShadowQueue = 5000;  // after the map's own drawing

    void Init(int iNPCId, Callback<> acCallback);
    void InstantiateModel(const Ref<MakeCharaData>& mk, bool springFlag, bool ignoreOptionParts) override;
    eCharaShaderGroupKind GetShaderGroupKind() const override { return eCharaShaderGroupKind::Mob; }

protected:
    void Initialize() override;

private:
    Callback<> m_acMakeCallback;
};

// Placed on a part, it shows the aura once for a quality in its range, then goes.
class Game_Chara_QualityEffect : public Game_Mover_Base {
public:
    static constexpr int kAuraLayer = 13;

    void SetEffect(EQuality qua);

    EQuality targetQuality_Max = EQuality::eS;
    EQuality targetQuality_Min = EQuality::eS;
    Vec3 localPosition{0};
    Vec3 localRotation{0};
};
