// The look a player chooses in the editor is the body that the field shows, at once and after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/render/bitmap.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screenshot.h"
#include "engine/scene/scene_object.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/player/game_chara_base.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/home/chara_edit_manager.h"
#include "game/net/schema/make_chara_data.h"
#include "play/player.h"
#include "play/playground.h"
#include "support/content_ui_fixture.h"

namespace {

using Kind = Game_Chara_Base::eModelKind;

// The editor's swatch nearest to a pixel of the model.
int NearestSwatch(const Pixel& pixel) {
    int nearest = -1;
    float best = 1e9f;
    for (int i = 0; i < CharaEditHead::sacCOLOR.Count(); ++i) {
        const Color swatch = CharaEditHead::sacCOLOR[i];
        const float dr = swatch.r * 255 - pixel.r, dg = swatch.g * 255 - pixel.g, db = swatch.b * 255 - pixel.b;
        if (const float distance = dr * dr + dg * dg + db * db; distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

class AvatarLookColours : public ContentUiTest {
protected:
    AvatarLookColours() { m_chara = Spawn("{name: Chara, Game_Chara_Base: {}}")->Get<Game_Chara_Base>(); }

    void Build(int color) {
        const auto mk = MakeRef<MakeCharaData>();
        mk->raceKind = eRaceKind::Human_Female;
        mk->charaId = mk->headId = 2;
        mk->eyeId = mk->hairId = 1;
        mk->skinColor = 1;
        mk->eyeColor = mk->hairColor = color;
        m_chara->MakeCharaObject(mk, false, true, eAnimator::EnumMax);
        ASSERT_TRUE(StepUntil([this] { return m_chara->IsLoaded() && !m_chara->IsLoadReserve(); }));
    }
    Ref<Material> MaterialOf(Kind kind, std::string_view child) const {
        const Handle<SceneObject> part = m_chara->GetPartsObject(kind);
        const Handle<SceneObject> shown = part ? part->FindChild(child) : nullptr;
        return shown ? shown->Get<MeshRenderer>()->SharedMaterial() : nullptr;
    }

    Handle<Game_Chara_Base> m_chara;
};

// Colour id n is the editor's swatch n - 1: the hair and the irises the model wears show that swatch's colour.
TEST_F(AvatarLookColours, HairAndEyesShowTheSwatchThePlayerPicked) {
    // The open eyes' cell of the eye atlas, and a point of the left iris between its pupil and its rim.
    constexpr int kIrisX = 34, kIrisY = 128 + 68;
    for (int color = 1; color <= CharaEditHead::sacCOLOR.Count(); ++color) {
        Build(color);
        const Ref<Material> hair = MaterialOf(Kind::eHAIR, "Hair");
        ASSERT_TRUE(hair && hair->texture) << color;
        const Bitmap hairPixels = hair->texture->Rasterize(1);
        EXPECT_EQ(NearestSwatch(hairPixels.At(hairPixels.width / 2, hairPixels.height / 2)), color - 1)
            << "hair colour " << color;
        const Ref<Material> face = MaterialOf(Kind::eHEAD, "Face");
        ASSERT_TRUE(face && face->GetTexture(Material::kEyeTexture)) << color;
        const Bitmap eyes = face->GetTexture(Material::kEyeTexture)->Rasterize(1);
        EXPECT_EQ(NearestSwatch(eyes.At(kIrisX, kIrisY)), color - 1) << "eye colour " << color;
    }
}

// A woman with the third hair in the fifth colour, the third skin and the fourth eye colour.
constexpr std::string_view kEditLook = R"(include steps/first_login.steps
tap "メニュー"
tap "その他"
tap "キャラエディット"
tap "髪"
tap UI_CharaMake_Root/Select/Frame/HeadPanel/Colors/View/Rows/04
tap UI_CharaMake_Root/Select/Frame/HeadPanel/Forms/View/Rows/002
tap "肌"
tap UI_CharaMake_Root/Select/Frame/HeadPanel/Colors/View/Rows/02
tap "目"
tap UI_CharaMake_Root/Select/Frame/HeadPanel/Colors/View/Rows/03
tap "決定"
gone "決定"
tap UI_OtherMenu/Frame/Close
gone UI_OtherMenu
tap Launcher/Menu/Body/Frame/Close
)";

constexpr std::string_view kToTheField = R"(preference MapMulti 0
tap "フィールドへ"
scene Field
)";

void ExpectTheEditedLook(const MakeCharaData& shown, const char* where) {
    EXPECT_EQ(shown.raceKind, eRaceKind::Human_Female) << where;
    EXPECT_EQ(shown.headId, 2) << where;
    EXPECT_EQ(shown.hairId, 3) << where;
    EXPECT_EQ(shown.hairColor, 5) << where;
    EXPECT_EQ(shown.skinColor, 3) << where;
    EXPECT_EQ(shown.eyeColor, 4) << where;
}

Ref<MakeCharaData> FieldAvatarLook(Player& player) {
    player.WaitUntil(
        [] {
            const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
            return avatar && avatar->IsLoaded() && !avatar->IsLoadReserve();
        },
        "the avatar's model");
    return Game_Chara_MA_Player::GetInst()->GetMakeCharaData();
}

TEST(AvatarLook, AnEditedLookIsTheFieldAvatarsAtOnce) {
    Player player;
    player.Do(kEditLook);
    ExpectTheEditedLook(*GameStateManager::GetPlayerCharaMakeData(), "in the party");
    player.Do(kToTheField);
    ExpectTheEditedLook(*FieldAvatarLook(player), "in the field");
}

TEST(AvatarLook, AnEditedLookIsTheFieldAvatarsAfterARestart) {
    Playground playground;
    playground.Play(kEditLook);
    Player player(playground);
    player.Do("include steps/login.steps");
    player.Do(kToTheField);
    ExpectTheEditedLook(*FieldAvatarLook(player), "in the field after a restart");
}

// Enrolment under either gender, up to the academy, where the first day's greetings have been closed.
std::string EnrolAs(std::string_view gender) {
    return fmt::format(R"(include steps/to_title.steps
tap "タップしてスタート"
tap "{}"
tap "はじめる"
tap "はい"
scene Academy
wait "来てくれたんだね、*"
seconds 2
tap Content
wait "毎日の積み重ねが、*"
seconds 2
tap Content
gone "本日のボーナス"
tap UI_QuestMission_Wid/Frame/Close
tap UI_Web_View/Moving/Frame/Close
wait "奥へ"
)",
                       gender);
}

// The lowest point of the hair that the field's avatar wears, about its head's origin at the jaw.
float HairBottom(const Game_Chara_Base& avatar) {
    const Handle<SceneObject> part = avatar.GetPartsObject(Kind::eHAIR);
    const Handle<SceneObject> hair = part ? part->FindChild("Hair") : nullptr;
    const Handle<MeshRenderer> renderer = hair ? hair->Get<MeshRenderer>() : nullptr;
    return renderer && renderer->mesh ? renderer->mesh->Min().y : 1e9f;
}

// Whether a line from the back to the front of the body, at that height in the middle, meets what the body wears
// below the waist: it does through a skirt, and not through trousers or a coat parted over them.
bool ClothedBetweenTheLegs(const Game_Chara_Base& avatar, float height) {
    const Handle<SceneObject> part = avatar.GetPartsObject(Kind::eBODY);
    const Handle<SceneObject> clothes = part ? part->FindChild("Mesh_Body") : nullptr;
    const Handle<MeshRenderer> renderer = clothes ? clothes->Get<MeshRenderer>() : nullptr;
    if (!renderer || !renderer->mesh) return false;
    const std::span<const Mesh::Vertex> vertices = renderer->mesh->Vertices();
    const std::span<const std::uint32_t> indices = renderer->mesh->Indices();
    // Where each triangle crosses the body's middle plane, x = 0: the segment there, in (z, y), must pass the height.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3 corner[3] = {vertices[indices[i]].position, vertices[indices[i + 1]].position,
                                vertices[indices[i + 2]].position};
        std::vector<float> ys;
        for (int a = 0; a < 3; ++a) {
            const Vec3 p = corner[a], q = corner[(a + 1) % 3];
            if ((p.x < 0) == (q.x < 0) || p.x == q.x) continue;
            ys.push_back(p.y + (q.y - p.y) * (0 - p.x) / (q.x - p.x));
        }
        if (ys.size() == 2 && std::min(ys[0], ys[1]) <= height && height <= std::max(ys[0], ys[1])) return true;
    }
    return false;
}

// A new player of the gender chosen at enrolment is that gender in the field, in its own hair: the man's short cut
// stays above the jaw, the woman's falls past it; the apprentice's coat that both wear parts over the legs, so that
// the man wears no skirt. One game runs in a process, so each gender has its test.
void ExpectEnrolledInTheField(std::string_view gender, eRaceKind race) {
    Player player;
    player.Do(EnrolAs(gender));
    player.Do("tap \"フィールドへ\"\nscene Field\n");
    const Ref<MakeCharaData> look = FieldAvatarLook(player);
    EXPECT_EQ(look->raceKind, race);
    const float bottom = HairBottom(*Game_Chara_MA_Player::GetInst());
    if (race == eRaceKind::Human_Male)
        EXPECT_GT(bottom, 0) << "the man's hair reaches below the jaw";
    else
        EXPECT_LT(bottom, -0.1f) << "the woman's hair is short";
    EXPECT_FALSE(ClothedBetweenTheLegs(*Game_Chara_MA_Player::GetInst(), 0.6f)) << "a skirt, body " << look->bodyId;
}

TEST(AvatarLook, AManChosenAtEnrolmentIsAManInTheField) {
    ExpectEnrolledInTheField("男性", eRaceKind::Human_Male);
}

TEST(AvatarLook, AWomanChosenAtEnrolmentIsAWomanInTheField) {
    ExpectEnrolledInTheField("女性", eRaceKind::Human_Female);
}

// A new player's look in the editor, face on: above the white rim of each eye and its dark outline lies the brow's
// skin, not the fringe, which keeps clear of the eyes.
TEST(AvatarLook, TheFringeLeavesTheEyesClear) {
    Player player;
    player.Do(R"(include steps/first_login.steps
                 tap "メニュー"
                 tap "その他"
                 tap "キャラエディット"
                 tap "性別"
                 wait body0001
                 seconds 1)");
    const Bitmap shot = Screenshot::Take();
    ASSERT_EQ(shot.width, 1136);
    // Where the editor shows the model's head.
    constexpr int kLeft = 150, kRight = 450, kTop = 100, kBottom = 300;
    const auto white = [](const Pixel& p) { return p.r >= 235 && p.g >= 235 && p.b >= 235; };
    int rim = -1;
    for (int y = kTop; y < kBottom && rim < 0; ++y)
        for (int x = kLeft; x < kRight; ++x)
            if (white(shot.At(x, y))) rim = y;
    ASSERT_GT(rim, kTop + 8) << "no eye on the face";
    constexpr int kAboveTheOutline = 4;
    int columns = 0;
    for (int x = kLeft; x < kRight; ++x) {
        if (!white(shot.At(x, rim))) continue;
        ++columns;
        const Pixel& above = shot.At(x, rim - kAboveTheOutline);
        EXPECT_GT((299 * above.r + 587 * above.g + 114 * above.b) / 1000, 150)
            << "hair over the eye at column " << x << ": " << int(above.r) << "," << int(above.g) << ","
            << int(above.b);
    }
    EXPECT_GT(columns, 0);
}

}  // namespace
