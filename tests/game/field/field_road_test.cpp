// The field's exchanges with the server, refused one at a time: each ends in the dialog it calls for and a way on.
#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/math.h"
#include "engine/device/preferences.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/rooms/room_client.h"
#include "engine/rooms/room_wire.h"
#include "engine/widgets/label.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/battle/presentation/game_battle_area_base.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"

#include "game/equipment/equipment_manager.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/environment/game_ma_env_sound.h"
#include "game/field/field_scene_loader.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/game_sunlight.h"
#include "game/field/map/game_map_area_base.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/field/population/game_spawner_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/hud/area_name_text.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/room_call_records.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"
#include "game/net/schema/party.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/scenario/adv_script_info.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/information_manager.h"
#include "game/ui/loading_manager.h"
#include "play/sandbox_process.h"
#include "sandbox/rooms/wire_client.h"
#include "support/road_fixture.h"

namespace {

constexpr int kWell = 20001;              // the academy's old well, entered from the lakeside
constexpr int64_t kBobsMember = 800'800;  // the member that plays Bob, another player in the field

// The one-shot sounds that start while the game plays on, counted by their clip's name.
struct SoundsHeard {
    std::map<std::string, int> rung;
    std::vector<Handle<Sound_OneShot>> seen;

    void Listen(Player& game, float seconds) {
        for (int frame = 0; frame < Math::RoundToInt(seconds * 30); ++frame) {
            game.Step();
            for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>())
                if (const Handle<AudioSource> source = sound->Get<AudioSource>();
                    source && source->clip && std::ranges::find(seen, sound) == seen.end()) {
                    seen.push_back(sound);
                    ++rung[source->clip->name];
                }
        }
    }
};

class FieldRoad : public RoadTest {
protected:
    // Into the lakeside alone.
    void EnterField() {
        Do("preference MapMulti 0");
        GoHome();
        Do("tap フィールドへ\nscene Field");
    }
};

TEST_F(FieldRoad, AFieldEntryThatIsRefusedAsksForAnotherRoom) {
    Refuse("field/Enter2", "この部屋は満員です。");
    EnterField();
    Do("wait この部屋は満員です。\ntap OK\nwait 違う部屋に入りなおしますか？\ntap はい");
    WaitForControl();
    EXPECT_EQ(Requests("field/Enter2"), 2);
    EXPECT_EQ(Requests("room/Create"), 2);
    EXPECT_EQ(Game_Manager::GetInst()->GetReEnterCount(), 0) << "the entry that went through did not end the row";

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

// After the third refusal in a row the player is not sent into yet another room that someone keeps open in the area:
// the next entry makes a room of its own, even with another player's open room in the lobby.
TEST_F(FieldRoad, TheThirdReEntryMakesANewRoomThoughAnotherStandsOpen) {
    Refuse("field/Enter2", "この部屋は満員です。", 1, 3);
    Do("preference MapMulti 1");
    GoHome();
    Do("tap フィールドへ\nscene Field");
    for (int i = 0; i < 2; ++i) Do("wait この部屋は満員です。\ntap OK\nwait 違う部屋に入りなおしますか？\ntap はい");
    Do("wait この部屋は満員です。\ntap OK\nwait 新しい部屋に入りますか？");

    using GameDefine::GetPhotonHashKey;
    const std::vector<std::string> keys{
        GetPhotonHashKey(EPhotonHashKey::eAreaID), GetPhotonHashKey(EPhotonHashKey::eRoomNameID),
        GetPhotonHashKey(EPhotonHashKey::eRoomID), GetPhotonHashKey(EPhotonHashKey::eUserIDList)};
    RoomWire::Message open{.op = RoomWire::kJoinOrCreate, .name = "bobs_room"};
    open.room = RoomWire::Room{.name = "bobs_room", .max = 4, .ttl = 1000};
    open.room.properties[keys[0]] = std::to_string(Game_Manager::AreaID());
    open.room.properties[keys[1]] = GameDefine::sROOM_ID;
    open.room.properties[keys[2]] = int64_t{987654};
    open.room.properties[keys[3]] = "800";
    for (const std::string& key : keys) open.room.lobbyKeys.Add(key);
    // Bob plays an account of the game: the room server gives a seat to none but players.
    m_ground.Sandbox().LinkMember(kBobsMember, 800);
    WireClient bob(m_ground.Sandbox().RoomAddress(), "User_800", kBobsMember);
    bob.Send(open);
    ASSERT_TRUE(bob.Expect(RoomWire::kJoined));

    const auto InBobsRoom = [] { return RoomClient::IsInRoom() && RoomClient::CurrentRoom()->name == "bobs_room"; };
    Do("tap はい");
    Game().WaitUntil(
        [&] {
            bob.Pump();
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            return (field && field->IsMoveOK()) || InBobsRoom();
        },
        "control in the field, or Bob's room");
    ASSERT_FALSE(InBobsRoom()) << "the fourth entry went into the open room";
    EXPECT_TRUE(RoomClient::IsInRoom());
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

// Once in control, the player may move only while the area shown is the one asked for and the field lets them.
TEST_F(FieldRoad, ThePlayerMovesOnlyInTheAreaAskedForAndWhileTheFieldLetsThem) {
    EnterField();
    WaitForControl();
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    ASSERT_TRUE(field->IsMoveOK());
    field->SetAreaChangeReq(eAreaKind::BattleArea);
    EXPECT_FALSE(field->IsMoveOK()) << "a battle asked for";
    field->SetAreaChangeReq(eAreaKind::MapArea);
    field->SetMoveOKFlag(false);
    EXPECT_FALSE(field->IsMoveOK()) << "moving switched off";
    field->SetMoveOKFlag(true);
    EXPECT_TRUE(field->IsMoveOK());
}

// The area's battle stages, loaded with the field, stand at the size they were made, neither larger nor smaller than
// the root of the battle areas.
TEST_F(FieldRoad, TheAreasBattleStageStandsAtTheSizeItWasMade) {
    EnterField();
    WaitForControl();
    const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
    Game().WaitUntil([&] { return static_cast<bool>(field->GetCurrentBattleArea(1)); }, "the battle stage", 10);
    const Handle<SceneObject> stage = field->GetCurrentBattleArea(1)->Object();
    ASSERT_TRUE(stage->Parent() && stage->Parent()->Parent());
    EXPECT_EQ(stage->WorldScale(), stage->Parent()->Parent()->WorldScale());
}

// Once the player has had control in the field, coming back to it offers the training lesson from the avatar's second
// level on.
TEST_F(FieldRoad, TheTrainingLessonIsOfferedFromTheAvatarsSecondLevel) {
    EnterField();
    WaitForControl();
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
    const Ref<PartyMember> avatar = GameStateManager::Instance()->sParty->GetMember(GameUtil::kPlayerDF);
    ASSERT_TRUE(avatar);
    for (const auto [level, offered] : {std::pair{1, false}, {2, true}, {3, true}}) {
        avatar->LV = level;
        EXPECT_EQ(field->GetTutorialRequestList().Contains(eTutorial::First_Unlock_Training), offered)
            << "level " << level;
    }
}

// A jump to another spawn point of the same stage reloads only the map, without a word to the server; a jump to
// another stage of the area asks the server for its field first. Either way the avatar stands on its spawn point,
// turned as it is, and the room's record names the stage.
TEST_F(FieldRoad, AJumpWithinTheAreaAsksTheServerOnlyForAnotherStage) {
    EnterField();
    WaitForControl();
    struct Case {
        int stage;
        int spawn;
        int reloads;
    };
    int reloads = Requests("field/Reload");
    for (const Case& c : {Case{1, 3, 0}, Case{2, 0, 1}, Case{2, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " spawn " << c.spawn);
        Game_MA_GateManager::RequestJump(1, c.stage, c.spawn);
        Game().WaitUntil(
            [] { return Game_Manager::GetInst()->GetNowMainStep() >= Game_Manager::eMainStep::SameAreaWarp_Wait; },
            "the warp within the area");
        Game().WaitUntil(
            [] {
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                return field->GetNowMainStep() == Game_Manager::eMainStep::ControlWait_Wait && field->IsMoveOK();
            },
            "control after the warp");
        EXPECT_EQ(Requests("field/Reload"), reloads + c.reloads);
        reloads = Requests("field/Reload");
        EXPECT_EQ(PhotonView_MultiPlay::CurrentCharaData()->FloorID(), c.stage);
        EXPECT_EQ(SceneObject::FindAll<MapAreaSceneRoot>().Count(), 1) << "the map before is unloaded first";
        const Handle<SceneObject> spawn = Game_Field_Manager::GetInst()->GetCurrentMapArea()->GetSpawnPos(c.spawn);
        const Handle<SceneObject> avatar = Game_Chara_MA_Player::GetInst()->Object();
        const Vec3 at = avatar->Position(), to = spawn->Position();
        EXPECT_LT(glm::distance(Vec2(at.x, at.z), Vec2(to.x, to.z)), 0.1f);
        EXPECT_NEAR(glm::dot(avatar->Rotation() * Math::kForward, spawn->Rotation() * Math::kForward), 1, 0.01f);
    }
}

// A first visit of the forest opens on its title, over which the ticker says nothing: what it is given meanwhile is
// dropped, and once the title has gone it speaks again.
TEST_F(FieldRoad, TheTickerDropsWhatComesWhileAnAreasTitleShows) {
    EnterField();
    WaitForControl();
    Game_MA_GateManager::RequestJump(3, 1, 2);
    Game().WaitUntil(
        [] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            return field && field->IsAreaTitle();
        },
        "the forest's title");
    const Handle<InformationManager> ticker = InformationManager::Instance();
    ticker->Init("森へようこそ");
    EXPECT_FALSE(ticker->IsMove());
    WaitForControl();
    EXPECT_FALSE(ticker->IsMove());
    ticker->Init("森へようこそ");
    EXPECT_TRUE(ticker->IsMove());
}

// The equipment screen pages through the party's fighting members in the field, and everyone not away on an
// expedition elsewhere, in the party's order; a member without a role is free.
TEST_F(FieldRoad, TheEquipmentScreenPagesThroughTheFightersInTheFieldAndAllButTheAwayAtHome) {
    // Fighting, free, away, without a role, and fighting again for the rest: the DFs of those of each place.
    const auto editable = [] {
        const List<Ref<PartyMember>>& members = GameStateManager::Instance()->sParty->MMB;
        EXPECT_GE(members.Count(), 4);
        std::vector<int> home, field;
        for (int i = 0; i < members.Count(); ++i) {
            const int kind = i == 1 ? MemberRole::kFree : i == 2 ? MemberRole::kOnExpedition : MemberRole::kInParty;
            members[i]->ROLE = i == 3 ? nullptr : MakeRef(MemberRole{.ROLETYPE = kind});
            if (i != 2) home.push_back(members[i]->DF);
            if (i == 0 || i > 3) field.push_back(members[i]->DF);
        }
        std::vector<int> dfs;
        for (const Ref<PartyMember>& member : EquipmentManager::GetEditableMemberList()) dfs.push_back(member->DF);
        return std::tuple(dfs, home, field);
    };
    Do("preference MapMulti 0");
    GoHome();
    const auto atHome = editable();
    EXPECT_EQ(std::get<0>(atHome), std::get<1>(atHome));
    Do("tap フィールドへ\nscene Field");
    WaitForControl();
    const auto inField = editable();
    EXPECT_EQ(std::get<0>(inField), std::get<2>(inField));
}

// A warp within the stage loads the same map area again and keeps what stands on it: its spawners and what they made
// stay, the very objects, under the same root; a warp to another stage makes them anew.
TEST_F(FieldRoad, AWarpWithinTheStageKeepsTheStagesSpawnersAndWhatTheyMade) {
    EnterField();
    WaitForControl();
    const Handle<Game_Spawner_Manager> spawners = Game_Spawner_Manager::GetInst();
    ASSERT_TRUE(spawners);
    const Handle<SceneObject> root = spawners->GetSpawnerRoot();
    std::vector<Handle<SceneObject>> made;
    for (const Handle<Game_Spawner_Base>& spawner : root->GetAllInChildren<Game_Spawner_Base>())
        if (spawner->GetSpawnedObj()) made.push_back(spawner->GetSpawnedObj());
    ASSERT_FALSE(made.empty());
    const auto arrived = [&] {
        Game().WaitUntil([] { return !Game_Manager::GetInst()->IsMoveOK(); }, "the warp", 10);
        WaitForControl();
    };

    Game_MA_GateManager::RequestJump(Game_Manager::AreaID(), Game_Manager::StageID(), 2);
    arrived();
    EXPECT_EQ(spawners->GetSpawnerRoot(), root);
    for (const Handle<SceneObject>& object : made) EXPECT_TRUE(object) << "made before the warp, and gone";

    Game_MA_GateManager::RequestJump(Game_Manager::AreaID(), 2, 0);
    arrived();
    EXPECT_FALSE(root) << "another stage's spawners are its own";
}

// The field camera keeps within its area's limits when it follows a target of its own, and leaves them only for a
// close-up that is allowed to.
TEST_F(FieldRoad, TheCameraKeepsToItsAreasLimitsSaveForACloseUpThatMayLeaveThem) {
    EnterField();
    WaitForControl();
    const Handle<Game_MapArea_Base> area = Game_Field_Manager::GetInst()->GetCurrentMapArea();
    ASSERT_TRUE(area);
    // A rectangle longer one way than the other: x is kept to its first range and z to its second.
    area->RemoveCameraLimitEx();
    area->m_cameraLimitPos_Min = {-30, -10};
    area->m_cameraLimitPos_Max = {20, 50};
    const Vec2 high = area->CameraLimitNowMax();
    const Handle<SceneObject> far = SceneObject::Create("Far");
    far->SetPosition({high.x + 40, 0, high.y + 40});
    const Handle<Game_MA_CameraManager> rig = Game_MA_CameraManager::GetInst();
    rig->SetTarget(far);
    Game().StepSeconds(3);
    EXPECT_NEAR(rig->Object()->Position().x, 20, 0.05f);
    EXPECT_NEAR(rig->Object()->Position().z, 50, 0.05f);
    far->SetPosition({-70, 0, -60});
    Game().StepSeconds(3);
    EXPECT_NEAR(rig->Object()->Position().x, -30, 0.05f);
    EXPECT_NEAR(rig->Object()->Position().z, -10, 0.05f);
    far->SetPosition({high.x + 40, 0, high.y + 40});
    Game().StepSeconds(3);
    rig->SetDirection(1.8f, true);
    Game().StepSeconds(1.5f);
    EXPECT_GT(rig->Object()->Position().x, high.x + 10) << "a close-up that may leave the limits";
    rig->SetTarget(nullptr);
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

// What a way out of the well went through, frame by frame: the music stopped, the stair-less exit sound, the download
// block under the curtain.
struct WayOut {
    bool musicStopped = false;
    bool sounded = false;
    bool downloadShown = false;
    std::vector<Handle<Sound_OneShot>> seen;

    void Look() {
        musicStopped = musicStopped || Sound_Manager::GetInst()->GetPlayMusicID() == eMusicID::None;
        downloadShown = downloadShown || LoadingManager::Instance()->Object()->FindChild("Download")->IsActive();
        for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>())
            if (const Handle<AudioSource> source = sound->Get<AudioSource>();
                source && source->clip && source->clip->name == "menu_002" &&
                std::ranges::find(seen, sound) == seen.end()) {
                seen.push_back(sound);
                sounded = true;
            }
    }
};

// A way out of the well whose floor leave the server refuses keeps the player on its floor with the well's music
// again, free to move; one whose dungeon leave it refuses sends the player home.
TEST_F(FieldRoad, AWayOutOfTheWellThatTheServerRefusesKeepsThePlayerOrLeadsHome) {
    EnterField();
    WaitForControl();
    const int area = Game_Manager::AreaID();
    const int stage = Game_MA_GateManager::s_iLatestStageId, spawn = Game_MA_GateManager::s_iLatestSpawnId;
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    const auto onFloor = [&](WayOut* way) {
        Game().WaitUntil(
            [&] {
                if (way) way->Look();
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                return own->FloorID() == 1 && PhotonView_MultiPlay::IsDungeon() && LoadingManager::IsEnd() && field &&
                       field->IsMoveOK() && !own->WarpSwitch;
            },
            "the well's first floor", 60);
    };
    KEL::DungeonManager::SharedInstance()->EnterDungeon(kWell, 1);
    onFloor(nullptr);
    const eMusicID music = Sound_Manager::GetInst()->GetPlayMusicID();
    ASSERT_NE(music, eMusicID::None);

    Refuse("dungeon/floor/Leave", "この先には進めません。");
    PhotonView_MultiPlay::ExitDungeon(area, stage, spawn, false, false);
    WayOut way;
    Game().WaitUntil(
        [&] {
            way.Look();
            return SceneObject::FindAll<Label>().Exists(
                [](const Handle<Label>& label) { return label->text == "この先には進めません。"; });
        },
        "the refusal", 30);
    Do("tap OK");
    onFloor(&way);
    EXPECT_TRUE(way.musicStopped) << "the well is no parts dungeon of the lakeside: its music stops on the way out";
    EXPECT_TRUE(way.sounded);
    EXPECT_TRUE(way.downloadShown);
    Game().StepSeconds(1);
    EXPECT_EQ(Sound_Manager::GetInst()->GetPlayMusicID(), music) << "the well's music asked for again";
    EXPECT_FALSE(own->IsFloorRemoving());
    EXPECT_EQ(Requests("dungeon/Leave"), 0);

    Refuse("dungeon/Leave", "混み合っています。");
    PhotonView_MultiPlay::ExitDungeon(area, stage, spawn, false, false);
    Do("wait 混み合っています。\ntap OK\nscene Academy\nwait フィールドへ");
    EXPECT_EQ(Requests("field/Reload"), 0);
}

// A way out of the well to the academy goes home with no download block under the curtain; one into the area it was
// entered from but in the other play mode is a jump that stores the mode asked for.
TEST_F(FieldRoad, TheWellsWayOutToTheAcademyOrIntoTheOtherModeIsHandedToTheField) {
    EnterField();
    WaitForControl();
    const int area = Game_Manager::AreaID();
    const int stage = Game_MA_GateManager::s_iLatestStageId, spawn = Game_MA_GateManager::s_iLatestSpawnId;
    const auto inWell = [this] {
        KEL::DungeonManager::SharedInstance()->EnterDungeon(kWell, 1);
        Game().WaitUntil(
            [] {
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
                return own && PhotonView_MultiPlay::IsDungeon() && LoadingManager::IsEnd() && field &&
                       field->IsMoveOK() && !own->WarpSwitch;
            },
            "the well's first floor", 60);
    };
    inWell();
    ASSERT_FALSE(PhotonView_MultiPlay::IsMultiMode());
    PhotonView_MultiPlay::ExitDungeon(area, stage, spawn, true, true);
    Game().WaitUntil(
        [&] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            const Ref<MultiPlay_CharaData> now = PhotonView_MultiPlay::CurrentCharaData();
            return Game_Manager::AreaID() == area && now && !PhotonView_MultiPlay::IsDungeon() &&
                   PhotonView_MultiPlay::IsMultiMode() && LoadingManager::IsEnd() && field && field->IsMoveOK() &&
                   !now->WarpSwitch;
        },
        "the lakeside, played together", 90);
    EXPECT_EQ(Requests("field/Reload"), 0) << "another mode is a jump, not a reload in place";
    EXPECT_EQ(Preferences::GetInt("MapMulti"), 1) << "the mode asked for is stored";

    inWell();
    WayOut way;
    // Home asks for no play mode, even when told to store one.
    PhotonView_MultiPlay::ExitDungeon(Game_MA_GateManager::sc_iAcademyAreaId, 0, 0, false, true);
    Game().WaitUntil(
        [&] {
            way.Look();
            return System_MenuManager::GetInst()->GetNowMenu() == eSystemMenuKind::Academy;
        },
        "the academy", 90);
    EXPECT_FALSE(way.downloadShown) << "no area to download for";
    EXPECT_EQ(Preferences::GetInt("MapMulti"), 1);
    EXPECT_EQ(Requests("dungeon/Leave"), 2);
    EXPECT_EQ(Requests("field/Reload"), 0);
}

// The first into the well has the server make it, and each new floor is registered; a floor changed within the well
// makes no dungeon and tells the room of no entry. Out of it into the area it was entered from, in the same play mode,
// the area is loaded again in place: the player leaves the well's record, which nobody else keeps open, and stands at
// the area's spawn point with the light on and the connection watched again.
TEST_F(FieldRoad, TheWellIsMadeOnceEachFloorIsRegisteredAndTheWayOutLoadsTheAreaAgainInPlace) {
    EnterField();
    WaitForControl();
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    ASSERT_TRUE(own);
    const int area = Game_Manager::AreaID();
    const auto entries = [] {
        return std::ranges::count_if(SyncData_MultiPlay::m_chatList, [](const SyncData_MultiPlay::ChatLine& line) {
            return line.Text.find("に入りました。") != std::string::npos;
        });
    };
    const auto settled = [&](bool dungeon, int floor) {
        Game().WaitUntil(
            [&] {
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                return own->FloorID() == floor && PhotonView_MultiPlay::IsDungeon() == dungeon &&
                       LoadingManager::IsEnd() && field && field->IsMoveOK() && !own->WarpSwitch;
            },
            "the floor", 60);
    };
    KEL::DungeonManager::SharedInstance()->EnterDungeon(kWell, 1);
    settled(true, 1);
    EXPECT_EQ(Requests("dungeon/Create"), 1);
    EXPECT_EQ(Requests("dungeon/floor/Create"), 1);
    ASSERT_EQ(entries(), 1);
    EXPECT_FLOAT_EQ(own->DungeonReadyProgress, 1);
    EXPECT_FALSE(own->IsFloorRemoving());
    EXPECT_EQ(Sound_Manager::GetInst()->GetPlayMusicID(), eMusicID::Map_DungeonMystical) << "the well's own music";
    const Ref<MultiPlay_DungeonData> record = SyncData_MultiPlay::m_dungeonList.At(kWell);
    ASSERT_TRUE(record);
    EXPECT_GT(record->GetSeed(1), 0) << "the floor's seed is the room's, for whoever comes down next";
    EXPECT_LT(glm::length(Game_Chara_MA_Player::GetInst()->Object()->Position()), 0.5f)
        << "a floor begins at its origin";

    PhotonView_MultiPlay::DungeonAddFloor(1);
    settled(true, 2);
    EXPECT_EQ(Requests("dungeon/Create"), 1) << "the same dungeon";
    EXPECT_EQ(Requests("dungeon/floor/Create"), 2) << "a new floor";
    EXPECT_EQ(entries(), 1) << "a floor changed, no dungeon entered";

    const Ref<MultiPlay_DungeonData> well = SyncData_MultiPlay::m_dungeonList.At(kWell);
    ASSERT_TRUE(well);
    const int stage = Game_MA_GateManager::s_iLatestStageId, spawn = Game_MA_GateManager::s_iLatestSpawnId;
    PhotonView_MultiPlay::GoDungeonFloor(0);
    settled(false, stage);
    EXPECT_EQ(own->DungeonID(), 0);
    EXPECT_EQ(Requests("dungeon/Leave"), 1);
    EXPECT_EQ(Requests("field/Reload"), 1) << "loaded again in place";
    EXPECT_EQ(Game_Manager::AreaID(), area);
    EXPECT_FALSE(Game_MA_GateManager::IsExistRequest()) << "no jump is left waiting";
    EXPECT_FALSE(well->IsEnable()) << "nobody else is in the well";
    EXPECT_TRUE(PhotonManager::IsTimeOut());
    EXPECT_TRUE(Game_Sunlight_FilterManager::GetInst()->IsEnabled());
    const Handle<SceneObject> point = Game_Field_Manager::GetInst()->GetCurrentMapArea()->GetSpawnPos(spawn);
    ASSERT_TRUE(point);
    EXPECT_LT(glm::distance(Game_Chara_MA_Player::GetInst()->Object()->Position(), point->Position()), 0.5f);
}

// Out of the well to its return area, another than the one it was entered from, the field goes there as a jump: no
// reload in place, and the player stands in that area with the well behind it.
TEST_F(FieldRoad, TheWellsWayHomeToAnotherAreaIsAJump) {
    EnterField();
    WaitForControl();
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    KEL::DungeonManager::SharedInstance()->EnterDungeon(kWell, 1);
    Game().WaitUntil(
        [&] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            return PhotonView_MultiPlay::IsDungeon() && LoadingManager::IsEnd() && field && field->IsMoveOK() &&
                   !own->WarpSwitch;
        },
        "the well's first floor", 60);
    ASSERT_NE(Game_Manager::AreaID(), 2);
    KEL::DungeonManager::SharedInstance()->ExitDungeon();
    Do("wait ダンジョンから脱出します。よろしいですか？\ntap はい");
    Game().WaitUntil(
        [] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            const Ref<MultiPlay_CharaData> now = PhotonView_MultiPlay::CurrentCharaData();
            return Game_Manager::AreaID() == 2 && now && !PhotonView_MultiPlay::IsDungeon() &&
                   LoadingManager::IsEnd() && field && field->IsMoveOK() && !now->WarpSwitch;
        },
        "the academy's grounds", 90);
    EXPECT_EQ(Requests("field/Reload"), 0) << "a jump, not a reload in place";
    EXPECT_EQ(Requests("dungeon/Leave"), 1);
    EXPECT_EQ(PhotonView_MultiPlay::CurrentCharaData()->DungeonID(), 0);
}

// The star-fall well's floors are stages of fixed form. The first one in has the server make the well and registers its
// floor; when another player of the room already stands on the next floor, the one who follows it down loads the same
// stage, with no seed of the floor to wait for, and registers nothing. Leaving the well while the other is still on a
// floor of it leaves the well open.
TEST_F(FieldRoad, AFixedFloorThatAnotherPlayerStandsOnIsLoadedWithoutRegisteringItAndTheWellStaysOpenForHim) {
    Do("preference MapMulti 1");
    GoHome();
    Do("tap フィールドへ\nscene Field");
    WaitForControl();
    constexpr int kStarFallWell = 1, kArea = 3;
    // Bob plays an account of the game: the room server gives a seat to none but players.
    m_ground.Sandbox().LinkMember(kBobsMember, 800);
    WireClient bob(m_ground.Sandbox().RoomAddress(), "User_800", kBobsMember);
    const int bobActor = bob.Enter(RoomClient::CurrentRoom()->name).actor;
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    ASSERT_TRUE(own);
    const auto down = [&](int floor, const std::string& stage) {
        KEL::DungeonManager::SharedInstance()->EnterDungeon(kArea, 100 + floor, 0, kStarFallWell, floor);
        Game().WaitUntil(
            [&] {
                bob.Pump();
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                return own->DungeonID() == kStarFallWell && own->FloorID() == floor && own->IsDungeonReady &&
                       own->DungeonReadyProgress == 1 && LoadingManager::IsEnd() && field && field->IsMoveOK();
            },
            "the floor", 60);
        const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
        ASSERT_TRUE(field && field->GetCurrentMapArea());
        EXPECT_EQ(field->GetCurrentMapArea()->Object()->Name(), stage);
    };
    down(1, "MapArea_03_101_Dun");
    EXPECT_EQ(Requests("dungeon/Create"), 1);
    EXPECT_EQ(Requests("dungeon/floor/Create"), 1);

    const int view = PhotonView_MultiPlay::SharedInstance()->Object()->Get<RoomView>()->ViewId();
    const auto bobTo = [&](int floor) {
        bob.Send({.op = RoomWire::kCall,
                  .target = static_cast<int>(RoomTarget::Others),
                  .view = view,
                  .name = "Receive_CharaData",
                  .data = VORN::VornUtil::GetMsgPack(
                      RpcCharaData{.key = bobActor, .obj = {{"NM", "Bob"}, {"DI", kStarFallWell}, {"FI", floor}}})});
        Game().WaitUntil(
            [&] {
                bob.Pump();
                const Ref<MultiPlay_CharaData> other = PhotonView_MultiPlay::CharaList().At(bobActor);
                return other && other->DungeonID() == kStarFallWell && other->FloorID() == floor;
            },
            "Bob on his floor");
    };
    bobTo(2);
    down(2, "MapArea_03_102_Dun");
    EXPECT_EQ(Requests("dungeon/Create"), 1);
    EXPECT_EQ(Requests("dungeon/floor/Create"), 1) << "Bob's floor";

    // Out of the well while Bob has gone back up: the well stays open for him.
    bobTo(1);
    PhotonView_MultiPlay::GoDungeonFloor(0);
    Game().WaitUntil(
        [&] {
            bob.Pump();
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            return own->DungeonID() == 0 && LoadingManager::IsEnd() && field && field->IsMoveOK();
        },
        "out of the well", 60);
    const Ref<MultiPlay_DungeonData> well = SyncData_MultiPlay::m_dungeonList.At(kStarFallWell);
    ASSERT_TRUE(well) << "Bob is still in it";
    EXPECT_TRUE(well->IsEnable()) << "Bob is still in it";
}

// The way up of each of the star-fall well's floors, the cellar's ladder and the bottom's rope, stands beside the
// avatar where it arrives, as the field camera sees it: nothing of it is drawn over the avatar.
TEST_F(FieldRoad, TheWayUpOfTheStarFallWellsFloorsIsNotDrawnOverTheAvatarWhereItArrives) {
    GoHome();
    Do("tap フィールドへ\nscene Field");
    WaitForControl();
    constexpr int kStarFallWell = 1, kArea = 3;
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    ASSERT_TRUE(own);
    // The rectangle of the screen that the box covers, as the camera sees its corners.
    const auto onScreen = [](const Camera& camera, const Bounds& box) {
        Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 at(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                          corner & 4 ? box.max.z : box.min.z);
            const Vec2 seen = Vec2(camera.WorldToScreen(at));
            low = glm::min(low, seen);
            high = glm::max(high, seen);
        }
        return std::pair(low, high);
    };
    for (const int floor : {1, 2}) {
        SCOPED_TRACE(floor);
        KEL::DungeonManager::SharedInstance()->EnterDungeon(kArea, 100 + floor, 0, kStarFallWell, floor);
        Game().WaitUntil(
            [&] {
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                return own->DungeonID() == kStarFallWell && own->FloorID() == floor && own->IsDungeonReady &&
                       LoadingManager::IsEnd() && field && field->IsMoveOK();
            },
            "the floor", 60);
        Game().StepSeconds(2);
        const Handle<Game_MA_CameraManager> rig = Game_MA_CameraManager::GetInst();
        ASSERT_TRUE(rig && !rig->m_cameraMain.empty());
        const Camera& camera = *rig->m_cameraMain[0];
        const Handle<SceneObject> wayUp = SceneObject::Find("WayUp");
        ASSERT_TRUE(wayUp) << "the floor has no way up";
        Bounds avatar;
        for (const Handle<Renderer>& part : Game_Chara_MA_Player::GetInst()->Object()->GetAllInChildren<Renderer>())
            if (const Bounds box = part->WorldBounds(); !box.isEmpty) avatar.Encapsulate(box);
        ASSERT_FALSE(avatar.isEmpty);
        const auto [avatarLow, avatarHigh] = onScreen(camera, avatar);
        const auto [wayLow, wayHigh] = onScreen(camera, wayUp->Get<Renderer>()->WorldBounds());
        EXPECT_TRUE(wayHigh.x < avatarLow.x || wayLow.x > avatarHigh.x || wayHigh.y < avatarLow.y ||
                    wayLow.y > avatarHigh.y)
            << "the way up covers the avatar's " << avatarLow.x << "," << avatarLow.y << " to " << avatarHigh.x << ","
            << avatarHigh.y;
    }
}

// A move down the old well: the stair's sound on every generated floor, the dungeon's music going on from floor to
// floor, no light filter near the top, and the banner naming the well and the floor. A leave of the floor that the
// server refuses keeps the player where it stood.
TEST_F(FieldRoad, AFloorOfTheWellSoundsItsStairKeepsItsMusicAndIsNamed) {
    std::vector<Handle<Sound_OneShot>> stairSounds;
    const auto listen = [&] {
        for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>())
            if (const Handle<AudioSource> source = sound->Get<AudioSource>();
                source && source->clip && source->clip->name == "battle_032" &&
                std::ranges::find(stairSounds, sound) == stairSounds.end())
                stairSounds.push_back(sound);
    };
    const auto onFloor = [&](int floor) {
        Game().WaitUntil(
            [&] {
                listen();
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
                return own && own->FloorID() == floor && PhotonView_MultiPlay::IsDungeon() && LoadingManager::IsEnd() &&
                       field && field->IsMoveOK() && !own->WarpSwitch;
            },
            "the floor", 60);
    };
    const auto heard = [&](size_t times) {
        Game().WaitUntil(
            [&] {
                listen();
                return stairSounds.size() >= times;
            },
            "the stair's sound", 10);
    };
    const auto banner = [] {
        std::string text;
        for (const Handle<Label>& label :
             Game_UI_MA_Manager::GetInst()->m_dungeonName->Object()->GetAllInChildren<Label>())
            text += label->text;
        return text;
    };
    EnterField();
    WaitForControl();
    KEL::DungeonManager::SharedInstance()->EnterDungeon(kWell, 1);
    heard(1);
    onFloor(1);
    Game().StepSeconds(2);
    EXPECT_THAT(banner(), ::testing::HasSubstr("学院の古井戸 1F"));
    // The well keeps the light of the academy's grounds, the area it lies in, rather than one by its depth.
    const Handle<Game_Sunlight_FilterManager> filter = Game_Manager::GetInst()->Filter();
    ASSERT_TRUE(filter);
    EXPECT_TRUE(filter->IsEnabled());
    const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
    const eMusicID music = sound->GetPlayMusicID();
    EXPECT_NE(music, eMusicID::None);

    Game().StepSeconds(3);
    const float before = sound->GetNowMusicTime();
    ASSERT_GT(before, 1.0f);
    PhotonView_MultiPlay::DungeonAddFloor(1);
    heard(2);
    onFloor(2);
    EXPECT_EQ(sound->GetPlayMusicID(), music);
    EXPECT_GT(sound->GetNowMusicTime(), before) << "the music began again on the next floor";
    Game().StepSeconds(2);
    EXPECT_THAT(banner(), ::testing::HasSubstr("学院の古井戸 2F"));
    EXPECT_TRUE(filter->IsEnabled());

    // Back up, refused: the stair sounds, and the player stays on the second floor.
    Refuse("dungeon/floor/Leave", "この先には進めません。");
    PhotonView_MultiPlay::GoDungeonFloor(1);
    heard(3);
    Do("wait この先には進めません。\ntap OK");
    onFloor(2);
    EXPECT_EQ(stairSounds.size(), 3u);
    EXPECT_EQ(Requests("dungeon/floor/Enter"), 2);
    EXPECT_NE(sound->GetPlayMusicID(), eMusicID::None);
}

// The well's doorway offers the next floor above the last, and on the last asks to leave it; a No to either, and to
// leaving by the menu, keeps the player on its floor and free to move.
TEST_F(FieldRoad, TheWellsDoorwayOffersTheNextFloorThenTheWayOutAndANoStaysPut) {
    const auto onFloor = [&](int floor) {
        Game().WaitUntil(
            [&] {
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
                return own && own->FloorID() == floor && PhotonView_MultiPlay::IsDungeon() && LoadingManager::IsEnd() &&
                       field && field->IsMoveOK() && !own->WarpSwitch;
            },
            "the floor", 60);
    };
    const auto stillOn = [&](int floor) {
        Game().StepSeconds(1);
        EXPECT_TRUE(Game_Manager::GetInst()->IsMoveOK()) << "a No left the player held on floor " << floor;
        EXPECT_TRUE(PhotonView_MultiPlay::IsDungeon());
        EXPECT_EQ(PhotonView_MultiPlay::CurrentCharaData()->FloorID(), floor);
    };
    EnterField();
    WaitForControl();
    const Handle<KEL::DungeonManager> well = KEL::DungeonManager::SharedInstance();
    well->EnterDungeon(kWell, 1);
    onFloor(1);

    well->GoNextFloor();
    Do("wait フロア移動");
    EXPECT_FALSE(Game_Manager::GetInst()->IsMoveOK());
    Do("tap いいえ\ngone フロア移動");
    stillOn(1);

    PhotonView_MultiPlay::DungeonAddFloor(1);
    onFloor(2);
    PhotonView_MultiPlay::DungeonAddFloor(1);
    onFloor(3);
    well->GoNextFloor();
    Do("wait ダンジョンクリア！ダンジョンから脱出します。よろしいですか？");
    EXPECT_FALSE(Game_Manager::GetInst()->IsMoveOK());
    Do("tap いいえ");
    stillOn(3);

    well->ExitDungeon();
    Do("wait ダンジョンから脱出します。よろしいですか？");
    EXPECT_FALSE(Game_Manager::GetInst()->IsMoveOK());
    Do("tap いいえ");
    stillOn(3);
    EXPECT_EQ(Requests("field/Reload"), 0);
}

// The morning and the evening chime ring in a map area as the hour comes, no other hour rings, and none rings while a
// scene is told.
TEST_F(FieldRoad, TheChimesRingAtSixAndEighteenButNotDuringAScene) {
    SoundsHeard heard;
    const auto listen = [&](float seconds) { heard.Listen(Game(), seconds); };
    const auto justBefore = [](int hour) { Game_Sunlight_TimeManager::SetDayTime(hour * 15.0f - 0.3f); };
    EnterField();
    WaitForControl();
    for (const int hour : {6, 12, 18, 1}) {
        justBefore(hour);
        listen(1);
    }
    EXPECT_EQ(heard.rung["field_032"], 1) << "the morning chime";
    EXPECT_EQ(heard.rung["field_031"], 1) << "the evening chime";

    ADVManager::Instance()->Load(ADV::ScriptInfo::FromScript("Hold", "eWAIT\t5\n"));
    Game().WaitUntil([] { return !ADVManager::Instance()->IsSEOK(); }, "the scene");
    justBefore(18);
    listen(1);
    EXPECT_EQ(heard.rung["field_031"], 1) << "the evening chime rang through a scene";
    Game_Sunlight_TimeManager::SetDayTime(Game_Sunlight_TimeManager::s_dayTime_Default);
}

// While a scene holds the sound effects back, an hour's emitter that is not for scenes keeps quiet and one that is
// rings, and the rain goes on unheard; both are heard again once the scene is over.
TEST_F(FieldRoad, ASceneSilencesTheRainAndTheHoursThatAreNotForScenes) {
    EnterField();
    WaitForControl();
    SoundsHeard heard;
    const auto listen = [&](float seconds) { heard.Listen(Game(), seconds); };
    const auto rain = [] {
        for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>())
            if (const Handle<AudioSource> source = sound->Get<AudioSource>();
                source && source->clip && source->clip->name == "field_029")
                return sound;
        return Handle<Sound_OneShot>();
    };
    const auto emitter = [](eSoundID sound, bool forScenes) {
        const Handle<Game_MA_EnvSound_Hour> hour = SceneObject::Create("Bell")->Add<Game_MA_EnvSound_Hour>();
        hour->m_callHour = 3;
        hour->m_isADVOK = forScenes;
        hour->m_directSoundId = sound;
        hour->m_useDistVolmue = false;
    };
    emitter(eSoundID::field_047, false);
    emitter(eSoundID::field_054, true);
    Game_Sunlight_FilterManager::GetInst()->SetForceWeatherKind(eWeather::Rain);
    listen(6);
    ASSERT_TRUE(rain());
    EXPECT_GT(rain()->Get<AudioSource>()->volume, 0) << "the rain is heard";

    ADVManager::Instance()->Load(ADV::ScriptInfo::FromScript("Hold", "eWAIT\t4\n"));
    Game().WaitUntil([] { return !ADVManager::Instance()->IsSEOK(); }, "the scene");
    Game_Sunlight_TimeManager::SetDayTime(3 * 15.0f - 0.3f);
    listen(1);
    EXPECT_EQ(heard.rung["field_047"], 0) << "an hour not for scenes rang through one";
    EXPECT_EQ(heard.rung["field_054"], 1) << "an hour for scenes";
    ASSERT_TRUE(rain());
    EXPECT_EQ(rain()->Get<AudioSource>()->volume, 0) << "the rain was heard through a scene";

    Game().WaitUntil([] { return ADVManager::Instance()->IsSEOK(); }, "the scene's end");
    listen(0.5f);
    EXPECT_GT(rain()->Get<AudioSource>()->volume, 0) << "the rain is heard again";
    Game_Sunlight_TimeManager::SetDayTime(3 * 15.0f - 0.3f + 360);
    listen(1);
    EXPECT_EQ(heard.rung["field_047"], 1) << "the next day's hour rings";
    Game_Sunlight_FilterManager::GetInst()->SetForceWeatherKind(eWeather::EnumMax);
    Game_Sunlight_TimeManager::SetDayTime(Game_Sunlight_TimeManager::s_dayTime_Default);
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
