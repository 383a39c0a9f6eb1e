/*
 * Draws flat quads through a mesh renderer and compares pixels to check which material each part
 * takes and which atlas cell a face shows. Both tests change the renderer's own materials between
 * screenshots, so they also check that such changes reach the next picture.
 */
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screenshot.h"
#include "support/engine_fixture.h"

namespace {

constexpr Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// Two columns of four rows; the left column is red, green, (clear), blue from the top, the right one white.
constexpr std::string_view kAtlasSvg = R"(<svg width="40" height="80">
<rect width="20" height="20" fill="#ff0000"/><rect y="20" width="20" height="20" fill="#00ff00"/>
<rect y="60" width="20" height="20" fill="#0000ff"/><rect x="20" width="20" height="80" fill="#ffffff"/></svg>)";

class ModelPartsTest : public EngineTest {
protected:
    void SetUp() override {
        Spawn("Camera: {orthographic: true, orthographicSize: 320, nearClip: -100, farClip: 100}");
    }

    static Pixel At(const Bitmap& shot, float x, float y) {
        // The view is 640 units high whatever the display's height, so positions scale with the
        // shot: at 320 rows, x = 100 lies 50 columns from the centre.
        const float scale = shot.height / 640.0f;
        return shot.At(shot.width / 2 + Math::FloorToInt(x * scale), shot.height / 2 - 1 - Math::FloorToInt(y * scale));
    }
};

TEST_F(ModelPartsTest, EachPartDrawsWithTheMaterialSlotItNamesOrTheLastThereIs) {
    const Handle<MeshRenderer> renderer = Spawn(R"(
at: [0, 0, 10]
MeshRenderer:
  mesh:
    parts:
      - {shape: Quad, at: [-100, 0, 0], size: [50, 50, 1], shade: 0}
      - {shape: Quad, at: [0, 0, 0], size: [50, 50, 1], shade: 0, slot: 1}
      - {shape: Quad, at: [100, 0, 0], size: [50, 50, 1], shade: 0, slot: 4}
  material: {color: "#ff0000"}
  moreMaterials: [{color: "#00ff00"}]
)")
                                              ->Get<MeshRenderer>();
    // A part that names no slot takes slot 0, the main material. Slot 1 is the first of
    // moreMaterials, and slot 4 falls back to it as the last.
    Bitmap shot = Screenshot::Take();
    EXPECT_EQ(At(shot, -100, 0), kRed);
    EXPECT_EQ(At(shot, 0, 0), kGreen);
    EXPECT_EQ(At(shot, 100, 0), kGreen);

    EXPECT_EQ(renderer->MaterialCount(), 2);
    renderer->OwnMaterial(1)->color = Color::FromRgb(0x0000ff);
    shot = Screenshot::Take();
    EXPECT_EQ(At(shot, 0, 0), kBlue);
    EXPECT_EQ(At(shot, -100, 0), kRed);

    // The outer quads' centres at -100 and 100 plus half of 50 give -125 and 125. A quad is flat,
    // so its z size adds no depth.
    const Bounds bounds = renderer->WorldBounds();
    EXPECT_EQ(bounds.min, Vec3(-125, -25, 10));
    EXPECT_EQ(bounds.max, Vec3(125, 25, 10));
}

TEST_F(ModelPartsTest, AFaceShowsTheAtlasCellThatItsOffsetsPick) {
    const Handle<MeshRenderer> face = Spawn(R"(
at: [0, 0, 10]
MeshRenderer:
  mesh: {parts: [{shape: Quad, size: [200, 200, 1], shade: 0}]}
  material: {shader: Face, blend: Cutout, color: "#ffffff00"}
)")
                                          ->Get<MeshRenderer>();
    const Ref<Material> look = face->OwnMaterial();
    look->SetTexture(Material::kEyeTexture, Texture::FromBytes(kAtlasSvg));
    EXPECT_TRUE(look->HasProperty(Material::kEyeOffsetY));
    EXPECT_TRUE(look->HasProperty("_Color"));
    EXPECT_FALSE(look->HasProperty("_OutlineSize"));
    look->SetFloat("_OutlineSize", 0.1f);
    EXPECT_TRUE(look->HasProperty("_OutlineSize"));

    // Open eyes at (0, 0) and (0, 1) alike, since the atlas repeats; then closed, then the other column.
    const std::pair<Vec2, Pixel> cells[] = {
        {{0, 0}, kBlue}, {{0, 1}, kBlue}, {{0, 0.75f}, kRed}, {{0, 0.5f}, kGreen}, {{0.5f, 0.75f}, kWhite}};
    // Y offsets count rows of a quarter from the bottom: 0 is blue, 0.5 green, 0.75 red, and 1
    // wraps round to blue. X = 0.5 picks the white column.
    for (const auto& [offset, expected] : cells) {
        look->SetFloat(Material::kEyeOffsetX, offset.x);
        look->SetFloat(Material::kEyeOffsetY, offset.y);
        EXPECT_EQ(At(Screenshot::Take(), 0, 0), expected) << offset.x << ", " << offset.y;
    }
    // A clear cell shows nothing of a cut-out face.
    look->SetFloat(Material::kEyeOffsetX, 0);
    // This is the row without a rectangle. X had to return to 0 first, as the last case left it on
    // the column that is white in every row.
    look->SetFloat(Material::kEyeOffsetY, 0.25f);
    EXPECT_EQ(At(Screenshot::Take(), 0, 0), (Pixel{0, 0, 0, 255}));
}

}  // namespace
