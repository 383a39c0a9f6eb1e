// Notices in a battle, such as a player joining it, come in where they leave the turn bar, the gauges' names, the
// combatants and the party's skills in sight, on every shape of screen; once the bar is gone they come in at the top
// edge again, where in the field they stand over the quests' guide.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/ui_root.h"
#include "engine/widgets/widget.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/ui/information_manager.h"
#include "support/boxes.h"
#include "support/road_fixture.h"

namespace {

class BattleNoticeRoad : public RoadTest {
protected:
    // The ticker's band while it shows this notice.
    Box NoticeBox(const std::string& text) {
        InformationManager::Instance()->Init(text);
        Do("wait " + text + "\nseconds 0.4");
        const Handle<SceneObject> band = InformationManager::Instance()->Object()->FindChild("Strip/Band");
        EXPECT_TRUE(band);
        const Box box = BoxOf(*band->Get<Widget>());
        Do("gone " + text + " 5");
        return box;
    }
};

TEST_F(BattleNoticeRoad, AJoinNoticeLeavesTheTurnBarInSight) {
    EnterLakeside();
    // In the field it stands over the quests' guide, below the bars of the room's players at the top edge.
    const Box inField = NoticeBox("お知らせです");

    MeetUntilTheTurnBar(SharedEnemy());
    const Handle<BattleTurnIconManger> bar = Game_UI_BA_Manager::GetInst()->m_turnManager;

    for (const auto& [width, height] : {std::pair{1136, 640}, {1024, 768}, {1280, 640}}) {
        Do("screen " + std::to_string(width) + " " + std::to_string(height) + "\nseconds 0.5");
        const std::string joined = "リドット" + std::to_string(width) + "さんが参戦しました！";
        InformationManager::Instance()->Init(joined);
        Do("wait " + joined + "\nseconds 0.4");
        Game().WaitUntil([&] { return bar->Object()->IsActiveInHierarchy(); }, "the turn bar", 1);
        Game().Step();
        if (const char* folder = std::getenv("TEST_SHOTS"))
            Do("shot " + std::string(folder) + "/battle_notice_" + std::to_string(width) + ".png");
        const Box notice = BoxOf(*InformationManager::Instance()->Object()->FindChild("Strip/Band")->Get<Widget>());
        EXPECT_FALSE(notice.Overlaps(BoxOf(*bar->Object()->Get<Widget>()))) << width << "x" << height;
        int names = 0;
        for (const Handle<Game_UI_LifeGauge_Base>& gauge : SceneObject::FindAll<Game_UI_LifeGauge_Base>()) {
            const Handle<Label> name = gauge->m_textLabel_CharaName;
            if (!name || name->text.empty() || !name->Object()->IsActiveInHierarchy()) continue;
            ++names;
            EXPECT_FALSE(notice.Overlaps(BoxOf(*name))) << width << "x" << height << " covers " << name->text;
        }
        EXPECT_GE(names, 2) << "the party's and the jelly's gauges";
        // Nor the combatants: the jelly stands in front, low in the middle.
        int bodies = 0;
        for (const Handle<Game_UI_LifeGauge_Base>& gauge : SceneObject::FindAll<Game_UI_LifeGauge_Base>()) {
            const Ref<BattleCharaData>& target = gauge->Target();
            if (!target || !target->targetObj || !target->targetObj->IsActiveInHierarchy()) continue;
            for (const Handle<MeshRenderer>& part : target->targetObj->GetAllInChildren<MeshRenderer>()) {
                if (part->Object()->Name() == "chara_shadow" || !part->Object()->IsActiveInHierarchy()) continue;
                const Bounds bounds = part->WorldBounds();
                Box seen{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
                for (int corner = 0; corner < 8; ++corner) {
                    const Vec3 at((corner & 1) ? bounds.max.x : bounds.min.x,
                                  (corner & 2) ? bounds.max.y : bounds.min.y,
                                  (corner & 4) ? bounds.max.z : bounds.min.z);
                    seen.min = glm::min(seen.min, Vec2(Game_UI_BA_Manager::HudPosition(at)));
                    seen.max = glm::max(seen.max, Vec2(Game_UI_BA_Manager::HudPosition(at)));
                }
                ++bodies;
                EXPECT_FALSE(notice.Overlaps(seen))
                    << width << "x" << height << " covers " << target->charaName << "'s " << part->Object()->Name();
            }
        }
        EXPECT_GT(bodies, 0) << "the combatants' bodies";
        const Handle<SceneObject> skills = Game_UI_BA_Manager::GetInst()->Object()->FindChild("SkillGauges");
        for (const Handle<Widget>& panel : skills->GetAllInChildren<Widget>())
            if (panel->Object()->IsActiveInHierarchy())
                EXPECT_FALSE(notice.Overlaps(BoxOf(*panel))) << width << "x" << height << " covers the skills";
        Do("gone " + joined + " 5");
    }

    // As at the battle's end: without the bar, the notice is back at the top edge, which no bars of the field hold
    // then.
    Do("screen 1136 640\nseconds 0.5");
    bar->SetDrawEnable(false);
    const Box again = NoticeBox("またお知らせです");
    const float top = UiRoot::ScreenSize().y * UiRoot::Scale() / 2.0f;
    EXPECT_LE(again.max.y, top);
    EXPECT_GT(again.max.y, top - (again.max.y - again.min.y)) << "away from the top edge";
    EXPECT_GT(again.min.y, inField.max.y);
    EXPECT_FLOAT_EQ(again.min.x, inField.min.x);
}

}  // namespace
