// The names and bars of the party in the first lakeside battle, as a player meets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <limits>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/ui_rect.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_enemy_base.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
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

// Where a gauge's bar and the model it names are seen on the HUD, in the gauges' own units.
struct Seen {
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    float top = std::numeric_limits<float>::lowest(), bottom = std::numeric_limits<float>::max();
    void Add(Vec2 at) {
        left = std::min(left, at.x), right = std::max(right, at.x);
        top = std::max(top, at.y), bottom = std::min(bottom, at.y);
    }
};

Seen ModelSeen(const BattleCharaData& target, const SceneObject& space) {
    Seen seen;
    for (const Handle<MeshRenderer>& part : target.targetObj->GetAllInChildren<MeshRenderer>()) {
        if (!part->IsEnabled() || !part->mesh) continue;
        const Mat4& toWorld = part->Object()->LocalToWorld();
        for (const Vec3& corner : part->mesh->Corners())
            seen.Add(Vec2(space.ToLocal(Game_UI_BA_Manager::HudPosition(Vec3(toWorld * Vec4(corner, 1))))));
    }
    return seen;
}

Seen BarSeen(const Game_UI_LifeGauge_Base& gauge, const SceneObject& space) {
    Seen seen;
    for (const Vec3& corner : gauge.m_lifeGauge_Fast->Object()->Get<UiRect>()->WorldCorners())
        seen.Add(Vec2(space.ToLocal(corner)));
    return seen;
}

// The gauge of an enemy whose model hangs it from its own node.
Handle<Game_UI_LifeGauge_Base> EnemysGauge() {
    Handle<Game_UI_LifeGauge_Base> gauge;
    for (const Handle<Game_UI_LifeGauge_Base>& each : SceneObject::FindAll<Game_UI_LifeGauge_Base>())
        if (each->Target() && each->Target()->targetObj && each->Target()->GetNode_LifeGauge()) gauge = each;
    return gauge;
}

// How far over the top of its model an enemy's bar may stand: its name and the bar's own height, and a little.
constexpr float kOverTheModel = 90;

// Every enemy of the battle keeps its name and bar just over its model through the turns, while it steps up to the
// party to strike and while the chain's count stands beside it: a cotton beast's bar hung some 250 over its model
// above the archer it stood in front of, and the jelly king's lay across the middle of its body.
TEST_F(BattleGaugeRoad, EveryEnemysBarStaysJustOverItsModel) {
    EnterLakeside();
    MeetUntilTheTurnBar(SharedEnemy());
    Do("seconds 1");
    int enemies = 0, frames = 0;
    float highest = 0, lowest = 0;
    Game().WaitUntil(
        [&] {
            for (const Handle<Game_UI_LifeGauge_Base>& gauge : SceneObject::FindAll<Game_UI_LifeGauge_Base>()) {
                const Ref<BattleCharaData>& target = gauge->Target();
                if (!target || !target->targetObj || !target->GetNode_LifeGauge() || !gauge->IsDrawn()) continue;
                if (!target->targetObj->IsActiveInHierarchy() || target->IsDown()) continue;
                const SceneObject& space = *gauge->Object()->Parent();
                const Seen model = ModelSeen(*target, space), bar = BarSeen(*gauge, space);
                if (model.left > model.right) continue;
                enemies = std::max(enemies, 1);
                const float over = bar.bottom - model.top;
                highest = std::max(highest, over), lowest = std::min(lowest, over);
                EXPECT_LE(over, kOverTheModel) << target->charaName << "'s bar floats over it, frame " << frames;
                EXPECT_GE(over, -kOnTheHair) << target->charaName << "'s bar lies across it, frame " << frames;
                EXPECT_TRUE(bar.left < model.right && model.left < bar.right)
                    << target->charaName << "'s bar stands beside it, frame " << frames;
            }
            ++frames;
            const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
            return testing::Test::HasFailure() || frames >= 1200 || !hud || !hud->m_turnManager ||
                   !hud->m_turnManager->Object()->IsActiveInHierarchy();
        },
        "the battle's turns", 60);
    EXPECT_EQ(enemies, 1) << "an enemy's gauge was seen";
    std::cout << "bars from " << lowest << " to " << highest << " over their models in " << frames << " frames\n";
}

// Each enemy model of the tables, stood in turn where the battle's enemy stands, has its name and bar just over it: the
// jelly king's crown, the wisp's flame and the cotton beast's ears as well as the plain jelly's top.
TEST_F(BattleGaugeRoad, EachEnemyModelHasItsBarJustOverIt) {
    EnterLakeside();
    MeetUntilTheTurnBar(SharedEnemy());
    Do("seconds 1");
    const Handle<Game_UI_LifeGauge_Base> gauge = EnemysGauge();
    ASSERT_TRUE(gauge) << "an enemy's gauge";
    const Handle<SceneObject> root = gauge->Target()->targetObj;
    int models = 0;
    for (const Ref<EnemyInfo>& row : MasterData::Enemy->List()) {
        SCOPED_TRACE(row->strName);
        if (const Handle<Game_Enemy_Base> old = root->Get<Game_Enemy_Base>()) DestroyImmediate(old);
        for (const Handle<SceneObject>& child : root->Children()) DestroyImmediate(child);
        bool made = false;
        root->Add<Game_Enemy_Base>()->SetData_B(MakeRef<MultiPlay_EnemyMemberData>(row->DF, 0, 1),
                                                [&](Handle<SceneObject>) { made = true; });
        Game().WaitUntil([&] { return made; }, "the model", 30);
        gauge->Target()->SetData(root, gauge->Target()->charaName);
        Do("frames 10");
        // The enemy that the party strikes meanwhile may fall, and takes its gauge with it.
        if (!gauge || !gauge->IsDrawn() || gauge->Target()->IsDown()) break;
        const SceneObject& space = *gauge->Object()->Parent();
        const Seen model = ModelSeen(*gauge->Target(), space), bar = BarSeen(*gauge, space);
        ASSERT_LT(model.left, model.right);
        EXPECT_LE(bar.bottom - model.top, kOverTheModel) << "the bar floats over it";
        EXPECT_GE(bar.bottom - model.top, -kOnTheHair) << "the bar lies across it";
        EXPECT_TRUE(bar.left < model.right && model.left < bar.right) << "the bar stands beside it";
        ++models;
    }
    EXPECT_EQ(models, MasterData::Enemy->List().Count()) << "every model was seen";
}

// An enemy's name and bar keep to its model where the HUD takes every place within their reach over it, as the chain's
// count and the displaced names of the party did while a chain ran: set down at the first clear place up its column,
// the jelly's stood some 200 over it, at the party's heads. They stay with the model, under the piece if they must.
TEST_F(BattleGaugeRoad, AnEnemysBarStaysOverItWhereTheHudTakesEveryPlaceInReach) {
    EnterLakeside();
    MeetUntilTheTurnBar(SharedEnemy());
    Do("seconds 1");
    const Handle<Game_UI_LifeGauge_Base> gauge = EnemysGauge();
    ASSERT_TRUE(gauge) << "an enemy's gauge";
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    ASSERT_TRUE(hud && hud->m_turnManager);
    const Handle<SceneObject> piece = hud->m_turnManager->Object();
    // The turn order, wider than the reach of the name to either side and drawn taller, is held over the model each
    // frame, from under its feet to higher than the name may rise above it.
    piece->SetLocalScale(Vec3(1, 3.5f, 1));
    int frames = 0;
    Game().WaitUntil(
        [&] {
            if (!gauge || !gauge->IsDrawn() || gauge->Target()->IsDown()) return true;
            const SceneObject& space = *gauge->Object()->Parent();
            const Seen model = ModelSeen(*gauge->Target(), space);
            const Vec3 over = space.ToWorld(Vec3((model.left + model.right) / 2, model.top + 15, 0));
            if (frames > 0) {
                const Seen bar = BarSeen(*gauge, space);
                EXPECT_LE(bar.bottom - model.top, kOverTheModel) << "the bar left its model, frame " << frames;
                EXPECT_GE(bar.bottom, model.bottom) << "the bar under its model, frame " << frames;
                EXPECT_TRUE(bar.left < model.right && model.left < bar.right)
                    << "the bar stands beside it, frame " << frames;
            }
            piece->SetPosition(Vec3(over.x, over.y, piece->Position().z));
            return testing::Test::HasFailure() || ++frames >= 30;
        },
        "the held turn order", 10);
    EXPECT_GE(frames, 10) << "frames with the turn order over the enemy";
}

}  // namespace
