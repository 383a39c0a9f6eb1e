/*
 * Checks the fixed tables that tie each tutorial kind to its server id, reporting, step asset and
 * conditions, and the done flags that TutorialManager keeps by kind. A kind's enum value is its
 * index in the flags, while the server speaks of it by a separate id, its DF. Loading a summary
 * therefore goes from DF to kind to flag, and the table tests vouch for the first half of that
 * path. The manager is a shared instance, so the summary test puts the flags into a known state
 * before it loads.
 */
#include "engine/device/preferences.h"
#include "game/net/schema/response.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/engine_fixture.h"
#include "support/records.h"

namespace {

using enum eTutorial;
using TutorialFlagsTest = EngineTest;

// A kind outside the table has no flag to clear, so GetFlag answers true even straight after
// SetFlag with false. A condition without a tutorial leads to such a kind and thus never waits for
// a lesson.
TEST_F(TutorialFlagsTest, KindsOutOfRangeCountAsDone) {
    TutorialManager& tutorial = *TutorialManager::Instance();
    for (const eTutorial kind : {None, EnumMax, static_cast<eTutorial>(1000),
                                 Tutorial::Define::GetConditionTutorial(eTutorialCondition::Dummy001),
                                 Tutorial::Define::GetConditionTutorial(eTutorialCondition::None)}) {
        tutorial.SetFlag(kind, false);
        EXPECT_TRUE(tutorial.GetFlag(kind));
    }
    // First_Container is the last real kind, just below EnumMax, so this pins the upper edge of
    // the range: it still reads its own flag.
    EXPECT_FALSE(tutorial.GetFlag(First_Container));
}

// The way from kind to DF and back must return the same kind. If two kinds shared an id, the
// reverse lookup could give only one of them and the other would fail here. Id 0 belongs to no
// kind and gives None.
TEST_F(TutorialFlagsTest, EveryKindHasAServerIdOfItsOwn) {
    for (int index = 0; index < static_cast<int>(EnumMax); ++index) {
        const auto kind = static_cast<eTutorial>(index);
        EXPECT_EQ(Tutorial::Define::GetTutorialKind(Tutorial::Define::GetDF(kind)), kind);
    }
    EXPECT_EQ(Tutorial::Define::GetTutorialKind(0), None);
}

// Each kind's server id, whether its end is reported, its steps and what a skip of it finishes too, as the server and
// the step assets know them.
TEST_F(TutorialFlagsTest, EveryKindHasItsServerIdReportAndSteps) {
    struct Row {
        eTutorial kind;
        int df;
        bool send;
        const char* asset;
    };
    // Rows stand in enum order, which the loop checks against the index, so a new kind needs its
    // row at the same place. Ids do not follow that order: Main03_Pickup004 is at index 3 with id
    // 43. They run from 1 to 60 without 21, which makes 59 kinds. Asset numbers differ from the
    // kinds' too, as Main04_Battle003 plays Battle_011.
    const Row rows[] = {
        {Main01_Academy001, 1, true, "Academy_001"},
        {Main02_Field001, 2, false, "Field_001"},
        {Main03_Pickup001, 3, false, "PickUp_001"},
        {Main03_Pickup004, 43, false, "PickUp_004"},
        {Main03_Pickup002, 4, false, "PickUp_002"},
        {Main03_Pickup003, 5, true, "PickUp_003"},
        {Main04_Battle001, 6, false, "Battle_001"},
        {Main04_Battle002, 7, false, "Battle_002"},
        {Main04_Battle003, 8, false, "Battle_011"},
        {Main04_Battle004, 9, false, "Battle_003"},
        {Main04_Battle005, 10, false, "Battle_004"},
        {Main04_Battle006, 11, false, "Battle_005"},
        {Main04_Battle007, 12, false, "Battle_006"},
        {Main04_Battle008, 13, false, "Battle_007"},
        {Main04_Battle009, 14, false, "Battle_008"},
        {Main04_Battle009_2, 50, false, "Battle_008_2"},
        {Main04_Battle010, 15, false, "Battle_009"},
        {Main04_Battle010_2, 51, false, "Battle_009_2"},
        {Main04_Battle010_3, 52, false, "Battle_009_3"},
        {Main04_Battle011, 16, true, "Battle_010"},
        {Main05_Academy002, 17, true, "Academy_002"},
        {Main06_Alter001, 18, true, "Alter_001"},
        {Main06_Academy003, 19, true, "Academy_003"},
        {Main07_Gacha000, 42, false, "Gacha_000"},
        {Main07_Gacha001, 20, true, "Gacha_001"},
        {Main09_Composite, 22, true, "CompositeEquip_001"},
        {Main10_Equip, 23, true, "Equip_001"},
        {Main11_Quest, 24, true, "Quest_001"},
        {Main12_QuestClear, 25, true, "Quest_002"},
        {Main13_ManualItem, 26, true, "ManualItem_001"},
        {Main14_Present, 44, true, "Present"},
        {First_Academy_Container, 27, true, "Academy_Container"},
        {First_Shop, 28, true, "Shop_001"},
        {First_HealItem, 29, true, "Field_Heal"},
        {First_TakeSKill, 30, true, "Quest_TakeSkill"},
        {First_Training, 31, true, "Unlock_CharaMenu"},
        {First_Field_Fairy, 32, true, "Field_Fairy"},
        {First_Unlock_CompositeItem, 33, true, "Unlock_CompositeItem"},
        {First_CompositeItem, 34, true, "CompositeItem_First"},
        {First_Unlock_MultiPlay, 35, true, "Unlock_MultiPlay"},
        {First_Field_MultiPlay, 36, true, "Field_MultiPlay"},
        {First_Unlock_Restore, 37, true, "Unlock_Restore"},
        {First_Restore, 38, true, "Restore_First"},
        {First_Gate_001, 39, true, "Gate_001"},
        {First_Dungeon_001, 40, true, "Dungeon_001"},
        {First_Unlock_CharaEdit, 41, true, ""},
        {First_UnlockChapter, 45, true, "UnlockChapter"},
        {First_Bomb, 46, true, "BombGimmick"},
        {First_PartyEdit, 47, true, "Party_First"},
        {First_ChangeEquip, 48, true, "Equip_First"},
        {First_CompositeForge, 49, true, ""},
        {First_Unlock_Training, 53, true, "Unlock_Training"},
        {First_Unlock_Cooking, 54, true, "Unlock_Cooking"},
        {First_Unlock_CompositeForge, 55, true, "CompositeEquip_First"},
        {First_Unlock_ChangeSPSkill, 56, true, "Unlock_ChangeSPSkill_First"},
        {First_ChangeSPSkill, 57, true, "ChangeSPSkill_First"},
        {First_Treasure, 58, true, "Treasure_First"},
        {First_Unlock_Container, 59, true, "Unlock_Container_First"},
        {First_Container, 60, true, "Container_First"},
    };
    // This has to stop the test before the loop, which indexes rows up to EnumMax and would read
    // past the end of a shorter table.
    ASSERT_EQ(std::size(rows), static_cast<std::size_t>(EnumMax));
    for (int index = 0; index < static_cast<int>(EnumMax); ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE(EnumName(row.kind));
        EXPECT_EQ(static_cast<int>(row.kind), index);
        EXPECT_EQ(Tutorial::Define::GetDF(row.kind), row.df);
        EXPECT_EQ(Tutorial::Define::GetSendFlag(row.kind), row.send);
        EXPECT_EQ(Tutorial::Define::GetAssetName(row.kind), row.asset);
        const List<eTutorial> skipped = Tutorial::Define::GetSkipList(row.kind);
        // The list holds the other kinds that a skip finishes, not the skipped kind itself. Only
        // these two kinds have any.
        if (row.kind == Main04_Battle002)
            EXPECT_EQ(skipped, (List<eTutorial>{Main04_Battle003, Main04_Battle004}));
        else if (row.kind == Main09_Composite)
            EXPECT_EQ(skipped, List<eTutorial>{Main07_Gacha000});
        else
            EXPECT_TRUE(skipped.empty());
    }

    using enum eTutorialCondition;
    // Several conditions may lead to one kind: EndField, EndField2 and Battle010 all give
    // Main04_Battle011. The numbers in the names are no guide, since Battle003 gives
    // Main04_Battle004 while Battle002 gives Main04_Battle002.
    const std::pair<eTutorialCondition, eTutorial> conditions[] = {
        {Field001, Main02_Field001},
        {Pickup002, Main03_Pickup002},
        {Pickup001, Main03_Pickup001},
        {Dummy001, eTutorial::EnumMax},
        {HealItem, First_HealItem},
        {FieldFairy, First_Field_Fairy},
        {FieldMultiplay, First_Field_MultiPlay},
        {EndField, Main04_Battle011},
        {Battle003, Main04_Battle004},
        {Pickup002_2, Main03_Pickup002},
        {Battle004, Main04_Battle005},
        {Battle010, Main04_Battle011},
        {Battle002, Main04_Battle002},
        {EndField2, Main04_Battle011},
        {Pickup003, Main03_Pickup003},
        {Battle001, Main04_Battle001},
        {Pickup004, Main03_Pickup004},
        {Present, Main14_Present},
    };
    for (const auto& [condition, kind] : conditions)
        EXPECT_EQ(Tutorial::Define::GetConditionTutorial(condition), kind) << EnumName(condition);
    // A number without an entry falls back to EnumMax, as Dummy001 does, and GetFlag counts that
    // as done.
    EXPECT_EQ(Tutorial::Define::GetConditionTutorial(static_cast<eTutorialCondition>(18)), eTutorial::EnumMax);
}

TEST_F(TutorialFlagsTest, TheSummaryReplacesAllFlags) {
    TutorialManager& tutorial = *TutorialManager::Instance();
    // Only FIN 1 marks a kind done, so DF 1 with FIN 2 stays open. DF 21 belongs to no kind and is
    // passed over. DF 43 is index 3 and DF 60 is index 58, the two flags expected below.
    const auto summary = Record<ResponseDataCommon>(
        "TUTO: {LIST: [{DF: 43, FIN: 1}, {DF: 1, FIN: 2}, {DF: 21, FIN: 1}, {DF: 60, FIN: 1}]}");
    const auto done = [&] {
        List<int> kinds;
        for (int kind = 0; kind < static_cast<int>(EnumMax); ++kind)
            if (tutorial.GetFlag(static_cast<eTutorial>(kind))) kinds.Add(kind);
        return kinds;
    };
    // Every flag starts as done, so the kinds that the summary leaves out must be cleared by the
    // load; a load that only added flags would leave them all set.
    tutorial.SetAllFlag(true);
    tutorial.LoadFlags(summary);
    EXPECT_EQ(done(), List<int>({3, 58}));

    // With this preference stored as 0, the same summary also marks kinds 0 to 29, up to
    // Main13_ManualItem, and 45, First_Unlock_CharaEdit. Index 3 already falls in that range, and
    // 58 still comes from the summary.
    Preferences::SetInt("IGNORE_TUTORIAL", 0);
    tutorial.LoadFlags(summary);
    List<int> expected;
    for (int kind = 0; kind <= 29; ++kind) expected.Add(kind);
    expected.AddRange({45, 58});
    EXPECT_EQ(done(), expected);

    // The preference is still 0 here, yet a response without a tutorial list clears everything, so
    // the extra kinds are not added on their own.
    tutorial.LoadFlags(MakeRef<ResponseDataCommon>());
    EXPECT_TRUE(done().empty());
}

}  // namespace
