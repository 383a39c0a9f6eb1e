// The field's exchanges with the server, refused one at a time: each ends in the dialog it calls for and a way on.
#include <gmock/gmock.h>

#include <set>

#include "engine/animation/clip_player.h"

#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/hud/area_name_text.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/ui/loading_manager.h"
#include "support/road_fixture.h"

namespace {

constexpr int kWell = 20001;  // the academy's old well, entered from the lakeside

class FieldRoad : public RoadTest {
protected:
    // Into the lakeside alone.
    void EnterField() {
        Do("preference MapMulti 0");
        GoHome();
        Do("tap フィールドへ\nscene Field");
    }

    void WaitForControl() {
        Game().WaitUntil(
            [] {
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                return field && field->IsMoveOK();
            },
            "control in the field");
    }
};

TEST_F(FieldRoad, AFieldEntryThatIsRefusedAsksForAnotherRoom) {
    Refuse("field/Enter2", "この部屋は満員です。");
    EnterField();
    Do("wait この部屋は満員です。\ntap OK\nwait 違う部屋に入りなおしますか？\ntap はい");
    WaitForControl();
    EXPECT_EQ(Requests("field/Enter2"), 2);
    EXPECT_EQ(Requests("room/Create"), 2);

    // A success in between starts the count again; a No leads home.
    Game_MA_GateManager::RequestAcademy();
    Do("scene Academy\nwait フィールドへ");
    Refuse("field/Enter2", "この部屋は満員です。");
    Do("tap フィールドへ\nscene Field\nwait この部屋は満員です。\ntap OK\nwait 違う部屋に入りなおしますか？\ntap "
       "いいえ");
    Do("scene Academy\nwait フィールドへ");
}

TEST_F(FieldRoad, ThirdRefusalInARowOffersANewRoom) {
    Refuse("field/Enter2", "この部屋は満員です。", 1, 3);
    EnterField();
    for (int i = 0; i < 2; ++i) Do("wait この部屋は満員です。\ntap OK\nwait 違う部屋に入りなおしますか？\ntap はい");
    Do("wait この部屋は満員です。\ntap OK\nwait 新しい部屋に入りますか？\ntap はい");
    WaitForControl();
    EXPECT_EQ(Requests("field/Enter2"), 4);
}

// The district banner stands still while an area loads, and plays once the player has control: on entering the field
// and on a warp within the area.
TEST_F(FieldRoad, TheDistrictBannerStandsStillWhileTheAreaLoads) {
    const auto speeds = [] {
        std::set<float> seen;
        const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
        if (!hud || !hud->m_areaName) return seen;
        for (const Handle<ClipPlayer>& clips :
             hud->m_areaName->Object()->GetAllInChildren<ClipPlayer>(Inactive::Include))
            for (const Ref<ClipState>& state : clips->States()) seen.insert(state->speed);
        return seen;
    };
    Do("preference MapMulti 0");
    GoHome();
    Do("tap フィールドへ\nscene Field");
    Game().WaitUntil(
        [] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            return field && field->GetNowMainStep() >= Game_Manager::eMainStep::First_Wait &&
                   field->GetNowMainStep() <= Game_Manager::eMainStep::Inventory_Wait;
        },
        "the room joined");
    ASSERT_FALSE(speeds().empty()) << "the banner has no clips";
    EXPECT_EQ(speeds(), std::set<float>{0});
    WaitForControl();
    EXPECT_EQ(speeds(), std::set<float>{1});

    Game_MA_GateManager::RequestJump(1, 2, 0);
    Game().WaitUntil(
        [] { return Game_Manager::GetInst()->GetNowMainStep() >= Game_Manager::eMainStep::LoadSpawnerList_Warp_Init; },
        "the warp within the area");
    EXPECT_EQ(speeds(), std::set<float>{0});
    Game().WaitUntil(
        [] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            return field->GetNowMainStep() == Game_Manager::eMainStep::ControlWait_Wait && field->IsMoveOK();
        },
        "control after the warp");
    EXPECT_EQ(speeds(), std::set<float>{1});
}

TEST_F(FieldRoad, ARoomThatTheServerWillNotMakeLeadsHome) {
    Refuse("room/Create", "部屋を用意できません。");
    EnterField();
    Do("wait 部屋を用意できません。\ntap OK\nscene Academy\nwait フィールドへ");
    EXPECT_EQ(Requests("field/Enter2"), 0);
}

TEST_F(FieldRoad, AReloadThatIsRefusedLeadsHome) {
    EnterField();
    WaitForControl();
    Refuse("field/Reload", "この先には進めません。");
    Game_MA_GateManager::RequestJump(1, 2, 0);
    Do("wait この先には進めません。\ntap OK\nscene Academy\nwait フィールドへ");
    EXPECT_EQ(Requests("field/Reload"), 1);
}

// A dungeon that the server will not make is not the room's: nobody may take it for standing and enter it, the floor
// is neither built nor registered, and the player goes home.
TEST_F(FieldRoad, ADungeonThatTheServerWillNotMakeIsNotTheRoomsAndLeadsHome) {
    EnterField();
    WaitForControl();
    Refuse("dungeon/Create", "ダンジョンを用意できません。");
    KEL::DungeonManager::SharedInstance()->EnterDungeon(kWell, 1);
    Do("wait ダンジョンを用意できません。");
    const Ref<MultiPlay_DungeonData> well = SyncData_MultiPlay::m_dungeonList.At(kWell);
    ASSERT_TRUE(well);
    Do("tap OK\nscene Academy\nwait フィールドへ");
    EXPECT_FALSE(well->IsEnable());
    EXPECT_EQ(Requests("dungeon/Create"), 1);
    EXPECT_EQ(Requests("dungeon/floor/Create"), 0);
}

// Out of a dungeon into the area it was entered from, the area is loaded again in place; a reload that the server
// refuses is not built upon, and the player goes home.
TEST_F(FieldRoad, AReloadRefusedOnTheWayOutOfADungeonLeadsHome) {
    EnterField();
    WaitForControl();
    KEL::DungeonManager::SharedInstance()->EnterDungeon(kWell, 1);
    Game().WaitUntil(
        [] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            return PhotonView_MultiPlay::IsDungeon() && LoadingManager::IsEnd() && field && field->IsMoveOK();
        },
        "the well's first floor", 60);
    Refuse("field/Reload", "この先には進めません。");
    PhotonView_MultiPlay::GoDungeonFloor(0);
    Do("wait この先には進めません。\ntap OK\nscene Academy\nwait フィールドへ");
    EXPECT_EQ(Requests("field/Reload"), 1);
}

TEST_F(FieldRoad, ALeaveThatIsRefusedIsAskedOnceAndTheWayHomeGoesOn) {
    EnterField();
    WaitForControl();
    Refuse("room/Leave", "部屋を抜けられません。");
    Game_MA_GateManager::RequestAcademy();
    Do("wait 部屋を抜けられません。\ntap OK\nscene Academy\nwait フィールドへ");
    EXPECT_EQ(Requests("room/Leave"), 1);
}

TEST_F(FieldRoad, AMapThatIsNotThereEndsInTheLoadFailureAndHome) {
    EnterField();
    WaitForControl();
    Game_MA_GateManager::RequestJump(1, 99, 0);  // a stage without a map row
    Do("wait フィールドの読込みに失敗しました。\ntap OK\nscene Academy\nwait フィールドへ");
}

}  // namespace
