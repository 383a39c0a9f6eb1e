// The window of what a cleared quest brought: its texts, its rewards appearing one after another once the animation
// allows it, the completion of a chapter, and one close per OK.
#include "game/quests/perform/quest_acheive_window.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_quest.h"
#include "game/net/schema/quest.h"
#include "support/game_ui_fixture.h"
#include "support/records.h"

namespace {

// Drives the quest result window through its whole life: filled by Init or InitComplete, stepped
// frame by frame, then closed with OK. The fixture lays down two quest rows, one with rewards and
// one without, and creates a window that stays inactive until it is filled. The tests read labels
// by path and count reward entries as frames pass. A counter in the finish callback shows how
// often the window reported its close.
class QuestAcheive : public GameUiTest {
protected:
    QuestAcheive() {
        SetTable(MasterData::Quest, R"([
            {DF: 11, NAME: 見本集め, CATEG: Side, GROUP: Side, TYPE: Delivery, CHAPTER: 4, QUEST_NO: 1, RNK_PT: 120,
             RWD_ITEM: [{DF: 10010001, QTY: 30, CNT: 2}, {DF: 10020001, QTY: 0, CNT: 1}, {DF: 10060001, QTY: 50}],
             RWD_WTH: [{DF: 2, CNT: 300}, {DF: 1, CNT: 0}]},
            {DF: 12, NAME: 古井戸, CATEG: Main, GROUP: Main, TYPE: Subjugation, CHAPTER: 4, QUEST_NO: 2}])");
        window = QuestAcheiveWindow::Create(m_systemUi);
        rewards = Part("Clear/Rewards")->Get<QuestAcheiveRewardList>();
    }
    Handle<SceneObject> Part(std::string_view path) const {
        return window->Object()->FindChild("Body/Frame/" + std::string(path));
    }
    std::string Text(std::string_view path) const { return Part(path)->Get<Label>()->text; }
    // Counts the entries in use whose own object is active. UseCount alone also takes in those
    // still waiting for their turn, so it can be 3 while this is 0.
    int Shown() const {
        int shown = 0;
        for (int i = 0; i < rewards->UseCount(); ++i) shown += rewards->Get(i)->Object()->IsActive() ? 1 : 0;
        return shown;
    }

    Handle<QuestAcheiveWindow> window;
    Handle<QuestAcheiveRewardList> rewards;
};

TEST_F(QuestAcheive, RewardsAppearOneByOneOnceTheAnimationAllowsItAndOkClosesOnce) {
    EXPECT_FALSE(window->IsActive());
    int finished = 0;
    window->Init(11, Unowned([&finished] { ++finished; }));
    EXPECT_TRUE(window->IsActive());
    EXPECT_EQ(Text("Title"), "見本集め");
    EXPECT_EQ(Text("Clear/Type"), "サイドクエスト");
    EXPECT_EQ(Text("Clear/Points/Value"), "120");
    // Items need a kind and a quality, currencies an amount: two items and one currency of five lines.
    EXPECT_EQ(rewards->UseCount(), 3);
    EXPECT_EQ(Shown(), 0);

    ASSERT_TRUE(StepUntil([&] { return Shown() == 1; }));
    // Each entry leads the next by three steps: 1 for samples 0 to 2, 2 for samples 3 to 5, 3 from
    // sample 6. The loop samples before it steps, so the first value belongs to the frame on which
    // StepUntil stopped.
    const std::vector<int> expected = {1, 1, 1, 2, 2, 2, 3, 3};
    std::vector<int> seen;
    for (size_t i = 0; i < expected.size(); ++i) {
        seen.push_back(Shown());
        Step();
    }
    EXPECT_EQ(seen, expected);

    window->OnClickedOK();
    window->OnClickedOK();
    ASSERT_TRUE(StepUntil([&] { return !window->IsActive(); }));
    // Gives a second finish callback time to arrive before the count is checked.
    StepSeconds(1);
    EXPECT_EQ(finished, 1);

    // Used again, its reveal starts at once: the animation's event has already fired.
    window->Init(11, nullptr);
    Step(2);
    EXPECT_GE(Shown(), 1);
}

TEST_F(QuestAcheive, AChapterCompletesWithoutRewardsAndAQuestWithoutARowClosesAtOnce) {
    int finished = 0;
    window->InitComplete(12, Unowned([&finished] { ++finished; }));
    EXPECT_EQ(Text("Title"), "4章全クエストコンプリート");
    EXPECT_TRUE(Part("Complete")->IsActive());
    EXPECT_FALSE(Part("Clear")->IsActive());
    EXPECT_EQ(rewards->UseCount(), 0);
    StepSeconds(1);
    window->OnClickedOK();
    ASSERT_TRUE(StepUntil([&] { return !window->IsActive(); }));
    EXPECT_EQ(finished, 1);

    window->Init(99, Unowned([&finished] { ++finished; }));
    // No step lies between Init and this check, so the callback must run inside Init itself; the
    // count goes from 1 to 2.
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(window->IsActive());
}

TEST_F(QuestAcheive, LabelsOutsideTheWindowsThreeAreIgnored) {
    window->SetLabelText(QuestAcheiveWindow::eLabel::TotalPoint, "7");
    window->SetLabelText(QuestAcheiveWindow::eLabel::EnumMax, "8");
    // Still 7: the EnumMax call wrote its 8 nowhere near this label.
    EXPECT_EQ(Text("Clear/Points/Value"), "7");
    EXPECT_EQ(QuestAcheiveWindow::GroupText(5), "依頼クエスト");
    EXPECT_EQ(QuestAcheiveWindow::GroupText(0), "");
}

}  // namespace
