/*
 * Drives the model that stands for a combatant on the battle stage. A motion kind is turned into a
 * clip name through one table, and the clip is played, queued or held on the model's clip player.
 * That player is found by searching the model, a search that also records the camera node the
 * camera getters start from. The motion methods repeat the search while no player is held, so a
 * model may be set before its player can be found. The life and skill numbers here are display
 * values, changed without touching the battle record.
 */
#include "game/battle/presentation/battle_chara_data.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/animation/clip_player.h"
#include "engine/render/renderer.h"
#include "game/battle/presentation/game_chara_ba_base.h"

namespace {

using Kind = BattleCharaData::eActionKind;

struct Motion {
    Kind kind;
    const char* name;
    const char* clip;
};

// Two kinds may share a clip: Appear and Run_Front both name "b_run". A clip name therefore
// doesn't tell which kind was asked for. The array's size is written out, so a new row needs the
// count raised with it.
constexpr std::array<Motion, 23> kMotions = {{
    {Kind::Idle, "Idle", "b_stay"},
    {Kind::Appear, "Appear", "b_run"},
    {Kind::Run_Front, "Run_Front", "b_run"},
    {Kind::Run_Back, "Run_Back", "b_run_re"},
    {Kind::Hover, "Hover", "b_hover"},
    {Kind::Attack_01, "Attack_01", "b_attack01"},
    {Kind::Attack_02, "Attack_02", "b_attack02"},
    {Kind::Skill_Attack, "Skill_Attack", "b_skill_atk0001"},
    {Kind::Skill_Finish_01, "Skill_Finish_01", "b_skill_finish0001"},
    {Kind::Skill_Finish_02, "Skill_Finish_02", "b_skill_finish0002"},
    {Kind::Sink, "Sink", "b_sink"},
    {Kind::Victory, "Victory", "b_victory"},
    {Kind::Damage_Dead, "Damage_Dead", "b_down"},
    {Kind::Damage_Normal, "Damage_Normal", "b_damage"},
    {Kind::ItemUse_01, "ItemUse_01", "b_item_use01"},
    {Kind::Dying, "Dying", "b_dying"},
    {Kind::Damage_Blow_A, "Damage_Blow_A", "b_damage_blow_loop"},
    {Kind::Damage_Blow_B, "Damage_Blow_B", "b_damage_blow_finish"},
    {Kind::Damage_Skill_A, "Damage_Skill_A", "b_damage_blow"},
    {Kind::Damage_Skill_B, "Damage_Skill_B", "b_damage_blow_finish"},
    {Kind::Walk, "Walk", "walk"},
    {Kind::Run, "Run", "run"},
    {Kind::StayField, "StayField", "stay_field"},
}};

// Null for a kind without a row, such as EnumMax. GetMotionName then gives an empty string, and
// KindName the number, "2003".
const Motion* Find(Kind kind) {
    for (const Motion& motion : kMotions)
        if (motion.kind == kind) return &motion;
    return nullptr;
}

// Renderers under inactive nodes are switched too, so they already have the right state when their
// node is turned on.
void SwitchRenderers(Handle<SceneObject> root, bool on) {
    if (!root) return;
    for (const Handle<Renderer>& renderer : root->GetAllInChildren<Renderer>(Inactive::Include))
        renderer->SetEnabled(on);
}

}  // namespace

BattleCharaData::BattleCharaData(std::string _charaName, bool _isPlayerSide)
    : isPlayerSide(_isPlayerSide), charaName(std::move(_charaName)) {}

Ref<BattleCharaData> BattleCharaData::Clone() const {
    auto copy = MakeRef<BattleCharaData>(*this);
    // The copy refers to the same model and clip player. With EnumMax as its action, no motion
    // counts as a repeat by its kind, though a clip already playing still does.
    copy->currentAction = eActionKind::EnumMax;
    copy->lifeGaugeBase = nullptr;
    return copy;
}

std::string BattleCharaData::GetMotionName(eActionKind kind) {
    const Motion* motion = Find(kind);
    return motion ? motion->clip : "";
}

std::string BattleCharaData::KindName(eActionKind kind) {
    const Motion* motion = Find(kind);
    return motion ? motion->name : std::to_string(static_cast<int>(kind));
}

Handle<Game_Chara_BA_Base> BattleCharaData::GetCharaBase() const {
    return targetObj ? targetObj->Get<Game_Chara_BA_Base>() : nullptr;
}

Ref<MakeCharaData> BattleCharaData::GetMakeCharaData() const {
    const Handle<Game_Chara_BA_Base> chara = GetCharaBase();
    return chara ? chara->GetMakeCharaData() : nullptr;
}

void BattleCharaData::SetData(Handle<SceneObject> model, std::string name) {
    targetObj = model;
    // This search also sets cameraNode, without which GetNode_Camera and GetNode_Target return
    // nothing.
    targetAnim = GetAnimation(model);
    charaName = std::move(name);
}

// A level that found the player below one of its children looks among that child's children for the camera node; the
// levels nearer the model's root look last, so their find wins.
Handle<ClipPlayer> BattleCharaData::GetAnimation(Handle<SceneObject> model) {
    if (!model) return nullptr;
    // A player on the node itself ends the search before its children are visited, so this level
    // leaves cameraNode as it was.
    if (const Handle<ClipPlayer> own = model->Get<ClipPlayer>()) return own;
    for (const Handle<SceneObject>& child : model->Children()) {
        const Handle<ClipPlayer> found = GetAnimation(child);
        if (!found) continue;
        // With a model > body > player chain where the body carries the player, the body's
        // children are searched here, not the model's. The name only has to contain the text, so
        // "D_cameraA01" matches as well.
        for (const Handle<SceneObject>& node : child->Children())
            if (node->Name().find("D_cameraA") != std::string::npos) {
                cameraNode = node;
                break;
            }
        return found;
    }
    return nullptr;
}

Handle<SceneObject> BattleCharaData::GetNode_Name(Handle<SceneObject> parent, std::string_view name) {
    if (!parent) return nullptr;
    if (parent->Name() == name) return parent;
    return parent->FindDescendant(name);
}

Handle<SceneObject> BattleCharaData::GetNode_Camera() const {
    return cameraNode ? GetNode_Name(cameraNode, "D_camera_pos") : nullptr;
}

Handle<SceneObject> BattleCharaData::GetNode_Target() const {
    return cameraNode ? GetNode_Name(cameraNode, "D_camera_targ") : nullptr;
}

Handle<SceneObject> BattleCharaData::GetNode_LifeGauge() const {
    return GetNode_Name(targetObj, "LifeGauge");
}

Handle<SceneObject> BattleCharaData::GetNode_Weapon() const {
    return GetNode_Name(targetObj, "D_weapon");
}

Handle<SceneObject> BattleCharaData::GetNode_Body() const {
    if (!targetObj) return nullptr;
    if (const Handle<SceneObject> bone = GetNode_Name(targetObj, "Bone001")) return bone;
    if (const Handle<SceneObject> spine = GetNode_Name(targetObj, "B_Spine")) return spine;
    return targetObj;
}

// Passes over "Bone001", so on a model that has both nodes it gives the spine where GetNode_Body
// gives the bone.
Handle<SceneObject> BattleCharaData::GetNode_Body2() const {
    if (!targetObj) return nullptr;
    if (const Handle<SceneObject> spine = GetNode_Name(targetObj, "B_Spine")) return spine;
    return targetObj;
}

// Each early return leaves currentAction unchanged, so it names the last motion that was really
// started or queued, or the one set by SetStop or SetDead.
void BattleCharaData::SetAction(eActionKind kind, bool ignoreSame, bool bQueued) {
    if (!targetAnim) targetAnim = GetAnimation(targetObj);
    if (!targetAnim) {
        Log::Info("アニメーション未設定なので無視");
        return;
    }
    const std::string clip = GetMotionName(kind);
    if (clip.empty()) return;
    // currentAction isn't reset when a clip ends. A second Attack_01 in a row is therefore dropped
    // even after the first has finished, unless ignoreSame is set. The clip test also drops
    // Run_Front while Appear's "b_run" is still playing.
    if (!ignoreSame && (kind == currentAction || targetAnim->IsPlaying(clip))) return;
    // A combatant whose shown life is used up must not stand up again, so this holds even with
    // ignoreSame.
    if (kind == eActionKind::Idle && life_Now <= 0) return;
    if (!targetAnim->HasClip(clip)) {
        Log::Warning("{}のモーションが存在しない : {}", charaName, KindName(kind));
        return;
    }
    if (bQueued) {
        // Dying is queued behind an idle clip and handed kDyingFade, so the model passes through
        // its normal stance before it sags.
        if (kind == eActionKind::Dying) {
            targetAnim->PlayQueued(GetMotionName(eActionKind::Idle));
            targetAnim->PlayQueued(clip, kDyingFade);
        } else {
            targetAnim->PlayQueued(clip);
        }
    } else {
        targetAnim->Stop();
        targetAnim->Play(clip);
    }
    // For a queued motion this is set at once, while an earlier clip may still be playing.
    currentAction = kind;
}

void BattleCharaData::SetStop() {
    if (!targetAnim) targetAnim = GetAnimation(targetObj);
    if (targetAnim) {
        const std::string idle = GetMotionName(eActionKind::Idle);
        // The order matters: the clip has to be playing for Sample to pose the model at time 0,
        // and stopping straight after keeps it on that frame.
        if (const Ref<ClipState> state = targetAnim->State(idle)) {
            state->time = 0;
            targetAnim->Play(idle);
            targetAnim->Sample();
            targetAnim->Stop();
        }
    }
    // Idle now counts as the current action, so a later SetAction for Idle needs ignoreSame to set
    // the model moving again.
    currentAction = eActionKind::Idle;
}

void BattleCharaData::SetDead(eActionKind kind) {
    if (!targetAnim) targetAnim = GetAnimation(targetObj);
    // Returning without recording the kind lets a caller ask again once the running clip has
    // ended.
    if (targetAnim && targetAnim->IsPlaying()) return;
    if (targetAnim)
        if (const Ref<ClipState> state = targetAnim->State(GetMotionName(kind))) {
            state->SetNormalizedTime(0);
            targetAnim->Play(GetMotionName(kind));
            // Normalized time runs from 0 to 1, so moving to 1 after Play jumps to the clip's end
            // instead of showing the fall.
            state->SetNormalizedTime(1);
        }
    currentAction = kind;
}

// Changes the shown number alone and plays no motion. A life of 100 with 150 damage stops at 0.
void BattleCharaData::SetAction_Damage(bool, int damage) {
    life_Now = std::max(life_Now - damage, 0);
}

void BattleCharaData::SetRecov(int recov) {
    // The inner max keeps the upper bound from falling below 0, since clamp requires its bounds in
    // order. With a maximum of 10000, 9900 + 300 gives 10000.
    life_Now = std::clamp(life_Now + recov, 0, std::max(0, life_Max));
}

// Both gauges get the same amount, each held to its own maximum: 95 + 10 stops at 100.
void BattleCharaData::SetSPRecov(int recov) {
    skill0_Now = std::clamp(skill0_Now + static_cast<float>(recov), 0.0f, skill0_Max);
    skill1_Now = std::clamp(skill1_Now + static_cast<float>(recov), 0.0f, skill1_Max);
}

// A model without a clip player counts as finished, so waiting for its motion ends at once.
bool BattleCharaData::IsFinishedMotion() const {
    return !targetAnim || !targetAnim->IsPlaying();
}

void BattleCharaData::SetDrawFlag(bool enableFlag) {
    drawFlag = enableFlag;
    // With a Game_Chara_BA_Base on the model, just the shadow and the weapon are switched here.
    // Under the weapon node, the renderers reached are those sitting on its grandchildren
    // themselves, not deeper ones. Models without that component have every renderer below the
    // clip player's object switched.
    if (const Handle<Game_Chara_BA_Base> chara = GetCharaBase()) {
        if (const Handle<SceneObject> shadow = chara->GetShadowObject()) shadow->SetActive(enableFlag);
        if (const Handle<SceneObject> weapon = GetNode_Weapon())
            for (const Handle<SceneObject>& child : weapon->Children())
                for (const Handle<SceneObject>& grandchild : child->Children())
                    for (const Handle<Renderer>& renderer : grandchild->GetAll<Renderer>())
                        renderer->SetEnabled(enableFlag);
        return;
    }
    if (targetAnim) SwitchRenderers(targetAnim->Object(), enableFlag);
}
