/*
 * Renders small scenes and checks single pixels whose colours follow from the scene's numbers, for
 * render textures, image effects, kept pictures of still models and line meshes made at run time.
 * A test spawns objects from text, changes them and reads the bitmap of a screenshot. Flat quads
 * reach the picture through one static draw source that calls whatever g_show holds. Taking a
 * screenshot advances the motion trail, so the number and order of shots matter there.
 */
#include <cmath>
#include <functional>

#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/image_effect.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/screenshot.h"
#include "support/engine_fixture.h"

namespace {

constexpr Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};

std::function<void(DrawList&)> g_show;
const DrawSource s_shower([](DrawList& list) {
    // The layer test keeps a radar camera limited to layer 8 from drawing its own target texture
    // into itself.
    if (g_show && list.GetCamera().Sees(0)) g_show(list);
});

// A red square 200 units wide left of the centre, on layer 0, seen by an orthographic camera of 640 design units.
class ImageEffectTest : public EngineTest {
protected:
    // Half the view height is 320 units on a display 640 pixels high, so one unit is one pixel.
    // The square covers x from -200 to 0, with its right edge on the centre line.
    void SetUp() override {
        Screen::SetDisplaySize(1136, 640);
        m_camera =
            Spawn("Camera: {orthographic: true, orthographicSize: 320, nearClip: -100, farClip: 100}")->Get<Camera>();
        m_square = Spawn(R"({at: [-100, 0, 0], MeshRenderer: {mesh: {parts: [{size: [200, 200, 1], color: "#ff0000",
 shade: 0}]}}})");
    }
    // g_show outlives the test, and so would the texture that its closure holds.
    void TearDown() override { g_show = nullptr; }

    static Pixel At(const Bitmap& shot, float x, float y) {
        // World y points up but bitmap rows count down: y = 0 gives row 320 - 1 - 0 = 319, just
        // above the centre line.
        return shot.At(shot.width / 2 + Math::FloorToInt(x), shot.height / 2 - 1 - Math::FloorToInt(y));
    }

    Handle<Camera> m_camera;
    Handle<SceneObject> m_square;
};

TEST_F(ImageEffectTest, ACameraDrawsIntoATextureThatTheScreenShowsAndCountsInItsPixels) {
    m_camera->layers = {0};
    m_square->SetLayer(8);
    m_square->SetPosition({-100, 50, 0});
    const Handle<Camera> radar = Spawn(R"(Camera: {orthographic: true, orthographicSize: 200, nearClip: -100,
 farClip: 100, layers: [8], background: "#00ff00", targetTexture: {width: 64, height: 32}})")
                                     ->Get<Camera>();
    ASSERT_TRUE(radar->targetTexture);
    const Ref<Texture> shown = radar->targetTexture;
    g_show = [shown](DrawList& list) { list.AddQuad(*shown, {{-200, -100, 400, 200}}, Color::White()); };

    const Bitmap shot = Screenshot::Take();
    // The texture spans 800 by 400 world units and is shown at half that size: the square lies left of the centre
    // and above it, upright.
    EXPECT_EQ(At(shot, -50, 60), kRed);
    // At half size the square spans y from -25 to 75. Drawn upside down it would span -75 to 25,
    // making this pixel red and the one above green.
    EXPECT_EQ(At(shot, -50, -40), kGreen);
    EXPECT_EQ(At(shot, 30, 0), kGreen);
    EXPECT_EQ(At(shot, 250, 0), kBlack);

    EXPECT_EQ(radar->TargetSize(), Vec2(64, 32));
    EXPECT_FLOAT_EQ(radar->Aspect(), 2);
    const Vec3 centre = radar->WorldToScreen({0, 0, 5});
    EXPECT_FLOAT_EQ(centre.x, 32);
    EXPECT_FLOAT_EQ(centre.y, 16);
    EXPECT_FALSE(Camera::ForLayer(8));
}

TEST_F(ImageEffectTest, ATextureOfNoSizeDrawsAsOnePixel) {
    const auto texture = RenderTexture::Create(0, -3);
    EXPECT_EQ(texture->Size(), Vec2(1, 1));
    Spawn("Camera: {layers: [8]}")->Get<Camera>()->targetTexture = texture;
    g_show = [texture](DrawList& list) { list.AddQuad(*texture, {{-200, -100, 400, 200}}, Color::White()); };
    EXPECT_EQ(Screenshot::Take().width, 1136);
}

TEST_F(ImageEffectTest, AColourMatrixMixesTheChannelsAndOneThatIsNotFiniteChangesNothing) {
    const Handle<ColorMatrixEffect> effect = m_camera->Object()->Add<ColorMatrixEffect>();
    // Each row makes one output channel from weights for red, green and blue plus a constant. Red
    // input gives green 0.5, which is 127.5 rounded to 128, and blue 255.
    effect->SetMatrix({Vec4{0, 0, 0, 0}, Vec4{0, 0, 0, 0.5f}, Vec4{1, 0, 0, 0}});
    Bitmap shot = Screenshot::Take();
    EXPECT_EQ(At(shot, -100, 0), (Pixel{0, 128, 255, 255}));
    EXPECT_EQ(At(shot, 100, 0), (Pixel{0, 128, 0, 255}));

    // One bad coefficient turns off the whole matrix, not just its row: no blue or half green
    // remains.
    effect->red.x = std::nanf("");
    shot = Screenshot::Take();
    EXPECT_EQ(At(shot, -100, 0), kRed);
    EXPECT_EQ(At(shot, 100, 0), kBlack);

    effect->SetEnabled(false);
    // This matrix would paint the square black, and it replaces the NaN, so only the disabled
    // state explains the red.
    effect->SetMatrix({Vec4{0}, Vec4{0}, Vec4{0}});
    EXPECT_EQ(At(Screenshot::Take(), -100, 0), kRed);
}

TEST_F(ImageEffectTest, AnEffectOnAnUpperCameraChangesWhatLiesBeneathOnlyInItsViewport) {
    m_camera->layers = {0};
    const Handle<SceneObject> upper = Spawn("Camera: {depth: 1, clear: Depth, layers: [9], viewport: [0, 0, 0.5, 1]}");
    // The upper camera clears depth alone, so its matrix receives the red drawn beneath. Its
    // viewport ends at column 568: x = -100 is column 468, inside, and x = 100 is column 668,
    // outside.
    upper->Add<ColorMatrixEffect>()->SetMatrix({Vec4{0}, Vec4{1, 0, 0, 0}, Vec4{0}});
    const Bitmap shot = Screenshot::Take();
    EXPECT_EQ(At(shot, -100, 0), kGreen);
    m_square->SetPosition({100, 0, 0});
    EXPECT_EQ(At(Screenshot::Take(), 100, 0), kRed);
}

TEST_F(ImageEffectTest, ABlurSoftensEdgesAndResolutionZeroLeavesThePictureAlone) {
    const Handle<BlurEffect> blur = m_camera->Object()->Add<BlurEffect>();
    blur->resolution = 4;
    Bitmap shot = Screenshot::Take();
    // The edge lies at x = 0, so both pixels must hold a mix, while x = -100 is 100 pixels from
    // the nearest edge and stays almost pure.
    const Pixel inside = At(shot, -2, 0), outside = At(shot, 2, 0);
    EXPECT_GT(inside.r, 40);
    EXPECT_LT(inside.r, 250);
    EXPECT_GT(outside.r, 5);
    EXPECT_LT(outside.r, inside.r);
    EXPECT_GT(At(shot, -100, 0).r, 250);
    EXPECT_EQ(At(shot, 100, 0), kBlack);

    blur->resolution = 0;
    shot = Screenshot::Take();
    EXPECT_EQ(At(shot, -1, 0), kRed);
    EXPECT_EQ(At(shot, 1, 0), kBlack);
}

TEST_F(ImageEffectTest, MotionBlurLeavesATrailThatFadesAndStartsAfreshWhenSwitchedOn) {
    const Handle<MotionBlurEffect> trail = m_camera->Object()->Add<MotionBlurEffect>();
    trail->amount = 0.5f;
    EXPECT_EQ(At(Screenshot::Take(), -100, 0), kRed);
    m_square->SetPosition({300, 0, 0});
    Bitmap shot = Screenshot::Take();
    // Half the kept picture is mixed with half the new one, so the old place goes 255, 128, 64. An
    // extra shot in between would halve it again.
    EXPECT_NEAR(At(shot, -100, 0).r, 128, 2);
    EXPECT_NEAR(At(shot, 300, 0).r, 128, 2);
    shot = Screenshot::Take();
    EXPECT_NEAR(At(shot, -100, 0).r, 64, 2);

    trail->SetEnabled(false);
    trail->SetEnabled(true);
    // Switching off and on drops the kept picture; otherwise about 32 of red would be left here.
    EXPECT_EQ(At(Screenshot::Take(), -100, 0), kBlack);
}

TEST(BlurWeightsTest, FallAwayFromTheCentreAndAddUpToOneOverBothSides) {
    const std::vector<float> weights = BlurEffect::Weights(4, 5);
    ASSERT_EQ(weights.size(), 5u);
    float total = weights[0];
    for (size_t i = 1; i < weights.size(); ++i) {
        EXPECT_LT(weights[i], weights[i - 1]);
        total += 2 * weights[i];
    }
    EXPECT_NEAR(total, 1, 1e-6);
    // One step from the centre the ratio is exp(-1/8), about 0.88, as for a Gaussian with variance
    // 4.
    EXPECT_NEAR(weights[1] / weights[0], std::exp(-0.5f / 4), 1e-6);
    EXPECT_TRUE(BlurEffect::Weights(4, 0).empty());
}

}  // namespace

namespace {

// Ten crates stand still; a red one moves behind and in front of them. Frames after the first start from a kept
// picture of the crates that stood still, which must not show anywhere.
TEST_F(ImageEffectTest, ModelsThatStandStillAreKeptAndWhatMovesIsDrawnRightAmongThem) {
    m_square->SetActive(false);
    m_camera->orthographic = false;
    m_camera->Object()->SetPosition({0, 0, -10});
    m_camera->nearClip = 0.3f;
    m_camera->farClip = 100;
    std::vector<Handle<SceneObject>> crates;
    for (int i = 0; i < 10; ++i) {
        crates.push_back(Spawn(
            fmt::format(R"({{at: [{}, 0, 0], MeshRenderer: {{mesh: {{parts: [{{size: [0.5, 0.5, 0.5], color: "#00ff00",
 shade: 0}}]}}}}}})",
                        i - 4.5f)));
    }
    const Handle<SceneObject> mover = Spawn(
        R"({at: [0.5, 0, 2], MeshRenderer: {mesh: {parts: [{size: [1.5, 1.5, 0.5], color: "#ff0000", shade: 0}]}}})");
    const auto pixelAt = [&](const Bitmap& shot, Vec3 world) {
        // Perspective rules out the fixed mapping of At, so the camera projects the point; its y
        // counts from the bottom.
        const Vec3 screen = m_camera->WorldToScreen(world);
        return shot.At(Math::FloorToInt(screen.x), shot.height - 1 - Math::FloorToInt(screen.y));
    };
    // Behind the crates: they hide it where they stand.
    for (int frame = 0; frame < 3; ++frame) {
        const Bitmap shot = Screenshot::Take();
        EXPECT_EQ(pixelAt(shot, {0.5f, 0, 0}), kGreen);
        // Crates are 0.5 wide and 1 apart, so the view line through x = 0 passes between those at
        // -0.5 and 0.5 and meets the mover.
        EXPECT_EQ(pixelAt(shot, {0, 0, 2}), kRed);
    }
    // In front of them, then gone: the kept picture shows the crates again and nothing of it.
    mover->SetPosition({0.5f, 0, -2});
    Bitmap shot = Screenshot::Take();
    EXPECT_EQ(pixelAt(shot, {0.5f, 0, -2}), kRed);
    mover->SetActive(false);
    shot = Screenshot::Take();
    EXPECT_EQ(pixelAt(shot, {0.5f, 0, 0}), kGreen);
    // The mover covered this point, above the crates' tops at 0.25, so red left in the kept
    // picture would show here.
    EXPECT_EQ(pixelAt(shot, {0, 0.6f, -2}), kBlack);
    // A crate that moves leaves the kept picture, and its old place is empty.
    const Handle<SceneObject> crate = crates[2];
    const Vec3 was = crate->Position();
    crate->SetPosition(was + Vec3(0, 2, 0));
    shot = Screenshot::Take();
    EXPECT_EQ(pixelAt(shot, was), kBlack);
    EXPECT_EQ(pixelAt(shot, was + Vec3(0, 2, 0)), kGreen);
}

// A camera with an effect keeps its still models too, and the effect changes the kept ones and the moving ones alike.
TEST_F(ImageEffectTest, AnEffectChangesTheKeptPictureAndWhatMovesOverIt) {
    constexpr Pixel kBlue{0, 0, 255, 255};
    m_square->SetActive(false);
    for (int i = 0; i < 10; ++i) {
        Spawn(fmt::format(R"({{at: [{}, 0, 0], MeshRenderer: {{mesh: {{parts: [{{size: [80, 80, 1], color: "#00ff00",
 shade: 0}}]}}}}}})",
                          i * 100 - 450));
    }
    const Handle<SceneObject> mover = Spawn(
        R"({at: [0, 200, -5], MeshRenderer: {mesh: {parts: [{size: [60, 60, 1], color: "#ff0000", shade: 0}]}}})");
    const Handle<ColorMatrixEffect> effect = m_camera->Object()->Add<ColorMatrixEffect>();
    // Blue is read from green, so a second pass would turn a blue crate black. Blue in the later
    // frames shows that the matrix is not applied again to its own result.
    effect->SetMatrix({Vec4{1, 0, 0, 0}, Vec4{0}, Vec4{0, 1, 0, 0}});  // green shows as blue
    for (int frame = 0; frame < 4; ++frame) {
        mover->SetPosition({frame * 100.0f - 150, 200, -5});
        const Bitmap shot = Screenshot::Take();
        EXPECT_EQ(At(shot, -50, 0), kBlue) << frame;
        EXPECT_EQ(At(shot, 0, 0), kBlack) << frame;
        EXPECT_EQ(At(shot, frame * 100.0f - 150, 200), kRed) << frame;
        EXPECT_EQ(At(shot, frame * 100.0f - 250, 200), kBlack) << frame;
    }
    effect->SetEnabled(false);
    EXPECT_EQ(At(Screenshot::Take(), -50, 0), kGreen);
}

}  // namespace

namespace {

// A mesh made at run time draws its lines one pixel wide, a new geometry replaces the old on the screen, and an index
// past the vertices leaves the mesh empty.
TEST_F(ImageEffectTest, AMeshOfLinesMadeAtRunTimeDrawsThemAndCanBeMadeAgain) {
    m_square->SetActive(false);
    const Handle<SceneObject> grid = Spawn("MeshRenderer: {}");
    const auto mesh = MakeRef<Mesh>();
    grid->Get<MeshRenderer>()->mesh = mesh;
    const Pixel green{0, 255, 0, 255};
    const auto line = [&](Vec3 from, Vec3 to) {
        return std::vector<Mesh::Vertex>{{from, Vec2(0), Pixel{0, 255, 0, 255}}, {to, Vec2(0), Pixel{0, 255, 0, 255}}};
    };
    // The third index has no partner and is dropped, leaving one line. The .5 puts it on the
    // centres of pixel row 100.
    mesh->SetGeometry(line({-200.5f, 100.5f, 0}, {200.5f, 100.5f, 0}), {0, 1, 0}, MeshTopology::Lines);
    EXPECT_EQ(mesh->Indices().size(), 2u);
    Bitmap shot = Screenshot::Take();
    EXPECT_EQ(At(shot, 0, 100), green);
    EXPECT_EQ(At(shot, 0, 102), kBlack);
    EXPECT_EQ(At(shot, 0, 98), kBlack);

    mesh->SetGeometry(line({-100.5f, -200, 0}, {-100.5f, 200, 0}), {0, 1}, MeshTopology::Lines);
    shot = Screenshot::Take();
    EXPECT_EQ(At(shot, 0, 100), kBlack);
    EXPECT_EQ(At(shot, -101, 50), green);

    // Two vertices allow indices 0 and 1 only. The earlier geometry is not kept either, so the
    // vertical line disappears.
    mesh->SetGeometry(line({0, 0, 0}, {1, 1, 0}), {0, 2}, MeshTopology::Lines);
    EXPECT_TRUE(mesh->Indices().empty());
    EXPECT_EQ(At(Screenshot::Take(), -101, 50), kBlack);
}

}  // namespace
