/*
 * Drives the container screen, where items move between the rucksack and the container, and the
 * purchase dialog that enlarging the container opens. The tests tap tiles of the source list, run
 * short scripts of taps and waits, then compare the screen's lists with the inventory held by the
 * game and, after a move, with a freshly fetched one. Capacities are set by hand first, so that
 * the limits are known whatever the account holds.
 */
#include "engine/base/format.h"
#include "engine/device/preferences.h"
#include "engine/widgets/scroll_view.h"
#include "game/items/container/container_inventory_list.h"
#include "game/items/container/container_manager.h"
#include "game/items/screens/storage_fixture.h"
#include "game/shop/dialog_buy_confrim.h"
#include "support/wealth.h"

using namespace UiDriver;

class ContainerTest : public StorageTest {
protected:
    // The member initializers below have run by now, so the source list is looked up before the
    // screen opens. That is why the lookup includes inactive objects.
    ContainerTest() { m_screen->Init(); }

    Handle<ContainerManager> m_screen = Make<ContainerManager>("UI/Storage/Container");
    Handle<ContainerInventorySorceList> m_source =
        m_screen->GetInChildren<ContainerInventorySorceList>(Inactive::Include);

    // In the source list.
    void TapItem(int index) {
        // Searches below the source list and taps by full path, since a bare name like Item0 could
        // match a tile elsewhere on the screen.
        const Handle<SceneObject> tile = m_source->Object()->FindDescendant(fmt::format("Item{}", index));
        Tap(tile->Path());
    }
};

TEST_F(ContainerTest, MovesOnlyWhatFitsAndWhatIsConfirmed) {
    // Leaves room for two, so three chosen items are refused. Tapping the middle one again takes
    // it out, and the remaining two fit.
    Inventory()->INFO->CON->SZ = Inventory()->CON.Count() + 2;
    for (const int index : {0, 1, 2}) TapItem(index);
    Do("tap Move\nwait コンテナがいっぱいです\ntap OK");
    TapItem(1);
    // Taken before the move, which empties the selection.
    const List<int64_t> moved = m_source->SelectList().IDs();
    ASSERT_EQ(moved.Count(), 2);

    // A cancelled move keeps the selection, so the next tap on Move can go ahead without choosing
    // again.
    Do("tap Move\nwait 以下のアイテムをコンテナに移動してもよろしいですか？\ntap キャンセル\ngone Confirm");
    EXPECT_EQ(m_source->SelectList().Count(), 2);
    const int carried = m_source->Shown().Count();
    Do("tap Move\ntap 決定");
    Game().WaitUntil([&] { return m_source->Shown().Count() == carried - 2; }, "the move");
    EXPECT_EQ(m_source->SelectList().Count(), 0);
    for (const int64_t id : moved) EXPECT_TRUE(IDs(FetchInventory()->CON).Contains(id));
}

// The room is the capacity block's SZ less its CNT, whatever the list holds, and the items go in the order chosen.
TEST_F(ContainerTest, TheRoomIsTheCapacityLessTheCountAndTheChoiceKeepsItsOrder) {
    // If the list holds 50, the size becomes 53 and the count 51, which leaves room for 2.
    // Counting the list instead would leave 3, and the refusal below would not come.
    Inventory()->INFO->CON->SZ = Inventory()->CON.Count() + 3;
    Inventory()->INFO->CON->CNT = Inventory()->CON.Count() + 1;
    const auto shown = m_source->Shown();
    // The larger id first, so that no order of ids or of the list can pass for the order of choosing.
    const auto [first, second] = shown[0]->ID > shown[2]->ID ? std::pair(0, 2) : std::pair(2, 0);
    for (const int index : {first, second, 1}) TapItem(index);
    Do("tap Move\nwait コンテナがいっぱいです\ntap OK");
    TapItem(1);
    EXPECT_EQ(m_source->SelectList().IDs(), (List<int64_t>{shown[first]->ID, shown[second]->ID}));

    Do("tap Move\ntap 決定");
    Game().WaitUntil([&] { return m_source->SelectList().Count() == 0; }, "the move");
    const auto stored = IDs(FetchInventory()->CON);
    // Guards the two lookups from the end. Stored items are appended, so the last two must be the
    // ones just moved, in the order they were tapped.
    ASSERT_GE(stored.Count(), 2);
    EXPECT_EQ(stored[stored.Count() - 2], shown[first]->ID);
    EXPECT_EQ(stored[stored.Count() - 1], shown[second]->ID);
}

TEST_F(ContainerTest, ASwapAsksBeforeDroppingTheSelectionAndTakesEachStoresSettingsAlong) {
    // Saves a weapon filter for the container while the rucksack is still the source. After the
    // swap the list shows weapons alone, so the screen has loaded the settings of the store it
    // turned to.
    Preferences::SetInt("CONATINER1FILTER", static_cast<int>(EFilterKind::eEQUIP_WEAPON));
    TapItem(0);
    Do("tap Swap\nwait 選択中のアイテムを解除しますか？\ntap いいえ\nseconds 1");
    EXPECT_EQ(m_source->BoxKind(), EBoxKind::eRUCK);
    EXPECT_EQ(m_source->SelectList().Count(), 1);

    Do("tap Swap\ntap はい\nseconds 1");
    EXPECT_EQ(m_source->BoxKind(), EBoxKind::eCONTAINER);
    EXPECT_EQ(m_source->SelectList().Count(), 0);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(m_source->Shown().empty());
    for (const auto& item : m_source->Shown()) EXPECT_EQ(item->CATEG, static_cast<int>(ECategory::eWEAPON));

    // From the container the items are brought into the rucksack.
    const int64_t brought = m_source->Shown()[0]->ID;
    TapItem(0);
    Do("tap Move\nwait 以下のアイテムをリュックに移動してもよろしいですか？\ntap 決定");
    Game().WaitUntil([&] { return IDs(Inventory()->RCK).Contains(brought); }, "the item in the rucksack");
    // Each direction has its own request: bringing items out must not go through the one that
    // stores them.
    EXPECT_EQ(std::tuple(Requests("inventory/Bring"), Requests("inventory/Reposit")), std::tuple(1, 0));

    // Closing in the middle of a swap leaves neither a blocker nor a faded list behind.
    Do("tap Swap\nframes 3\nback");
    m_screen->Init();
    TapItem(0);
    EXPECT_EQ(m_source->BoxKind(), EBoxKind::eRUCK);
    EXPECT_EQ(m_source->SelectList().Count(), 1);
}

TEST_F(ContainerTest, ClosingItUnderTheSwapQuestionLeavesNothingInTheWay) {
    TapItem(0);
    // Back follows the answer at once, while the swap is under way; two seconds then leave time
    // for anything still running to end.
    Do("tap Swap\ntap はい\nback\nseconds 2");
    ASSERT_FALSE(m_screen->Object()->IsActive());
    EXPECT_FALSE(IsShown("BlockCollision"));
}

TEST_F(ContainerTest, TheBulkButtonSelectsExactlyWhatIsShown) {
    const int tool = m_source->Shown().FindIndex([](const auto& item) { return item->CATEG != 20; });
    // Chooses an item that the weapon filter is about to hide. It stays selected while hidden, so
    // the count is still 1.
    TapItem(tool);
    Do("tap Source/SortBar/Filter\ntap " + SortDefine::GetFilterName(EFilterKind::eEQUIP_WEAPON) + "\nback\nseconds 1");
    EXPECT_EQ(m_source->SelectList().Count(), 1);
    Tap("一括");
    // The bulk choice replaces the earlier one: the hidden item drops out, and the ids match the
    // shown list in order.
    EXPECT_EQ(m_source->SelectList().IDs(), IDs(m_source->Shown()));
    Tap("解除");
    EXPECT_EQ(m_source->SelectList().Count(), 0);
}

// A long list opens within a frame: the line wholly below the view is filled in the frames after the opening one, and
// one that scrolls into view before that is filled in the frame that shows it.
TEST_F(StorageTest, ALineBelowTheContainersViewIsFilledAfterTheOpeningFrameUnlessItComesIntoView) {
    Items carried = Items::Empty();
    for (int i = 0; i < 40; ++i) carried.Add(Invent(900'000 + i, kPebble, ECategory::eMATERIAL, i + 1));
    Inventory()->RCK = carried;
    // Both rounds build their own screen and destroy it at the end, so no tile filled in the first
    // can be found in the second.
    for (const bool scrolled : {false, true}) {
        SCOPED_TRACE(scrolled ? "scrolled into view" : "left below");
        const auto screen = Make<ContainerManager>("UI/Storage/Container");
        const auto source = screen->GetInChildren<ContainerInventorySorceList>(Inactive::Include);
        const auto tile = [&](int index) {
            const Handle<SceneObject> found = source->Object()->FindDescendant(fmt::format("Item{}", index));
            return found ? found->Get<ItemBar>() : nullptr;
        };
        screen->Init();
        // Five to a line, and the fourth line reaches into the view.
        ASSERT_TRUE(tile(19));
        // Tiles 15 to 19 make up the fourth line, and tiles 20 to 24 the fifth, which must not
        // exist yet.
        EXPECT_EQ(tile(19)->Info(), source->Shown()[19]);
        EXPECT_FALSE(tile(20));
        // Scrolls before the next frame, so that frame has to fill the fifth line at once. Left
        // alone, the line waits one frame more.
        if (scrolled) source->GetInChildren<ScrollView>()->MoveRelative({0, 90});
        Game().Step();
        EXPECT_EQ(static_cast<bool>(tile(20)), scrolled);
        Game().Step();
        // The last tile of the fifth line: by the second frame the whole line is filled in both
        // rounds.
        ASSERT_TRUE(tile(24));
        EXPECT_EQ(tile(24)->Info(), source->Shown()[24]);
        Destroy(screen->Object());
    }
}

TEST_F(ContainerTest, EnlargingIsPaidForAndHasALimit) {
    const int gems = GameStateManager::Instance()->GetWealth(EWealthKind::eCALL);
    // Answers the first request without an error but also without any container data; no purchase
    // dialog may open on that.
    Proxy().Spoil("container/Show", FaultProxy::Answer(MessagePack::Encode(ResponseDataCommon{.ERR = 0})));
    Do("tap Dest/Expand\nseconds 1");
    EXPECT_FALSE(IsShown("購入の確認"));

    Do("tap Dest/Expand\nwait \"*あと10回可能です*300　⇒　310\"\ntap キャンセル\ngone 購入の確認");
    EXPECT_EQ(Inventory()->INFO->CON->SZ, 300);

    Do("tap Dest/Expand\ntap OK\nwait */310\nwait コンテナの収納上限が拡張されました。");
    // The first enlargement gave 310; these nine go from 320 to 400. Ten in all cost 1000, so 100
    // each, and the rucksack's size stays as it was.
    for (int i = 2; i <= 10; ++i) Do(fmt::format("tap Dest/Expand\ntap OK\nwait */{}", 300 + 10 * i));
    EXPECT_EQ(GameStateManager::Instance()->GetWealth(EWealthKind::eCALL), gems - 1000);
    EXPECT_EQ(Inventory()->INFO->RCK->SZ, 100);
    Do("tap Dest/Expand\nwait これ以上の拡張は行えません。");
}

TEST_F(StorageTest, TheBuyConfirmationShowsWhatIsHeldAndReportsOnce) {
    const auto state = GameStateManager::Instance();
    List<EButtonKind> answers;
    const Callback<EButtonKind> record = Unowned([&](EButtonKind answer) { answers.Add(answer); });
    // Holds 1,500 in all, 1,200 of it paid, which leaves the 300 shown as free.
    HoldWealth(EWealthKind::eCALL, 1500, 1200);

    auto dialog = DialogBuyConfrim::Create("?", EWealthKind::eCALL, 1300, record, true);
    EXPECT_EQ(TextOf(dialog, "Paid", "Value"), "1,200");
    EXPECT_EQ(TextOf(dialog, "Free", "Value"), "300");
    EXPECT_EQ(TextOf(dialog, "Use", "Value"), "1,300");
    EXPECT_FALSE(IsShown("Call/Warning"));
    Do("seconds 1\nback\ngone 購入の確認");

    // A price that the free part may pay too warns that the free part goes first.
    dialog = DialogBuyConfrim::Create("?", EWealthKind::eCALL, 1300, record, false);
    EXPECT_TRUE(IsShown("Call/Warning"));
    Do("seconds 1\nback\ngone 購入の確認");

    // Any other currency shows what is held of it alone.
    HoldWealth(EWealthKind::eTICKET, 7);
    dialog = DialogBuyConfrim::Create("?", EWealthKind::eTICKET, 2, record, false);
    EXPECT_FALSE(IsShown("Call/Warning"));
    EXPECT_EQ(TextOf(dialog, "Held", "Value"), "7");
    Do("seconds 1\nback\ngone 購入の確認");

    dialog = DialogBuyConfrim::Create("?", EWealthKind::eETHER, 5, record, false);
    // The test sets no ether, so the expected text is read from the game state.
    EXPECT_EQ(TextOf(dialog, "Held", "Value"), Format::Number(state->GetWealth(2), "N0"));
    Do("tap OK\ngone 購入の確認\nframes 2");
    // Going back counts as a cancel. Three dialogs were left that way and one by OK, so four
    // answers mean that each reported once.
    EXPECT_EQ(answers, (List<EButtonKind>{EButtonKind::eCANCEL, EButtonKind::eCANCEL, EButtonKind::eCANCEL,
                                          EButtonKind::eDECIDE}));
    EXPECT_FALSE(dialog);
}
