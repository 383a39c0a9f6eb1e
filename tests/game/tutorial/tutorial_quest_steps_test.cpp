// The lesson's steps that clear a quest and open the board on it.
#include <gtest/gtest.h>

#include "game/assets/master/master_quest.h"
#include "game/core/state/game_state_manager.h"
#include "game/net/schema/quest.h"
#include "game/quests/perform/quest_acheive_clear_start.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/tutorial/tutorial_data.h"
#include "game/tutorial/tutorial_feature_commands.h"
#include "support/game_ui_fixture.h"
#include "support/records.h"
#include "support/sandbox_home_fixture.h"

namespace {

using TutorialQuestSteps = GameUiTest;
using TutorialQuestBoardStep = SandboxHomeTest;

// A lesson's clear shows the quest's clear stamp as a cleared quest of the server would, and the step waits for it.
TEST_F(TutorialQuestSteps, AClearStepShowsTheQuestsClear) {
    SetTable(MasterData::Quest, "[{DF: 31, NAME: 見本, CATEG: Side, GROUP: Side}]");
    const Handle<TutorialCommandQuestClear> step = SceneObject::Create("Step")->Add<TutorialCommandQuestClear>();
    const auto data = MakeRef<Tutorial::Data>();
    data->strParamList = {"31"};
    step->Exec(data);
    bool cleared = false;
    for (int frame = 0; frame < 300 && !cleared; ++frame) {
        Step();
        for (const Handle<QuestAcheiveClearStart>& pane : SceneObject::FindAll<QuestAcheiveClearStart>())
            cleared = cleared || pane->Object()->FindChild("Frame/Clear")->IsActive();
    }
    EXPECT_TRUE(cleared);
    EXPECT_FALSE(step->IsEnd()) << "the clear waits for its OK";
}

// The lesson's board step ends with its quest's reply, which also brings up a quest's achievement that was still
// waiting to be shown.
TEST_F(TutorialQuestBoardStep, TheBoardsReplyBringsUpAWaitingAchievement) {
    constexpr int kQuest = 100001001;
    const auto waiting = MakeRef<QuestDetail>();
    waiting->DF = kQuest;
    waiting->STT = 1;
    GameStateManager::Instance()->sUpdateQuestList.Add(waiting);
    const Handle<TutorialCommandQuestBoard> step = SceneObject::Create("Step")->Add<TutorialCommandQuestBoard>();
    const auto data = MakeRef<Tutorial::Data>();
    data->strParamList = {std::to_string(kQuest)};
    step->Exec(data);
    EXPECT_FALSE(step->IsEnd()) << "the reply has not come yet";
    ASSERT_TRUE(StepUntil([&] { return step->IsEnd(); }));
    EXPECT_TRUE(GameStateManager::Instance()->sUpdateQuestList.empty()) << "the waiting achievement went to be shown";
}

}  // namespace
