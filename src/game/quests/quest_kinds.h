// How quests are classed, and the steps of one that has been ordered.
#pragma once

#include "engine/base/fields.h"

NAMED_ENUM(EQuestCategory, None, Main, Side, Sub_Normal, Sub_Extra, Chara, Event_Special, Event_Normal, Event_Extra)
// What a quest asks for.
NAMED_ENUM(EQuestType, Subjugation = 5001, Battle, Quest, Alter, SkillChain, ActiveSkill, Delivery, Alchemy, Item,
           Pickup, Area, Place, Town, Dungeon, Touch, TalkItem, Talk, TalkDelivery)
// The board that lists it.
NAMED_ENUM(EQuestGroup, None, Main, Chara, Side, Event, Normal, Ticket)
NAMED_ENUM(EQuestSTT, Impossible = 1, Orderable, Ordering, Acheive, Discard)
NAMED_ENUM(EQuestSTP, OnOrder = 1, TryTarget, OnAcheive)
// Where a quest's NPC stands.
NAMED_ENUM(ENPCPlace, eNONE, eACADEMY, eFIELD, eTOWN)

namespace QuestCondition {

// A state that a quest must be in, for the field objects that follow quests.
struct ConditionQuest {
    int iDF = 0;
    EQuestSTT eSTT = EQuestSTT::Impossible;
    FIELDS(iDF, eSTT)
};

}  // namespace QuestCondition
