// BattleCharaData: what a battle shows of one combatant: its model and the model's clip player, the anchor nodes of
// the camera, the body and the life gauge, the life and skill gauges as they stand on the stage (which the turn's
// staging moves towards the values of the battle record), and the model's visibility.
#pragma once

#include <string>

#include "engine/base/handle.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/scene/scene_object.h"

class ClipPlayer;
class Game_Chara_BA_Base;
class Game_UI_LifeGauge_Base;
struct MakeCharaData;

struct BattleCharaData {
    // The motions a battle asks of a model; each names one clip.
    enum class eActionKind {
        Idle = 0,
        Appear = 1,
        Run_Front = 2,
        Run_Back = 3,
        Hover = 4,
        Attack_01 = 5,
        Attack_02 = 6,
        Skill_Attack = 7,
        Skill_Finish_01 = 8,
        Skill_Finish_02 = 9,
        Sink = 10,
        Victory = 11,
        Damage_Dead = 12,
        Damage_Normal = 13,
        ItemUse_01 = 14,
        Dying = 15,
        Damage_Blow_A = 1000,
        Damage_Blow_B = 1001,
        Damage_Skill_A = 1002,
        Damage_Skill_B = 1003,
        Walk = 2000,
        Run = 2001,
        StayField = 2002,
        EnumMax = 2003,
    };
    static constexpr float kDyingFade = 0.7f;

    BattleCharaData() = default;
    BattleCharaData(std::string _charaName, bool _isPlayerSide);

    Handle<SceneObject> targetObj;  // the model, empty until it is built
    Handle<ClipPlayer> targetAnim;
    Handle<SceneObject> cameraNode;  // the node under which the camera anchors hang
    bool isPlayerSide = false;
    std::string charaName;
    int posId = 0;  // the formation slot
    int level = 1;
    int life_Now = 10000;
    int life_Max = 10000;
    float skill0_Now = 0;
    float skill0_Max = 100;
    float skill1_Now = 0;
    float skill1_Max = 100;
    std::string piyori_Node;
    bool drawFlag = true;
    eActionKind currentAction = eActionKind::EnumMax;
    Handle<Game_UI_LifeGauge_Base> lifeGaugeBase;

    // Every field but the current action and the life gauge.
    Ref<BattleCharaData> Clone() const;
    // The clip of a motion; empty for one without.
    static std::string GetMotionName(eActionKind kind);
    static std::string KindName(eActionKind kind);

    bool IsDown() const { return life_Now < 1; }
    bool IsPlayerSide() const { return isPlayerSide; }
    Handle<Game_Chara_BA_Base> GetCharaBase() const;
    Ref<MakeCharaData> GetMakeCharaData() const;
    void SetData(Handle<SceneObject> model, std::string name);
    // The model's own clip player, else the first found below it; also finds the camera node on the way.
    Handle<ClipPlayer> GetAnimation(Handle<SceneObject> model);
    // Depth first, the node itself included.
    static Handle<SceneObject> GetNode_Name(Handle<SceneObject> parent, std::string_view name);
    Handle<SceneObject> GetNode_Camera() const;
    Handle<SceneObject> GetNode_Target() const;
    Handle<SceneObject> GetNode_LifeGauge() const;
    Handle<SceneObject> GetNode_Weapon() const;
    // "Bone001", else "B_Spine", else the model itself; empty without a model.
    Handle<SceneObject> GetNode_Body() const;
    Handle<SceneObject> GetNode_Body2() const;

    void SetAction(eActionKind kind, bool ignoreSame, bool bQueued);
    // Frozen on the idle clip's first frame.
    void SetStop();
    // Lies in the motion's final pose; only while no clip plays.
    void SetDead(eActionKind kind);
    void SetAction_Damage(bool specialFlag, int damage);
    // Raises the shown life, within 0 and the maximum.
    void SetRecov(int recov);
    void SetSPRecov(int recov);
    bool IsFinishedMotion() const;
    void SetDrawFlag(bool enableFlag);
};
