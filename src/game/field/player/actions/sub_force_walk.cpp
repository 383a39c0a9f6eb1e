/*
 * Runs the scripted walk as a small state machine: Update handles one step per call and leaves the
 * walking to Walk. The target, the scenario names and m_forceMoveFlag live on the player, so
 * clearing that flag elsewhere ends the action at its next update. Reaching the point and getting
 * stuck both lead to Last, and End then clears the flag.
 */
#include "game/field/player/actions/sub_force_walk.h"

#include "engine/base/random.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/scripts/adv_manager.h"
#include "game/tutorial/tutorial_manager.h"

namespace {
constexpr float kProgressShare = 0.5f;
}

void Game_Chara_MA_Player::SubForceWalk::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    if (!player.m_forceMoveFlag) {
        Finish();
        return;
    }
    switch (m_eSubStep) {
        case eSubStep_FWalk::First:
            player.ForceAddPos(0);
            Game_UI_MA_Manager::StopAutoPick();
            m_eSubStep =
                player.m_forceWalkTalkNameList.Count() > 0 ? eSubStep_FWalk::Talk_Init : eSubStep_FWalk::Rotation;
            break;
        case eSubStep_FWalk::Talk_Init: {
            const List<std::string>& talks = player.m_forceWalkTalkNameList;
            if (const Handle<ADVManager> adv = ADVManager::Instance())
                adv->Load(talks[Random::Range(0, talks.Count())]);
            m_eSubStep = eSubStep_FWalk::Talk_Wait;
            break;
        }
        // A missing scenario manager counts as a finished scenario, so the walk does not hang
        // here.
        case eSubStep_FWalk::Talk_Wait:
            if (const Handle<ADVManager> adv = ADVManager::Instance(); !adv || adv->IsEnd())
                m_eSubStep = eSubStep_FWalk::Rotation;
            break;
        case eSubStep_FWalk::Rotation:
            player.SetRotationY(player.m_forceWalkTo, false);
            m_fWaitSec_Now = m_fForceWalkWaitTime;
            m_eSubStep = eSubStep_FWalk::Walk;
            break;
        case eSubStep_FWalk::Walk: Walk(); break;
        case eSubStep_FWalk::Last: m_eSubStep = eSubStep_FWalk::End; break;
        case eSubStep_FWalk::End:
            player.m_forceMoveFlag = false;
            Finish();
            break;
    }
}

void Game_Chara_MA_Player::SubForceWalk::Walk() {
    Game_Chara_MA_Player& player = *m_scrPlayer;
    // Until one of these two tutorials is done the avatar waits here, and the stuck timer does not
    // run.
    if (!Tutorial::IsDone(eTutorial::Main12_QuestClear) && !Tutorial::IsDone(eTutorial::Main02_Field001)) return;
    const Vec3 at = player.Object()->Position();
    Vec3 d = player.m_forceWalkTo - at;
    d.y = 0;
    // Height is ignored. With a speed of 0.4 the squared limit is 0.16, so the walk ends within
    // 0.4 units of the point.
    if (glm::dot(d, d) <= m_fForceWalkSpeed * m_fForceWalkSpeed) {
        m_eSubStep = eSubStep_FWalk::Last;
        return;
    }
    player.SetRotationY(player.m_forceWalkTo, false);
    player.m_addPosZ_Now = m_fForceWalkSpeed;
    player.m_animationSpeed_Now = CalcAnimationSpeed(false, m_fForceWalkSpeed);
    // Half of speed times frame time times scale: 0.4 * 0.02 s * 1 * 0.5 gives 0.004 units.
    // Shorter moves drain the timer, and one longer move refills it.
    const float least = m_fForceWalkSpeed * GetDeltaTime() * player.m_addPos_Scale * kProgressShare;
    if (glm::distance(at, m_v3ForceWalkPos_Log) < least) {
        m_fWaitSec_Now -= GetDeltaTime();
        if (m_fWaitSec_Now <= 0) m_eSubStep = eSubStep_FWalk::Last;
    } else {
        m_fWaitSec_Now = m_fForceWalkWaitTime;
    }
    m_v3ForceWalkPos_Log = at;
}
