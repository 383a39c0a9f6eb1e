/*
 * Ties a field enemy to the number registry from its set-up to its destruction, and leaves its
 * walking to an ADVMoveObj that is handed OnWalk, OnDash and OnEnd to switch the animation.
 */
#include "game/scripts/game_enemy_adv.h"

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/component_type.h"
#include "game/scripts/field_adv_enemy_manager.h"
#include "game/scripts/scenario/adv_move_obj.h"

COMPONENT(Game_Enemy_ADV, Game_Enemy_FieldBase)

void Game_Enemy_ADV::SetData_F(int64_t enemyId, int df, const List<bool>& moveTime, const List<bool>& moveWeather,
                               eFEnemyAIType ai, eFakeEnemy fake, bool isRandom, int level, eEnemyAuraSize auraSize,
                               MakeCallback makeCallBack) {
    Game_Enemy_FieldBase::SetData_F(enemyId, df, moveTime, moveWeather, ai, fake, isRandom, level, auraSize,
                                    std::move(makeCallBack));
    // Comes after the base set-up because the number is read back from the enemy itself, not taken
    // from enemyId.
    FieldADVEnemyManager::Regist(GetFieldEnemyNo(), this);
    SetAgent();
}

void Game_Enemy_ADV::Kill() {
    // The registry entry is not touched here: it goes in OnDestroy.
    Destroy(Object());
}

void Game_Enemy_ADV::OnDestroy() {
    Game_Enemy_FieldBase::OnDestroy();
    // Only its own entry: an enemy that replaced it under the number stays registered.
    FieldADVEnemyManager::Release(GetFieldEnemyNo(), this);
}

void Game_Enemy_ADV::SetAutoMove(Vec3 target, float speed, bool useNavmesh, bool firstFull, bool endFull, bool rotate) {
    // Made on the first move order and reused by later ones, so the agent is handed over only
    // once.
    if (!m_scrMove) {
        m_scrMove = Object()->Add<ADVMoveObj>();
        m_scrMove->SetAgent(GetAgent());
    }
    m_scrMove->SetAutoMove(target, speed, useNavmesh, firstFull, endFull, rotate, ADVMoveObj::eObjKind::Enemy,
                           {this, &Game_Enemy_ADV::OnWalk}, {this, &Game_Enemy_ADV::OnDash},
                           {this, &Game_Enemy_ADV::OnEnd});
}

bool Game_Enemy_ADV::IsAutoMoveEnd() const {
    // An enemy that was never ordered to move counts as finished, so an order waiting on it goes
    // on.
    return !m_scrMove || m_scrMove->IsAutoMoveEnd();
}

void Game_Enemy_ADV::ForceEndMove() {
    if (m_scrMove) m_scrMove->ForceEnd();
}

void Game_Enemy_ADV::OnWalk() {
    SetAnimation(eAction::Walk, false);
}

void Game_Enemy_ADV::OnDash() {
    SetAnimation(eAction::Run, false);
}

void Game_Enemy_ADV::OnEnd() {
    SetAnimation(eAction::StayField, false);
}
