/*
 * Starts a tutorial when the local player stands in a trigger area and its conditions hold.
 * OnTriggerStay filters the repeated contacts and sets a waiting time, CanStart checks tutorial
 * progress, a required item and quest states, and HitPlayer holds the player and hands over to the
 * TutorialManager. Conditions outside their valid range count as not set and are skipped, except
 * for the tutorial to start, without which nothing happens.
 */
#include "game/tutorial/game_ma_tutorial_coll.h"

#include "engine/scene/component_type.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/system_input_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/net/schema/inventory.h"
#include "game/tutorial/tutorial_manager.h"

COMPONENT(Game_MA_TutorialColl, Game_MA_HitColl_Base,
          FIELDS(m_eTutorialKind, m_eConditionPrev, m_eConditionNext, m_eConditionItem, m_clsConditionQuestList,
                 m_eQuestAction, m_eMultiConditionCheck))

namespace {

// Expects a condition within range; CanStart tests that before each call.
bool IsDone(eTutorialCondition condition) {
    return Tutorial::IsDone(Tutorial::Define::GetConditionTutorial(condition));
}

}  // namespace

bool Game_MA_TutorialColl::IsOutofConditionRange(eTutorialCondition eCondition) {
    // The range includes Field001 and ends before EnumMax.
    return eCondition < eTutorialCondition::Field001 || eCondition >= eTutorialCondition::EnumMax;
}

bool Game_MA_TutorialColl::IsOutofConditionRange(eItemCondition eCondition) {
    return eCondition != eItemCondition::HealingSalve;
}

// Combines the quest conditions with And or Or and stops as soon as the result is certain. One
// action applies to the whole list: Enable wants the given state, Disable wants any other.
bool Game_MA_TutorialColl::AreQuestsMet() const {
    const bool all = m_eMultiConditionCheck == QuestCondition::eQuestMultiCondition::And;
    const List<Ref<QuestDetail>>& states = GameStateManager::Instance()->sQuestStatusList;
    for (const Ref<QuestCondition::ConditionQuest>& condition : m_clsConditionQuestList) {
        if (!condition) continue;
        const Ref<QuestDetail> state =
            states.Find([&](const auto& quest) { return quest && quest->DF == condition->iDF; });
        // A quest without an entry counts as Impossible. Under Disable, a condition naming
        // Impossible therefore fails for such a quest, and one naming another state is met.
        const bool matches =
            state ? state->STT == static_cast<int>(condition->eSTT) : condition->eSTT == EQuestSTT::Impossible;
        bool met = false;
        if (m_eQuestAction == eConditionAction::Enable) {
            met = matches;
        } else if (m_eQuestAction == eConditionAction::Disable) {
            met = !matches;
        } else {
            continue;
        }
        if (all && !met) return false;
        if (!all && met) return true;
    }
    // Reached when no condition settled the matter, so an empty list passes under And but fails
    // under Or.
    return all;
}

// The lesson must not be done yet, the one before it must be, and the one after it must not be.
bool Game_MA_TutorialColl::CanStart() const {
    if (!IsOutofConditionRange(m_eTutorialKind) && IsDone(m_eTutorialKind)) return false;
    if (!IsOutofConditionRange(m_eConditionPrev) && !IsDone(m_eConditionPrev)) return false;
    if (!IsOutofConditionRange(m_eConditionNext) && IsDone(m_eConditionNext)) return false;
    if (m_eConditionItem == eItemCondition::HealingSalve) {
        const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory();
        const int df = sr_ConditionItemDF[static_cast<int>(eItemCondition::HealingSalve)];
        if (!inventory || inventory->FindRck(df).empty()) return false;
    }
    return AreQuestsMet();
}

// Only a lesson that the manager would start now: a refused one would stop the student again every few moments.
void Game_MA_TutorialColl::OnTriggerStay(Handle<Collider> other) {
    // Contact is reported again while the player stays inside, so the waiting time is tested
    // early, before the costlier checks.
    if (!IsEnabled() || m_waitSec_Now > 0 || IsOutofConditionRange(m_eTutorialKind)) return;
    const eTutorial kind = Tutorial::Define::GetConditionTutorial(m_eTutorialKind);
    if (TutorialManager::Instance()->IsExec() || Tutorial::Define::GetAssetName(kind).empty() || !CanStart()) return;
    const Handle<Game_Chara_MA_Player> player = LocalPlayerOf(other);
    if (!player) return;
    // Set before HitPlayer, so the pause applies even if that returns without starting.
    m_waitSec_Now = m_waitSec_NextHit;
    HitPlayer(player);
}

void Game_MA_TutorialColl::HitPlayer(Handle<Game_Chara_MA_Player> clsPlayer) {
    // Checked again here because HitPlayer does not rely on its caller having done so; the player
    // is not held unless the conditions are met.
    if (!CanStart()) return;

    clsPlayer->ForceAddPos(0);
    // Touches are shut off before the tutorial starts, so no input gets in between.
    System_InputManager::GetInst()->SetIgnoreAllTouch();
    TutorialManager::Instance()->ExecTutorial(Tutorial::Define::GetConditionTutorial(m_eTutorialKind),
                                              {this, &Game_MA_TutorialColl::ExecCallBack});
}
