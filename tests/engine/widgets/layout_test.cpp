/*
 * Builds small widget trees from YAML and checks where docks, stretches and anchors put them, how
 * often rects are placed again, what bounds take in, and which colours reach the screen. ExpectAt
 * compares a widget's world corners, brought back into the root's space, with a rect in design
 * units, while ColorAt reads one pixel of a fresh screenshot. Changes to widgets take effect in a
 * frame, so the placement tests step before they measure.
 */
#include "engine/device/screen.h"
#include "engine/render/screenshot.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_root.h"
#include "support/ui_fixture.h"

namespace {

class LayoutTest : public UiTest {
protected:
    // In design units from the middle of the screen.
    void ExpectAt(std::string_view name, const Rect& expected) {
        // Corners 0 and 2 lie opposite each other, at the least and the greatest x and y, so the
        // two together fix the whole rect.
        const std::array<Vec3, 4> corners = Named<UiRect>(name)->WorldCorners();
        EXPECT_LT(glm::distance(Vec2(m_root->ToLocal(corners[0])), expected.Min()), 0.1f) << name;
        EXPECT_LT(glm::distance(Vec2(m_root->ToLocal(corners[2])), expected.Max()), 0.1f) << name;
    }

    // 0xRRGGBB.
    static int ColorAt(int x, int y) {
        const Bitmap shot = Screenshot::Take();
        // Pixel rows run down from the top while y here runs up, so y is subtracted. The offsets
        // are in pixels of the picture, not in design units.
        const Pixel pixel = shot.At(shot.width / 2 + x, shot.height / 2 - y);
        return pixel.r << 16 | pixel.g << 8 | pixel.b;
    }
};

TEST_F(LayoutTest, DockedAndStretchedWidgetsFollowTheScreensShape) {
    Show(R"(
children:
  - {name: Corner, Widget: {size: [20, 20], dock: BottomRight}, at: [-30, 30]}
  - name: Bar
    Widget: {size: [0, 40], pivot: Top, dock: Top, stretch: Horizontal, margin: [100, 0, 0, 0]}
    children: [{name: Inner, Widget: {size: [10, 10], pivot: Left, dock: Left}}]
)");
    // The smaller of width / 1136 and height / 640 is the scale, so the design area always fits
    // and the other side gains room. At 1024x768 the scale is 1024 / 1136 and the height 768 /
    // scale = 852, half of it 426; at 2400x1000 it is 1.5625 and the half width 768.
    const struct {
        int width, height;
        Vec2 half;
    } screens[] = {{1136, 640, {568, 320}}, {1024, 768, {568, 426}}, {2400, 1000, {768, 320}}};
    for (const auto& [width, height, half] : screens) {
        Screen::SetDisplaySize(width, height);
        Step();
        // Corner is placed by its middle, 30 in from the right and bottom edges, and is 20 wide,
        // so its left side lies 40 from the edge and its bottom 10 above the lower one.
        ExpectAt("Corner", {half.x - 40, 20 - half.y, 20, 20});
        ExpectAt("Bar", {100 - half.x, half.y - 40, 2 * half.x - 100, 40});
        ExpectAt("Inner", {100 - half.x, half.y - 25, 10, 10});
    }

    const Handle<SceneObject> corner = Named<Widget>("Corner")->Object();
    // The copy has the dock as well as the place that came of it; the offset must not be added a
    // second time when it is placed.
    const Handle<SceneObject> copy = Instantiate(corner, corner->Parent());
    Step();
    EXPECT_EQ(copy->LocalPosition(), corner->LocalPosition());
}

TEST_F(LayoutTest, AnchorsTieSidesToOtherObjects) {
    Show(R"(
children:
  - {name: Box, Widget: {size: [100, 60]}, at: [200, 0]}
  - {name: Beside, Widget: {size: [30, 10], leftAnchor: {target: Box, relative: 1, absolute: 5}}}
  - {name: Foot, Widget: {rightAnchor: {relative: 0.5}, topAnchor: {absolute: 50}}}
)");
    // Box reaches from 150 to 250, so relative 1 is its right side at 250, and 5 more is 255. The
    // vertical place has no anchor and stays centred on 0.
    ExpectAt("Beside", {255, -5, 30, 10});
    // The anchors of Foot name no target, so they are tied to the root here. Its right side falls
    // on the root's middle and its top 50 above the root's bottom; the left and bottom sides,
    // without a rule, lie on the root's own.
    Named<Widget>("Foot")->AnchorTo(m_root);
    ExpectAt("Foot", {-568, -320, 568, 50});
}

TEST_F(LayoutTest, OnlyTheRectsThatAChangeReachesArePlacedAgain) {
    Show(R"(
children:
  - name: Box
    Widget: {size: [200, 100]}
    children:
      - {name: Fill, Widget: {stretch: Both, margin: [10, 10, 10, 10]}}
      - {name: Corner, Widget: {size: [10, 10], pivot: TopRight, dock: TopRight}}
  - name: Caption
    Label: {text: ab, fontSize: 20}
    at: [-300, 0]
    children: [{name: Tail, Widget: {size: [4, 4], dock: Right}}]
  - {name: After, Widget: {size: [10, 10], leftAnchor: {target: Caption, relative: 1}}}
  - {name: Edge, Widget: {size: [0, 20], pivot: Bottom, dock: Bottom, stretch: Horizontal}}
)");
    // Caption stands with its middle at x = -300, so half its width leads to its right side. The
    // width is read afresh at each call because a case changes the text. Later cases add 100,
    // since by then the caption has moved to -200.
    const auto captionRight = [&] { return -300 + Named<Label>("Caption")->Width() / 2; };
    uint64_t placed = UiRect::Placements();
    Step(3);
    EXPECT_EQ(UiRect::Placements(), placed) << "a frame in which nothing changed";

    // The cases run in order on one scene and each starts from what the last one left, so they
    // cannot be reordered or dropped without working out the numbers again.
    const struct {
        const char* change;
        std::function<void()> make;
        int placed;  // -1 where showing an object places it and what is above it at once
        std::function<void()> expect;
    } cases[] = {
        {"the parent resized", [&] { Named<Widget>("Box")->size = {300, 100}; }, 2,
         [&] {
             ExpectAt("Fill", {-140, -40, 280, 80});
             ExpectAt("Corner", {140, 40, 10, 10});
         }},
        {"a rule changed", [&] { Named<Widget>("Corner")->dock = Pivot::BottomLeft; }, 1,
         [&] { ExpectAt("Corner", {-160, -60, 10, 10}); }},
        {"the text changed", [&] { Named<Label>("Caption")->text = "abcdefgh"; }, 2,
         [&] {
             ExpectAt("Tail", {captionRight() - 2, -2, 4, 4});
             ExpectAt("After", {captionRight(), -5, 10, 10});
         }},
        {"the anchor's target moved", [&] { Named<Label>("Caption")->Object()->SetLocalPosition({-200, 0, 0}); }, 1,
         [&] { ExpectAt("After", {captionRight() + 100, -5, 10, 10}); }},
        {"something else moved it", [&] { Named<Widget>("After")->Object()->SetLocalPosition({0, 100, 0}); }, 1,
         [&] { ExpectAt("After", {captionRight() + 100, 95, 10, 10}); }},
        {"shown again after its parent resized while hidden",
         [&] {
             Named<Widget>("Box")->Object()->SetActive(false);
             Named<Widget>("Box")->size = {400, 100};
             Step();
             Named<Widget>("Box")->Object()->SetActive(true);
         },
         -1, [&] { ExpectAt("Fill", {-190, -40, 380, 80}); }},
        {"the screen resized", [&] { Screen::SetDisplaySize(2400, 1000); }, 2,
         [&] { ExpectAt("Edge", {-768, -320, 1536, 20}); }},
    };
    for (const auto& [change, make, count, expect] : cases) {
        SCOPED_TRACE(change);
        // Placements() is a running total, so each case counts from a new mark. The second mark
        // and step show that a change is settled within one frame and does not go on causing work.
        placed = UiRect::Placements();
        make();
        Step();
        if (count >= 0) EXPECT_EQ(UiRect::Placements() - placed, count);
        expect();
        placed = UiRect::Placements();
        Step();
        EXPECT_EQ(UiRect::Placements(), placed) << "the frame after";
    }
}

TEST_F(LayoutTest, AScreenKeepsItsSizeWhereverItIsPut) {
    // Either way of keeping the transform must end at the root's scale: a screen put under another
    // must not be scaled twice.
    for (const Keep keep : {Keep::Local, Keep::World}) {
        const Handle<SceneObject> screen = Spawn("use: kit/Screen");
        EXPECT_FLOAT_EQ(screen->WorldScale().x, UiRoot::Scale());
        screen->SetParent(m_root, keep);
        Step();
        EXPECT_FLOAT_EQ(screen->WorldScale().x, UiRoot::Scale());
    }
}

TEST_F(LayoutTest, BoundsTakeInActiveWidgetsAndStopAtClips) {
    const Handle<SceneObject> content = Show(R"(
children:
  - {Widget: {size: [20, 20]}, at: [-50, 0], scale: 2}
  - {Widget: {size: [20, 20]}, at: [0, 500], active: false}
  - {Panel: {clip: true, size: [10, 10]}, at: [95, 0], children: [{Widget: {size: [900, 900]}}]}
)");
    // The first widget is 20 at scale 2, so it spans -70 to -30. The clipping panel spans 90 to
    // 100 and hides the rest of its 900 wide child, so the whole runs from -70 to 100, 170 wide
    // and 40 high.
    const Rect bounds = WidgetBounds(content, content);
    EXPECT_NEAR(bounds.x, -70, 0.01f);
    EXPECT_NEAR(bounds.width, 170, 0.01f);
    EXPECT_NEAR(bounds.height, 40, 0.01f);
    EXPECT_NEAR(WidgetBounds(content, content, Inactive::Include).Max().y, 510, 0.01f);
}

TEST_F(LayoutTest, DrawsByDepthWithinClipsAndFades) {
    Show(R"(
children:
  - {name: Red, Sprite: {sprite: white, size: [400, 400], color: "#ff0000"}}
  - name: Clip
    Panel: {clip: true, size: [100, 100]}
    children:
      - {name: Green, Sprite: {sprite: white, size: [300, 300], color: "#00ff00", depth: 1}}
      - {Sprite: {sprite: white, size: [300, 300], color: "#0000ff"}}
      - {name: Outside, Sprite: {sprite: white, size: [20, 20]}, at: [150, 0]}
      - name: Pointer
        Panel: {depth: 2, unclipped: true}
        at: [0, 150]
        children: [{Sprite: {sprite: white, size: [20, 20], color: "#ffff00"}}]
)");
    // Green comes before blue in the list but has the greater depth, so it is drawn over it. At x
    // = 80, beyond the panel's clip of 50 to each side, the red behind shows.
    EXPECT_EQ(ColorAt(0, 0), 0x00ff00);
    EXPECT_EQ(ColorAt(80, 0), 0xff0000);
    EXPECT_FALSE(Named<Sprite>("Outside")->IsVisible());
    EXPECT_EQ(ColorAt(0, 150), 0xffff00) << "a panel that takes no clip from above is drawn outside it";

    // The region is given by its middle and size, so it now spans x from 50 to 150. That takes in
    // 80, leaves out 0, and reaches the left part of Outside, which spans 140 to 160.
    Named<Panel>("Clip")->SetClipRegion({100, 0, 100, 100});
    EXPECT_EQ(ColorAt(0, 0), 0xff0000);
    EXPECT_EQ(ColorAt(80, 0), 0x00ff00);
    EXPECT_TRUE(Named<Sprite>("Outside")->IsVisible());

    Named<Panel>("Clip")->alpha = 0;
    EXPECT_EQ(ColorAt(80, 0), 0xff0000);
    EXPECT_FALSE(Named<Sprite>("Green")->IsVisible());
}

TEST_F(LayoutTest, FillsImagesInPart) {
    Show(R"(
children:
  - {Sprite: {sprite: white, size: [400, 400], color: "#000000"}}
  - {name: Fill, Sprite: {sprite: white, size: [200, 200], fillAmount: 0.3}}
)");
    // The sprite spans -100 to 100, so 0.3 of it is 60 wide: from -100 to -40 filled from the
    // left, from 40 to 100 when inverted. Radial fill runs clockwise from the top, 108 degrees
    // here: (90, 90) lies at 45 and is filled, (50, -50) at 135 is not. Inverted, it runs the
    // other way.
    const struct {
        Fill fill;
        bool inverted;
        glm::ivec2 inside, outside;
    } cases[] = {
        {Fill::Horizontal, false, {-50, 0}, {-30, 0}}, {Fill::Horizontal, true, {50, 0}, {30, 0}},
        {Fill::Vertical, false, {0, -50}, {0, -30}},   {Fill::Radial, false, {90, 90}, {50, -50}},
        {Fill::Radial, true, {-90, -10}, {20, 80}},
    };
    for (const auto& [fill, inverted, inside, outside] : cases) {
        Named<Sprite>("Fill")->fill = fill;
        Named<Sprite>("Fill")->fillInverted = inverted;
        EXPECT_EQ(ColorAt(inside.x, inside.y), 0xffffff) << EnumName(fill) << inverted;
        EXPECT_EQ(ColorAt(outside.x, outside.y), 0) << EnumName(fill) << inverted;
    }

    // Round, it keeps the inscribed circle whole and leaves the corners out.
    Named<Sprite>("Fill")->fillAmount = 1;
    Named<Sprite>("Fill")->round = true;
    // The circle has a radius of 100. The point (65, -65) is about 92 from the middle and inside
    // it; the corner points are more than 120 away.
    for (const glm::ivec2& inside : {glm::ivec2(0, 95), glm::ivec2(-95, 0), glm::ivec2(65, -65)})
        EXPECT_EQ(ColorAt(inside.x, inside.y), 0xffffff) << inside.x << "," << inside.y;
    for (const glm::ivec2& corner : {glm::ivec2(90, 90), glm::ivec2(-90, -90), glm::ivec2(-85, 88)})
        EXPECT_EQ(ColorAt(corner.x, corner.y), 0) << corner.x << "," << corner.y;
}

}  // namespace
