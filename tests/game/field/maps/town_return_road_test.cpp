// Leaving the ferry village by its road for the lakeside it stands on: the field asks again for the quests and for
// what stands on the lakeside, takes the reply into its spawners, and the lakeside's music begins afresh.
#include <gtest/gtest.h>

#include "game/field/environment/map_music_manager.h"
#include "game/field/game_manager.h"
#include "game/field/maps/game_town_map_manager.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/hud/game_ui_field_launcher.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/game_ui_town_manager.h"
#include "game/messages/explore/spots.h"
#include "game/tutorial/tutorial_data.h"
#include "game/tutorial/tutorial_feature_commands.h"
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

// The village's picture has a HUD of its own, with the field's menu: in with the spots, the menu opens and closes
// over the picture, the tutorial's launcher steps find it there, and it goes as the player leaves.
TEST_F(TownReturnRoad, TheVillageHasItsOwnMenuThatGoesWithThePlayer) {
    ToTheLakeside();
    IntoTheVillage();
    const Handle<Game_UI_Town_Manager> hud = Game_TownMap_Manager::GetInst()->m_uiManager;
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->Object()->IsActiveInHierarchy());
    EXPECT_FALSE(Game_UI_MA_Manager::GetInst()->Object()->IsActiveInHierarchy()) << "the lakeside's HUD is away";
    Do("tap メニュー\nwait オプション 5\nseconds 1");
    EXPECT_TRUE(hud->IsOpenLauncher());
    Do("back\ngone オプション 5\nseconds 1");
    EXPECT_FALSE(hud->IsOpenLauncher());

    // What a lesson asks of the launcher, in the village.
    const auto step = [](eExecKind kind, List<std::string> params) {
        auto data = MakeRef<Tutorial::Data>();
        data->eKind = kind;
        data->strParamList = std::move(params);
        return data;
    };
    const Handle<SceneObject> lesson = SceneObject::Create("Lesson");
    const Handle<TutorialCommandOpenLauncher> open = lesson->Add<TutorialCommandOpenLauncher>();
    open->Exec(step(eExecKind::OpenLauncher, {"-1"}));
    Game().WaitUntil([&] { return open->IsEnd(); }, "the lesson's open", 5);
    EXPECT_TRUE(hud->IsOpenLauncher());
    const Handle<TutorialCommandCloseLauncher> close = lesson->Add<TutorialCommandCloseLauncher>();
    close->Exec(step(eExecKind::CloseLauncher, {}));
    Game().WaitUntil([&] { return close->IsEnd(); }, "the lesson's close", 5);
    EXPECT_FALSE(hud->IsOpenLauncher());

    // A townsperson's scenario puts the HUD away while it plays and gives it back after.
    Do("seconds 1\ntap ミルカと話す\nwait \"いらっしゃい！　旅の錬金術士さんね？\"\nseconds 1");
    EXPECT_FALSE(hud->Object()->IsActiveInHierarchy());
    Do("tap \"いらっしゃい！　旅の錬金術士さんね？\"\nwait \"あら、かわいい女の子。遠くから来たの？\"\nseconds 1\n"
       "tap \"あら、かわいい女の子。遠くから来たの？\"\nwait この村の話を聞きたい\nseconds 1\ntap "
       "この村の話を聞きたい\n"
       "wait この村は昔から錬金術士が集まる場所なの。\nseconds 1\ntap この村は昔から錬金術士が集まる場所なの。\n"
       "wait 広場の噴水も、昔の錬金術士が作ったんですって。\nseconds 1\ntap "
       "広場の噴水も、昔の錬金術士が作ったんですって。\n"
       "wait ミルカと話す 10");
    EXPECT_TRUE(hud->Object()->IsActiveInHierarchy());
    EXPECT_FALSE(Game_UI_MA_Manager::GetInst()->Object()->IsActiveInHierarchy())
        << "the lakeside's HUD came back over the village's picture after the talk";

    Do("seconds 1\ntap 村を出る");
    BackOnTheLakeside();
    EXPECT_FALSE(hud->Object()->IsActiveInHierarchy());
    EXPECT_TRUE(Game_UI_MA_Manager::GetInst()->Object()->IsActiveInHierarchy());
}

}  // namespace
