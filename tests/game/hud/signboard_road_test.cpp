// A signboard's balloon on the lakeside: it fades in while the player stands within its distance, measured across the
// ground alone, and fades out and hides once the player is no longer that near.
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_kanban.h"
#include "support/road_fixture.h"

namespace {

using eStep = Game_UI_Kanban::eMainStep;

class SignboardRoad : public RoadTest {};

TEST_F(SignboardRoad, ShowsWhileThePlayerStandsWithinItsDistanceOnTheGround) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(player);
    const Handle<Game_UI_Kanban> sign =
        Resources::Instantiate("UI/Field/Kanban", player->Object()->Parent())->Get<Game_UI_Kanban>();
    ASSERT_TRUE(sign);
    Game().StepSeconds(0.1f);
    ASSERT_FALSE(sign->m_targetChild->IsActive()) << "hidden until the player comes near";
    // Though it stands in the field, the camera of the UI draws it.
    const Handle<Camera> ui = System_CameraResizer_NGUI::GetCamera();
    ASSERT_TRUE(ui);
    EXPECT_TRUE(ui->CullingMask() & (1 << sign->m_targetChild->Layer())) << "on layer " << sign->m_targetChild->Layer();

    struct Case {
        Vec3 away;
        bool shown;
    };
    // The distance is 4: only the ground counts, so a sign far above or below the player is as near as its footing.
    for (const Case& c : {Case{{3.9f, 0, 0}, true}, Case{{0, 0, 4.1f}, false}, Case{{2.4f, 30, 2.4f}, true},
                          Case{{2.9f, -30, 2.9f}, false}, Case{{0, 0, -3}, true}}) {
        sign->SetKanbanText(player->Object()->Position() + c.away, "ボートのりば", 4, Vec3(0, 0.72f, 0));
        Game().StepSeconds(1);
        EXPECT_EQ(sign->m_targetChild->IsActive(), c.shown) << c.away.x << ", " << c.away.y << ", " << c.away.z;
        EXPECT_EQ(sign->Step(), c.shown ? eStep::Visible : eStep::Wait);
    }
}

}  // namespace
