// Scenario orders played in the lakeside field: they reach the HUD's target arrows, the avatar's automatic walk and
// the spawners' NPCs of the field they play in.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/field_npc_manager.h"
#include "game/field/population/game_gimmick_npc_base.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/target_arrow_manager.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/scenario/adv_script_base.h"
#include "support/road_fixture.h"

namespace {

class ADVFieldRoad : public RoadTest {
protected:
    void EnterLakeside() {
        Do("preference MapMulti 0");
        GoHome();
        Do("tap フィールドへ\nscene Field");
        Game().WaitUntil(
            [] {
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                return field && field->IsMoveOK();
            },
            "control in the field");
    }

    // Plays the scenario to its end, a frame at a time.
    void Play(const std::string& script) {
        ADVManager::Instance()->Load(ADV::ScriptInfo::FromScript("Field", script));
        Game().WaitUntil([] { return ADVManager::Instance()->IsEnd(); }, "the scenario's end");
    }

    static List<int> ArrowIds() {
        auto ids = List<int>::Empty();
        for (const Handle<TargetArrow>& arrow : Game_UI_MA_Manager::GetInst()->m_targetArrow->Arrows())
            if (arrow) ids.Add(arrow->ID());
        return ids;
    }
};

TEST_F(ADVFieldRoad, OrdersDriveTheArrowsTheAvatarAndTheSpawnersNPCs) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(player);
    ASSERT_TRUE(Game_UI_MA_Manager::GetInst() && Game_UI_MA_Manager::GetInst()->m_targetArrow);

    // Arrows are added and removed by their id; removing one id leaves the others.
    Play("eTARGETARROW\t7\t10\t0\t10\t3\neTARGETARROW\t8\t-10\t0\t10\neTARGETARROWOFF\t7\n");
    EXPECT_EQ(ArrowIds(), List<int>({8}));
    Play("eTARGETARROWOFF\t8\n");
    EXPECT_TRUE(ArrowIds().empty());

    // The avatar walks to the point, and the scenario waits for it to arrive.
    const Vec3 start = player->Object()->Position();
    const Vec3 goal = start + Vec3(2, 0, 0);
    Play(fmt::format("ePLAYER_MOVE\t{}\t{}\t{}\t0\t1\n", goal.x, goal.y, goal.z));
    EXPECT_FALSE(player->IsAutoMove());
    Vec3 way = player->Object()->Position() - goal;
    way.y = 0;
    EXPECT_LT(glm::length(way), 0.5f) << "the avatar stopped short of the point";

    // The spawners' NPCs are hidden and shown together; a scenario NPC is not one of them.
    const Handle<SceneObject> villager = SceneObject::Create("Villager", Game_Manager::GetInst()->Object());
    const Handle<Game_Gimmick_NPCBase> spawned = villager->Add<Game_Gimmick_NPCBase>();
    FieldNPCManager::Regist(901, FieldNPCManager::eNPCKind::Spawner, spawned);
    const Handle<SceneObject> actor = SceneObject::Create("Actor", Game_Manager::GetInst()->Object());
    const Handle<Game_Gimmick_NPCBase> scripted = actor->Add<Game_Gimmick_NPCBase>();
    FieldNPCManager::Regist(902, FieldNPCManager::eNPCKind::ADV, scripted);
    Play("eSNPC_ACTIVE_ALL\t0\n");
    EXPECT_FALSE(villager->IsActive());
    EXPECT_TRUE(actor->IsActive());
    Play("eSNPC_ACTIVE_ALL\t1\n");
    EXPECT_TRUE(villager->IsActive());
    Destroy(villager);
    Destroy(actor);
}

TEST_F(ADVFieldRoad, EnemyOrdersStopTheRoomsEnemyAndHideIt) {
    EnterLakeside();
    Game().WaitUntil([] { return SyncData_MultiPlay::m_enemyLocalList.Count() > 0; }, "the lakeside's own jelly");
    const int64_t number = SyncData_MultiPlay::m_enemyLocalList.Keys()[0];
    const Ref<MultiPlay_EnemyData> jelly = SyncData_MultiPlay::m_enemyLocalList.Values()[0];
    Play(fmt::format("eENEMY_AI\t0\t{}\n", number));
    EXPECT_TRUE(jelly->IsAIStop);
    Play(fmt::format("eENEMY_AI\t1\t{}\n", number));
    EXPECT_FALSE(jelly->IsAIStop);
    // Another number leaves the jelly as it is.
    Play(fmt::format("eENEMY_AI\t0\t{}\n", number + 1000));
    EXPECT_FALSE(jelly->IsAIStop);

    // Hiding the jelly through its spot marks its record dead.
    ASSERT_FALSE(jelly->IsDead());
    Play(fmt::format("eENEMY_POP1\t0\t{}\n", number));
    EXPECT_TRUE(jelly->IsDead());
}

}  // namespace
