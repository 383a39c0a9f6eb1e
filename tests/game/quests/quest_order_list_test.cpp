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

    // Taps the row of 丸石の見本 on the board, opening its chapter first if need be, until the pane shows it.
    void ShowStonesOnBoard() {
        if (!IsShown("丸石の見本")) Tap("1章 採取実習");
        Tap("丸石の見本");
        ASSERT_TRUE(StepUntil([&] { return !NetworkManager::IsExec() && BoardPane()->ShownQuest() == kStones; }));
        Step(10);
    }
    Handle<QuestOrderListWindow> OpenOrders() {
        Tap("Running");
        Wait("受注中のクエスト");
        EXPECT_TRUE(StepUntil([] { return !NetworkManager::IsExec(); }));
        Step(10);
        return SceneObject::FindFirst<QuestOrderListWindow>();
    }
    // In the open list: selects 丸石の見本 and gives it up.
    static void GiveUpStones(const Handle<QuestOrderListWindow>& orders) {
        const auto shown = [&] { return orders->Object()->GetInChildren<QuestDetailWindow>()->ShownQuest(); };
        if (shown() != kStones) Tap("丸石の見本");
        ASSERT_TRUE(StepUntil([&] { return !NetworkManager::IsExec() && shown() == kStones; }));
        Tap("破棄する");
        Wait("クエストを破棄しますか？");
        Tap("はい");
        ASSERT_TRUE(StepUntil([&] { return !NetworkManager::IsExec() && Showing(orders); }));
        Step(10);
    }

    Handle<QuestWindow> m_board;
};

// A quest given up in the list is shown on the board as on offer once the list closes: one fewer under way, its row
// no longer marked, and the board's pane, which showed the quest, offering it again.
TEST_F(BoardOrders, AQuestGivenUpInTheListLeavesTheBoardOnceTheListCloses) {
    ASSERT_EQ(Amount(), "2");
    ASSERT_NO_FATAL_FAILURE(ShowStonesOnBoard());
    ASSERT_TRUE(BoardPane()->Object()->FindDescendant("Cancel")->IsActive());
    const Handle<QuestOrderListWindow> orders = OpenOrders();
    ASSERT_TRUE(orders);
    ASSERT_NO_FATAL_FAILURE(GiveUpStones(orders));
    Step(30);
    EXPECT_TRUE(Showing(orders)) << "the list closed though a quest is still under way";
    EXPECT_TRUE(IsShown("先生への報告"));
    const Ref<QuestDetail> stored = GameStateManager::Instance()->sQuestStatusList.Find(
        [](const Ref<QuestDetail>& quest) { return quest && quest->DF == kStones; });
    ASSERT_TRUE(stored && !stored->IsOrder()) << "the server did not take it";
    EXPECT_EQ(Amount(), "2") << "the board changed under the list";

    Tap("Close");
    ASSERT_TRUE(StepUntil([&] { return !Showing(orders) && !NetworkManager::IsExec(); }));
    Step(10);
    EXPECT_EQ(Amount(), "1");
    ASSERT_TRUE(Row(kStones));
    EXPECT_FALSE(Row(kStones)->Info()->IsOrder());
    EXPECT_FALSE(Row(kStones)->Object()->FindDescendant("Ordered")->IsActive());
    EXPECT_TRUE(GameStateManager::Instance()->sQuestStatusList.Exists([](const Ref<QuestDetail>& quest) {
        return quest && quest->DF == kReport && quest->IsOrder();
    })) << "the other quest is still under way";
    const Handle<QuestDetailWindow> pane = BoardPane();
    ASSERT_EQ(pane->ShownQuest(), kStones);
    EXPECT_TRUE(pane->Object()->FindDescendant("Order")->IsActive()) << "the pane does not offer it again";
    EXPECT_FALSE(pane->Object()->FindDescendant("Cancel")->IsActive());
}

// The story tab's list does not reload the quests of the other tabs, so a quest given up from there is shown afresh
// when the player goes back to its own tab, not as it was seen before.
TEST_F(BoardOrders, AQuestGivenUpFromTheStoryTabIsShownAfreshOnItsOwnTab) {
    ASSERT_NO_FATAL_FAILURE(ShowStonesOnBoard());
    ASSERT_TRUE(BoardPane()->Object()->FindDescendant("Cancel")->IsActive());
    Tap("メイン");
    ASSERT_TRUE(StepUntil([] { return !NetworkManager::IsExec(); }));
    const Handle<QuestOrderListWindow> orders = OpenOrders();
    ASSERT_TRUE(orders);
    ASSERT_NO_FATAL_FAILURE(GiveUpStones(orders));
    Tap("Close");
    ASSERT_TRUE(StepUntil([&] { return !Showing(orders) && !NetworkManager::IsExec(); }));
    Tap("サイド");
    ASSERT_TRUE(StepUntil([] { return !NetworkManager::IsExec(); }));
    Step(10);
    // The tab now opens the chapter of the quest still under way.
    ASSERT_NO_FATAL_FAILURE(ShowStonesOnBoard());
    EXPECT_TRUE(BoardPane()->Object()->FindDescendant("Order")->IsActive()) << "shown as it was before";
    EXPECT_FALSE(BoardPane()->Object()->FindDescendant("Cancel")->IsActive());
}

// A list closed with nothing given up leaves the board as it was and asks the server nothing more.
TEST_F(BoardOrders, AListClosedWithNothingChangedAsksNothingMore) {
    const Handle<QuestOrderListWindow> orders = OpenOrders();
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
