#include <fmt/format.h>

#include <functional>

#include "engine/device/drawing_pace.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics_device.h"
#include "engine/render/image_effect.h"
#include "engine/render/picture_changes.h"
#include "engine/render/render_texture.h"
#include "engine/render/screenshot.h"
#include "support/engine_fixture.h"

namespace {

using PixelBox = DrawList::PixelBox;

constexpr int kWidth = 1136, kHeight = 640;

std::function<void(DrawList&)> g_flat;
const DrawSource s_flat([](DrawList& list) {
    if (g_flat) g_flat(list);
});

bool Covers(std::span<const PixelBox> rects, int x, int y) {
    return std::ranges::any_of(rects, [&](const PixelBox& rect) {
        return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
    });
}

// An orthographic camera of one pixel a world unit, with the origin in the middle of the picture.
class PictureChangesTest : public EngineTest {
protected:
    void SetUp() override {
        Screen::SetDisplaySize(kWidth, kHeight);
        m_camera =
            Spawn("Camera: {orthographic: true, orthographicSize: 320, nearClip: -100, farClip: 100}")->Get<Camera>();
    }
    void TearDown() override { g_flat = nullptr; }

    struct Square {
        Rect rect;
        Color color = Color::White();
    };
    PicturePieces PiecesOf(const std::vector<Square>& squares) const {
        DrawList list(*m_camera, {kWidth, kHeight});
        for (const Square& square : squares) list.AddSolid(square.rect, square.color);
        return PicturePieces(list);
    }

    Handle<Camera> m_camera;
};

// Two squares: A left of the middle and B right of it. The area covers what came, went, changed or changed order,
// and the pixels of what stayed as it was only where those lie.
TEST_F(PictureChangesTest, TheChangedAreaCoversWhatCameWentChangedOrChangedOrder) {
    const Square a{{-300, -50, 100, 100}}, b{{200, -50, 100, 100}};
    const Square overA{{-280, -30, 100, 100}, Color(1, 0, 0, 1)};
    // Pixels from the bottom left: A's middle, B's middle, where A went, and an empty corner.
    constexpr int kAx = 318, kBx = 818, kMiddleY = 320, kMovedX = 568, kCornerX = 20, kCornerY = 600;
    struct Case {
        const char* what;
        std::vector<Square> before, now;
        bool coversA, coversB, coversMoved;
    };
    const std::vector<Case> cases{
        {"the same", {a, b}, {a, b}, false, false, false},
        {"A moved to the middle", {a, b}, {{{-50, -50, 100, 100}}, b}, true, false, true},
        {"B changed colour", {a, b}, {a, {b.rect, Color(0, 1, 0, 1)}}, false, true, false},
        {"B came", {a}, {a, b}, false, true, false},
        {"A went", {a, b}, {b}, true, false, false},
        {"A and the square over it swapped", {a, overA, b}, {overA, a, b}, true, false, false},
    };
    for (const Case& test : cases) {
        ChangedArea changed({0, 0, kWidth, kHeight});
        changed.AddChanges(PiecesOf(test.before), PiecesOf(test.now));
        EXPECT_EQ(Covers(changed.Rects(), kAx, kMiddleY), test.coversA) << test.what;
        EXPECT_EQ(Covers(changed.Rects(), kBx, kMiddleY), test.coversB) << test.what;
        EXPECT_EQ(Covers(changed.Rects(), kMovedX, kMiddleY), test.coversMoved) << test.what;
        EXPECT_FALSE(Covers(changed.Rects(), kCornerX, kCornerY)) << test.what;
        EXPECT_LT(changed.Area(), changed.PictureArea() / 4) << test.what;
    }
}

// Many small changes far apart stay a few rectangles apart from each other, which still cover all of them.
TEST_F(PictureChangesTest, ManyChangesFarApartAreJoinedIntoAFewRectangles) {
    ChangedArea changed({0, 0, kWidth, kHeight});
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i < 40; ++i) {
        const int x = 10 + (i * 97) % 1100, y = 10 + (i * 61) % 600;
        changed.Add({x, y, 4, 4});
        points.emplace_back(x + 2, y + 2);
    }
    const std::span<const PixelBox> rects = changed.Rects();
    EXPECT_LE(rects.size(), ChangedArea::kMostRects);
    for (const auto& [x, y] : points) EXPECT_TRUE(Covers(rects, x, y)) << x << ", " << y;
    for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_TRUE(PixelBoxes::IsEmpty(PixelBoxes::Intersection(rects[i], rects[j]))) << i << " and " << j;
    }
    // Far less than their box together.
    EXPECT_LT(changed.Area(), changed.PictureArea() / 2);
    // Nothing beyond the picture.
    changed.Add({-50, -50, 20, 20});
    for (const PixelBox& rect : changed.Rects()) {
        EXPECT_GE(rect.x, 0);
        EXPECT_GE(rect.y, 0);
        EXPECT_LE(rect.x + rect.width, kWidth);
        EXPECT_LE(rect.y + rect.height, kHeight);
    }
}

// A model that comes close to the eye, or behind it, can reach any pixel: the whole viewport is its box.
TEST_F(PictureChangesTest, AModelBehindTheEyeCanReachThePictureAnywhere) {
    m_camera->orthographic = false;
    m_camera->nearClip = 0.3f;
    m_camera->Object()->SetPosition({0, 0, -5});
    const Handle<SceneObject> crate =
        Spawn(R"({MeshRenderer: {mesh: {parts: [{size: [1, 1, 1], color: "#00ff00", shade: 0}]}}})");
    const auto boxOfTheCrate = [&] {
        const PicturePieces pieces(DrawList::Collect(*m_camera, {kWidth, kHeight}));
        return pieces.Pieces().empty() ? PixelBox{} : pieces.Pieces()[0].box;
    };
    const PixelBox far = boxOfTheCrate();
    EXPECT_GT(far.width, 0);
    EXPECT_LT(far.width, kWidth / 2);
    crate->SetPosition({0.3f, 0, -5});  // around the eye
    EXPECT_EQ(boxOfTheCrate(), (PixelBox{0, 0, kWidth, kHeight}));
}

// Crates that stand still, one that moves among them, particles, a second camera for flat drawing that moves a square
// and switches another, the first camera's background and a colour matrix that come and go: each picture drawn again
// only where it changed is the picture drawn whole.
TEST_F(PictureChangesTest, APictureDrawnAgainWhereItChangedIsThePictureDrawnWhole) {
    m_camera->orthographic = false;
    m_camera->nearClip = 0.3f;
    m_camera->farClip = 100;
    m_camera->layers = {0};
    m_camera->Object()->SetPosition({0, 0, -10});
    for (int i = 0; i < 10; ++i) {
        Spawn(fmt::format(
            R"({{at: [{}, -1, 0], MeshRenderer: {{mesh: {{parts: [{{size: [0.6, 0.6, 0.6], color: "#2080c0"}}]}}}}}})",
            i - 4.5f));
    }
    const Handle<SceneObject> mover =
        Spawn(R"({at: [-3, 0, 0], MeshRenderer: {mesh: {parts: [{size: [1, 1, 1], color: "#e04030"}]}}})");
    Spawn(
        R"({at: [2, 1, 0], ParticleSystem: {loop: true, rate: 30, lifetime: [0.5, 1], speed: [0.5, 1], size: [0.2, 0.4]},
 ParticleRenderer: {material: {blend: Additive}}})");
    const Handle<Camera> flat = Spawn(R"(Camera: {orthographic: true, orthographicSize: 320, nearClip: -100,
 farClip: 100, clear: Depth, depth: 1, layers: [5]})")
                                    ->Get<Camera>();
    int frame = 0;
    g_flat = [&](DrawList& list) {
        if (&list.GetCamera() != flat.Get()) return;
        list.AddSolid({-500, 200, 120, 40}, Color(0.9f, 0.8f, 0.5f, 0.8f));
        list.AddSolid({frame * 40.0f - 200, -250, 60, 60}, Color(0.2f, 0.9f, 0.3f, 0.6f));
        if (frame % 3 == 0) list.AddSolid({300, 150, 80, 80}, Color(1, 1, 1, 1));
    };

    Bitmap partial, whole;
    int inParts = 0;
    for (frame = 0; frame < 10; ++frame) {
        mover->SetPosition({frame * 0.6f - 3, 0, frame % 2 ? 1.0f : -1.0f});
        m_camera->background = frame == 6 ? Color(0.3f, 0.2f, 0.1f, 1) : Color::Black();
        if (frame == 4)
            m_camera->Object()->Add<ColorMatrixEffect>()->SetMatrix(
                {Vec4{0, 1, 0, 0}, Vec4{1, 0, 0, 0}, Vec4{0, 0, 1, 0.1f}});
        if (frame == 8) m_camera->Object()->Get<ColorMatrixEffect>()->SetEnabled(false);
        Step(3);
        partial = Screenshot::Take();
        inParts += GraphicsDevice::LastDrawnShare() < 0.5f;
        whole = GraphicsDevice::DrawToBitmap(true);
        ASSERT_EQ(partial.pixels.size(), whole.pixels.size());
        int differing = 0;
        for (size_t i = 0; i < whole.pixels.size(); ++i) differing += partial.pixels[i] != whole.pixels[i];
        EXPECT_EQ(differing, 0) << "frame " << frame;
    }
    // Most frames were drawn in parts: all but the first and those where a whole camera changed.
    EXPECT_GE(inParts, 5);
}

// On a lowered screen the world is drawn small and stretched, and the interface sharp over it. A frame in which a
// crate moves and a square of the interface moves is drawn again in parts too, in both pictures, and is the picture
// drawn whole.
TEST_F(PictureChangesTest, ALoweredScreenIsDrawnAgainWhereItChanged) {
    Screen::SetResolution(720, 405);
    m_camera->orthographic = false;
    m_camera->nearClip = 0.3f;
    m_camera->layers = {0};
    m_camera->Object()->SetPosition({0, 0, -10});
    for (int i = 0; i < 10; ++i) {
        Spawn(fmt::format(
            R"({{at: [{}, -1, 0], MeshRenderer: {{mesh: {{parts: [{{size: [0.6, 0.6, 0.6], color: "#2080c0"}}]}}}}}})",
            i - 4.5f));
    }
    const Handle<SceneObject> mover =
        Spawn(R"({at: [-3, 1, 0], MeshRenderer: {mesh: {parts: [{size: [0.5, 0.5, 0.5], color: "#e04030"}]}}})");
    const Handle<Camera> sharp = Spawn(R"(Camera: {orthographic: true, orthographicSize: 320, nearClip: -100,
 farClip: 100, clear: Depth, depth: 1, layers: [5], fullResolution: true})")
                                     ->Get<Camera>();
    int frame = 0;
    g_flat = [&](DrawList& list) {
        if (&list.GetCamera() != sharp.Get()) return;
        list.AddSolid({-500, 200, 120, 40}, Color(0.9f, 0.8f, 0.5f, 0.8f));
        list.AddSolid({frame * 30.0f - 200, -250, 40, 40}, Color(0.2f, 0.9f, 0.3f, 0.6f));
    };

    int inParts = 0;
    for (frame = 0; frame < 8; ++frame) {
        mover->SetPosition({frame * 0.5f - 3, 1, 0});
        Step(1);
        const Bitmap partial = Screenshot::Take();
        if (frame > 0) inParts += GraphicsDevice::LastDrawnShare() > 0 && GraphicsDevice::LastDrawnShare() < 0.5f;
        const Bitmap whole = GraphicsDevice::DrawToBitmap(true);
        ASSERT_EQ(partial.pixels.size(), whole.pixels.size());
        int differing = 0;
        for (size_t i = 0; i < whole.pixels.size(); ++i) differing += partial.pixels[i] != whole.pixels[i];
        EXPECT_EQ(differing, 0) << "frame " << frame;
    }
    EXPECT_EQ(inParts, 7);
    Screen::SetResolution(kWidth, kHeight);
}

// A rain over the whole picture changes it nearly whole in every frame, but only by particles, which move by
// themselves: what a window left alone counts as changed is what changed beside them, as when the camera moves. So too
// on a lowered screen, whose stretch reaches further than the drops it draws.
TEST_F(PictureChangesTest, ARainChangesThePictureOnlyByParticles) {
    g_flat = [&](DrawList& list) {
        if (&list.GetCamera() == m_camera.Get()) list.AddSolid({-600, -340, 1200, 680}, Color(0.3f, 0.6f, 0.3f, 1));
    };
    Spawn(R"({MeshRenderer: {mesh: {parts: [{size: [80, 80, 80], color: "#2080c0"}]}}})");
    Spawn(R"({at: [0, 0, -50], ParticleSystem: {loop: true, rate: 6000, shape: Box, extent: [600, 340, 1],
 lifetime: [0.1, 0.2], speed: [100, 200], size: [2, 3], maxParticles: 2000}, ParticleRenderer: {stretch: 0.05}})");
    for (const glm::ivec2& resolution : {glm::ivec2(kWidth, kHeight), glm::ivec2(720, 405)}) {
        Screen::SetResolution(resolution.x, resolution.y);
        m_camera->Object()->SetPosition({0, 0, 0});
        Step(3);
        Screenshot::Take();
        float leastDrawn = 1, mostChanged = 0;
        for (int frame = 0; frame < 5; ++frame) {
            Step(1);
            Screenshot::Take();
            leastDrawn = std::min(leastDrawn, GraphicsDevice::LastDrawnShare());
            mostChanged = std::max(mostChanged, GraphicsDevice::LastChangedShare());
        }
        EXPECT_EQ(leastDrawn, 1) << resolution.x << ": the rain is drawn again whole";
        EXPECT_LT(mostChanged, 0.1f) << resolution.x << ": but by its drops alone";
        m_camera->Object()->SetPosition({40, 0, 0});
        Step(1);
        Screenshot::Take();
        EXPECT_GT(GraphicsDevice::LastChangedShare(), DrawingPace::kWholeChangeShare) << resolution.x << ": moved";
    }
    Screen::SetResolution(kWidth, kHeight);
}

// A radar: a camera that draws into a texture which the screen shows in a corner. A frame in which neither its camera
// nor the screen saw anything new is not drawn at all, one in which only the radar's picture changed is drawn again
// only where the screen shows the texture, and each is the picture drawn whole.
TEST_F(PictureChangesTest, APictureWithARenderTextureIsDrawnAgainOnlyWhereItsTextureChanged) {
    m_camera->layers = {0};
    const Handle<SceneObject> blip =
        Spawn(R"({layer: 8, MeshRenderer: {mesh: {parts: [{size: [40, 40, 1], color: "#e04030", shade: 0}]}}})");
    const Handle<Camera> radar = Spawn(R"(Camera: {orthographic: true, orthographicSize: 100, nearClip: -100,
 farClip: 100, layers: [8], background: "#204020", targetTexture: {width: 64, height: 64}})")
                                     ->Get<Camera>();
    const Ref<Texture> shown = radar->targetTexture;
    const Rect corner{400, 160, 128, 128};
    g_flat = [&](DrawList& list) {
        if (&list.GetCamera() != m_camera.Get()) return;
        list.AddSolid({-500, -300, 1000, 400}, Color(0.2f, 0.3f, 0.6f, 1));
        list.AddQuad(*shown, {corner}, Color::White());
    };
    // The blip moves in every other frame.
    const auto check = [&](int frame) {
        blip->SetPosition({frame / 2 * 10.0f - 40, 0, 0});
        Step(1);
        const Bitmap partial = Screenshot::Take();
        const float share = GraphicsDevice::LastDrawnShare();
        const Bitmap whole = GraphicsDevice::DrawToBitmap(true);
        int differing = 0;
        for (size_t i = 0; i < whole.pixels.size(); ++i) differing += partial.pixels[i] != whole.pixels[i];
        EXPECT_EQ(differing, 0) << "frame " << frame;
        return share;
    };
    check(0);
    for (int frame = 1; frame < 8; ++frame) {
        const float share = check(frame);
        if (frame % 2 == 1) {
            EXPECT_EQ(share, 0) << "frame " << frame << " has nothing new";
        } else {
            EXPECT_GT(share, 0) << "frame " << frame << " moved the blip";
            EXPECT_LT(share, 0.1f) << "frame " << frame << " drew more than the corner";
        }
    }
}

// A radar that draws at most ten times a second: a blip that moves every frame is drawn every third or fourth, a move
// of the radar's camera at once, and the blip's last place once its time has come, as the radar drawn anew has it.
TEST_F(PictureChangesTest, ARadarThatDrawsAtMostSoOftenDrawsWhatWaitedWhenItsTimeComes) {
    m_camera->layers = {0};
    const Handle<SceneObject> blip =
        Spawn(R"({layer: 8, MeshRenderer: {mesh: {parts: [{size: [20, 20, 1], color: "#e04030", shade: 0}]}}})");
    const Handle<Camera> radar = Spawn(R"(Camera: {orthographic: true, orthographicSize: 100, nearClip: -100,
 farClip: 100, layers: [8], background: "#204020", targetTexture: {width: 64, height: 64}, mostDrawsPerSecond: 10})")
                                     ->Get<Camera>();
    const Ref<Texture> shown = radar->targetTexture;
    g_flat = [&](DrawList& list) {
        if (&list.GetCamera() == m_camera.Get()) list.AddQuad(*shown, {Rect{-200, -200, 400, 400}}, Color::White());
    };
    std::uint64_t version = 0;
    const auto drawnAgain = [&] {
        Screenshot::Take();
        return std::exchange(version, radar->targetTexture->DrawSurface()->Version()) != version;
    };
    drawnAgain();
    int drawn = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        blip->SetPosition({frame * 2.0f - 30, 0, 0});
        Step(1);
        drawn += drawnAgain();
    }
    EXPECT_GE(drawn, 7);
    EXPECT_LE(drawn, 10);
    radar->Object()->SetPosition({5, 0, 0});
    Step(1);
    EXPECT_TRUE(drawnAgain()) << "the radar's camera moved";
    blip->SetPosition({40, 0, 0});
    Step(1);
    EXPECT_FALSE(drawnAgain()) << "the blip's move waits";
    Step(4);
    const Bitmap kept = Screenshot::Take();
    radar->mostDrawsPerSecond = 0;
    const Bitmap anew = GraphicsDevice::DrawToBitmap(true);
    int differing = 0;
    for (size_t i = 0; i < anew.pixels.size(); ++i) differing += kept.pixels[i] != anew.pixels[i];
    EXPECT_EQ(differing, 0);
}

// The day's light drifts a little each frame. The picture changes only when the matrix reaches a step that its pixels
// can show, and is then the picture drawn whole.
TEST_F(PictureChangesTest, AColourMatrixThatDriftsALittleDrawsThePictureAgainOnlyAtItsSteps) {
    g_flat = [&](DrawList& list) {
        list.AddSolid({-500, -300, 1000, 600}, Color(0.9f, 0.8f, 0.7f, 1));
        list.AddSolid({-100, -100, 200, 200}, Color(0.3f, 0.6f, 0.9f, 1));
    };
    const Handle<ColorMatrixEffect> light = m_camera->Object()->Add<ColorMatrixEffect>();
    int drawn = 0;
    constexpr int kFrames = 60;
    for (int frame = 0; frame < kFrames; ++frame) {
        // Over the frames, a hundredth: two or three steps of 1/256.
        const float red = 0.9f - frame / 6000.0f;
        light->SetMatrix({Vec4{red, 0, 0, 0.01f}, Vec4{0, red, 0, 0}, Vec4{0, 0, 1, 0}});
        Step(1);
        const Bitmap partial = Screenshot::Take();
        if (frame > 0) drawn += GraphicsDevice::LastDrawnShare() > 0;
        const Bitmap whole = GraphicsDevice::DrawToBitmap(true);
        int differing = 0;
        for (size_t i = 0; i < whole.pixels.size(); ++i) differing += partial.pixels[i] != whole.pixels[i];
        EXPECT_EQ(differing, 0) << "frame " << frame;
    }
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 4);
}

}  // namespace
