// The gacha's guide creature: its faces are quarters of one sheet, and its clip changes them as it plays.
#include "engine/animation/clip_player.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/shop/gacha/gacha_popy_model.h"
#include "support/game_ui_fixture.h"

namespace {

class GuideCreature : public GameUiTest {
protected:
    Handle<GachaPopyModel> Make() {
        return Spawn("use: Game/Chara/Popy/Popy_UI_Gacha", m_systemUi)->Get<GachaPopyModel>();
    }
    static Vec2 Face(const Handle<GachaPopyModel>& popy) { return popy->m_sRenderer->SharedMaterial(1)->textureOffset; }
};

TEST_F(GuideCreature, EachFaceIsAQuarterOfTheSheet) {
    const Handle<GachaPopyModel> popy = Make();
    // Drawn among the widgets first, which gives the renderer copies of its materials.
    Step();
    ASSERT_TRUE(popy->m_sRenderer->SharedMaterial(1)->texture) << "the face sheet";
    for (const auto& [id, offset] : {std::pair{1, Vec2(0.5f, 0)},
                                     {2, Vec2(0, 0.5f)},
                                     {3, Vec2(0.5f, 0.5f)},
                                     {0, Vec2(0)},
                                     {7, Vec2(0)},
                                     {-1, Vec2(0)}}) {
        SCOPED_TRACE(id);
        popy->SetEmotion(2);
        popy->SetEmotion(id);
        EXPECT_EQ(Face(popy), offset);
    }
}

TEST_F(GuideCreature, ItsClipTurnsItSurprisedThenStarryEyed) {
    const Handle<GachaPopyModel> popy = Make();
    EXPECT_EQ(Face(popy), Vec2(0)) << "calm as it is made";
    StepSeconds(0.5f);
    EXPECT_EQ(Face(popy), GachaPopyModel::EmotionOffset(1));
    StepSeconds(1.0f);
    EXPECT_EQ(Face(popy), GachaPopyModel::EmotionOffset(3));
}

}  // namespace
