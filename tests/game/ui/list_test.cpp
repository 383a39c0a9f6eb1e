/*
 * Drives the list widgets, tabs and page markers through screens written as text. A wrap list
 * keeps a few rows and rebinds them to item indices as it scrolls, while a pooled list hands out
 * rows and takes them back for reuse. The tests move the view by drags, flings or direct calls,
 * step frames so that it settles, and then read what is shown along with the bar, the arrows and
 * the index range.
 */
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/wrap_content.h"
#include "game/ui/widgets/tab_item.h"
#include "game/ui/widgets/ui_list_view_base.h"
#include "game/ui/widgets/ui_page_grid.h"
#include "game/ui/widgets/ui_scroll_list_arrow.h"
#include "game/ui/widgets/ui_wrap_list_base.h"
#include "game/ui/widgets/ui_wrap_scroll_bar.h"
#include "support/game_ui_fixture.h"

// A wrap list whose rows show their own index, so a test can tell from the text on screen which
// items are bound.
class NumberList : public UIWrapListBase {
public:
    // The count is set before CreateList because InitItem compares each index with it. Calling
    // Show again rebuilds the same list with another count.
    void Show(int count) {
        m_iItemNum = count;
        CreateList();
    }
    void InitItem(int index, Handle<SceneObject> target) override {
        // Runs for every row that is bound, so an index past the end fails whichever test is
        // scrolling at the time.
        EXPECT_LT(index, m_iItemNum);
        target->GetInChildren<Label>()->text = fmt::format("item {}", index);
    }
};
COMPONENT(NumberList, UIWrapListBase)

class CardList : public UIListViewBase<Sprite> {};
COMPONENT(CardList, UIListView)

NAMED_ENUM(ETestPage, eFIRST, eSECOND)
class TestTab : public TabItem<ETestPage> {};
// m_eKind is listed as a field so that a screen's text can set it, as in "TestTab: {m_eKind:
// eSECOND}", which Kind() then returns.
COMPONENT(TestTab, TabItemBase, FIELDS(m_eKind))

namespace {

class ListTest : public GameUiTest {
protected:
    // The view is 400 long and an item 100, so four rows are in view; the figures in the tests
    // below rest on that. Doubled braces come out of fmt::format as single ones, and the lone pair
    // after "movement" takes the argument. The list has no items until Show is called.
    Handle<NumberList> MakeWrapList(std::string_view movement = "Vertical") {
        return Spawn(fmt::format(R"(
use: kit/Screen
NumberList: {{m_goPrefab: Row, m_iDispPrefabNum: 4, m_goUpArrow: Up, m_goDownArrow: Down, m_goNoneText: None}}
children:
  - {{use: kit/WrapList, name: List, size: [420, 400], itemSize: 100, movement: {}}}
  - {{use: kit/Row, name: Row, size: [100, 100], active: false, children: [{{use: kit/Text}}]}}
  - {{use: kit/Arrow, name: Up, at: [300, 200]}}
  - {{use: kit/Arrow, name: Down, at: [300, -200]}}
  - {{use: kit/Text, name: None, text: empty}}
)",
                                 movement))
            ->Get<NumberList>();
    }
};

TEST_F(ListTest, AThousandItemsScrollThroughSixRows) {
    MakeWrapList()->Show(1000);
    Step();
    const auto rows = Named<WrapContent>("Rows")->Object();
    EXPECT_TRUE(UiDriver::IsShown("item 3"));
    EXPECT_FALSE(UiDriver::IsShown("Up"));

    // Three drags of 300 move the list by 900, which is nine rows of 100, so items 9 to 12 fill
    // the view.
    for (int i = 0; i < 3; ++i) UiDriver::Drag("0,-150", {0, 300});
    for (const int index : {9, 10, 11, 12}) EXPECT_TRUE(UiDriver::IsShown(fmt::format("item {}", index))) << index;
    EXPECT_TRUE(UiDriver::IsShown("Up"));

    // The pull is longer than the 400 of the view, so that it reaches the end of the bar: the last
    // four items, 996 to 999, are then in view.
    UiDriver::Drag("Handle", {0, -420});
    StepSeconds(3);
    for (const int index : {996, 999}) EXPECT_TRUE(UiDriver::IsShown(fmt::format("item {}", index))) << index;
    EXPECT_FALSE(UiDriver::IsShown("Down"));
    // A fling beyond the last item has to settle back, with 996 in view again and the bar at 1.
    UiDriver::Fling("0,-150", {0, 300});
    StepSeconds(3);
    EXPECT_TRUE(UiDriver::IsShown("item 996"));
    EXPECT_NEAR(Named<ScrollBar>("Bar")->Value(), 1, 0.01);
    // Still the same six rows after a thousand items have gone by: they are rebound, and none is
    // added.
    EXPECT_EQ(rows->ChildCount(), 6);
}

// Along either axis the bar stands where the view is in the list, and its thumb is the view's share of the list.
TEST_F(ListTest, TheBarFollowsTheViewOnEitherAxisWithAThumbOfTheViewsShare) {
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const auto list = MakeWrapList(vertical ? "Vertical" : "Horizontal");
        list->Show(20);
        Step();
        const auto bar = Named<ScrollBar>("Bar");
        EXPECT_NEAR(bar->barSize, 0.2f, 0.02f) << "four rows of twenty are in view";
        EXPECT_EQ(bar->Value(), 0);
        // Later items come in when the content is pulled up or to the left. 400 is four items, so
        // 4 to 7 are in view, and of the 20 - 4 = 16 items out of view four are passed: 4 / 16 =
        // 0.25.
        UiDriver::Drag("0,0", vertical ? Vec2(0, 400) : Vec2(-400, 0));
        StepSeconds(3);
        EXPECT_TRUE(UiDriver::IsShown("item 5"));
        EXPECT_NEAR(bar->Value(), 0.25f, 0.1f) << "four of the sixteen rows out of view are passed";
        // Both passes use the same object names, so this screen is taken down before the next one
        // is built.
        Destroy(list->Object());
        Step();
    }
}

// The bar, dragged to its end, takes the view to the list's end along either axis.
TEST_F(ListTest, TheBarDraggedToItsEndTakesTheViewThereOnEitherAxis) {
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const auto list = MakeWrapList(vertical ? "Vertical" : "Horizontal");
        list->Show(20);
        Step();
        // The drag goes down for the horizontal list too: its bar is expected to lead to the end
        // by the same movement.
        UiDriver::Drag("Bar", {0, -420});
        StepSeconds(3);
        EXPECT_TRUE(UiDriver::IsShown("item 19")) << UiDriver::Dump();
        Destroy(list->Object());
        Step();
    }
}

// A list that names no number of rows takes as many as its view holds.
TEST_F(ListTest, AListWithoutANumberOfRowsFillsItsView) {
    // Besides m_iDispPrefabNum, the arrows and the text for an empty list are left out, so this
    // also covers a list that has none of them.
    const Handle<NumberList> list = Spawn(R"(
use: kit/Screen
NumberList: {m_goPrefab: Row}
children:
  - {use: kit/WrapList, name: List, size: [420, 400], itemSize: 100, movement: Vertical}
  - {use: kit/Row, name: Row, size: [100, 100], active: false, children: [{use: kit/Text}]}
)")
                                        ->Get<NumberList>();
    list->Show(20);
    Step();
    for (const int index : {0, 1, 2, 3}) EXPECT_TRUE(UiDriver::IsShown(fmt::format("item {}", index))) << index;
    EXPECT_EQ(Named<WrapContent>("Rows")->Object()->ChildCount(), 6) << "four in view and two to spare";
}

// A row comes at the list's own scale, whatever the hidden row that it is copied from is scaled to.
TEST_F(ListTest, RowsComeAtTheListsScale) {
    // The path ../Card is read from List and leads to its sibling, the hidden template with a
    // scale of 0.8.
    Spawn(R"(
use: kit/Screen
children:
  - {use: kit/List, name: List, CardList: {m_goObjectPrefab: ../Card}}
  - {name: Card, active: false, scale: 0.8, Sprite: {sprite: circle, size: [50, 50]}}
)");
    const Handle<Sprite> row = Named<CardList>("List")->GetObject();
    EXPECT_EQ(row->Object()->LocalScale(), Vec3(1));
}

// The index range runs downwards from 0 for a vertical list and upwards for a horizontal one: 10
// items give -9 to 0, or 0 to 9. A single item would give 0 to 0, but the range is widened by one,
// to 0 to 1 or -1 to 0. With no items the minimum lies above the maximum, so no index fits.
TEST_F(ListTest, RebuildingGivesTheRangeTheBarAndTheMarksOfTheNewCount) {
    const struct {
        const char* movement;
        int count, min, max;
    } cases[] = {
        {"Vertical", 10, -9, 0},  {"Vertical", 5, -4, 0},   {"Vertical", 4, -3, 0}, {"Vertical", 3, -2, 0},
        {"Vertical", 2, -1, 0},   {"Vertical", 1, 0, 1},    {"Vertical", 0, 1, 0},  {"Horizontal", 10, 0, 9},
        {"Horizontal", 1, -1, 0}, {"Horizontal", 0, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.movement, c.count));
        const auto list = MakeWrapList(c.movement);
        list->Show(50);
        // The rebuild starts from a list that has been flung away from its start. The diagonal
        // serves both movements: its upward part scrolls a vertical list, its leftward part a
        // horizontal one.
        UiDriver::Fling("0,0", {-150, 150});
        list->Show(c.count);
        StepSeconds(1);
        const auto content = Named<WrapContent>("Rows");
        EXPECT_EQ(content->minIndex, c.min);
        EXPECT_EQ(content->maxIndex, c.max);
        EXPECT_EQ(Named<UIWrapScrollBar>("List")->ItemNum(), c.count);
        // Four items fill the view exactly, so 4 is the last count without scrolling, bar or lower
        // arrow, and 5 the first with them.
        EXPECT_EQ(Named<ScrollView>("View")->IsEnabled(), c.count > 4);
        EXPECT_EQ(Named<ScrollBar>("Bar")->Alpha(), c.count > 4 ? 1 : 0);
        EXPECT_EQ(UiDriver::IsShown("Down"), c.count > 4);
        EXPECT_EQ(UiDriver::IsShown("item 0"), c.count > 0);
        EXPECT_EQ(UiDriver::IsShown("empty"), c.count == 0);
        Destroy(list->Object());
    }
}

TEST_F(ListTest, APooledListReusesItsRowsAndItsArrowsFollowTheEnds) {
    Spawn(R"(
use: kit/Screen
UIScrollListArrow: {m_sScrollView: View, m_trRoot: Rows, m_goAddArrow: Down, m_goDecArrow: Up}
name: Screen
children:
  - {use: kit/List, name: List, CardList: {m_goObjectPrefab: "@kit/Row"}}
  - {use: kit/Arrow, name: Up, at: [400, 200]}
  - {use: kit/Arrow, name: Down, at: [400, -200]}
)");
    const auto list = Named<CardList>("List");
    // Refills the list from its pool. The rows are laid out before the view goes back to the
    // start, and the arrows are reset last, when rows and view are in place.
    const auto fill = [&](int count) {
        list->Clear();
        for (int i = 0; i < count; ++i) list->GetObject();
        list->Reposition();
        list->Scroll()->ResetPosition();
        Named<UIScrollListArrow>("Screen")->Reset();
        Step(2);
    };
    fill(8);
    // Laid out as soon as it is asked, for what reads the rows' places in the same frame.
    list->Clear();
    // All rows are put on one spot, so only Reposition can have set them apart when they are
    // compared, with no frame stepped in between.
    for (int i = 0; i < 3; ++i) list->GetObject()->Object()->SetLocalPosition(Vec3(0));
    list->Reposition();
    EXPECT_LT(list->Get(1)->Object()->LocalPosition().y, list->Get(0)->Object()->LocalPosition().y);
    fill(8);
    EXPECT_TRUE(UiDriver::IsShown("Down"));
    EXPECT_FALSE(UiDriver::IsShown("Up"));
    Named<UIScrollListArrow>("Screen")->Disable();
    Step();
    EXPECT_TRUE(UiDriver::IsShown("Down")) << "hidden for a frame, the arrows still follow the rows";
    UiDriver::Drag("Handle", {0, -300});
    EXPECT_FALSE(UiDriver::IsShown("Down"));
    EXPECT_TRUE(UiDriver::IsShown("Up"));

    const Handle<Sprite> second = list->Get(1);
    const Vec3 top = list->Get(0)->Object()->LocalPosition();
    // The two places must differ at first, or finding the second row at the top later would prove
    // nothing.
    ASSERT_NE(second->Object()->LocalPosition(), top);
    // A row destroyed from outside has to drop out of the pool. The next fill then hands out the
    // former second row as index 0, renames it "000" and lays it at the top.
    Destroy(list->Get(0)->Object());
    fill(1);
    EXPECT_EQ(list->GetIndex(second), 0);
    EXPECT_EQ(second->Name(), "000");
    EXPECT_EQ(second->Object()->LocalPosition(), top) << "the row now first stands where the first stood";
    // Get also reaches rows that are put away; they stay in the pool, inactive.
    EXPECT_FALSE(list->Get(1)->Object()->IsActive());
    EXPECT_FALSE(UiDriver::IsShown("Up"));
    EXPECT_FALSE(UiDriver::IsShown("Down")) << "the rows put away are no ends";
    // Moves the view by its own length, so that even a lone row pushed away from its place brings
    // up no arrow.
    list->Scroll()->MoveRelative({0, 400});
    Step(2);
    EXPECT_FALSE(UiDriver::IsShown("Up")) << "a single row has no ends to point at";
    EXPECT_FALSE(UiDriver::IsShown("Down"));

    // Unlike Clear, Reset gives up the pooled rows: the next GetObject returns a different row,
    // and the count of rows in use starts again from one.
    list->Reset();
    EXPECT_NE(list->GetObject(), second);
    EXPECT_EQ(list->UseCount(), 1);
}

// Two rows are enough to have ends: the second, out of view below the first, brings the arrow down.
TEST_F(ListTest, TwoRowsHaveEndsToPointAt) {
    Spawn(R"(
use: kit/Screen
UIScrollListArrow: {m_sScrollView: View, m_trRoot: Rows, m_goAddArrow: Down, m_goDecArrow: Up}
name: Screen
children:
  - {use: kit/List, name: List, cellSize: [500, 900], CardList: {m_goObjectPrefab: "@kit/Row"}}
  - {use: kit/Arrow, name: Up, at: [400, 200]}
  - {use: kit/Arrow, name: Down, at: [400, -200]}
)");
    const auto list = Named<CardList>("List");
    // The rows are 80 high in cells of 900, so it is the spacing that puts the second one out of
    // view.
    for (int i = 0; i < 2; ++i) list->GetObject()->size = Vec2(400, 80);
    list->Reposition();
    list->Scroll()->ResetPosition();
    Named<UIScrollListArrow>("Screen")->Reset();
    Step(2);
    EXPECT_FALSE(UiDriver::IsShown("Up"));
    EXPECT_TRUE(UiDriver::IsShown("Down"));
}

// Across, the rightmost row sorts first: the arrow on the left side comes while the leftmost row is out of view, the
// one on the right while the rightmost is.
TEST_F(ListTest, AnAcrossListsArrowsFollowItsLeftAndRightEnds) {
    // The add arrow stands on the left here, whereas in the vertical lists above it is the lower
    // one, pointing to the later rows.
    Spawn(R"(
use: kit/Screen
UIScrollListArrow: {m_sScrollView: View, m_trRoot: Rows, m_goAddArrow: Before, m_goDecArrow: After}
name: Screen
children:
  - {use: kit/List, name: List, movement: Horizontal, axis: Horizontal, cellSize: [250, 96],
     CardList: {m_goObjectPrefab: "@kit/Row"}}
  - {use: kit/Arrow, name: Before, at: [-400, 0]}
  - {use: kit/Arrow, name: After, at: [400, 0]}
)");
    const auto list = Named<CardList>("List");
    for (int i = 0; i < 8; ++i) list->GetObject()->size = Vec2(200, 80);
    list->Reposition();
    list->Scroll()->ResetPosition();
    Named<UIScrollListArrow>("Screen")->Reset();
    Step(2);
    EXPECT_FALSE(UiDriver::IsShown("Before"));
    EXPECT_TRUE(UiDriver::IsShown("After"));
    // Halfway along, both the leftmost and the rightmost row are out of view, so both arrows show;
    // at fraction 1 only the left one remains.
    list->Scroll()->SetFraction({0.5f, 0});
    Step(2);
    EXPECT_TRUE(UiDriver::IsShown("Before"));
    EXPECT_TRUE(UiDriver::IsShown("After"));
    list->Scroll()->SetFraction({1, 0});
    Step(2);
    EXPECT_TRUE(UiDriver::IsShown("Before"));
    EXPECT_FALSE(UiDriver::IsShown("After"));
}

TEST_F(ListTest, TabsAreSetSilentlyAndReportTaps) {
    Spawn(R"(
use: kit/Screen
children:
  - use: kit/TabBar
    children:
      - {use: kit/PageTab, name: First, TestTab: {m_eKind: eFIRST}}
      - {use: kit/PageTab, name: Second, TestTab: {m_eKind: eSECOND}}
)");
    const auto first = Named<TestTab>("First"), second = Named<TestTab>("Second");
    int changes = 0;
    // Added before Init is called, so that a report sent by Init would be counted; the zero below
    // is what shows that Init is silent.
    second->Toggle()->onChange.Add({second, [&] { ++changes; }});
    first->Init(true, false);
    // Second is on but takes no taps, while First is off and takes them.
    second->Init(false, true);
    Step();
    EXPECT_EQ(second->Kind(), ETestPage::eSECOND);
    EXPECT_TRUE(UiDriver::IsShown("Second/CharaMake_Tab_1_Btn_Disable"));
    EXPECT_TRUE(UiDriver::IsShown("Second/On"));
    EXPECT_FALSE(UiDriver::CanTap("Second"));
    EXPECT_EQ(changes, 0);
    // The listener hangs on Second, yet First is tapped: turning First on turns Second off, which
    // is reported once.
    UiDriver::Tap("First");
    EXPECT_EQ(changes, 1);
}

TEST_F(ListTest, PageMarkersHighlightOnePage) {
    const auto dots = Resources::Instantiate<UIPageGrid>("kit/PageDots");
    dots->Init(5);
    dots->Init(3);
    // Marker names count from 1, and the first is lit after Init, so its colour is taken as the
    // lit one before the page changes.
    const Color lit = Named<Sprite>("0001")->color;
    dots->Change(2);
    // Pages count from 0, so Change(2) lights "0003". The -1 is outside the range and leaves that
    // marker lit.
    dots->Change(-1);
    EXPECT_EQ(dots->PageNum(), 3);
    EXPECT_FALSE(SceneObject::Find("0004"));
    EXPECT_NE(Named<Sprite>("0001")->color, lit);
    EXPECT_EQ(Named<Sprite>("0003")->color, lit);
    for (const char* marker : {"0001", "0002", "0003"}) EXPECT_TRUE(Named<Sprite>(marker)->IsVisible()) << marker;
}

// A marker template that is left showing is put away once the markers are made from it.
TEST_F(ListTest, PageMarkersHideTheirTemplate) {
    // The dot in m_sGrid means the Grid on this same object. Dot is not marked inactive, unlike
    // the Row and Card templates above.
    const auto dots = Spawn(R"(
use: kit/Screen
Grid: {axis: Horizontal, cellSize: [24, 24]}
UIPageGrid: {m_sGrid: ., m_goGridObject: Dot, m_sNormalColor: "#b79b6a", m_sEnableColor: "#1f8a83"}
children: [{name: Dot, Sprite: {sprite: circle, size: [14, 14]}}]
)")
                          ->Get<UIPageGrid>();
    dots->Init(2);
    Step();
    EXPECT_FALSE(UiDriver::IsShown("Dot"));
    EXPECT_TRUE(UiDriver::IsShown("0002"));
}

}  // namespace
