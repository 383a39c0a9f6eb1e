// The names and bars of the party in the first lakeside battle, as a player meets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/ui_rect.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "support/road_fixture.h"

namespace {

class BattleGaugeRoad : public RoadTest {};

// How far under the crown of a head a bar's foot may lie.
constexpr float kOnTheHair = 15;

// Each member of the party, the archer who stands at the back of the line too, has its name and bar over the top of
// its head, below the turn order: the archer's head stood up under the turn order, and its name lay across its face.
TEST_F(BattleGaugeRoad, EveryMembersNameStandsOverItsHead) {
    EnterLakeside();
    MeetUntilTheTurnBar(SharedEnemy());
    Do("seconds 2");
    int members = 0;
    for (const Handle<Game_UI_LifeGauge_Base>& gauge : SceneObject::FindAll<Game_UI_LifeGauge_Base>()) {
        const Ref<BattleCharaData>& target = gauge->Target();
        const Handle<Label> name = gauge->m_textLabel_CharaName;
        if (!target || !target->targetObj || !name || target->GetNode_LifeGauge() || !gauge->IsDrawn()) continue;
        SCOPED_TRACE(name->text);
        const SceneObject& space = *gauge->Object()->Parent();
        float top = std::numeric_limits<float>::lowest();
        for (const Handle<MeshRenderer>& part : target->targetObj->GetAllInChildren<MeshRenderer>()) {
            if (!part->IsEnabled() || !part->mesh) continue;
            const Mat4& toWorld = part->Object()->LocalToWorld();
            for (const Vec3& corner : part->mesh->Corners())
                top = std::max(top, space.ToLocal(Game_UI_BA_Manager::HudPosition(Vec3(toWorld * Vec4(corner, 1)))).y);
        }
        float bottom = std::numeric_limits<float>::max();
        for (const Vec3& corner : gauge->m_lifeGauge_Fast->Object()->Get<UiRect>()->WorldCorners())
            bottom = std::min(bottom, space.ToLocal(corner).y);
        // The bar's foot may lie on the top of the hair, whose box reaches a little over what it draws, but not across
        // the face, as it did some forty units under the crown.
        EXPECT_GE(bottom, top - kOnTheHair)
            << "the bar across the head, its foot " << top - bottom << " under the crown";
        ++members;
    }
    EXPECT_EQ(members, 4) << "the party of four";
}

}  // namespace
