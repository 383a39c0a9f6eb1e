// Leaving the ferry village by its road for the lakeside it stands on: the field asks again for the quests and for
// what stands on the lakeside, takes the reply into its spawners, and the lakeside's music begins afresh.
#include <gtest/gtest.h>

#include "game/field/environment/map_music_manager.h"
#include "game/field/game_manager.h"
#include "game/field/maps/game_town_map_manager.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/messages/explore/spots.h"
#include "support/road_fixture.h"

namespace {

using Main = Game_Manager::eMainStep;

class TownReturnRoad : public RoadTest {
protected:
    void ToTheLakeside() {
        Do("preference CONTROLER 3");
        EnterLakeside();
    }
    void IntoTheVillage() { Do("tap 0,250\nseconds 5\ntap 0,250\nseconds 5\ntap 0,80\nwait 村を出る 10\nseconds 1"); }
    // The field leaves its wait for control as the jump begins, and comes back to it once the lakeside stands again.
    void BackOnTheLakeside() {
        Game().WaitUntil([] { return Game_Manager::GetInst()->GetNowMainStep() != Main::ControlWait_Wait; }, "the jump",
                         10);
        Game().WaitUntil(
            [] {
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                return field->GetNowMainStep() == Main::ControlWait_Wait &&
                       field->GetNowAreaKind() == eAreaKind::MapArea && field->IsMoveOK();
            },
            "the lakeside", 20);
    }
    // The first enemy spot the field holds from the server.
    static Ref<EnemySpot> FirstEnemySpot() {
        for (int pos = 0; pos < 64; ++pos)
            if (const Ref<EnemySpot> spot = Game_Spawner_Manager::GetEnemySpot_Pos(pos)) return spot;
        return nullptr;
    }
};

TEST_F(TownReturnRoad, LeavingByTheRoadAsksForTheQuestsAndTheLakesideAndTakesInTheReply) {
    ToTheLakeside();
    // A place of the lakeside's music kept, as a menu opened on the way would keep it.
    const Handle<MapMusicManager> music = MapMusicManager::Instance();
    Do("seconds 2");
    music->SetEnable(false);
    music->SetEnable(true);
    const Ref<EnemySpot> entered = FirstEnemySpot();
    ASSERT_TRUE(entered);
    IntoTheVillage();
    ASSERT_EQ(music->Log().Count(), 1) << "the lakeside's place is still kept in the village";
    const int summaries = Requests("quest2/Summary");
    const int reloads = Requests("field/Reload");
    Do("tap 村を出る");
    BackOnTheLakeside();
    EXPECT_EQ(Requests("quest2/Summary"), summaries + 1);
    EXPECT_EQ(Requests("field/Reload"), reloads + 1);
    const Ref<EnemySpot> reloaded = FirstEnemySpot();
    ASSERT_TRUE(reloaded);
    EXPECT_NE(reloaded.Get(), entered.Get()) << "the enemy spots are the reload's, not those of the entry";
    EXPECT_EQ(reloaded->NO, entered->NO);
    EXPECT_EQ(music->Log().Count(), 0) << "a town's visit forgets where the lakeside's music was";
}

}  // namespace
