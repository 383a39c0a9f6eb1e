/*
 * Runs the movement frame of a walking character and everything that hangs on its speed factor,
 * m_addPosZ_Now. Each normal frame clears the factor, lets CheckMove set it, moves the object by
 * it, then uses it for footsteps and the animator. The navigation agent is created disabled on
 * wake and switched on by request. Motion setters write animator parameters and are refused until
 * the model is loaded.
 */
#include "game/field/player/game_chara_ma_base.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component_type.h"
#include "game/assets/master/master_data.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/field/environment/game_ma_env_sound.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/navmesh_util.h"
#include "game/hud/game_ui_common.h"

COMPONENT(Game_Chara_MA_Base, Game_Chara_Base, FIELDS(m_addPos_Scale, m_waitSec_DashEffect_Max))

namespace {

constexpr float kAngularSpeed = 480;
constexpr float kGroundSample = 0.5f;
constexpr Vec3 kFootEffectOffset{0, 0.4f, -0.2f};
// Footsteps fade out by this distance from the listener.
constexpr float kFootSoundFar = 12.0f;
constexpr const char* kNotLoaded = "モデル未読み込みのためキャンセル";
constexpr const char* kNotReady = "まだ初期化が済んでいないので処理しない";

}  // namespace

void Game_Chara_MA_Base::OnWake() {
    Game_Chara_Base::OnWake();
    SetAgent(false);
}

void Game_Chara_MA_Base::OnDisable() {
    // The dust objects hang under the character's parent, not under the character, so they must be
    // hidden separately.
    SetActiveFootEffect(false);
}

void Game_Chara_MA_Base::OnDestroy() {
    Game_Chara_Base::OnDestroy();
    // For the same reason they would outlive the character if not destroyed here.
    for (Handle<SceneObject>* effect : {&m_footEffObj, &m_footEffObjSub})
        if (*effect) Destroy(*effect);
}

void Game_Chara_MA_Base::MakeCharaObject(Ref<MakeCharaData> data, bool springFlag, bool ignoreOptionParts,
                                         eAnimator anim) {
    // EnumMax means that the caller leaves the choice open. The description's own kind comes
    // first, then the gender in the character's master row; with no row, EnumMax is passed on to
    // the base.
    if (anim == eAnimator::EnumMax && data) anim = data->animKind;
    if (anim == eAnimator::EnumMax && data && MasterData::Chara)
        if (const Ref<MasterChara> row = MasterData::Chara->Load(data->charaId))
            anim = row->GEN == eRaceKind::Human_Male ? eAnimator::Male : eAnimator::Female;
    Game_Chara_Base::MakeCharaObject(std::move(data), springFlag, ignoreOptionParts, anim);
}

void Game_Chara_MA_Base::Rebind() {
    if (m_targetAnimator) m_targetAnimator->Rebind();
}

void Game_Chara_MA_Base::StartRotate(Vec3 target, float rotTime) {
    // Stops the walk and its animation first, so the character turns on the spot.
    ForceAddPos(0);
    Game_Chara_Base::StartRotate(target, rotTime);
}

void Game_Chara_MA_Base::SetRotationY(float y) {
    // The yaw is kept even before the model root exists; UpdateMove applies it later.
    m_rotationY = y;
    if (m_charaModelRoot) m_charaModelRoot->SetLocalRotation(GetRotation(y));
}

// ---- The frame

void Game_Chara_MA_Base::MoverUpdate_Normal() {
    // The order matters: CheckMove must follow the clearing in InitMove, and the last three steps
    // read the speed that CheckMove left.
    InitMove();
    CheckMove();
    UpdateMove();
    SetDrawObjects();
    SetAnimator();
}

void Game_Chara_MA_Base::InitMove() {
    m_addPosZ_Now = 0;
    // While a turn routine rotates the model, its yaw is read back; otherwise UpdateMove would
    // write the old yaw over the turn.
    if (m_rotateCoroutine) m_rotationY = m_charaModelRoot->LocalEuler().y;
}

void Game_Chara_MA_Base::UpdateMove() {
    // During automatic movement, yaw, position and the speed-zone multiplier are all left alone
    // here.
    if (m_autoMove_EnableFlag) return;
    m_charaModelRoot->SetLocalRotation(GetRotation(m_rotationY));
    const Vec3 dir = GetRotation(m_rotationY) * Math::kForward;
    // Speed 0.5 at scale 3 over 0.02 seconds gives a step of 0.03. Only the model root turns; the
    // object itself is what moves.
    Vec3 step = dir * (m_addPosZ_Now * m_addPos_Scale * GetDeltaTime());
    // The multiplier acts per world axis: with direction (1, 0) and multiplier 0.5, x is halved
    // and z is untouched. The default direction (1, 1) slows both.
    step.x *= 1 - std::abs(glm::dot(m_moveSpeedMagDir, Vec2(1, 0))) * (1 - m_moveSpeedMag);
    step.z *= 1 - std::abs(glm::dot(m_moveSpeedMagDir, Vec2(0, 1))) * (1 - m_moveSpeedMag);
    Object()->SetPosition(Object()->Position() + step);
    // Lasts for one step only, so a speed zone has to set it again every frame.
    m_moveSpeedMag = 1;
}

void Game_Chara_MA_Base::SetAnimator() {
    if (!m_targetAnimator || !m_targetAnimator->IsActiveAndEnabled()) return;
    // This is the speed before the zone multiplier, so a slowed character keeps its full walking
    // motion.
    m_targetAnimator->SetFloat("SpeedZ", m_addPosZ_Now);
    m_targetAnimator->SetFloat("WalkSpeed", m_animationSpeed_Now);
}

void Game_Chara_MA_Base::SetActive(bool active) {
    m_activeFlag = active;
    if (m_charaModelRoot) m_charaModelRoot->SetActive(active);
    if (m_shadowObject) m_shadowObject->SetActive(active);
}

// ---- Navigation

void Game_Chara_MA_Base::SetAgent(bool enable) {
    if (m_agent) {
        m_agent->SetEnabled(enable);
        return;
    }
    m_agent = Object()->Add<NavMeshAgent>();
    for (int i = 0; i < NavMesh::SettingsCount(); ++i) {
        const NavMeshBuildSettings settings = NavMesh::SettingsByIndex(i);
        // The first settings whose name contains the humanoid type name win; without a match the
        // agent keeps its default type.
        if (settings.name.find(NavmeshUtil::GetAgentTypeName(NavmeshUtil::EAgentType::Humanoid)) != std::string::npos) {
            m_agent->agentTypeID = settings.agentTypeID;
            break;
        }
    }
    m_agent->speed = m_addPos_Scale;
    m_agent->angularSpeed = kAngularSpeed;
    // The square of the speed: at scale 3 the agent gains 9 per second and reaches full speed in a
    // third of a second. Speed and acceleration are copied only when the agent is added, so a
    // later change of m_addPos_Scale does not reach it through this method.
    m_agent->acceleration = m_addPos_Scale * m_addPos_Scale;
    m_agent->SetEnabled(enable);
}

void Game_Chara_MA_Base::SetEnableAgent(bool enable) {
    if (m_agent) m_agent->SetEnabled(enable);
}

void Game_Chara_MA_Base::SetAvoidancePriority(int priority) {
    if (m_agent) m_agent->avoidancePriority = priority;
}

bool Game_Chara_MA_Base::IsOnNavmesh() const {
    return m_agent && m_agent->IsEnabled() && m_agent->IsOnNavMesh();
}

bool Game_Chara_MA_Base::IsExistAgentPath() const {
    return m_agent && m_agent->PathStatus() != NavMeshPathStatus::Invalid;
}

bool Game_Chara_MA_Base::IsAgentHasPass() const {
    return m_agent && m_agent->HasPath();
}

Ref<NavMeshPath> Game_Chara_MA_Base::CalcNevmeshPath(Vec3 pos) const {
    if (!IsOnNavmesh()) return nullptr;
    return MakeRef<NavMeshPath>(m_agent->CalculatePath(pos));
}

// ---- Ground and footsteps

void Game_Chara_MA_Base::SetFootSoundKind(eFootSoundKind kind, bool navMesh) {
    (navMesh ? m_footSE_Navmesh : m_footSE) = kind;
}

void Game_Chara_MA_Base::SetFootEffectKind(eEffectKind kind, bool) {
    // A new kind discards both dust objects and their particle handles, so that the next footstep
    // makes them afresh; the same kind keeps them for reuse.
    if (kind != m_footEffKind) {
        for (Handle<SceneObject>* effect : {&m_footEffObj, &m_footEffObjSub}) {
            if (*effect) Destroy(*effect);
            *effect = nullptr;
        }
        m_footEffect = m_footEffectSub = nullptr;
    }
    m_footEffKind = kind;
}

void Game_Chara_MA_Base::SetActiveFootEffect(bool active) {
    if (m_footEffObj) m_footEffObj->SetActive(active);
    if (m_footEffObjSub) m_footEffObjSub->SetActive(active);
}

void Game_Chara_MA_Base::UpdateFootArea() {
    m_navmeshHit = NavMesh::SamplePosition(Object()->Position(), kGroundSample);
    // With no mesh within 0.5 of the character, the last known ground stays in force.
    if (!m_navmeshHit.hit) return;
    const bool water = NavmeshUtil::GetNavMeshArea(m_navmeshHit.mask) == NavMesh::kWater;
    // Only the fallback sound is set here: NowFootSE prefers m_footSE whenever that is not
    // Default.
    m_footSE_Navmesh = water ? eFootSoundKind::Water : eFootSoundKind::Default;
    SetFootEffectKind(water ? eEffectKind::Chara_Dash_Water : eEffectKind::Chara_Dash_Smoke, true);
}

Handle<SceneObject> Game_Chara_MA_Base::GetSoundListener() const {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    // Without a player the character is its own listener, at distance zero.
    return player ? player->Object() : Object();
}

void Game_Chara_MA_Base::SetDrawObjects() {
    const Handle<System_EffectManager> effects = System_EffectManager::GetInst();
    if (!effects) return;
    // The wait starts only after a footstep. A character that stops running keeps its dust visible
    // until the wait ends, while one that walks has its ground sampled every frame.
    if (m_waitSec_DashEffect_Now > 0) {
        m_waitSec_DashEffect_Now -= GetDeltaTime();
        return;
    }
    UpdateFootArea();
    if (m_addPosZ_Now < m_boader_WalkToRun) {
        SetActiveFootEffect(false);
        return;
    }
    // Two dust objects take turns, so one puff can fade while the next starts elsewhere. The first
    // step uses Sub, since the field starts at Main.
    m_footEffPos = m_footEffPos == eFootEffPos::Main ? eFootEffPos::Sub : eFootEffPos::Main;
    const bool main = m_footEffPos == eFootEffPos::Main;
    Handle<SceneObject>& effect = main ? m_footEffObj : m_footEffObjSub;
    Handle<ParticleSystem>& particles = main ? m_footEffect : m_footEffectSub;
    const Vec3 at = Object()->Position() + kFootEffectOffset;
    if (!effect) {
        effect = effects->MakeEffect(m_footEffKind, at);
        // Sharing the character's parent leaves the dust where the foot fell instead of dragging
        // it along.
        if (effect && Object()->Parent()) effect->SetParent(Object()->Parent(), Keep::World);
    }
    if (effect) {
        if (!particles) particles = effect->GetInChildren<ParticleSystem>(Inactive::Include);
        // The object may have been hidden when the character slowed down, so it is activated
        // before its particles play.
        if (!effect->IsActive()) effect->SetActive(true);
        effect->SetPosition(at);
        if (particles) particles->Play();
    }
    if (const Handle<Sound_Manager> sounds = Sound_Manager::GetInst()) {
        const eSoundID step = Game_MA_FootSound::SoundOf(NowFootSE());
        if (const Handle<Sound_OneShot> sound = step != eSoundID::None ? sounds->PlaySound(step) : nullptr)
            sound->SetDistanceVolume(Object(), GetSoundListener(), m_soundDistNear, kFootSoundFar);
    }
    m_waitSec_DashEffect_Now = m_waitSec_DashEffect_Max;
}

// ---- Motions

bool Game_Chara_MA_Base::ModelReady(const char* warning) const {
    if (m_isLoaded && m_targetAnimator) return true;
    Log::Warning("{}", warning);
    return false;
}

void Game_Chara_MA_Base::SetAnimeMotionStep(int stepId) {
    if (!ModelReady(kNotLoaded)) return;
    m_targetAnimator->SetInteger("MotionStep", stepId);
}

void Game_Chara_MA_Base::SetAnimeTrigger_Adventure(int kind, float loopNum) {
    if (!ModelReady(kNotReady)) return;
    m_targetAnimator->SetInteger("MotionStep", 0);
    // A kind of 0 or less fires no trigger but is still stored, which makes IsAdventureAnim false
    // again.
    if (kind > 0) m_targetAnimator->SetTrigger("Adventure");
    m_targetAnimator->SetInteger("AdventureKind", kind);
    m_targetAnimator->SetFloat("AdventureLoopNum", loopNum);
}

void Game_Chara_MA_Base::SetAnimeFlag(eFlagMotion kind, bool flag) {
    if (!ModelReady(kNotReady)) return;
    m_targetAnimator->SetInteger("MotionStep", 0);
    m_targetAnimator->SetBool(CharaMotion::Motion::m_animatorFlagNameArray[static_cast<int>(kind)], flag);
}

bool Game_Chara_MA_Base::IsAdventureAnim() const {
    return m_targetAnimator && m_targetAnimator->GetInteger("AdventureKind") > 0;
}

Handle<SceneObject> Game_Chara_MA_Base::SetOverHeadEmote(bool flag, eOverHeadPos pos, ADV::EEmoticon emote,
                                                         Game_UI_OverHeadIcon::eParent parent) {
    if (!Game_UI_Common::IsExist() || !Game_UI_Common::OverHead()) return nullptr;
    // Falls back to the object itself while there is no head node.
    const Handle<SceneObject> head = GetNode_Head();
    return Game_UI_Common::OverHead()->SetObj(flag, head ? head : Object(), pos, emote, parent);
}

void Game_Chara_MA_Base::SetOverHeadEmote(ADV::EEmoticon emote, float time) {
    // Without this the earlier routine would hide the new emoticon too soon: one shown for 3
    // seconds and replaced after 2 would take the second away 1 second later.
    if (m_emoteCoroutine) StopRoutine(m_emoteCoroutine);
    m_emoteCoroutine = StartRoutine(StartEmote(emote, time));
}

Routine Game_Chara_MA_Base::StartEmote(ADV::EEmoticon emote, float time) {
    SetOverHeadEmote(true, eOverHeadPos::CharaHead, emote, Game_UI_OverHeadIcon::eParent::MapArea);
    co_await WaitSeconds{time};
    SetOverHeadEmote(false, eOverHeadPos::CharaHead, emote, Game_UI_OverHeadIcon::eParent::MapArea);
    // Cleared so that the next call does not stop a routine that has already finished.
    m_emoteCoroutine = nullptr;
}

void Game_Chara_MA_Base::ForceAddPos(float value) {
    // The value lasts until the next InitMove clears it; the animator gets it at once if the model
    // is ready.
    m_addPosZ_Now = value;
    SetSpeedZ(value);
}

void Game_Chara_MA_Base::SetSpeedZ(float addPosZ) {
    if (!ModelReady(kNotReady)) return;
    m_targetAnimator->SetFloat("SpeedZ", addPosZ);
}
