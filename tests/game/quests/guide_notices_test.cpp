// The notices that pop up one after another: their texts, their sounds and how long each stays.
#include <gmock/gmock.h>

#include "engine/audio/audio_source.h"
#include "engine/base/time.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_quest.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/core/state/game_state_manager.h"
#include "game/net/schema/quest.h"
#include "game/quests/guide_manager.h"
#include "game/quests/quest_list_window.h"
#include "game/quests/quest_window.h"
#include "support/boxes.h"
#include "support/game_ui_fixture.h"
#include "support/records.h"

namespace {

class GuideNotices : public GameUiTest {
protected:
    GuideNotices() { SetTable(MasterData::Quest, "[{DF: 31, NAME: 見本, CATEG: Side, GROUP: Side}]"); }

    // Steps until the queue has run out and tells each notice shown with the frames it stayed and the sounds heard.
    void Run() {
        std::string showing;
        for (int frame = 0; frame < 600 && GuideManager::Instance()->IsMove(); ++frame) {
            Step();
            const Handle<GuideInfo> info = SceneObject::FindFirst<GuideInfo>();
            const std::string text =
                info ? std::string(info->Object()->FindChild("Plate/Text")->Get<Label>()->text) : "";
            if (!text.empty() && text != showing) shown.push_back({text, 0});
            if (!text.empty()) ++shown.back().second;
            showing = text;
            for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>())
                if (std::find(seen.begin(), seen.end(), sound) == seen.end()) {
                    seen.push_back(sound);
                    heard.emplace_back(sound->Get<AudioSource>()->clip->name);
                }
        }
    }

    std::vector<std::pair<std::string, int>> shown;
    std::vector<std::string> heard;
    std::vector<Handle<Sound_OneShot>> seen;
};

// Queued in one frame, each notice has its turn in order: a fifth of a second in, three seconds on screen, a fifth
// out, on the real clock, also while a battle runs at double speed. An ordered quest is told with its own sound, and
// the queue is busy until the last one is gone.
TEST_F(GuideNotices, ShowOneAfterAnotherInTheirOrderEachForItsWholeTime) {
    Time::SetScale(2);
    const Handle<GuideManager> guide = GuideManager::Instance();
    guide->Init("一つ目", eSoundID::system_011);
    guide->Init("二つ目", eSoundID::system_002);
    guide->Init(MasterData::Quest->Find(31));
    EXPECT_TRUE(guide->IsMove());
    Run();
    EXPECT_FALSE(guide->IsMove());
    ASSERT_EQ(shown.size(), 3u);
    const char* texts[] = {"一つ目", "二つ目", "『見本』を受注しました！"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[i].first, texts[i]);
        EXPECT_NEAR(shown[i].second, 102, 3) << texts[i];
    }
    EXPECT_THAT(heard, testing::ElementsAre("system_011", "system_002", "menu_010"));
    Time::SetScale(1);
}

// The recipe notice is the leader's line; without a leader it says nothing aloud.
TEST_F(GuideNotices, TheRecipeNoticeWithoutALeaderIsSilent) {
    GuideManager::Instance()->InitRecipe(0);
    Run();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, GuideManager::scGET_RECIPE_WORD);
    EXPECT_TRUE(heard.empty());
}

// A notice comes in at the top edge of the screen, over no word of the quest board below it, where it covered the
// ordered quest's title.
TEST_F(GuideNotices, ANoticeStandsAboveTheBoardsWords) {
    const auto quest = MakeRef<QuestDetail>();
    quest->DF = 31;
    quest->STT = static_cast<int>(EQuestSTT::Orderable);
    quest->CATEG = static_cast<int>(EQuestCategory::Side);
    State().sQuestStatusList = {quest};
    const Handle<QuestWindow> board = QuestWindow::Create(m_systemUi);
    board->Init(nullptr, nullptr, {}, nullptr, QuestListWindow::ETabKind::eSIDE);
    StepSeconds(1);
    GuideManager::Instance()->Init(MasterData::Quest->Find(31));
    StepSeconds(0.5f);
    const Handle<GuideInfo> info = SceneObject::FindFirst<GuideInfo>();
    ASSERT_TRUE(info);
    const Box plate = BoxOf(*info->Object()->FindChild("Plate")->Get<UiRect>());
    int words = 0;
    for (const Handle<Label>& label : board->Object()->GetAllInChildren<Label>()) {
        if (label->text.empty()) continue;
        ++words;
        EXPECT_FALSE(plate.Overlaps(BoxOf(*label))) << "over " << label->text;
    }
    EXPECT_GT(words, 5);
}

}  // namespace
