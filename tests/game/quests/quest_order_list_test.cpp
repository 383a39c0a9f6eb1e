// The 受注中 list opened from the board, against a real sandbox: what the board shows once the list closes.
#include <gmock/gmock.h>

#include "engine/widgets/label.h"
#include "game/core/state/game_state_manager.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/quest.h"
#include "game/quests/board/quest_list_view.h"
#include "game/quests/board/quest_order_list_window.h"
#include "game/quests/detail/quest_detail_window.h"
#include "game/quests/quest_list_window.h"
#include "game/quests/quest_window.h"
#include "play/ui_driver.h"
#include "support/sandbox_home_fixture.h"

namespace {

using namespace UiDriver;

constexpr int kStones = 200001001;  // 丸石の見本, a side quest
constexpr int kReport = 200002001;  // 先生への報告, a side quest

class BoardOrders : public SandboxHomeTest {
protected:
    BoardOrders() {
        NetworkManager::QuestFill(nullptr, true, false);
        EXPECT_TRUE(StepUntil([] { return !NetworkManager::IsExec(); }));
        for (const int df : {kStones, kReport}) {
            NetworkManager::QuestReceive(df, nullptr, true, false);
            EXPECT_TRUE(StepUntil([] { return !NetworkManager::IsExec(); }));
        }
        m_board = QuestWindow::Create(m_systemUi);
        m_board->Init(nullptr, nullptr, {}, nullptr, QuestListWindow::ETabKind::eSIDE);
        EXPECT_TRUE(StepUntil([] { return !NetworkManager::IsExec(); }));
        Step(10);
    }

    std::string Amount() const {
        return m_board->Object()->FindDescendant("Orders")->FindDescendant("Amount")->GetInChildren<Label>()->text;
    }
    // The board's row of the quest, folded away or not.
    Handle<QuestBar> Row(int df) const {
        const Handle<QuestListView> view = m_board->Object()->GetInChildren<QuestListView>();
        for (const Handle<QuestBar>& row : view->Object()->GetAllInChildren<QuestBar>(Inactive::Include))
            if (row->Info() && row->Info()->DF == df) return row;
        return nullptr;
    }
    // The board's own pane, beside its list.
    Handle<QuestDetailWindow> BoardPane() const {
        for (const Handle<QuestDetailWindow>& pane :
             m_board->Object()->GetAllInChildren<QuestDetailWindow>(Inactive::Include))
            if (!pane->Object()->GetInParents<QuestOrderListWindow>(Inactive::Include)) return pane;
        return nullptr;
    }
    static bool Showing(const Handle<QuestOrderListWindow>& window) {
        return window && window->Object()->IsActiveInHierarchy();
    }
    int Requests(std::string_view path) const { return static_cast<int>(m_proxy.Exchanges(path).size()); }

    void OpenOrders() {
        Tap("Running");
        Wait("受注中のクエスト");
        ASSERT_TRUE(StepUntil([] { return !NetworkManager::IsExec(); }));
        Step(10);
    }

    Handle<QuestWindow> m_board;
};

// A quest given up in the list is shown on the board as on offer once the list closes: one fewer under way, its row
// no longer marked, and the board's pane, if it showed the quest, offering it again.
TEST_F(BoardOrders, AQuestGivenUpInTheListLeavesTheBoardOnceTheListCloses) {
    ASSERT_EQ(Amount(), "2");
    OpenOrders();
    const Handle<QuestOrderListWindow> orders = SceneObject::FindFirst<QuestOrderListWindow>();
    ASSERT_TRUE(orders);
    // 丸石の見本's chapter is the one the side tab opens, so its row is on the board.
    const int given = kStones, kept = kReport;
    if (orders->Object()->GetInChildren<QuestDetailWindow>()->ShownQuest() != given) {
        Tap("丸石の見本");
        ASSERT_TRUE(StepUntil([&] {
            return !NetworkManager::IsExec() &&
                   orders->Object()->GetInChildren<QuestDetailWindow>()->ShownQuest() == given;
        }));
    }
    // The board's pane shows the quest that is given up, so that the refresh has something to show there.
    Handle<QuestDetailWindow> pane = BoardPane();
    ASSERT_TRUE(pane);
    if (pane->ShownQuest() != given) {
        m_board->Object()->GetInChildren<QuestListView>()->OnSelectQuest(Row(given));
        ASSERT_TRUE(StepUntil([] { return !NetworkManager::IsExec(); }));
    }

    Tap("破棄する");
    Wait("クエストを破棄しますか？");
    Tap("はい");
    ASSERT_TRUE(StepUntil([&] { return !NetworkManager::IsExec() && Showing(orders); }));
    Step(10);
    const Ref<QuestDetail> stored = GameStateManager::Instance()->sQuestStatusList.Find(
        [&](const Ref<QuestDetail>& quest) { return quest && quest->DF == given; });
    ASSERT_TRUE(stored && !stored->IsOrder()) << "the server did not take it";
    EXPECT_EQ(Amount(), "2") << "the board changed under the list";

    Tap("Close");
    ASSERT_TRUE(StepUntil([&] { return !Showing(orders) && !NetworkManager::IsExec(); }));
    Step(10);
    EXPECT_EQ(Amount(), "1");
    ASSERT_TRUE(Row(given));
    EXPECT_FALSE(Row(given)->Info()->IsOrder());
    EXPECT_FALSE(Row(given)->Object()->FindDescendant("Ordered")->IsActive());
    EXPECT_TRUE(GameStateManager::Instance()->sQuestStatusList.Exists([](const Ref<QuestDetail>& quest) {
        return quest && quest->DF == kept && quest->IsOrder();
    })) << "the other quest is still under way";
    pane = BoardPane();
    ASSERT_EQ(pane->ShownQuest(), given);
    EXPECT_TRUE(pane->Object()->FindDescendant("Order")->IsActive()) << "the pane does not offer it again";
    EXPECT_FALSE(pane->Object()->FindDescendant("Cancel")->IsActive());
}

// The story tab's list does not reload the quests of the other tabs, so a quest given up from there is shown afresh
// when the player goes back to its own tab, not as it was seen before.
TEST_F(BoardOrders, AQuestGivenUpFromTheStoryTabIsShownAfreshOnItsOwnTab) {
    const Handle<QuestListView> view = m_board->Object()->GetInChildren<QuestListView>();
    view->OnSelectQuest(Row(kStones));
    ASSERT_TRUE(StepUntil([&] { return !NetworkManager::IsExec() && BoardPane()->ShownQuest() == kStones; }));
    Step(10);
    ASSERT_TRUE(BoardPane()->Object()->FindDescendant("Cancel")->IsActive());
    Tap("メイン");
    ASSERT_TRUE(StepUntil([] { return !NetworkManager::IsExec(); }));
    OpenOrders();
    const Handle<QuestOrderListWindow> orders = SceneObject::FindFirst<QuestOrderListWindow>();
    ASSERT_TRUE(orders);
    if (orders->Object()->GetInChildren<QuestDetailWindow>()->ShownQuest() != kStones) Tap("丸石の見本");
    ASSERT_TRUE(StepUntil([&] {
        return !NetworkManager::IsExec() &&
               orders->Object()->GetInChildren<QuestDetailWindow>()->ShownQuest() == kStones;
    }));
    Tap("破棄する");
    Wait("クエストを破棄しますか？");
    Tap("はい");
    ASSERT_TRUE(StepUntil([&] { return !NetworkManager::IsExec(); }));
    Step(10);
    Tap("Close");
    ASSERT_TRUE(StepUntil([&] { return !Showing(orders) && !NetworkManager::IsExec(); }));
    Tap("サイド");
    ASSERT_TRUE(StepUntil([] { return !NetworkManager::IsExec(); }));
    Step(10);
    // The tab now opens the chapter of the quest still under way.
    if (!IsShown("丸石の見本")) Tap("1章 採取実習");
    Tap("丸石の見本");
    ASSERT_TRUE(StepUntil([&] { return !NetworkManager::IsExec() && BoardPane()->ShownQuest() == kStones; }));
    Step(10);
    EXPECT_TRUE(BoardPane()->Object()->FindDescendant("Order")->IsActive()) << "shown as it was before";
    EXPECT_FALSE(BoardPane()->Object()->FindDescendant("Cancel")->IsActive());
}

// A list closed with nothing given up leaves the board as it was and asks the server nothing more.
TEST_F(BoardOrders, AListClosedWithNothingChangedAsksNothingMore) {
    OpenOrders();
    const Handle<QuestOrderListWindow> orders = SceneObject::FindFirst<QuestOrderListWindow>();
    ASSERT_TRUE(orders);
    const int shows = Requests("quest2/Show"), fills = Requests("quest2/Fill");
    Tap("Close");
    ASSERT_TRUE(StepUntil([&] { return !Showing(orders); }));
    Step(30);
    EXPECT_EQ(Requests("quest2/Show"), shows);
    EXPECT_EQ(Requests("quest2/Fill"), fills);
    EXPECT_EQ(Amount(), "2");
}

}  // namespace
