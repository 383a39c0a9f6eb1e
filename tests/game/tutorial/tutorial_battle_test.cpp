#include "game/tutorial/tutorial_battle.h"
#include "game/messages/battle/battle_finish.h"
#include "game/messages/battle/battle_start.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/response.h"
#include "support/engine_fixture.h"

namespace {

using TutorialBattleTest = EngineTest;

TEST_F(TutorialBattleTest, TheCannedBattlesLendTheLeaderTheFirstArmourOfTheirInventory) {
    for (const int num : {1, 3}) {
        TutorialBattle battle;
        ASSERT_TRUE(battle.Init(num)) << num;
        EXPECT_EQ(battle.res->PT.Count(), 3);
        EXPECT_EQ(battle.spec->PT.Count(), 3);
        EXPECT_FALSE(battle.common->INV->RCK.empty());
        EXPECT_EQ(battle.res->PT[0]->EQU->BD, 7);
        TutorialBattleResult result;
        EXPECT_TRUE(result.Init(num));
        EXPECT_FALSE(result.res->DR.empty());
        // The victory lists everyone who fought, in the party's order, at the level they fought at.
        ASSERT_EQ(result.res->PT.Count(), battle.res->PT.Count()) << num;
        for (int i = 0; i < result.res->PT.Count(); ++i) {
            EXPECT_EQ(result.res->PT[i]->NO, i + 1) << num;
            EXPECT_EQ(result.res->PT[i]->BF->LV, battle.res->PT[i]->STT->LV) << num << " " << i;
        }
    }
    TutorialBattle dummy;
    ASSERT_TRUE(dummy.Init(TutorialBattle::kDummyBattle));
    EXPECT_TRUE(dummy.spec->PT.empty());
    // Battle 2 has no data, and nothing else is a scripted battle.
    for (const int num : {2, 4, 0}) {
        TutorialBattle missing;
        EXPECT_FALSE(missing.Init(num)) << num;
        TutorialBattleResult none;
        EXPECT_FALSE(none.Init(num)) << num;
    }
}

}  // namespace
