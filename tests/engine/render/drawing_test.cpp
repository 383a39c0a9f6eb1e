/*
 * Draws small scenes and checks single pixels of a screenshot, or the batches collected for it. A
 * test puts its flat drawing into a shared function, which a draw source registered once calls
 * whenever a list is collected, and the fixture empties it afterwards. Models and further cameras
 * are spawned from text and drawn along with it. The texture and font tests at the end use no
 * fixture and look at sizes and measures alone.
 */
#include <functional>

#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screenshot.h"
#include "engine/widgets/fade_with_panels.h"
#include "engine/widgets/panel.h"
#include "support/engine_fixture.h"

namespace {

constexpr Pixel kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// The green middle starts at 8, two units inside the border of 10, so the width of the red edge
// tells whether the border kept its size. The blue square marks the top left corner and shows a
// flipped picture.
constexpr std::string_view kFrameSvg = R"(<svg width="30" height="30" data-border="10">
<rect width="30" height="30" fill="#ff0000"/><rect x="8" y="8" width="14" height="14" fill="#00ff00"/>
<rect width="4" height="4" fill="#0000ff"/></svg>)";

std::function<void(DrawList&)> g_paint;
// Registered for good, so it is also called while no test has anything to paint; the check keeps
// it from calling an empty function.
const DrawSource s_painter([](DrawList& list) {
    if (g_paint) g_paint(list);
});

// One world unit is one design unit, with the origin in the middle.
class DrawingTest : public EngineTest {
protected:
    void SetUp() override {
        m_camera =
            Spawn("Camera: {orthographic: true, orthographicSize: 320, nearClip: -100, farClip: 100}")->Get<Camera>();
    }
    // What a test paints may hold its locals, and no later test draws it.
    void TearDown() override { g_paint = nullptr; }

    // Takes design units from the middle with y upwards, while rows count from the top. On a shot
    // of 1136 by 640, (-199, 99) is column 568 - 199 = 369 and row 320 - 1 - 99 = 220. Rounding
    // down, not towards zero, keeps -0.5 in the pixel left of the middle.
    static Pixel At(const Bitmap& shot, float x, float y) {
        const float scale = shot.height / 640.0f;
        return shot.At(shot.width / 2 + Math::FloorToInt(x * scale), shot.height / 2 - 1 - Math::FloorToInt(y * scale));
    }

    Handle<Camera> m_camera;
};

// The frame's left side is at -200 and its red edge ends 8 units further in, at -192. Were the
// picture simply stretched to 400, the edge would be about 107 wide. At double size the half units
// fall on pixels of their own.
TEST_F(DrawingTest, ASlicedFrameKeepsItsCornersAndStaysSharpAtAnyResolution) {
    const Ref<Texture> frame = Texture::FromBytes(kFrameSvg);
    g_paint = [frame](DrawList& list) { list.AddSliced(*frame, {-200, -100, 400, 200}, Color::White()); };
    for (const int factor : {1, 2}) {
        Screen::SetDisplaySize(1136 * factor, 640 * factor);
        const Bitmap shot = Screenshot::Take();
        EXPECT_EQ(At(shot, -199, 99), kBlue);
        EXPECT_EQ(At(shot, -192.5f, 0), kRed);
        EXPECT_EQ(At(shot, -192, 0), kGreen);
        EXPECT_EQ(At(shot, 199.5f, -100), kRed);
        EXPECT_EQ(At(shot, 200, 0), kBlack);
    }
    Screen::SetResolution(720, 405);
    EXPECT_EQ(At(Screenshot::Take(), -196, 0), kRed);
}

TEST_F(DrawingTest, ACameraForTheInterfaceStaysSharpWhileTheScreenIsLowered) {
    // Stripes one design unit wide, which a lowered screen can only blur.
    g_paint = [](DrawList& list) {
        for (int x = -100; x < 100; x += 2) list.AddSolid({float(x), -50, 1, 100}, Color::White());
    };
    m_camera->fullResolution = true;
    const Bitmap full = Screenshot::Take();
    // At 320 rows for 640 units a pixel covers two units, a stripe and its gap, so an equal
    // picture proves that this camera ignored the lowered resolution.
    Screen::SetResolution(568, 320);
    EXPECT_TRUE(Screenshot::Take().pixels == full.pixels);
    m_camera->fullResolution = false;
    EXPECT_FALSE(Screenshot::Take().pixels == full.pixels);
}

// Stretched, the world of a lowered screen stands where it stands at full resolution, the right way up.
TEST_F(DrawingTest, ALoweredScreenStretchesItsWorldInPlace) {
    g_paint = [](DrawList& list) {
        list.AddSolid({-300, 60, 120, 100}, Color::FromRgb(0xff0000));
        list.AddSolid({180, -160, 120, 100}, Color::FromRgb(0x00ff00));
    };
    m_camera->fullResolution = false;
    Screen::SetResolution(568, 320);
    const Bitmap shot = Screenshot::Take();
    EXPECT_EQ(At(shot, -240, 110), kRed);
    EXPECT_EQ(At(shot, 240, -110), kGreen);
    // These are the spots where the two squares would land if the picture were upside down.
    for (const auto& [x, y] : {std::pair{-240, -110}, {240, 110}}) EXPECT_EQ(At(shot, x, y), kBlack);
}

// Blue is added first but has the highest queue, so the queue decides and not the order of adding.
// Blue is cut to a square of 20 at the origin, the sphere of radius 50 shows at x = -1 just beside
// it, and red is left at 60, outside both.
TEST_F(DrawingTest, ModelsDrawAmongFlatThingsByQueueAndClipsCut) {
    Spawn(R"(MeshRenderer:
  material: {renderQueue: 3001}
  mesh: {parts: [{shape: Sphere, size: [100, 100, 100], color: "#00ff00", shade: 0}]})");
    g_paint = [](DrawList& list) {
        list.SetQueue(3002);
        list.SetClip(Rect{0, 0, 20, 20});
        list.AddSolid({-300, -300, 600, 600}, Color::FromRgb(0x0000ff));
        list.SetQueue(3000);
        // The clip holds for what is added after it, so it is lifted here or the red would be cut
        // as well.
        list.SetClip({});
        list.AddSolid({-300, -300, 600, 600}, Color::FromRgb(0xff0000));
    };
    const Bitmap shot = Screenshot::Take();
    EXPECT_EQ(At(shot, 10, 10), kBlue);
    EXPECT_EQ(At(shot, -1, 10), kGreen);
    EXPECT_EQ(At(shot, 60, 10), kRed);
}

// A model under a fading panel fades with it, blended over what lies behind; under a panel switched off it is gone,
// and its own material is never touched.
TEST_F(DrawingTest, AModelFollowsThePanelsAboveItsObject) {
    const Handle<SceneObject> card = Spawn(R"(Panel: {alpha: 0.5}
children:
  - name: Model
    FadeWithPanels: {}
    MeshRenderer:
      material: {renderQueue: 3001}
      mesh: {parts: [{shape: Sphere, size: [100, 100, 100], color: "#00ff00", shade: 0}]})");
    g_paint = [](DrawList& list) {
        list.SetQueue(3000);
        list.AddSolid({-300, -300, 600, 600}, Color::FromRgb(0xff0000));
    };
    const Handle<MeshRenderer> model = card->FindChild("Model")->Get<MeshRenderer>();
    const Handle<Panel> panel = card->Get<Panel>();
    // The follower passes the panels' alpha on to the model during a frame, so each change to the
    // panel needs a step before its shot.
    Step();
    EXPECT_FLOAT_EQ(model->fade, 0.5f);
    Pixel half = At(Screenshot::Take(), 0, 0);
    // Green at one half over red leaves about 128 of each; the margin allows for rounding.
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.g, 128, 2);
    EXPECT_EQ(model->SharedMaterial()->blend, Material::Blend::Opaque);
    EXPECT_EQ(model->SharedMaterial()->color.a, 1);

    panel->alpha = 1;
    Step();
    EXPECT_EQ(At(Screenshot::Take(), 0, 0), kGreen);
    panel->SetEnabled(false);
    Step();
    EXPECT_EQ(At(Screenshot::Take(), 0, 0), kRed);
    // No step follows: switching the follower off must give the model back its full strength at
    // once.
    card->FindChild("Model")->Get<FadeWithPanels>()->SetEnabled(false);
    EXPECT_EQ(At(Screenshot::Take(), 0, 0), kGreen) << "without the follower a model ignores its panels";
}

// The second camera draws later and covers the right half only, so the picture changes from green
// to blue at x = 0. The red mesh is at the middle of that camera's view, which is 284 on a screen
// 1136 wide, and the first camera's layers leave it out.
TEST_F(DrawingTest, CamerasDrawByDepthIntoTheirViewportWhatTheirLayersHold) {
    Spawn(R"({layer: 5, at: [0, 0, 3], MeshRenderer: {mesh: {parts: [{color: "#ff0000", shade: 0}]}}})");
    m_camera->layers = {0};
    m_camera->background = Color::FromRgb(0x00ff00);
    Spawn(R"(Camera: {depth: 1, viewport: [0.5, 0, 0.5, 1], layers: [5], background: "#0000ff"})");
    const Bitmap shot = Screenshot::Take();
    EXPECT_EQ(At(shot, -1, 0), kGreen);
    EXPECT_EQ(At(shot, 1, 0), kBlue);
    EXPECT_EQ(At(shot, 284, 0), kRed);
    EXPECT_EQ(Bitmap::Decode(shot.EncodePng()).pixels, shot.pixels);
}

// The second row is 1000 units up, far beyond the view's 320, and must leave no vertices. The
// first row gives a picture and two glyphs, three quads of four vertices, and they fit in one
// batch only if they share a surface.
TEST_F(DrawingTest, TextAndSpritesShareADrawCallAndWhatIsOutsideIsDropped) {
    const Ref<Texture> frame = Texture::FromBytes(kFrameSvg);
    g_paint = [frame](DrawList& list) {
        for (int row = 0; row < 2; ++row) {
            list.AddQuad(*frame, {{0, row * 1000.0f, 30, 30}}, Color::White());
            list.AddGlyph(Font::GetGlyph(U'錬', {.outline = 2}), {0, row * 1000}, Color::Black());
            list.AddGlyph(Font::GetGlyph(U'錬', {}), {0, row * 1000}, Color::White());
        }
    };
    const DrawList list = DrawList::Collect(*m_camera, Screen::Size());
    EXPECT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Vertices().size(), 3 * 4u);
}

TEST_F(DrawingTest, PicturesSurviveTheSheetsFillingUp) {
    const Ref<Texture> frame = Texture::FromBytes(kFrameSvg);
    g_paint = [frame](DrawList& list) { list.AddQuad(*frame, {{-15, -15, 30, 30}}, Color::White()); };
    // Collects afresh at each call, so the picture is looked up again and not remembered from the
    // last frame.
    const auto sheet = [&] { return DrawList::Collect(*m_camera, Screen::Size()).Batches()[0].surface; };
    const auto first = sheet();
    Image::TrimSheets();
    EXPECT_EQ(sheet(), first);
    // Blue filler, so a quad still pointing at the picture's old place could not pass for its
    // green middle.
    for (int i = 0; i < 20; ++i) Texture::FromBitmap(Bitmap(500, 500, kBlue))->Place(1);
    Image::TrimSheets();
    EXPECT_NE(sheet(), first);
    EXPECT_EQ(At(Screenshot::Take(), 0, 0), kGreen);
}

// Those too large for a sheet are made on threads of their own while the frame goes on, and drawn once made.
TEST_F(DrawingTest, LargePicturesAreMadeBesideEachOtherAndDrawnWhole) {
    const auto picture = [](const char* color) {
        return Texture::FromBytes(
            fmt::format(R"(<svg width="568" height="640"><rect width="568" height="640" fill="{}"/></svg>)", color));
    };
    const Ref<Texture> left = picture("#ff0000"), right = picture("#00ff00");
    // One dropped while it is being made.
    picture("#0000ff")->Place(1);
    g_paint = [&](DrawList& list) {
        list.AddQuad(*left, {{-568, -320, 568, 640}}, Color::White());
        list.AddQuad(*right, {{0, -320, 568, 640}}, Color::White());
    };
    const Bitmap shot = Screenshot::Take();
    // The samples are at the outer edges and on both sides of the seam at x = 0, so a missing row
    // or column at a border would show.
    for (const float y : {-319.5f, 0.0f, 319.5f}) {
        EXPECT_EQ(At(shot, -567.5f, y), kRed) << y;
        EXPECT_EQ(At(shot, -1, y), kRed) << y;
        EXPECT_EQ(At(shot, 0, y), kGreen) << y;
        EXPECT_EQ(At(shot, 567.5f, y), kGreen) << y;
    }
    EXPECT_GT(left->Place(1).surface->Width(), 512);
}

TEST(TextureTest, KnowsItsSizeAndRefusesWhatIsNoPicture) {
    // With no width or height the size comes from the viewBox, and the 3 of stroke-width must not
    // be taken for a width.
    EXPECT_EQ(Texture::FromBytes(R"(<?xml?><svg stroke-width="3" viewBox="0 0 40 20"></svg>)")->Size(), Vec2(40, 20));
    EXPECT_EQ(Texture::FromBytes(Bitmap(3, 5, kRed).EncodePng())->Size(), Vec2(3, 5));
    const std::string png = Bitmap(30, 50, kRed).EncodePng();
    // Nothing at all, half a PNG, an SVG cut inside a tag, one wrapped in HTML, one absurdly wide
    // and one with a value left out. FromBytes gives null for them, while Decode puts the
    // placeholder in their place.
    for (const std::string& bytes :
         {std::string(), png.substr(0, png.size() / 2), std::string(kFrameSvg.substr(0, 80)),
          std::string("<html><svg width='9' height='9'></svg></html>"),
          std::string("<svg width='1e9' height='4'></svg>"), std::string("<svg width=></svg>")}) {
        EXPECT_FALSE(Texture::FromBytes(bytes)) << bytes;
        EXPECT_EQ(Texture::Decode({"broken.png", bytes})->Size(), Texture::Placeholder()->Size());
    }
}

// The ideograph is as wide as the font size, and a carriage return takes no room. A code point
// without a glyph is drawn as the hollow square, so their bounds agree.
TEST(FontTest, MeasuresWithoutADisplay) {
    EXPECT_FLOAT_EQ(Font::Advance(U'錬', 24), 24);
    EXPECT_LT(Font::Advance(U'i', 24), Font::Advance(U'W', 24));
    EXPECT_EQ(Font::Advance(U'\r', 24), 0);
    EXPECT_EQ(Font::GetGlyph(0x10FFFF, {}).Bounds(), Font::GetGlyph(U'□', {}).Bounds());
}

}  // namespace
