// The lakeside's enemies against the sandbox: the room makes the two local jellies and the shared one from their
// spots and rows, each with its model and behaviour, and a reload after a quest change keeps them and lifts the curtain
// again. The old well's generated floor has a jelly at each of its halls' enemy places.
#include <gmock/gmock.h>

#include "engine/dungeon/dungeon_generator.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_enemy_ma_ai.h"
#include "game/field/population/game_spawner_kinds.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/loading_manager.h"
#include "support/road_fixture.h"

namespace {

// A floor of the well with three halls; one of only hallways and corners has none.
constexpr int kFloorSeed = 7;

class EnemyRoad : public RoadTest {
protected:
    // The enemy records of the lakeside once its three jellies, at places 11 to 13, have their bodies.
    void WaitForJellies() {
        Game().WaitUntil(
            [] {
                int made = 0;
                for (const auto* list : {&SyncData_MultiPlay::m_enemyList, &SyncData_MultiPlay::m_enemyLocalList})
                    for (const Ref<MultiPlay_EnemyData>& enemy : list->Values())
                        if (enemy && enemy->POS() >= 11 && enemy->POS() <= 13 && enemy->EnemyMA &&
                            enemy->EnemyMA->IsEnemyObjCreate())
                            ++made;
                return made == 3;
            },
            "the lakeside's three jellies", 10);
    }
};

TEST_F(EnemyRoad, TheLakesidesJelliesStandWithTheirBehaviourAndOutliveAReload) {
    EnterLakeside();
    WaitForJellies();
    // Two of the jellies are this client's own, and so is the old rabbit of the eastern meadow, which is met alone.
    ASSERT_EQ(SyncData_MultiPlay::m_enemyLocalList.Count(), 3);
    ASSERT_EQ(SyncData_MultiPlay::m_enemyList.Count(), 1);
    const Ref<MultiPlay_EnemyData> local = SyncData_MultiPlay::m_enemyLocalList.Values()[0];
    EXPECT_EQ(local->POS(), 11);
    // The third waits by the way to the forest.
    EXPECT_EQ(SyncData_MultiPlay::m_enemyLocalList.Values()[1]->POS(), 13);
    EXPECT_EQ(SyncData_MultiPlay::m_enemyLocalList.Values()[2]->POS(), 15);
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

// A reload asked not to lift the curtain leaves it black for its caller, with the player out of the enemies' reach; one
// that finds the curtain down already leaves it so. The local enemies are made again from the new spots: one that has
// no spot any more goes, and one whose record was lost is made anew.
TEST_F(EnemyRoad, AReloadRemakesTheLocalEnemiesFromTheSpotsAndLeavesTheCurtainToItsCaller) {
    EnterLakeside();
    WaitForJellies();
    const Handle<Game_Spawner_Manager> manager = Game_Spawner_Manager::GetInst();
    const auto reload = [&](bool fadein) {
        bool done = false;
        manager->StartRoutine([](Handle<Game_Spawner_Manager> spawners, bool lift, bool* finished) -> Routine {
            co_await spawners->UpdateSpawener(lift);
            *finished = true;
        }(manager, fadein, &done));
        Game().WaitUntil([&] { return done; }, "the reload", 10);
    };
    auto& locals = SyncData_MultiPlay::m_enemyLocalList;
    const Ref<MultiPlay_EnemyData> stray = locals.Values()[0];
    const int64_t strayKey = stray->NO();
    stray->SetData("POS", 99);
    const int64_t lostKey = locals.Values()[1]->NO();
    locals.Values()[1]->DestroyAvatar();
    locals.Remove(lostKey);
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    own->SetInvisibleTime(0);

    reload(false);
    EXPECT_TRUE(LoadingManager::IsBlackOut()) << "the caller lifts it";
    EXPECT_GT(own->InvisibleTime, 0.9f);
    EXPECT_NE(locals.At(strayKey), stray) << "a record without its spot goes";
    ASSERT_TRUE(locals.At(strayKey));
    EXPECT_EQ(locals.At(strayKey)->POS(), 11);
    ASSERT_TRUE(locals.At(lostKey)) << "a spot without its record gets one";
    EXPECT_EQ(locals.At(lostKey)->POS(), 13);

    reload(true);
    Game().StepSeconds(1);
    EXPECT_TRUE(LoadingManager::IsBlackOut()) << "it was down before the reload";
    LoadingManager::Disable(0);
    Game().WaitUntil([] { return LoadingManager::IsEnd(); }, "the curtain up", 5);
}

// A beaten jelly of this client's own comes back only out of the player's sight, beyond its culling distance of 30,
// once the battle lesson is done; before it, at once.
TEST_F(EnemyRoad, ABeatenLocalJellyComesBackOnlyOutOfSightOnceTheBattleLessonIsDone) {
    EnterLakeside();
    WaitForJellies();
    const Ref<MultiPlay_EnemyData> jelly = SyncData_MultiPlay::m_enemyLocalList.Values()[0];
    const struct {
        bool lessonDone;
        float away;
        bool back;
    } cases[] = {{true, 10, false}, {true, 25, false}, {true, 40, true}, {false, 10, true}};
    for (const auto& test : cases) {
        TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle011, test.lessonDone);
        const Vec3 player = PhotonView_MultiPlay::CurrentCharaData()->Position();
        jelly->SetIsDead(true);
        jelly->SetPosition(player + Vec3(test.away, 0, 0));
        Game().StepSeconds(0.2f);
        EXPECT_EQ(!jelly->IsDead(), test.back) << "lesson " << test.lessonDone << ", " << test.away << " away";
    }
    TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle011, true);
}

// Two jellies are put where the player stands, the shared one a step behind the local one.
TEST_F(EnemyRoad, RunningIntoEnemiesStartsOneBattleWithTheSharedOneFirstOnceThePlayerMayBeMet) {
    EnterLakeside();
    WaitForJellies();
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    ASSERT_TRUE(own);
    const Ref<MultiPlay_EnemyData> shared = SyncData_MultiPlay::m_enemyList.Values()[0];
    const Ref<MultiPlay_EnemyData> local = SyncData_MultiPlay::m_enemyLocalList.Values()[0];
    const Handle<SceneObject> avatar = Game_Chara_MA_Player::GetInst()->Object();
    // For two seconds nothing may meet the player: 60 frames.
    own->SetInvisibleTime(2);
    for (int frame = 0; frame < 59; ++frame) {
        for (const Ref<MultiPlay_EnemyData>& enemy : {shared, local})
            enemy->EnemyMA->Object()->SetPosition(avatar->Position());
        Game().Step();
        ASSERT_FALSE(PhotonView_MultiPlay::GetBattleDataFromChara(own)) << frame;
    }
    Game().WaitUntil(
        [&] {
            for (const Ref<MultiPlay_EnemyData>& enemy : {shared, local})
                if (enemy->EnemyMA) enemy->EnemyMA->Object()->SetPosition(avatar->Position());
            return static_cast<bool>(PhotonView_MultiPlay::GetBattleDataFromChara(own));
        },
        "the battle", 2);
    const Ref<MultiPlay_BattleData> battle = PhotonView_MultiPlay::GetBattleDataFromChara(own);
    EXPECT_EQ(battle->EnemyID(), shared->ID());
    EXPECT_FALSE(battle->IsLocal());
    EXPECT_EQ(SyncData_MultiPlay::m_battleList.Count(), 1);
    Game().WaitUntil([] { return Game_Manager::GetInst()->GetNowAreaKind() == eAreaKind::BattleArea; },
                     "the battle area", 10);
}

TEST_F(EnemyRoad, AGeneratedFloorsHallsHaveTheirJelliesWhereTheirPlacesStand) {
    EnterLakeside();
    // The room draws a new floor's seed from the game's shared source, frames after the entry, while blinks, sounds and
    // the lakeside's creatures draw from it too; so the floor is fixed in its generator instead, as a template with a
    // seed of its own builds the same floor whatever the room draws.
    const std::string generatorPath =
        KEL::DungeonManager::GetDungeonGeneratorPath(20001, MasterData::DungeonInfo->Find(20001)->GetFlow(1));
    AssetBundleManager::Load(generatorPath);
    Game().WaitUntil([&] { return AssetBundleManager::IsLoad(generatorPath); }, "the well's generator", 10);
    // Held, and so kept as it is set here, until the game ends with the test.
    const List<BundleObject> generator = AssetBundleManager::Get(generatorPath);
    ASSERT_FALSE(generator.empty());
    const Handle<DungeonGenerator> fixed = generator[0].AsTemplate()->Get<DungeonGenerator>();
    ASSERT_TRUE(fixed && fixed->shouldRandomizeSeed);
    fixed->seed = kFloorSeed;
    fixed->shouldRandomizeSeed = false;
    // As the well's mark asks, down to its first floor.
    KEL::DungeonManager::SharedInstance()->EnterDungeon(20001, 1);
    Game().WaitUntil(
        [] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            const Handle<KEL::DungeonManager> floor = KEL::DungeonManager::SharedInstance();
            return PhotonView_MultiPlay::IsDungeon() && floor->DungeonRoomRoot() && !floor->IsGenerate() &&
                   LoadingManager::IsEnd() && field && field->IsMoveOK();
        },
        "the well's first floor", 30);
    ASSERT_TRUE(PhotonView_MultiPlay::IsDungeon());
    const Handle<KEL::DungeonManager> dungeons = KEL::DungeonManager::SharedInstance();
    ASSERT_TRUE(dungeons && dungeons->DungeonRoomRoot());
    const List<Handle<Game_Spawner_Enemy>> places =
        dungeons->DungeonRoomRoot()->GetAllInChildren<Game_Spawner_Enemy>(Inactive::Include);
    ASSERT_GT(places.Count(), 0) << "no hall on this floor";
    Game().WaitUntil(
        [&] {
            int made = 0;
            for (const Ref<MultiPlay_EnemyData>& enemy : SyncData_MultiPlay::m_enemyList.Values())
                if (enemy && enemy->IsDungeon() && enemy->EnemyMA && enemy->EnemyMA->IsEnemyObjCreate()) ++made;
            return made == places.Count();
        },
        "a jelly at every hall", 10);
    for (const Ref<MultiPlay_EnemyData>& enemy : SyncData_MultiPlay::m_enemyList.Values()) {
        if (!enemy->IsDungeon()) continue;
        EXPECT_EQ(enemy->DungeonID(), 20001);
        EXPECT_EQ(enemy->FloorID(), 1);
        const Ref<SpawnerData> row = Game_Spawner_Manager::GetInst()->GetSpawnerDataFromPos(enemy->POS(), true);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->makeKind, eSpawnerKind::Enemy);
        EXPECT_TRUE(places.Contains(row->spawnScr.As<Game_Spawner_Enemy>()));
    }
}

}  // namespace
