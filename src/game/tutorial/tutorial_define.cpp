/*
 * Two constant tables answer the lookups here: one leads from a tutorial to its Info, the other
 * from a content condition to the tutorial it waits for. The getters for single fields go through
 * InfoOrBlank and so need no check by the caller, while GetInfo lets the caller tell an unknown
 * kind from a blank field. GetTutorialKind goes the other way, from server id to tutorial, by
 * searching the first table.
 */
#include "game/tutorial/tutorial_define.h"

#include "engine/base/ordered_map.h"

namespace Tutorial::Define {
namespace {

using enum eTutorial;

// Server id, reported to the server, step asset, skipped with it.
const OrderedMap<eTutorial, Info> sr_vTutorialInfo{
    {Main01_Academy001, {1, true, "Academy_001"}},
    {Main02_Field001, {2, false, "Field_001"}},
    {Main03_Pickup001, {3, false, "PickUp_001"}},
    {Main03_Pickup004, {43, false, "PickUp_004"}},
    {Main03_Pickup002, {4, false, "PickUp_002"}},
    {Main03_Pickup003, {5, true, "PickUp_003"}},
    {Main04_Battle001, {6, false, "Battle_001"}},
    {Main04_Battle002, {7, false, "Battle_002", {Main04_Battle003, Main04_Battle004}}},
    {Main04_Battle003, {8, false, "Battle_011"}},
    {Main04_Battle004, {9, false, "Battle_003"}},
    {Main04_Battle005, {10, false, "Battle_004"}},
    {Main04_Battle006, {11, false, "Battle_005"}},
    {Main04_Battle007, {12, false, "Battle_006"}},
    {Main04_Battle008, {13, false, "Battle_007"}},
    {Main04_Battle009, {14, false, "Battle_008"}},
    {Main04_Battle009_2, {50, false, "Battle_008_2"}},
    {Main04_Battle010, {15, false, "Battle_009"}},
    {Main04_Battle010_2, {51, false, "Battle_009_2"}},
    {Main04_Battle010_3, {52, false, "Battle_009_3"}},
    {Main04_Battle011, {16, true, "Battle_010"}},
    {Main05_Academy002, {17, true, "Academy_002"}},
    {Main06_Alter001, {18, true, "Alter_001"}},
    {Main06_Academy003, {19, true, "Academy_003"}},
    {Main07_Gacha000, {42, false, "Gacha_000"}},
    {Main07_Gacha001, {20, true, "Gacha_001"}},
    {Main09_Composite, {22, true, "CompositeEquip_001", {Main07_Gacha000}}},
    {Main10_Equip, {23, true, "Equip_001"}},
    {Main11_Quest, {24, true, "Quest_001"}},
    {Main12_QuestClear, {25, true, "Quest_002"}},
    {Main13_ManualItem, {26, true, "ManualItem_001"}},
    {Main14_Present, {44, true, "Present"}},
    {First_Academy_Container, {27, true, "Academy_Container"}},
    {First_Shop, {28, true, "Shop_001"}},
    {First_HealItem, {29, true, "Field_Heal"}},
    {First_TakeSKill, {30, true, "Quest_TakeSkill"}},
    {First_Training, {31, true, "Unlock_CharaMenu"}},
    {First_Field_Fairy, {32, true, "Field_Fairy"}},
    {First_Unlock_CompositeItem, {33, true, "Unlock_CompositeItem"}},
    {First_CompositeItem, {34, true, "CompositeItem_First"}},
    {First_Unlock_MultiPlay, {35, true, "Unlock_MultiPlay"}},
    {First_Field_MultiPlay, {36, true, "Field_MultiPlay"}},
    {First_Unlock_Restore, {37, true, "Unlock_Restore"}},
    {First_Restore, {38, true, "Restore_First"}},
    {First_Gate_001, {39, true, "Gate_001"}},
    {First_Dungeon_001, {40, true, "Dungeon_001"}},
    {First_Unlock_CharaEdit, {41, true, ""}},
    {First_UnlockChapter, {45, true, "UnlockChapter"}},
    {First_Bomb, {46, true, "BombGimmick"}},
    {First_PartyEdit, {47, true, "Party_First"}},
    {First_ChangeEquip, {48, true, "Equip_First"}},
    {First_CompositeForge, {49, true, ""}},
    {First_Unlock_Training, {53, true, "Unlock_Training"}},
    {First_Unlock_Cooking, {54, true, "Unlock_Cooking"}},
    {First_Unlock_CompositeForge, {55, true, "CompositeEquip_First"}},
    {First_Unlock_ChangeSPSkill, {56, true, "Unlock_ChangeSPSkill_First"}},
    {First_ChangeSPSkill, {57, true, "ChangeSPSkill_First"}},
    {First_Treasure, {58, true, "Treasure_First"}},
    {First_Unlock_Container, {59, true, "Unlock_Container_First"}},
    {First_Container, {60, true, "Container_First"}},
};

// The position is the key: entry n belongs to condition value n, so this list must keep the order
// of eTutorialCondition, and a new condition needs its entry at the same place. Several conditions
// may share a tutorial, as EndField, Battle010 and EndField2 do. The battle conditions are
// numbered like the step assets, not like the tutorials: Battle003 stands for Main04_Battle004,
// whose asset is Battle_003.
const List<eTutorial> sr_ConditionTutorial{
    Main02_Field001,        // Field001
    Main03_Pickup002,       // Pickup002
    Main03_Pickup001,       // Pickup001
    EnumMax,                // Dummy001
    First_HealItem,         // HealItem
    First_Field_Fairy,      // FieldFairy
    First_Field_MultiPlay,  // FieldMultiplay
    Main04_Battle011,       // EndField
    Main04_Battle004,       // Battle003
    Main03_Pickup002,       // Pickup002_2
    Main04_Battle005,       // Battle004
    Main04_Battle011,       // Battle010
    Main04_Battle002,       // Battle002
    Main04_Battle011,       // EndField2
    Main03_Pickup003,       // Pickup003
    Main04_Battle001,       // Battle001
    Main03_Pickup004,       // Pickup004
    Main14_Present,         // Present
};

Info InfoOrBlank(eTutorial eKind) {
    // A kind without an entry gives a default Info: id 0, not sent, no asset, nothing skipped with
    // it.
    return sr_vTutorialInfo.At(eKind);
}

}  // namespace

const Info* GetInfo(eTutorial eKind) {
    // The pointer leads into the constant table, so the caller does not own it. Milestones share
    // their numbers with ordinary kinds: End_FieldTutorial is 19 and finds the entry of
    // Main04_Battle011.
    return sr_vTutorialInfo.Find(eKind);
}

int GetDF(eTutorial eKind) {
    return InfoOrBlank(eKind).iDF;
}

std::string GetAssetName(eTutorial eKind) {
    // Empty both for a kind that is only a flag and for one without an entry; GetInfo tells the
    // two apart.
    return InfoOrBlank(eKind).strAsset;
}

bool GetSendFlag(eTutorial eKind) {
    return InfoOrBlank(eKind).bSend;
}

List<eTutorial> GetSkipList(eTutorial eRoot) {
    // Only the kinds listed directly, without the lists of those kinds in turn: Main04_Battle002
    // gives Main04_Battle003 and Main04_Battle004.
    return InfoOrBlank(eRoot).eSkipList;
}

eTutorial GetTutorialKind(int iDF) {
    // Ids do not follow the order of the enum, so they have to be searched for: Main03_Pickup004
    // has the value 3 but the id 43. The first match wins, so ids must stay unique. Id 21 is not
    // in the table and gives None.
    for (const auto& [kind, info] : sr_vTutorialInfo)
        if (info.iDF == iDF) return kind;
    return None;
}

eTutorial GetConditionTutorial(eTutorialCondition eCondition) {
    // The condition None is -1 and lies outside the list, so it gives EnumMax like Dummy001 does.
    // TutorialButton relies on this for buttons that have no destroy condition.
    return sr_ConditionTutorial.At(static_cast<int>(eCondition), EnumMax);
}

}  // namespace Tutorial::Define
