/*
 * Drives lists, pagers, grids, recycled rows and sliders with simulated drags, flings and wheel
 * turns, and checks where the content comes to rest. Rows writes the YAML for numbered children,
 * ShowList puts them in a list and keeps its view in m_view, and Scrolled tells how far that view
 * has moved. Motion goes on after the finger lifts, so tests let time pass before they measure a
 * place that a spring or a fling has to reach.
 */
#include <limits>

#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/widgets/button.h"
#include "engine/widgets/center_on_child.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/wrap_content.h"
#include "support/boxes.h"
#include "support/ui_fixture.h"

namespace {

// The text is a block of its own under the key "children", so it has to follow the other top-level
// keys, each ended by a newline. The doubled braces are fmt's way to write a single one.
std::string Rows(int count, std::string_view size) {
    std::string rows = "children:\n";
    for (int i = 0; i < count; ++i) rows += fmt::format("  - {{use: kit/Row, name: Row{}, size: {}}}\n", i, size);
    return rows;
}

class ScrollingTest : public UiTest {
protected:
    // The place is relative to the object's own parent, not to the root, so places can be compared
    // only among children of one parent.
    Vec2 At(std::string_view name) const { return m_root->FindDescendant(name)->LocalPosition(); }

    // 400 of 1000 units are in view.
    void ShowList(int rows = 10) {
        Show("use: kit/List\nsize: [620, 400]\ncellSize: [600, 100]\n" + Rows(rows, "[600, 100]"));
        m_view = Named<ScrollView>("View");
    }
    // The fraction runs from 0 at the top to 1 at the end, and 1000 - 400 = 600 units are out of
    // view. The number holds for ten rows of 100 in a view of 400, so not for a shorter list.
    float Scrolled() const { return m_view->Fraction().y * 600; }

    // Has to be set, by ShowList or by the test itself, before Scrolled is called.
    Handle<ScrollView> m_view;
};

TEST_F(ScrollingTest, GridFillsLinesAroundItsPivotInNameOrder) {
    Show(R"(
Grid: {axis: Horizontal, maxPerLine: 2, cellSize: [100, 40], pivot: Center, sortByName: true}
children: [{name: c}, {name: a}, {name: aa, active: false}, {name: b}]
)");
    // The inactive child takes no cell, so a and b fill the first line and c begins the second.
    // Two columns of 100 and two lines of 40 around the middle put the cells at 50 to each side
    // and 20 above and below.
    EXPECT_EQ(At("a"), Vec2(-50, 20));
    EXPECT_EQ(At("b"), Vec2(50, 20));
    EXPECT_EQ(At("c"), Vec2(-50, -20));
}

TEST_F(ScrollingTest, TableStacksItemsByTheirBoundsAfterTheirOwnLayouts) {
    Show(R"(
TableLayout: {spacing: [0, 10]}
children:
  - {name: Inner, Grid: {cellSize: [0, 50]}, children: [{Widget: {size: [80, 50]}}, {Widget: {size: [80, 50]}}]}
  - {name: Last, Widget: {size: [200, 20]}}
)");
    // Inner's grid spreads its two widgets over 100 units, from 25 above its origin to 75 below,
    // so the origin goes to -25 for the top to touch 0. Last follows after 100 + 10 of spacing,
    // with its middle 10 lower, at -120. Had Inner not been laid out first, its widgets would lie
    // on each other and Last would stand too high.
    EXPECT_NEAR(glm::distance(At("Inner"), Vec2(40, -25)), 0, 0.01);
    EXPECT_NEAR(glm::distance(At("Last"), Vec2(100, -120)), 0, 0.01);
}

TEST_F(ScrollingTest, ADragFromARowScrollsWithoutClickingAndAFlingGoesOn) {
    ShowList();
    int clicks = 0;
    Named<Button>("Row2")->onClick.Add({m_view, [&] { ++clicks; }});
    UiDriver::Drag("Row2", {0, 100});
    StepSeconds(1);
    EXPECT_NEAR(Scrolled(), 100, 15);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(Named<ScrollBar>("Bar")->Value(), Scrolled() / 600, 0.01);
    // The bar is as long as the part in view: 400 of 1000.
    EXPECT_NEAR(Named<ScrollBar>("Bar")->barSize, 0.4, 0.01);

    UiDriver::Fling("Row3", {0, 100});
    StepSeconds(3);
    EXPECT_GT(Scrolled(), 300);
    // However far the fling went, the content must have come to rest within its ends, with next to
    // nothing left to correct.
    EXPECT_LT(glm::length(m_view->ConstrainOffset()), 1);
}

TEST_F(ScrollingTest, ItSpringsBackFromBeyondItsEndsAndShortContentStaysAtTheTop) {
    ShowList(2);
    // Two rows fill 200 of the 400 units, so there is nothing to scroll and the bar is invisible.
    // A pull still moves the content while it lasts, and the spring brings it back to this place,
    // which is not zero.
    const Vec2 top = m_view->Position();
    EXPECT_NEAR(top.y, 150, 0.01);
    EXPECT_EQ(Named<ScrollBar>("Bar")->Alpha(), 0);
    UiDriver::Drag("Row0", {0, -200});
    EXPECT_LT(m_view->Position().y, top.y - 10);
    StepSeconds(2);
    EXPECT_NEAR(m_view->Position().y, top.y, 0.5);
}

// A list that a window's height stretches keeps the row that stood at the top of its view there, scrolled or not,
// for rows laid out once and for recycled ones, where they stayed behind and a gap opened above them.
TEST_F(ScrollingTest, AStretchedViewKeepsItsTopRowAtTheTopWhenTheWindowIsResized) {
    for (const char* rows :
         {"", "with: {Rows: {Grid: null, WrapContent: {itemSize: 100, minIndex: -9, maxIndex: 0}}}\n"}) {
        for (const int scrolled : {0, 2}) {
            SCOPED_TRACE(testing::Message()
                         << (*rows ? "recycled rows" : "laid-out rows") << ", scrolled by " << scrolled);
            // The last size of the previous round would still be set, so each round starts from
            // the design size.
            Screen::SetDisplaySize(1136, 640);
            const Handle<SceneObject> list =
                Show(std::string("use: kit/List\nsize: [620, 400]\nstretch: Vertical\nmargin: [0, 100, 0, "
                                 "100]\ncellSize: [600, 100]\n") +
                     rows + Rows(10, "[600, 100]"));
            m_view = Named<ScrollView>("View");
            // A row is 100 high, so moving by 100 for each row scrolled brings exactly Row0 or
            // Row2 to the top of the view.
            m_view->MoveRelative({0, 100.0f * scrolled});
            Step(2);
            const std::string top = fmt::format("Row{}", scrolled);
            // In design units: a row is 100 high.
            const auto gap = [&] {
                const Box row = BoxOf(*Named<UiRect>(top));
                // Dividing by the row's own height on the screen takes the scale out, so one
                // tolerance serves for window sizes that are scaled differently.
                return (BoxOf(*list->Get<UiRect>()).max.y - row.max.y) * 100 / (row.max.y - row.min.y);
            };
            EXPECT_NEAR(gap(), 0, 0.5f);
            // Smaller, back to the first size, then taller: an error that is left over from one
            // change would show in the next.
            for (const auto [width, height] : {std::pair{900, 560}, std::pair{1136, 640}, std::pair{1136, 900}}) {
                Screen::SetDisplaySize(width, height);
                Step(2);
                EXPECT_NEAR(gap(), 0, 0.5f) << "at " << width << "x" << height;
            }
            // Removed at once, so that looking up View and the rows by name in the next round
            // finds the new list's.
            DestroyImmediate(list);
        }
    }
}

TEST_F(ScrollingTest, WheelAndBarMoveItUnlessItIsDisabled) {
    ShowList();
    Input::SetMultiTouchEnabled(false);
    const Vec2 middle(Screen::Width() / 2, Screen::Height() / 2);
    // Two notches down move the content by 160, so 80 for each.
    Input::FeedWheel(-2, middle);
    StepSeconds(1);
    EXPECT_NEAR(Scrolled(), 160, 0.5);

    // The pull is longer than the bar allows, and the value stops at the end, 600.
    UiDriver::Drag("Handle", {0, -400});
    EXPECT_NEAR(Scrolled(), 600, 0.5);

    m_view->SetEnabled(false);
    Input::FeedWheel(2, middle);
    UiDriver::Drag("Row8", {0, -100});
    EXPECT_NEAR(Scrolled(), 600, 0.5);
    // Being disabled keeps input out, but code can still move the view.
    m_view->ResetPosition();
    EXPECT_NEAR(Scrolled(), 0, 0.01);
}

TEST_F(ScrollingTest, APagerTurnsByASwipeAndComesBackFromANudge) {
    Show("use: kit/Pager\n" + Rows(3, "[600, 340]"));
    const auto centering = Named<CenterOnChild>("Pages");
    // A swipe of 120 is far less than half a page of 600 and still turns it, whereas 30 is too
    // little and the page comes back.
    UiDriver::Drag("0,0", {-120, 0});
    StepSeconds(2);
    EXPECT_EQ(centering->Centered()->Name(), "Row1");
    UiDriver::Drag("0,0", {-30, 0});
    StepSeconds(2);
    EXPECT_NEAR(m_root->ToLocal(m_root->FindDescendant("Row1")->Position()).x, 0, 0.5);
}

TEST_F(ScrollingTest, OfNestedViewsADragMovesOnlyTheOneOfItsDirection) {
    Show(R"(
use: kit/List
size: [620, 400]
cellSize: [600, 380]
children:
  - {use: kit/Pager, name: A, size: [600, 380], children: [{use: kit/Row, size: [600, 340]}, {use: kit/Row, size: [600, 340]}]}
  - {use: kit/Row, name: B, size: [600, 380]}
)");
    const auto views = m_root->GetAllInChildren<ScrollView>();
    // The search meets a parent before its children, so the list comes first and the pager inside
    // it second.
    const Handle<ScrollView> outer = views[0], inner = views[1];
    // Both drags are a little slanted, as a finger's are. The larger part decides which view
    // moves, and the other must not take up the rest.
    UiDriver::Drag("0,0", {-400, 20});
    StepSeconds(2);
    EXPECT_NEAR(inner->Fraction().x, 1, 0.01);
    EXPECT_NEAR(outer->Fraction().y, 0, 0.01);
    UiDriver::Drag("0,0", {20, 150});
    StepSeconds(2);
    EXPECT_NEAR(inner->Fraction().x, 1, 0.01);
    EXPECT_GT(outer->Fraction().y, 0.3);
}

TEST_F(ScrollingTest, EndlessWrapContentKeepsItsRowsAroundTheView) {
    // Without a least and a greatest index there is no end, and three rows serve for any number of
    // pages.
    Show("use: kit/Pager\nwith:\n  Pages: {Grid: null, WrapContent: {itemSize: 620}}\n" + Rows(3, "[600, 340]"));
    const auto centering = Named<CenterOnChild>("Pages");
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        centering->Turn(-1);
        StepSeconds(1);
        seen += centering->Centered()->Name();
    }
    EXPECT_EQ(seen, "Row2Row1Row0Row2");
    // Four turns back from index 0 lead to index -4, shown by Row2 again, so its place is four
    // items of 620 to the left.
    EXPECT_EQ(At("Row2").x, -4 * 620);
}

// Recycled rows follow the view to the end of the list and no further; with as many rows as items, as one item with a
// spare index has, every row stays where it is however far the view is pulled.
TEST_F(ScrollingTest, RecycledRowsReachTheListsEndAndNoFurther) {
    struct Case {
        int items, rows;
        const char* indices;
        float pulled;
        float lowest;  // the lowest row's place
    };
    // Twenty items end at index -19, so at -1900, which a pull of 1600 just reaches and one of
    // 5000 must not pass. A pull of 300 puts indices -3 to -6 in view, and six rows leave one
    // spare on each side, so the lowest is at -700.
    for (const Case& test :
         {Case{20, 6, "minIndex: -19, maxIndex: 0", 1600, -1900},
          Case{20, 6, "minIndex: -19, maxIndex: 0", 5000, -1900}, Case{20, 6, "minIndex: -19, maxIndex: 0", 300, -700},
          Case{1, 1, "minIndex: 0, maxIndex: 1", 400, 0}, Case{1, 1, "minIndex: 0, maxIndex: 1", -400, 0}}) {
        const Handle<SceneObject> list =
            Show(fmt::format("use: kit/List\nsize: [620, 400]\ncellSize: [600, 100]\nwith: {{Rows: {{Grid: null, "
                             "WrapContent: {{itemSize: 100, {}}}}}}}\n",
                             test.indices) +
                 Rows(test.rows, "[600, 100]"));
        m_view = Named<ScrollView>("View");
        m_view->MoveRelative({0, test.pulled});
        Step(2);
        // Starts at the greatest float so that the first row replaces it, whatever its place.
        float lowest = std::numeric_limits<float>::max();
        for (int row = 0; row < test.rows; ++row) lowest = std::min(lowest, At(fmt::format("Row{}", row)).y);
        EXPECT_EQ(lowest, test.lowest) << test.items << " items pulled by " << test.pulled;
        DestroyImmediate(list);
    }
}

TEST_F(ScrollingTest, ASliderFollowsTheFingerAndKeepsItFromTheViewAround) {
    Show(
        "use: kit/Scroll\nchildren: [{use: kit/Area, size: [500, 900], children: [{use: kit/Slider, name: Volume, "
        "at: [0, 300], steps: 5}]}]");
    const auto slider = Named<Slider>("Volume");
    const Vec2 before = Named<ScrollView>("View")->Position();
    int changes = 0;
    slider->onChange.Add({slider, [&] { ++changes; }});
    UiDriver::Drag("Volume", {100, 60});
    // Five steps stand at 0, 0.25, 0.5, 0.75 and 1, so the value is on one of them and not where
    // the finger happened to stop. The drag also goes 60 upwards, which would move the view around
    // if the slider let it through.
    EXPECT_EQ(slider->Value(), 0.75f);
    EXPECT_EQ(Named<Sprite>("Fill")->fillAmount, 0.75f);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Named<ScrollView>("View")->Position(), before);

    // Read before the value changes again, to be compared with the two ends that are measured
    // below.
    const float thumbAt = At("Thumb").x;
    // A value beyond the range is held at 1, and Notify::No leaves the count of changes as it was.
    slider->SetValue(7, Notify::No);
    EXPECT_EQ(slider->Value(), 1);
    EXPECT_EQ(changes, 2);

    // The thumb stands along the bar as far as the value reaches.
    const float end = At("Thumb").x;
    slider->SetValue(0, Notify::No);
    const float start = At("Thumb").x;
    EXPECT_GT(end - start, 100);
    // The ends are measured rather than written down, so the check holds for any length of bar: at
    // 0.75 the thumb stands three quarters of the way.
    EXPECT_NEAR(thumbAt, start + 0.75f * (end - start), 0.5f);
}

}  // namespace
