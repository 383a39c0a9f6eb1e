// The kinds of tutorial, and what is fixed about each: its id on the server, its step asset, and whether the server is
// told when it is done.
#pragma once

#include <string>

#include "engine/base/fields.h"
#include "engine/base/list.h"

// EnumMax also stands for "none is running". The last four name milestones.
NAMED_ENUM(eTutorial, None = -1, Main01_Academy001, Main02_Field001, Main03_Pickup001, Main03_Pickup004,
           Main03_Pickup002, Main03_Pickup003, Main04_Battle001, Main04_Battle002, Main04_Battle003, Main04_Battle004,
           Main04_Battle005, Main04_Battle006, Main04_Battle007, Main04_Battle008, Main04_Battle009, Main04_Battle009_2,
           Main04_Battle010, Main04_Battle010_2, Main04_Battle010_3, Main04_Battle011, Main05_Academy002,
           Main06_Alter001, Main06_Academy003, Main07_Gacha000, Main07_Gacha001, Main09_Composite, Main10_Equip,
           Main11_Quest, Main12_QuestClear, Main13_ManualItem, Main14_Present, First_Academy_Container, First_Shop,
           First_HealItem, First_TakeSKill, First_Training, First_Field_Fairy, First_Unlock_CompositeItem,
           First_CompositeItem, First_Unlock_MultiPlay, First_Field_MultiPlay, First_Unlock_Restore, First_Restore,
           First_Gate_001, First_Dungeon_001, First_Unlock_CharaEdit, First_UnlockChapter, First_Bomb, First_PartyEdit,
           First_ChangeEquip, First_CompositeForge, First_Unlock_Training, First_Unlock_Cooking,
           First_Unlock_CompositeForge, First_Unlock_ChangeSPSkill, First_ChangeSPSkill, First_Treasure,
           First_Unlock_Container, First_Container, EnumMax, End_FieldTutorial = 19, End_AcademyTutorial = 27,
           End_ForceTutorial = 28, End_CBTForceTutorial = 29)

// What triggers and buttons in the content wait for.
NAMED_ENUM(eTutorialCondition, None = -1, Field001, Pickup002, Pickup001, Dummy001, HealItem, FieldFairy,
           FieldMultiplay, EndField, Battle003, Pickup002_2, Battle004, Battle010, Battle002, EndField2, Pickup003,
           Battle001, Pickup004, Present, EnumMax)

namespace Tutorial {

struct Info {
    int iDF = 0;
    bool bSend = false;
    // Empty for a kind that is only a flag.
    std::string strAsset;
    // The kinds that count as done too when this one is skipped.
    List<eTutorial> eSkipList;
};

namespace Define {

// Null for a kind out of range; the other lookups then give zero, false or nothing.
const Info* GetInfo(eTutorial eKind);
int GetDF(eTutorial eKind);
std::string GetAssetName(eTutorial eKind);
bool GetSendFlag(eTutorial eKind);
List<eTutorial> GetSkipList(eTutorial eRoot);

// None for an id that no tutorial has.
eTutorial GetTutorialKind(int iDF);
// EnumMax for a condition that stands for no tutorial.
eTutorial GetConditionTutorial(eTutorialCondition eCondition);

}  // namespace Define
}  // namespace Tutorial
