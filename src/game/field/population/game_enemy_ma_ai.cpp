/*
 * Decides what a field enemy does, as a state machine whose current state is held by the caller.
 * UpdateAI takes that state, lets its handler choose the next one, and runs the entry action only
 * when the state changes. Entry actions set up the agent, the clip and m_fWaitTime; handlers then
 * count that one timer down, so a state that reads it must set it on entry. Searches fill
 * m_clsTargetChara, which the discovery, chase and escape handlers check again each tick. The
 * subclasses replace single handlers to flee from players or ignore them.
 */
#include "game/field/population/game_enemy_ma_ai.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/assets/master/master_enemy.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_enemy_field_base.h"
#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/tutorial/tutorial_manager.h"

using S = eFEnemyAIState;

Handle<SceneObject> Game_Enemy_MA_AI_Base::AvatarOf(const MultiPlay_CharaData& chara) {
    if (chara.CharaMA) return chara.CharaMA->Object();
    // The own player's avatar before the room has given the record its own.
    const Handle<Game_Chara_MA_Player> player = chara.IsOwner() ? Game_Chara_MA_Player::GetInst() : nullptr;
    return player ? player->Object() : nullptr;
}

std::unique_ptr<Game_Enemy_MA_AI_Base> Game_Enemy_MA_AI_Base::Make(eFEnemyAIType type) {
    switch (type) {
        case eFEnemyAIType::Chaser: return std::make_unique<Game_Enemy_MA_AI_Chase>();
        case eFEnemyAIType::Escaper: return std::make_unique<Game_Enemy_MA_AI_Escape>();
        case eFEnemyAIType::Fixed: return std::make_unique<Game_Enemy_MA_AI_Fixed>();
        case eFEnemyAIType::Wander: return std::make_unique<Game_Enemy_MA_AI_Wander>();
        // None and values not listed get the base behaviour.
        default: return std::make_unique<Game_Enemy_MA_AI_Base>();
    }
}

void Game_Enemy_MA_AI_Base::Init(Handle<SceneObject> trEnemy, Handle<Game_Enemy_FieldBase> scrEnemy,
                                 Ref<EnemyInfo> clsInfo, int iEnemyLv) {
    m_trEnemy = trEnemy;
    m_scrLocalEnemy = scrEnemy;
    m_clsEnemyInfo = clsInfo;
    m_iEnemyLv = iEnemyLv;
    // Seeding with the enemy number gives each number a repeatable sequence of rolls; without an
    // enemy the number counts as 0.
    m_random = RandomSource(kRandomSeed ^ static_cast<uint64_t>(scrEnemy ? scrEnemy->GetFieldEnemyNo() : 0));
}

bool Game_Enemy_MA_AI_Base::IsInit() const {
    return m_trEnemy && m_scrLocalEnemy && m_clsEnemyInfo;
}

Vec3 Game_Enemy_MA_AI_Base::GetMakePos() const {
    return m_scrLocalEnemy ? m_scrLocalEnemy->GetMakePos() : Vec3(0);
}

float Game_Enemy_MA_AI_Base::GetRotation(Vec3 v3MoveVec) {
    return std::atan2(v3MoveVec.x, v3MoveVec.z) * 180 / Math::kPi;
}

int Game_Enemy_MA_AI_Base::Roll() {
    return m_random.Range(0, kRollRange);
}

Vec3 Game_Enemy_MA_AI_Base::Position() const {
    return m_trEnemy->Position();
}

float Game_Enemy_MA_AI_Base::DeltaTime() const {
    return System_Mover_Base::GetDeltaTime();
}

// --- One tick --------------------------------------------------------------------------------------------------

eFEnemyAIState Game_Enemy_MA_AI_Base::UpdateAI(eFEnemyAIState eNow, bool bLocal, bool bStop, bool bDisp) {
    // An enemy that is not displayed falls back to Init without any entry action.
    if (!bDisp) return S::Init;
    if (!m_clsEnemyInfo || !m_trEnemy) return eNow;
    if (bStop || (TutorialManager::IsExist() && !TutorialManager::Instance()->IsEnd())) {
        // The entry action runs only on the way into Init, not on every stopped tick.
        if (eNow != S::Init) ChangeAI_Init();
        return S::Init;
    }
    // Must be set before the handler runs, because GetFieldCharaData reads it to limit the search
    // to the own player.
    m_bLocal = bLocal;
    const int value = static_cast<int>(eNow);
    // The state may arrive as a number outside the enum; it goes back unchanged and no handler
    // runs.
    if (value < 0 || value > static_cast<int>(S::Disable)) return eNow;
    const S next = Handle_(eNow);
    if (next == eNow) return eNow;
    Enter(next);
    return next;
}

// Works outside the normal tick: only the three states that depend on a target can change here,
// and only when that target is missing, inactive or in battle. The entry action runs here as well,
// so the caller has only to store the result.
eFEnemyAIState Game_Enemy_MA_AI_Base::LoseTrackOfGoneTarget(eFEnemyAIState eNow) {
    if (eNow != S::ChaseMove && eNow != S::Discovery && eNow != S::Escape) return eNow;
    if (!m_clsEnemyInfo || !m_trEnemy || !IsTargetGone()) return eNow;
    StopAgent();
    Enter(S::LoseTrack);
    return S::LoseTrack;
}

eFEnemyAIState Game_Enemy_MA_AI_Base::Handle_(eFEnemyAIState state) {
    switch (state) {
        case S::Init: return AI_Init();
        case S::Wait: return AI_Wait();
        case S::FreeMove: return AI_FreeMove();
        case S::ChaseMove: return AI_ChaseMove();
        case S::Discovery: return AI_Discovery();
        case S::LoseTrack: return AI_LoseTrack();
        case S::Escape: return AI_Escape();
        case S::Disable: return AI_Disable();
    }
    return state;
}

float Game_Enemy_MA_AI_Base::ChaseStop() const {
    return m_clsEnemyInfo->fHitRadius * kChaseStopShare;
}

void Game_Enemy_MA_AI_Base::Enter(eFEnemyAIState state) {
    switch (state) {
        case S::Init: ChangeAI_Init(); break;
        case S::Wait: ChangeAI_Wait(); break;
        case S::FreeMove: ChangeAI_FreeMove(); break;
        case S::ChaseMove: ChangeAI_ChaseMove(); break;
        case S::Discovery: ChangeAI_Discovery(); break;
        case S::LoseTrack: ChangeAI_LoseTrack(); break;
        case S::Escape: ChangeAI_Escape(); break;
        case S::Disable: ChangeAI_Disable(); break;
    }
}

// --- Handlers --------------------------------------------------------------------------------------------------

bool Game_Enemy_MA_AI_Base::IsTargetGone() const {
    return !m_clsTargetChara || !m_clsTargetChara->IsActive() || m_clsTargetChara->IsBattle();
}

// Covers a fixed share of the remaining angle per call, so the turn slows as it nears its goal.
// Height in the direction is ignored, and a zero direction gives yaw 0.
void Game_Enemy_MA_AI_Base::TurnTowards(Vec3 direction) {
    const Quat goal = Math::AngleAxis(GetRotation(direction), Math::kUp);
    m_trEnemy->SetRotation(glm::slerp(m_trEnemy->Rotation(), goal, kTurnFactor));
}

eFEnemyAIState Game_Enemy_MA_AI_Base::AI_Wait() {
    // The roll comes first, so a tick that rolls 0 starts a stroll without searching.
    if (Roll() == 0) return S::FreeMove;
    m_clsTargetChara = GetFieldCharaData(true);
    return m_clsTargetChara ? S::Discovery : S::Wait;
}

eFEnemyAIState Game_Enemy_MA_AI_Base::AI_FreeMove() {
    // The stroll goes on until the target point is near or a roll gives 0, so an enemy that cannot
    // reach its point still stops at some time. The search runs on each tick that continues.
    if (Roll() != 0 && IsOverVector(m_v3FMoveTarget - Position(), sr_fFreeMoveDiff)) {
        m_clsTargetChara = GetFieldCharaData(true);
        if (!m_clsTargetChara) return S::FreeMove;
        StopAgent();
        return S::Discovery;
    }
    StopAgent();
    return S::Wait;
}

eFEnemyAIState Game_Enemy_MA_AI_Base::AI_ChaseMove() {
    if (IsTargetGone()) return S::LoseTrack;
    const Handle<SceneObject> avatar = AvatarOf(*m_clsTargetChara);
    if (!avatar) return S::LoseTrack;
    const Vec3 d = avatar->Position() - Position();
    const Handle<NavMeshAgent> agent = m_scrLocalEnemy->GetAgent();
    // The chase ends when the target is out of view range of the enemy, when the enemy itself is
    // too far from its spawn point, or when the agent cannot navigate.
    if (IsOverVector(d, m_clsEnemyInfo->GetViewRadius()) ||
        IsOverVector(Position() - GetMakePos(), m_clsEnemyInfo->GetMoveRadius()) || !agent || !agent->IsEnabled() ||
        !agent->IsOnNavMesh()) {
        StopAgent();
        return S::LoseTrack;
    }
    m_fWaitTime -= DeltaTime();
    // Close to the target the enemy halts but stays in ChaseMove. The timer keeps running down
    // meanwhile, so once it is below zero the pursuit resumes on the first tick that the target is
    // out of reach.
    if (!IsOverVector(d, ChaseStop())) {
        StopAgent();
    } else if (m_fWaitTime < 0) {
        // The destination is a snapshot of the avatar's position, renewed every sr_fChaseUpdateSec
        // rather than each tick.
        if (agent->Object()->IsActiveInHierarchy() && agent->IsOnNavMesh()) agent->SetDestination(avatar->Position());
        m_fWaitTime = sr_fChaseUpdateSec;
    }
    return S::ChaseMove;
}

eFEnemyAIState Game_Enemy_MA_AI_Base::AI_Discovery() {
    const Handle<SceneObject> avatar = IsTargetGone() ? nullptr : AvatarOf(*m_clsTargetChara);
    if (!avatar) return S::LoseTrack;
    TurnTowards(avatar->Position() - Position());
    m_fWaitTime -= DeltaTime();
    // The test is strictly below zero: from 1 with ticks of 0.25 the timer reads 0.75, 0.5, 0.25,
    // 0 and -0.25, so the fifth tick starts the chase. Range is not tested here; AI_ChaseMove does
    // that on its first tick.
    return m_fWaitTime < 0 ? S::ChaseMove : S::Discovery;
}

eFEnemyAIState Game_Enemy_MA_AI_Base::AI_LoseTrack() {
    // Faces the spawn point while the timer runs; the FreeMove that follows picks a point around
    // it, which brings the enemy home.
    TurnTowards(GetMakePos() - Position());
    m_fWaitTime -= DeltaTime();
    return m_fWaitTime < 0 ? S::FreeMove : S::LoseTrack;
}

eFEnemyAIState Game_Enemy_MA_AI_Base::AI_Escape() {
    const Handle<SceneObject> avatar = IsTargetGone() ? nullptr : AvatarOf(*m_clsTargetChara);
    if (!avatar) return S::LoseTrack;
    Vec3 v = Position() - avatar->Position();
    // Flattened so that the flight stays horizontal and height does not count towards the view
    // radius.
    v.y = 0;
    if (IsOverVector(v, m_clsEnemyInfo->GetViewRadius())) return S::LoseTrack;
    // Escape moves the object itself and gives the agent no destination.
    m_trEnemy->SetPosition(Position() + Math::Normalized(v) * kEscapeStep);
    const Vec3 home = GetMakePos();
    Vec3 o = Position() - home;
    o.y = 0;
    const float radius = m_clsEnemyInfo->GetMoveRadius();
    // Keeps the flight inside the circle around the spawn point: with a radius of 10, an enemy 12
    // to the east is put back at 10 to the east, at the spawn point's height.
    if (IsOverVector(o, radius)) m_trEnemy->SetPosition(home + Math::Normalized(o) * radius);
    TurnTowards(v);
    return S::Escape;
}

eFEnemyAIState Game_Enemy_MA_AI_Base::AI_Disable() {
    // Anyone nearby restarts the full wait, so the enemy reappears only after sr_fDisableTime
    // without a character in reach.
    if (IsExistCharaInside()) {
        m_fWaitTime = sr_fDisableTime;
        return S::Disable;
    }
    m_fWaitTime -= DeltaTime();
    if (m_fWaitTime >= 0) return S::Disable;
    // Undoes the hiding done by ChangeAI_Disable.
    SetDrawEnable(true);
    return S::Wait;
}

// --- Entry actions ---------------------------------------------------------------------------------------------

void Game_Enemy_MA_AI_Base::ChangeAI_Init() {
    SetAnimation(Game_Enemy_Base::eAction::StayField);
}

void Game_Enemy_MA_AI_Base::ChangeAI_Wait() {
    SetAnimation(Game_Enemy_Base::eAction::StayField);
}

void Game_Enemy_MA_AI_Base::ChangeAI_FreeMove() {
    const int i = m_random.Range(-2, 2);
    const int j = m_random.Range(-2, 2);
    // Whole-unit offsets around the spawn point, not the current position, keep strolls from
    // drifting away.
    m_v3FMoveTarget = GetMakePos() + Vec3(i, 0, j);
    if (const Handle<NavMeshAgent> agent = m_scrLocalEnemy ? m_scrLocalEnemy->GetAgent() : nullptr) {
        if (agent->Object()->IsActiveInHierarchy() && agent->IsOnNavMesh()) agent->SetDestination(m_v3FMoveTarget);
        agent->speed = m_clsEnemyInfo->fMoveSpeed * 0.5f;
        // Speed squared brings the agent to full speed within about half a unit: with fMoveSpeed 4
        // the stroll speed is 2 and the acceleration 4, so it takes 0.5 seconds.
        agent->acceleration = agent->speed * agent->speed;
        agent->autoBraking = false;
        // Half the arrival distance, so the agent comes within sr_fFreeMoveDiff before it stops
        // and AI_FreeMove can see the arrival.
        agent->stoppingDistance = sr_fFreeMoveDiff * 0.5f;
    }
    SetAnimation(Game_Enemy_Base::eAction::Walk);
}

void Game_Enemy_MA_AI_Base::ChangeAI_ChaseMove() {
    // Zero lets the first tick that passes any time set a destination at once.
    m_fWaitTime = 0;
    if (const Handle<NavMeshAgent> agent = m_scrLocalEnemy ? m_scrLocalEnemy->GetAgent() : nullptr) {
        agent->speed = m_clsEnemyInfo->fMoveSpeed;
        agent->acceleration = agent->speed * agent->speed;
        agent->autoBraking = false;
        // The same distance at which AI_ChaseMove halts the enemy, so agent and handler agree.
        agent->stoppingDistance = ChaseStop();
    }
    SetAnimation(Game_Enemy_Base::eAction::Run);
}

void Game_Enemy_MA_AI_Base::ChangeAI_Discovery() {
    m_fWaitTime = 1;
    SetAnimation(Game_Enemy_Base::eAction::StayField);
}

void Game_Enemy_MA_AI_Base::ChangeAI_LoseTrack() {
    m_fWaitTime = 1;
    SetAnimation(Game_Enemy_Base::eAction::Walk);
}

void Game_Enemy_MA_AI_Base::ChangeAI_Escape() {
    SetAnimation(Game_Enemy_Base::eAction::Run);
}

void Game_Enemy_MA_AI_Base::ChangeAI_Disable() {
    m_fWaitTime = sr_fDisableTime;
    SetDrawEnable(false);
    SetAnimation(Game_Enemy_Base::eAction::StayField);
}

// --- Searches --------------------------------------------------------------------------------------------------

Ref<MultiPlay_CharaData> Game_Enemy_MA_AI_Base::GetFieldCharaData(bool bLvCheck) {
    if (!IsInit()) return nullptr;
    const float view = m_clsEnemyInfo->GetViewRadius();
    for (const auto& [id, chara] : PhotonView_MultiPlay::CharaList()) {
        // In local mode only the own player's record counts.
        if (!chara || (m_bLocal && !chara->IsOwner())) continue;
        const Handle<SceneObject> avatar = AvatarOf(*chara);
        if (!chara->IsActive() || !avatar || chara->IsBattle() ||
            chara->AreaKind() != static_cast<int>(eAreaKind::MapArea))
            continue;
        // Characters whose average level reaches the enemy's level plus kLevelGate are left alone.
        if (bLvCheck && chara->LevelAve() >= m_iEnemyLv + kLevelGate) continue;
        const Vec3 d = avatar->Position() - Position();
        if (IsOverVector(d, view)) continue;
        // Compares cosines, so a smaller value means a wider angle: an fViewCos of 0.5 accepts up
        // to 60 degrees on either side of the forward direction.
        if (glm::dot(m_trEnemy->Forward(), Math::Normalized(d)) < m_clsEnemyInfo->fViewCos) continue;
        const Handle<NavMeshAgent> agent = m_scrLocalEnemy->GetAgent();
        NavMeshHit hit;
        std::string error;
        // True means that an edge of the navigation mesh lies between the two, so walkable ground
        // decides the line of sight.
        const bool blocked = NavMesh::Raycast(Position(), avatar->Position(), hit,
                                              agent ? agent->Filter() : NavMeshQueryFilter{}, &error);
        if (!error.empty()) {
            Log::Warning("NavMeshのRaycastに失敗 : {}({}) {}", std::string(m_clsEnemyInfo->strName), m_trEnemy->Name(),
                         error);
            // A failed query says nothing about sight, so this character is skipped and the search
            // goes on.
            continue;
        }
        if (blocked) continue;
        return chara;
    }
    return nullptr;
}

bool Game_Enemy_MA_AI_Base::IsExistCharaInside() {
    if (!IsInit()) return false;
    // Measured from the spawn point: an enemy at the edge of its move radius can see this far out.
    // Characters in battle count too, and neither level nor view angle matters.
    const float reach = m_clsEnemyInfo->GetMoveRadius() + m_clsEnemyInfo->GetViewRadius();
    for (const auto& [id, chara] : PhotonView_MultiPlay::CharaList()) {
        if (!chara || !chara->IsActive() || chara->AreaKind() != static_cast<int>(eAreaKind::MapArea)) continue;
        const Handle<SceneObject> avatar = AvatarOf(*chara);
        if (avatar && !IsOverVector(avatar->Position() - GetMakePos(), reach)) return true;
    }
    return false;
}

// --- The owner -------------------------------------------------------------------------------------------------

void Game_Enemy_MA_AI_Base::SetAnimation(Game_Enemy_Base::eAction action) {
    if (m_scrLocalEnemy) m_scrLocalEnemy->SetAnimation(action, false);
}

void Game_Enemy_MA_AI_Base::SetDrawEnable(bool bEnable) {
    if (m_scrLocalEnemy) m_scrLocalEnemy->SetDrawEnable_AI(bEnable);
}

// Clears the velocity besides the path, so the enemy does not glide on into its next state.
void Game_Enemy_MA_AI_Base::StopAgent() {
    if (!m_scrLocalEnemy) return;
    m_scrLocalEnemy->ResetPath();
    if (const Handle<NavMeshAgent> agent = m_scrLocalEnemy->GetAgent()) agent->SetVelocity(Vec3(0));
}

// --- The kinds -------------------------------------------------------------------------------------------------

eFEnemyAIState Game_Enemy_MA_AI_Escape::AI_FreeMove() {
    if (Roll() != 0 && IsOverVector(m_v3FMoveTarget - Position(), sr_fFreeMoveDiff)) {
        // Searches without the level gate, so stronger characters are noticed too; the rest
        // follows the base stroll.
        m_clsTargetChara = GetFieldCharaData(false);
        if (!m_clsTargetChara) return S::FreeMove;
        StopAgent();
        return S::Discovery;
    }
    StopAgent();
    return S::Wait;
}

eFEnemyAIState Game_Enemy_MA_AI_Escape::AI_Discovery() {
    const Handle<SceneObject> avatar = IsTargetGone() ? nullptr : AvatarOf(*m_clsTargetChara);
    if (!avatar) return S::LoseTrack;
    // Faces away from the character, ready to run, and goes on to Escape instead of ChaseMove.
    TurnTowards(Position() - avatar->Position());
    m_fWaitTime -= DeltaTime();
    return m_fWaitTime < 0 ? S::Escape : S::Discovery;
}

// Makes no search, here or in AI_FreeMove, so the enemy takes no notice of characters while it
// alternates between resting and strolling.
eFEnemyAIState Game_Enemy_MA_AI_Wander::AI_Wait() {
    return Roll() == 0 ? S::FreeMove : S::Wait;
}

eFEnemyAIState Game_Enemy_MA_AI_Wander::AI_FreeMove() {
    if (Roll() != 0 && IsOverVector(m_v3FMoveTarget - Position(), sr_fFreeMoveDiff)) return S::FreeMove;
    StopAgent();
    return S::Wait;
}
