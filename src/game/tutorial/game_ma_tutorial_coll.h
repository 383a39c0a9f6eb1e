// Game_MA_TutorialColl: a trigger in a map area that starts a tutorial when the player walks in and its conditions
// hold: tutorial progress, an item in the rucksack and the states of quests.
#pragma once

#include "engine/base/list.h"
#include "game/field/map/game_ma_hit_coll_base.h"
#include "game/net/schema/quest.h"
#include "game/quests/quest_kinds.h"
#include "game/tutorial/tutorial_define.h"

NAMED_ENUM(eTutorialItemCondition, None = -1, HealingSalve, EnumMax)
// Whether a quest condition asks for the state, or for any other.
NAMED_ENUM(eTutorialConditionAction, Enable, Disable)

class Game_MA_TutorialColl : public Game_MA_HitColl_Base {
public:
    using eItemCondition = eTutorialItemCondition;
    using eConditionAction = eTutorialConditionAction;

    // By eItemCondition.
    static constexpr int sr_ConditionItemDF[] = {10490001};

    static bool IsOutofConditionRange(eTutorialCondition eCondition);
    static bool IsOutofConditionRange(eItemCondition eCondition);
    void ExecCallBack(eTutorial, bool, bool) {}
    // Whether entering would start the tutorial: its progress, the rucksack and the quests allow it.
    bool CanStart() const;

    eTutorialCondition m_eTutorialKind = eTutorialCondition::None;
    eTutorialCondition m_eConditionPrev = eTutorialCondition::None;
    eTutorialCondition m_eConditionNext = eTutorialCondition::None;
    eItemCondition m_eConditionItem = eItemCondition::None;
    List<Ref<QuestCondition::ConditionQuest>> m_clsConditionQuestList;
    eConditionAction m_eQuestAction = eConditionAction::Enable;
    QuestCondition::eQuestMultiCondition m_eMultiConditionCheck = QuestCondition::eQuestMultiCondition::And;

protected:
    void HitPlayer(Handle<Game_Chara_MA_Player> clsPlayer) override;
    // A student who already stands inside when the lesson becomes due, or while another lesson runs, hears it once
    // nothing else is being taught, without having to step out and in again.
    void OnTriggerStay(Handle<Collider> other) override;

private:
    bool AreQuestsMet() const;
};
