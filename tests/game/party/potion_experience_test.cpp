// What one potion gives a character in training.
#include <gtest/gtest.h>

#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/party/training_potion_window.h"
#include "support/game_fixture.h"
#include "support/records.h"

namespace {

class PotionExperience : public GameTest {};

// THR is an inclusive lower bound on the quality: with sets at 0 and 50, quality 49 still gives 30
// and quality 50 gives 80. The second skill of a set, worth 10 or 5 here, adds nothing to the
// result.
TEST_F(PotionExperience, TheFirstSkillOfTheSetThatTheQualityReachesCounts) {
    SetTable(MasterData::Item, R"([
        {DF: 8, CATEG: eGROW_CHARA, SPC: [{THR: 0, SKILL: [{VAL: 30}, {VAL: 10}]}, {THR: 50, SKILL: [{VAL: 80}, {VAL: 5}]}]},
        {DF: 9, CATEG: eGROW_CHARA, SPC: [{THR: 0}]}])");
    const struct {
        int df, quality, experience;
    } cases[] = {
        {8, 0, 30}, {8, 49, 30}, {8, 50, 80}, {8, 100, 80}, {9, 60, 0},  // a set without skills
        {7, 60, 0},                                                      // not in the table
    };
    for (const auto& each : cases) {
        // QTY carries the potion's quality here, not a number of potions, so 100 does not multiply
        // the experience.
        const InventoryInfo potion{.DF = each.df, .QTY = each.quality};
        EXPECT_EQ(TrainingPotionWindow::GetEXP(potion), each.experience) << each.df << " at " << each.quality;
    }
}

}  // namespace
