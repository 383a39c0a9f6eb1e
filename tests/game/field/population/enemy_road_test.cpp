// The lakeside's enemies against the sandbox: the room makes the local and the shared jelly from their spots and
// rows, each with its model and behaviour, and a reload after a quest change keeps them and lifts the curtain again.
#include <gmock/gmock.h>

#include "game/field/game_manager.h"
#include "game/field/population/game_enemy_ma_ai.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/ui/loading_manager.h"
#include "support/road_fixture.h"

namespace {

class EnemyRoad : public RoadTest {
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

    // The enemy records of the lakeside once both have their bodies.
    void WaitForJellies() {
        Game().WaitUntil(
            [] {
                int made = 0;
                for (const auto* list : {&SyncData_MultiPlay::m_enemyList, &SyncData_MultiPlay::m_enemyLocalList})
                    for (const Ref<MultiPlay_EnemyData>& enemy : list->Values())
                        if (enemy && enemy->EnemyMA && enemy->EnemyMA->IsEnemyObjCreate()) ++made;
                return made == 2;
            },
            "the lakeside's two jellies", 10);
    }
};

TEST_F(EnemyRoad, TheLakesidesJelliesStandWithTheirBehaviourAndOutliveAReload) {
    EnterLakeside();
    WaitForJellies();
    ASSERT_EQ(SyncData_MultiPlay::m_enemyLocalList.Count(), 1);
    ASSERT_EQ(SyncData_MultiPlay::m_enemyList.Count(), 1);
    const Ref<MultiPlay_EnemyData> local = SyncData_MultiPlay::m_enemyLocalList.Values()[0];
    EXPECT_EQ(local->POS(), 11);
    EXPECT_TRUE(local->EnemyMA->GetEnemyObj());
    EXPECT_EQ(local->EnemyMA->GetEnemyObj()->FindDescendant("OverHead"), local->EnemyMA->GetOverHeadObj());
    Game().StepSeconds(1);
    // Waiting where nobody is near, it bobs in place or wanders about its patch.
    EXPECT_NE(local->AIState(), static_cast<int>(eFEnemyAIState::Init));
    EXPECT_FALSE(local->Anime().empty());

    const Handle<Game_Spawner_Manager> manager = Game_Spawner_Manager::GetInst();
    bool done = false;
    manager->StartRoutine([](Handle<Game_Spawner_Manager> spawners, bool* finished) -> Routine {
        co_await spawners->UpdateSpawener(true);
        *finished = true;
    }(manager, &done));
    Game().WaitUntil([&] { return done; }, "the reload", 10);
    EXPECT_TRUE(LoadingManager::IsEnd());
    EXPECT_EQ(SyncData_MultiPlay::m_enemyLocalList.Values()[0], local);
    EXPECT_TRUE(local->EnemyMA);
}

}  // namespace
