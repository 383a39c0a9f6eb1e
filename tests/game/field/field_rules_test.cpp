// The field's rules that need no map: the clock and its light, scene names, the loading bar, jump requests, spawn
// points and the walkability grid.
#include <gmock/gmock.h>

#include <optional>

#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/dungeon/dungeon_generator.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/texture.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/picture.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/audiofx/sound_ids.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/core/boot/system_mover_base.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/system_time_manager.h"
#include "game/core/util/ui_define.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/environment/game_gauss_filter.h"
#include "game/field/environment/game_ma_env_sound.h"
#include "game/field/field_scene_loader.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/game_sunlight.h"
#include "game/field/map/game_ma_area_colls.h"
#include "game/field/map/game_ma_hit_coll_base.h"
#include "game/field/map/game_ma_maze_hint.h"
#include "game/field/map/game_map_area_base.h"
#include "game/field/maps/game_rader_map_manager.h"
#include "game/field/player/game_chara_ma_base.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/hud/game_ui_clock.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/quest.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "play/ui_driver.h"
#include "support/game_fixture.h"
#include "support/game_ui_fixture.h"
#include "support/records.h"

namespace {

using Light = Game_Sunlight_FilterManager::eLightKind;
using Clock = Game_Sunlight_TimeManager;

TEST(FieldClock, DayTimeGivesHourSlotAndLight) {
    struct Case {
        float dayTime;
        int hour;
        eTimeKind slot;
        Light light;
    };
    const Case cases[] = {
        {150, 10, eTimeKind::T1012, Light::Day8},       {270, 18, eTimeKind::T1820, Light::Night6},
        {-5, 0, eTimeKind::T0002, Light::Day0},         {360, 0, eTimeKind::T0002, Light::Day0},
        {359.99f, 23, eTimeKind::T2224, Light::Night8}, {14.99f, 0, eTimeKind::T0002, Light::Day0},
        {15, 1, eTimeKind::T0002, Light::Day0},         {165, 11, eTimeKind::T1012, Light::Day8},
        {180, 12, eTimeKind::T1214, Light::Night0},     {720 + 90, 6, eTimeKind::T0608, Light::Day6},
    };
    for (const Case& c : cases) {
        Clock::SetDayTime(c.dayTime);
        EXPECT_EQ(Clock::GetHour(), c.hour) << c.dayTime;
        EXPECT_EQ(Clock::GetTimeKind(), c.slot) << c.dayTime;
        EXPECT_EQ(Game_Sunlight_FilterManager::GetLightKind(), c.light) << c.dayTime;
    }
    Clock::SetDayTime(150);
    EXPECT_NEAR(Clock::GetDayTimePercent(), 0.41667f, 1e-4f);
    // Hour 11 lies three quarters through the span of Day8, which runs from 8 to 12.
    Clock::SetDayTime(11 * 15);
    EXPECT_NEAR(Game_Sunlight_FilterManager::GetLightPercent(), 0.75f, 1e-5f);
    Clock::SetDayTime(Clock::s_dayTime_Default);
}

TEST(FieldClock, FilterTextHasTwelveNumbersOrNone) {
    const auto rows = Game_Sunlight_FilterManager::Convert("40,0,0,0,0,50,0,0,0,0,85,5");
    ASSERT_TRUE(rows);
    EXPECT_EQ((*rows)[0], Vec4(40, 0, 0, 0));
    EXPECT_EQ((*rows)[2], Vec4(0, 0, 85, 5));
    EXPECT_FALSE(Game_Sunlight_FilterManager::Convert(""));
    const auto eleven = Game_Sunlight_FilterManager::Convert("1,2,3,4,5,6,7,8,9,10,11");
    ASSERT_TRUE(eleven);
    EXPECT_EQ((*eleven)[1], Vec4(0));
}

// A carriage comes only from 6:00 to 18:00, and not in rain or snow.
TEST(FieldCarriageRoad, DrawsOnlyByDayAndInDryWeather) {
    struct Case {
        eTimeKind slot;
        eWeather weather;
        bool comes;
    };
    const Case cases[] = {
        {eTimeKind::T0406, eWeather::Sun, false},  {eTimeKind::T0608, eWeather::Sun, true},
        {eTimeKind::T1618, eWeather::Sun, true},   {eTimeKind::T1820, eWeather::Sun, false},
        {eTimeKind::T0002, eWeather::Sun, false},  {eTimeKind::T1214, eWeather::Rain, false},
        {eTimeKind::T1214, eWeather::Snow, false}, {eTimeKind::T1214, eWeather::AfterRain, true},
        {eTimeKind::T1214, eWeather::Wind, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Game_MA_CarriageColl::IsCarriageTime(c.slot, c.weather), c.comes)
            << static_cast<int>(c.slot) << " " << static_cast<int>(c.weather);
}

TEST(FieldSceneNames, FollowAreaStageAndDungeon) {
    EXPECT_EQ(FieldSceneLoader::GetFieldSceneName(1, 1, false), "MapArea_01_001");
    EXPECT_EQ(FieldSceneLoader::GetFieldSceneName(3, 12, false), "MapArea_03_012");
    EXPECT_EQ(FieldSceneLoader::GetFieldSceneName(12, 3, true), "MapArea_12_003_Dun");
    EXPECT_EQ(FieldSceneLoader::GetFieldSceneName(123, 1000, false), "MapArea_123_1000");
    EXPECT_EQ(FieldSceneLoader::GetFieldAssetPath(3, 12, false), "Scene/MapArea/MapArea_03_012");
}

TEST(FieldLoadingBar, BlendsBetweenNeighbouringSteps) {
    const auto& area = Game_Manager::m_areaLoadProgPer;
    const auto& stage = Game_Manager::m_changeStageProgPer;
    EXPECT_FLOAT_EQ(Game_Manager::GetLoadProgress(area, -1, 0.5f), 0);
    EXPECT_FLOAT_EQ(Game_Manager::GetLoadProgress(area, 9, 0.5f), 1);
    EXPECT_FLOAT_EQ(Game_Manager::GetLoadProgress(area, 0, 0.5f), 0.15f);
    EXPECT_FLOAT_EQ(Game_Manager::GetLoadProgress(area, 1, 0), 0.30f);
    EXPECT_FLOAT_EQ(Game_Manager::GetLoadProgress(area, 2, 1), 0.65f);
    EXPECT_FLOAT_EQ(Game_Manager::GetLoadProgress(area, 5, 2), 0.85f);  // clamped inside
    EXPECT_FLOAT_EQ(Game_Manager::GetLoadProgress(stage, 1, 0.5f), 0.40f);
    EXPECT_FLOAT_EQ(Game_Manager::GetLoadProgress(stage, 4, 1), 1.0f);
}

using FieldGates = GameTest;

using FieldAfterBattle = GameTest;

// A lost battle restarts the owner as the host and a joiner as a guest, but an advent battle stays one.
TEST_F(FieldAfterBattle, ALostBattleRestartsItsOwnerOrItsGuestUnlessItWasAnAdvent) {
    using After = Game_Manager::eBattleAfter;
    const Handle<Game_Manager> field = SceneObject::Create("Field")->Add<Game_Manager>();
    EXPECT_EQ(field->GetBattleAfter(), After::None);
    field->SetGameOver();
    EXPECT_EQ(field->GetBattleAfter(), After::Restart_Host);
    field->SetGameOverJoin();
    EXPECT_EQ(field->GetBattleAfter(), After::Restart_Guest);
    field->SetAdventBattle();
    field->SetGameOver();
    field->SetGameOverJoin();
    EXPECT_EQ(field->GetBattleAfter(), After::Advent);
}

// At the first control after an entry, once the quest lesson is done, the field offers the quest-clear and manual-item
// lessons, and the healing lesson only while the rucksack holds the salve.
TEST_F(FieldAfterBattle, TheFirstControlAfterAnEntryOffersTheHealingLessonOnlyWithTheSalve) {
    const Handle<Game_Manager> field = SceneObject::Create("Field")->Add<Game_Manager>();
    EXPECT_TRUE(field->GetTutorialRequestList().empty()) << "before the quest lesson";
    TutorialManager::Instance()->SetFlag(eTutorial::Main11_Quest, true);
    const auto inventory = MakeRef<InventoryList>();
    inventory->RCK = {MakeRef(InventoryInfo{.ID = 1, .DF = 10490002})};
    GameStateManager::Instance()->SetInventory(inventory);
    EXPECT_EQ(field->GetTutorialRequestList(),
              (List<eTutorial>{eTutorial::Main12_QuestClear, eTutorial::Main13_ManualItem}));
    inventory->RCK.Add(MakeRef(InventoryInfo{.ID = 2, .DF = 10490001}));
    EXPECT_EQ(field->GetTutorialRequestList(),
              (List<eTutorial>{eTutorial::Main12_QuestClear, eTutorial::Main13_ManualItem, eTutorial::First_HealItem}));
}

// An area's title is downloaded before entering only once the quest-clear lesson is done; its path and a battle
// stage's carry the area's number.
TEST_F(FieldAfterBattle, TheAreasTitleAndBattleStagesAreFoundByTheAreasNumber) {
    EXPECT_EQ(Game_Field_Manager::GetAreaTitleAssetPath(3), "Game/UI/MapArea/UI_Field_Title/03_Field_Title");
    EXPECT_EQ(Game_Field_Manager::GetAreaTitleAssetPath(123), "Game/UI/MapArea/UI_Field_Title/123_Field_Title");
    EXPECT_EQ(Game_Field_Manager::GetBattleAreaPath(1, 2), "Game/Field/BattleArea/BattleArea_0010002");
    EXPECT_TRUE(Game_Field_Manager::GetAssetPathList(3).empty());
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
    EXPECT_EQ(Game_Field_Manager::GetAssetPathList(3),
              List<std::string>{"Game/UI/MapArea/UI_Field_Title/03_Field_Title"});
}

TEST_F(FieldGates, RequestsOpenCloseAndNameTheHome) {
    Game_MA_GateManager::RequestJump(3, 1, 2, "room");
    EXPECT_TRUE(Game_MA_GateManager::IsExistRequest());
    EXPECT_TRUE(Game_MA_GateManager::IsExistRoomRequest());
    EXPECT_FALSE(Game_MA_GateManager::IsRequestAcademy());
    Game_MA_GateManager::RequestJump(3, 1, 2);
    EXPECT_FALSE(Game_MA_GateManager::IsExistRoomRequest());
    Game_MA_GateManager::SetRequestEnd();
    EXPECT_FALSE(Game_MA_GateManager::IsExistRequest());
    EXPECT_EQ(Game_MA_GateManager::s_iPrevAreaId, 3);
    EXPECT_TRUE(Game_MA_GateManager::IsSameAreaRequest());

    Game_MA_GateManager::RequestJump(Game_MA_GateManager::sc_iAcadeyFrontId, 1, 0);
    EXPECT_TRUE(Game_MA_GateManager::IsRequestAcademy());
    Game_MA_GateManager::RequestAcademy();
    EXPECT_TRUE(Game_MA_GateManager::IsRequestAcademy());
    EXPECT_FALSE(Game_MA_GateManager::IsSameAreaRequest());
}

TEST_F(FieldGates, PlayModeIsStoredAndAloneIsAlwaysOpenToAll) {
    Game_MA_GateManager::SetMultiRequest(true, EPrivateRoom::Friend, true);
    EXPECT_EQ(Preferences::GetInt("MapMulti"), 1);
    EXPECT_EQ(Preferences::GetInt("MapPrivateRoom"), 1);
    Game_MA_GateManager::SetMultiRequest(false, EPrivateRoom::Friend, true);
    EXPECT_EQ(Game_MA_GateManager::s_ePrivateRoom, EPrivateRoom::All);
    EXPECT_EQ(Preferences::GetInt("MapPrivateRoom", 7), 0);

    // Before the room tutorial the stored choice is ignored.
    Game_MA_GateManager::StoreMultiStatus(true, EPrivateRoom::Friend);
    TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_MultiPlay, false);
    Game_MA_GateManager::Init();
    EXPECT_FALSE(Game_MA_GateManager::s_bMultiMode);
    TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_MultiPlay, true);
    Game_MA_GateManager::Init();
    EXPECT_TRUE(Game_MA_GateManager::s_bMultiMode);
    EXPECT_EQ(Game_MA_GateManager::s_ePrivateRoom, EPrivateRoom::Friend);
}

// A map's exit asks before it leaves the area, in a room before it leaves the room, names an area meant for the other
// way of playing, refuses a rucksack over its size, and jumps at once within the area or when told to ask nothing.
class FieldAreaChanger : public GameUiTest {};

// The wipe between the map area and a battle is drawn in front of the chat and of the bars and buttons of the field and
// of a battle, which come in under it as it goes; what stands at a window's depth, as the chain's cut-in, stays in
// front.
TEST_F(FieldAreaChanger, TheAreaChangeWipeCoversTheChatAndTheHuds) {
    constexpr int kWindowDepth = 100;
    const Handle<SceneObject> scene = Resources::LoadTemplate("Scenes/Field");
    ASSERT_TRUE(scene && scene->FindDescendant("AreaChangeEffect"));
    const Handle<SceneObject> wipe = Instantiate(scene->FindDescendant("AreaChangeEffect"));
    wipe->SetActive(true);
    const List<Handle<SceneObject>> screens = {Resources::Instantiate("UI/Chat/Chat"),
                                               Resources::Instantiate("UI/Field/FieldHud"),
                                               Resources::Instantiate("Game/UI/BattleArea/UI_BA_Root")};
    Step(2);
    for (const Handle<SceneObject>& screen : screens) {
        ASSERT_TRUE(screen);
        for (const Handle<Panel>& panel : screen->GetAllInChildren<Panel>(Inactive::Include))
            if (panel->DrawDepth() < kWindowDepth)
                EXPECT_GT(wipe->Get<Renderer>()->SharedMaterial()->Queue(), panel->RenderQueue())
                    << screen->Name() << " " << panel->Object()->Name();
    }
}

// The wipe shows its picture all the way through, at either end of its blend, rather than a bare flat colour over the
// whole window while a battle loads behind it.
TEST_F(FieldAreaChanger, TheAreaChangeWipeShowsItsPicture) {
    const Handle<SceneObject> scene = Resources::LoadTemplate("Scenes/Field");
    ASSERT_TRUE(scene && scene->FindDescendant("AreaChangeEffect"));
    const Handle<SceneObject> wipe = Instantiate(scene->FindDescendant("AreaChangeEffect"));
    const Ref<Material> material = wipe->Get<Renderer>()->SharedMaterial();
    for (const Ref<Texture>& picture : {material->texture, material->secondTexture}) {
        ASSERT_TRUE(picture);
        EXPECT_NE(picture, Texture::Placeholder());
        EXPECT_GE(picture->Width(), 256);
    }
}

TEST_F(FieldAreaChanger, AnExitAsksBeforeLeavingTheAreaAndJumpsAtOnceWithinIt) {
    MasterData::AreaInfo = Record<MasterAreaInfo>(
        "{List: [{iAreaId: 7, eMultiKind: Multi}, {iAreaId: 8}, {iAreaId: 9, eMultiKind: Single}]}");
    auto inventory = MakeRef<InventoryList>();
    inventory->Init();
    GameStateManager::Instance()->SetInventory(inventory);
    constexpr const char* kArea = "今の領区を抜けて別の領区へ行きますか？";
    constexpr const char* kRoom = "現在の部屋を抜けて移動しますか？";
    const struct {
        int area;
        bool popup, together;
        int carried;
        std::string asked, only;
        bool jumps;
    } cases[] = {
        {8, true, false, 0, kArea, "", false},
        {7, true, false, 0, kArea, "みんなで", false},
        {9, true, false, 0, kArea, "", false},
        {8, true, true, 0, kRoom, "", false},
        {9, true, true, 0, kRoom, "ひとりで", false},
        {7, true, true, 0, kRoom, "", false},
        {-1, true, false, 0, "アカデミーに戻りますか？", "", false},
        {8, true, false, 101, "リュックの中身が上限を超えています。アカデミーにのみ移動できます。", "", false},
        {8, false, false, 0, "", "", true},
        {3, true, false, 101, "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area << (c.together ? " together" : " alone"));
        RoomClient::SetOffline(!c.together);
        Game_MA_GateManager::SetRequestEnd();
        Game_MA_GateManager::s_iLatestAreaId = 3;  // the area the player is in
        inventory->INFO->RCK->CNT = c.carried;
        const Handle<Game_MA_AreaChanger_Warp> exit = Spawn("{name: Exit}")->Add<Game_MA_AreaChanger_Warp>();
        exit->m_jumpAreaID = c.area;
        exit->m_withPopup = c.popup;
        exit->AreaChange();
        Step(2);
        const Handle<DialogCommon> dialog = SceneObject::FindFirst<DialogCommon>();
        const std::string shown = dialog ? UiDriver::Dump() : "";
        EXPECT_EQ(static_cast<bool>(dialog), !c.asked.empty());
        if (!c.asked.empty()) EXPECT_NE(shown.find(c.asked), std::string::npos) << shown;
        EXPECT_EQ(shown.find("専用です") != std::string::npos, !c.only.empty()) << shown;
        if (!c.only.empty()) {
            EXPECT_NE(shown.find(c.only), std::string::npos) << shown;
            // The word stands in the gate map's notice red, #c8452f, give or take the rounding of a channel.
            std::string text;
            for (const Handle<Label>& label : dialog->Object()->GetAllInChildren<Label>()) text += label->text;
            const size_t word = text.find("]" + c.only);
            ASSERT_TRUE(word != std::string::npos && word >= 7 && text[word - 7] == '[') << text;
            const int code = std::stoi(text.substr(word - 6, 6), nullptr, 16);
            const int channels[] = {code >> 16, (code >> 8) & 0xff, code & 0xff}, red[] = {0xc8, 0x45, 0x2f};
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(channels[i], red[i], 2) << text.substr(word - 7, 8);
        }
        EXPECT_EQ(Game_MA_GateManager::IsExistRequest(), c.jumps);
        if (dialog) Destroy(dialog->Object());
        Destroy(exit->Object());
        Step();
    }
    RoomClient::SetOffline(false);
}

// Walking into an exit again while its question stands, as when something else let the avatar move meanwhile, asks
// nothing more: the one いいえ closes the question, and the next walk in asks again; はい then goes.
TEST_F(FieldAreaChanger, AnExitAsksOneQuestionAtATime) {
    MasterData::AreaInfo = Record<MasterAreaInfo>("{List: [{iAreaId: 8}]}");
    auto inventory = MakeRef<InventoryList>();
    inventory->Init();
    GameStateManager::Instance()->SetInventory(inventory);
    RoomClient::SetOffline(true);
    Game_MA_GateManager::SetRequestEnd();
    Game_MA_GateManager::s_iLatestAreaId = 3;
    const Handle<Game_MA_AreaChanger_Warp> exit = Spawn("{name: Exit}")->Add<Game_MA_AreaChanger_Warp>();
    for (int area : {8, -1}) {
        SCOPED_TRACE(area);
        exit->m_jumpAreaID = area;
        exit->AreaChange();
        Step(2);
        exit->AreaChange();
        Step(30);
        EXPECT_EQ(SceneObject::FindAll<DialogCommon>().Count(), 1);
        UiDriver::Tap("いいえ");
        Step(60);
        EXPECT_EQ(SceneObject::FindAll<DialogCommon>().Count(), 0) << UiDriver::Dump();
        exit->AreaChange();
        Step(30);
        EXPECT_EQ(SceneObject::FindAll<DialogCommon>().Count(), 1);
        UiDriver::Tap("いいえ");
        Step(60);
        EXPECT_FALSE(Game_MA_GateManager::IsExistRequest());
        exit->AreaChange();
        Step(30);
        UiDriver::Tap("はい");
        Step(60);
        EXPECT_EQ(SceneObject::FindAll<DialogCommon>().Count(), 0) << UiDriver::Dump();
        EXPECT_TRUE(Game_MA_GateManager::IsExistRequest());
        Game_MA_GateManager::SetRequestEnd();
        Game_MA_GateManager::s_iLatestAreaId = 3;
    }
    RoomClient::SetOffline(false);
}

using FieldMapArea = EngineTest;

TEST_F(FieldMapArea, SpawnPointsFallBackToTheFirstThereIs) {
    const Handle<SceneObject> root = Spawn(R"(
name: MapArea_01_003
Game_MapArea_Base: {m_playerSpawnPosList: [A, B]}
children:
  - {name: A, at: [1, 0, 0]}
  - {name: B, at: [2, 0, 0]}
)");
    const Handle<Game_MapArea_Base> area = root->Get<Game_MapArea_Base>();
    EXPECT_EQ(area->GetSpawnPos(1)->Name(), "B");
    for (const int id : {-1, 2, 100}) EXPECT_EQ(area->GetSpawnPos(id)->Name(), "A") << id;
    EXPECT_EQ(area->GetAreaID(), 1);
    EXPECT_EQ(area->GetStageID(), 3);
    area->m_playerSpawnPosList.clear();
    EXPECT_EQ(area->GetSpawnPos(0), root);
}

// Players who arrive at one spawn point stand a step apart, on ground that the first one's spot reaches.
TEST_F(FieldMapArea, LaterArrivalsStandBesideTheSpawnPointOnTheGround) {
    const Handle<SceneObject> root = Spawn(R"(
children:
  - name: Ground
    NavMeshSurface: {}
    MeshRenderer: {mesh: {parts: [{size: [10, 1, 10]}]}}
    MeshCollider: {}
  - {name: Middle, at: [0, 0.5, 0]}
  - {name: ByTheEdge, at: [4, 0.5, 0]}
  - {name: ByTheEdgeTurned, at: [4, 0.5, 0], rotate: [0, 180, 0]}
  - {name: Nowhere, at: [50, 0.5, 0]}
)");
    ASSERT_TRUE(root->FindChild("Ground")->Get<NavMeshSurface>()->BuildNavMesh());
    // A camera that looks along the world's x axis, as one whose field the spawn point faces across.
    const Quat alongX = Math::LookRotation({1, 0, 0});
    const struct {
        const char* spawn;
        int earlier;
        std::optional<Quat> view;
        Vec3 spot;
    } cases[] = {
        {"Middle", 0, {}, {0, 0.52f, 0}},                // the first on the spot itself
        {"Middle", 1, {}, {1, 0.52f, 0}},                // the next to its right
        {"Middle", 2, {}, {-1, 0.52f, 0}},               // then its left
        {"Middle", 3, {}, {2, 0.52f, 0}},                // then two steps right, still beside the others
        {"Middle", 6, {}, {1, 0.52f, 0}},                // and round again
        {"ByTheEdge", 1, {}, {3, 0.52f, 0}},             // the right lies off the ground: the left
        {"ByTheEdgeTurned", 1, {}, {3, 0.52f, 0}},       // without a camera, the spawn point's own right
        {"Nowhere", 1, {}, {50, 0.52f, 0}},              // no ground to check: the spot itself
        {"Middle", 1, alongX, {0, 0.52f, -1}},           // the camera's right, not the spawn point's, which lies ahead
        {"Middle", 2, alongX, {0, 0.52f, 1}},            // and its left: side by side on the screen
        {"ByTheEdgeTurned", 1, alongX, {4, 0.52f, -1}},  // whichever way the spawn point faces
    };
    for (const auto& c : cases) {
        const Vec3 at = Game_Manager::ArrivalSpot(*root->FindChild(c.spawn), c.earlier, c.view);
        EXPECT_LT(glm::length(at - c.spot), 0.01f)
            << c.spawn << " after " << c.earlier << ": " << at.x << ", " << at.y << ", " << at.z;
    }
}

TEST_F(FieldMapArea, GridSearchStepsAroundWalls) {
    // 4 × 3, origin at the lower left, a wall in column 1 except at the top row.
    //   row 2: . . . .
    //   row 1: . # . .
    //   row 0: . # . .
    const Handle<SceneObject> root = Spawn(R"(
Game_MapArea_Base:
  m_navGridSizeX: 4
  m_navGridSizeY: 3
  m_navGridScale: 1
  m_navGridArrayBake: [true, false, true, true,  true, false, true, true,  true, true, true, true]
)");
    const Handle<Game_MapArea_Base> area = root->Get<Game_MapArea_Base>();
    const Vec3 me{0.5f, 0, 0.5f};
    const Vec3 target{2.5f, 0, 0.5f};
    const NavGridResult result = area->GetNavGridResult(me, target);
    EXPECT_TRUE(result.moveOK);
    EXPECT_EQ(area->GetNavGridMoveDir(me, target), Vec3(0, 0, 1));  // up, round the wall
    EXPECT_EQ(area->GetNavGridMoveDir(target, target), Vec3(0));
    EXPECT_FALSE(area->IsNavGridEnableFloor({1.5f, 0, 0.2f}));
    EXPECT_TRUE(area->IsNavGridEnableFloor({-9, 0, -9}));  // outside reads the nearest border cell
    // A searcher standing in the wall never gets a distance.
    EXPECT_FALSE(area->GetNavGridResult({1.5f, 0, 0.5f}, target).moveOK);
}

class FieldLight : public EngineTest {
protected:
    // The field's camera and its light, whose clip for the day is the default one.
    Handle<Game_Sunlight_FilterManager> SpawnDayLight() {
        m_root = Spawn(R"(
children:
  - {name: Camera, Camera: {}, CameraColorControl: {}, ClipPlayer: {autoPlay: false}}
  - {name: Light, Game_Sunlight_FilterManager: {m_defaultFilter: Game/Field/Sunlight/Sunlight_Default}}
)");
        return m_root->FindChild("Light")->Get<Game_Sunlight_FilterManager>();
    }

    Handle<SceneObject> m_root;
};

TEST_F(FieldLight, AJammingOverAFixedLightGoesBackToTheFixedLight) {
    const Handle<SceneObject> root = Spawn(R"(
children:
  - {name: Camera, CameraColorControl: {}}
  - {name: Light, Game_Sunlight_FilterManager: {m_colorFilter: Camera}}
)");
    const Handle<Game_Sunlight_FilterManager> light = root->FindChild("Light")->Get<Game_Sunlight_FilterManager>();
    const FilterRows fixed{Vec4{90, 0, 0, 0}, Vec4{0, 80, 0, 0}, Vec4{0, 0, 70, 0}};
    light->SetFilter(fixed, eWeather::Sun);
    light->OverwriteFilter({Vec4{40, 0, 0, 0}, Vec4{0, 50, 0, 0}, Vec4{0, 0, 85, 5}});
    StepSeconds(1.2f);
    EXPECT_EQ(light->NowFilter()[2], Vec4(0, 0, 85, 5));
    light->OverwriteEnd();
    StepSeconds(1.2f);
    EXPECT_EQ(light->PlayType(), ESunlightKind::eFIXED);
    EXPECT_EQ(light->NowFilter()[0], fixed[0]);
    EXPECT_EQ(light->NowFilter()[2], fixed[2]);
}

// An area of a fixed light takes its rows in order, at most three; a row its table leaves out keeps the unchanged
// picture's.
TEST_F(FieldLight, AnAreasFixedLightTakesItsRowsAndKeepsTheUnchangedOnesItLeavesOut) {
    const Handle<SceneObject> root = Spawn(R"(
children:
  - {name: Camera, CameraColorControl: {}}
  - {name: Light, Game_Sunlight_FilterManager: {m_colorFilter: Camera}}
)");
    const Handle<Game_Sunlight_FilterManager> light = root->FindChild("Light")->Get<Game_Sunlight_FilterManager>();
    const Vec4 red{90, 0, 0, 0}, green{0, 80, 0, 0}, blue{0, 0, 70, 0};
    const Vec4 unchangedGreen{0, 100, 0, 0}, unchangedBlue{0, 0, 100, 0};
    const struct {
        std::string rows;
        FilterRows shown;
    } cases[] = {
        {"[[90, 0, 0, 0]]", {red, unchangedGreen, unchangedBlue}},
        {"[[90, 0, 0, 0], [0, 80, 0, 0]]", {red, green, unchangedBlue}},
        {"[[90, 0, 0, 0], [0, 80, 0, 0], [0, 0, 70, 0], [1, 2, 3, 4]]", {red, green, blue}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        light->ApplyArea(Record<AreaInfo>("{eSunlightKind: eFIXED, aFixedSunlight: " + c.rows + "}"));
        StepSeconds(1.2f);
        EXPECT_EQ(light->PlayType(), ESunlightKind::eFIXED);
        EXPECT_EQ(light->NowFilter(), c.shown);
    }
}

// The field's default clip gives the bright hours the unchanged picture and the night a dark blue one; switching the
// light off leaves the field camera drawing without its effect.
TEST_F(FieldLight, TheDayClipLightsTheDayDarkensTheNightAndTheCameraOutlivesASwitchedOffFilter) {
    const Handle<Game_Sunlight_FilterManager> light = SpawnDayLight();
    // Set before the camera is found: the clip waits for its player.
    light->SetFilterDefaultAnimation();
    const struct {
        float dayTime;
        FilterRows rows;
    } cases[] = {
        {150, {Vec4{100, 0, 0, 0}, Vec4{0, 100, 0, 0}, Vec4{0, 0, 100, 0}}},  // hour 10
        {300, {Vec4{36, 0, 0, 0}, Vec4{0, 42, 0, 0}, Vec4{0, 0, 70, 3}}},     // hour 20, deep night
    };
    for (const auto& [dayTime, rows] : cases) {
        Clock::SetDayTime(dayTime);
        Step();
        for (int row = 0; row < 3; ++row)
            EXPECT_LT(glm::distance(light->NowFilter()[row], rows[row]), 0.01f) << dayTime << " row " << row;
    }
    light->SetEnable(false);
    const Handle<SceneObject> camera = m_root->FindChild("Camera");
    EXPECT_TRUE(camera->IsActiveInHierarchy());
    EXPECT_TRUE(camera->Get<Camera>()->IsActiveAndEnabled());
    EXPECT_FALSE(camera->Get<CameraColorControl>()->IsActiveAndEnabled());
    light->SetEnable(true);
    EXPECT_TRUE(camera->Get<CameraColorControl>()->IsActiveAndEnabled());
    Clock::SetDayTime(Clock::s_dayTime_Default);
}

// Over the day's clip a jamming moves the screen from what it shows to its own values within a second, and its end
// moves it back to the running clip within a second; a fixed light shows its values at every hour, and a forced light
// kind names the sky without moving the light through the day.
TEST_F(FieldLight, AnOverwriteBlendsFromTheScreenWithinASecondAndItsEndBlendsBackToTheClip) {
    const Handle<Game_Sunlight_FilterManager> light = SpawnDayLight();
    light->SetFilterDefaultAnimation();
    constexpr float kHour = Clock::m_dayTime_Max / Clock::m_dayTime_Hour_Max;
    // Deep night, as the clip gives it at 20:00, and the plain picture of the bright hours.
    const FilterRows night{Vec4{36, 0, 0, 0}, Vec4{0, 42, 0, 0}, Vec4{0, 0, 70, 3}};
    const FilterRows plain{Vec4{100, 0, 0, 0}, Vec4{0, 100, 0, 0}, Vec4{0, 0, 100, 0}};
    const FilterRows jammed{Vec4{40, 0, 0, 0}, Vec4{0, 50, 0, 0}, Vec4{0, 0, 85, 5}};
    const auto shows = [&](const FilterRows& rows, const char* when) {
        for (int row = 0; row < 3; ++row)
            EXPECT_LT(glm::distance(light->NowFilter()[row], rows[row]), 0.05f) << when << " row " << row;
    };
    const auto halfway = [](const FilterRows& a, const FilterRows& b) {
        return FilterRows{(a[0] + b[0]) * 0.5f, (a[1] + b[1]) * 0.5f, (a[2] + b[2]) * 0.5f};
    };
    Clock::SetDayTime(20 * kHour);
    Step();
    shows(night, "before");
    light->OverwriteFilter(jammed);
    Step(15);
    shows(halfway(night, jammed), "half a second into the jamming");
    Step(16);
    shows(jammed, "a second into the jamming");
    light->OverwriteEnd();
    Step(15);
    shows(halfway(jammed, night), "half a second after it");
    Step(16);
    shows(night, "a second after it");
    EXPECT_EQ(light->PlayType(), ESunlightKind::eDEFAULT);
    Clock::SetDayTime(10 * kHour);
    Step();
    shows(plain, "the clip runs on");

    // A fixed light keeps its values through the day, with its own weather.
    const FilterRows fixed{Vec4{90, 0, 0, 0}, Vec4{0, 80, 0, 0}, Vec4{0, 0, 70, 0}};
    light->SetFilter(fixed, eWeather::Sun);
    EXPECT_EQ(light->GetForceWeatherKind(), eWeather::Sun);
    for (const int hour : {10, 20, 3}) {
        Clock::SetDayTime(static_cast<float>(hour) * kHour);
        Step();
        shows(fixed, "fixed");
    }

    // Hour 11: three quarters through the day's Day8, whatever kind is forced.
    Clock::SetDayTime(11 * kHour);
    light->SetForceLightKind(Light::Night0, eWeather::Rain);
    EXPECT_EQ(light->GetLightKind_Filter(), Light::Night0);
    EXPECT_EQ(Game_Sunlight_FilterManager::GetLightKind(), Light::Day8);
    EXPECT_NEAR(Game_Sunlight_FilterManager::GetLightPercent(), 0.75f, 1e-5f);
    light->SetForceLightKind(Light::EnumMax, eWeather::EnumMax);
    EXPECT_EQ(light->GetLightKind_Filter(), Light::Day8);
    Clock::SetDayTime(Clock::s_dayTime_Default);
}

// The light follows the clock's part of the day: dark while the clock shows the moon, from 18:00 to 6:00, the night
// after midnight too, and bright while it shows the sun. A battle often ends after midnight, and the field came back
// in daylight under the moon.
TEST_F(FieldLight, TheDayClipIsDarkWhileTheClockShowsTheMoonAndBrightWhileItShowsTheSun) {
    const Handle<Game_Sunlight_FilterManager> light = SpawnDayLight();
    light->SetFilterDefaultAnimation();
    constexpr float kSecondsAnHour = Clock::m_dayTime_Max / Clock::m_dayTime_Hour_Max;
    for (int hour = 0; hour < Clock::m_dayTime_Hour_Max; ++hour) {
        Clock::SetDayTime(hour * kSecondsAnHour);
        Step();
        const FilterRows rows = light->NowFilter();
        const float brightness = (rows[0].x + rows[1].y + rows[2].z) / 3;
        const std::string& icon = Game_UI_Clock::SectionIcon(hour);
        if (icon == "icon_time_03") EXPECT_LT(brightness, 75) << "moon at " << hour << ":00";
        if (icon == "icon_time_01") EXPECT_GT(brightness, 85) << "sun at " << hour << ":00";
    }
    Clock::SetDayTime(Clock::s_dayTime_Default);
}

}  // namespace

namespace {

using Side = Game_MA_AreaNameColl::eDir;

TEST(FieldTriggers, ADistrictNameKnowsTheSideThePlayerCameFrom) {
    const Vec3 box{4, 2, 4}, narrow{1, 2, 1};
    struct Case {
        Vec3 player;
        Side side;
        Vec3 size;
    };
    // Forward is the side of larger z, Right that of larger x; a diagonal counts as right or left. A narrow trigger is
    // met less than a unit from its middle.
    const Case cases[] = {
        {{0, 0, 5}, Side::Forward, box},       {{0, 0, -5}, Side::Back, box},       {{5, 0, 0}, Side::Right, box},
        {{-5, 0, 0}, Side::Left, box},         {{3, 0, 3}, Side::Right, box},       {{1, 0, 1}, Side::Inside, box},
        {{-0.6f, 0, 0}, Side::Left, narrow},   {{0.6f, 0, 0}, Side::Right, narrow}, {{0, 0, -0.6f}, Side::Back, narrow},
        {{0, 0, 0.6f}, Side::Forward, narrow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Game_MA_AreaNameColl::SideOf(Vec3{0}, c.player, c.size), c.side) << c.player.x << ", " << c.player.z;
}

TEST(FieldTriggers, ForcedLightsAndEnvironmentSoundsFollowTheirTables) {
    using Forced = Game_MA_ForceLight::eLightKind;
    EXPECT_EQ(Game_MA_ForceLight::FilterLight(Forced::Default), Light::EnumMax);
    EXPECT_EQ(Game_MA_ForceLight::FilterLight(Forced::Day), Light::Night0);
    EXPECT_EQ(Game_MA_ForceLight::FilterLight(Forced::Sunset), Light::Night4);
    EXPECT_EQ(Game_MA_ForceLight::FilterLight(Forced::Cave), Light::Night8);
    EXPECT_EQ(Game_MA_ForceLight::FilterLight(Forced::Yousei), Light::Day8);

    EXPECT_EQ(Game_MA_EnvSound_Base::SoundOfKind(34), eSoundID::field_034_1);
    EXPECT_EQ(Game_MA_EnvSound_Base::SoundOfKind(19), eSoundID::field_019_1);
    EXPECT_EQ(Game_MA_EnvSound_Base::SoundOfKind(29), eSoundID::field_029);
    EXPECT_EQ(Game_MA_EnvSound_Base::SoundOfKind(-1), eSoundID::None);
    EXPECT_EQ(Game_MA_EnvSound_Base::SoundOfKind(70), eSoundID::None);
}

TEST(FieldRadar, MarkersTakeTheTextureOfTheirKind) {
    using Kind = Game_RaderMap_Marker::eMarkerKind;
    EXPECT_EQ(Game_RaderMap_Marker::GetTexPath(Kind::Player, 3), "Game/RaderMap/Textures/RaderMap_Marker_Player04");
    EXPECT_EQ(Game_RaderMap_Marker::GetTexPath(Kind::Enemy, 0), "Game/RaderMap/Textures/RaderMap_Marker_Enemy");
    EXPECT_EQ(Game_RaderMap_Marker::GetTexPath(Kind::Line, 0), "Game/RaderMap/Textures/RaderMap_Line");
    EXPECT_EQ(Game_RaderMap_Marker::GetTexPath(Kind::None, 0), "");
}

using FieldRadarMap = EngineTest;

// A player's arrow on the round map has the colour of that player's bar and name: both are the player's mark colour of
// its room index, near by and pinned at the edge alike.
TEST_F(FieldRadarMap, APlayersArrowHasThePlayersMarkColour) {
    for (int index = 0; index < 4; ++index) {
        for (const char* ending : {"", "_far"}) {
            const std::string path =
                Game_RaderMap_Marker::GetTexPath(Game_RaderMap_Marker::eMarkerKind::Player, index) + ending;
            const Ref<Texture> texture = Resources::Load<Texture>(path);
            ASSERT_TRUE(texture) << path;
            const Bitmap picture = texture->Rasterize(1);
            ASSERT_EQ(picture.width, 64) << path;
            // Inside both shapes, clear of their outline.
            const Pixel inside = picture.At(32, 20);
            const Pixel expected = Pixel::Premultiplied(UIDefine::asPLAYERMARK_COLOR[index]);
            EXPECT_NEAR(inside.r, expected.r, 2) << path;
            EXPECT_NEAR(inside.g, expected.g, 2) << path;
            EXPECT_NEAR(inside.b, expected.b, 2) << path;
            EXPECT_EQ(inside.a, 255) << path;
        }
    }
}

// The radar's camera draws the ground below the rig into the HUD's round picture; the whole map frames the largest
// walkable surface in a larger picture, and switching back restores the radar.
TEST_F(FieldRadarMap, DrawsTheGroundIntoTheHudsPictureAndFramesTheWholeMap) {
    Screen::SetDisplaySize(1136, 640);
    const Handle<SceneObject> root = Spawn(R"(
children:
  - name: UI
    tag: UIRoot
    layer: 21
    Camera: {orthographic: true, orthographicSize: 320, nearClip: -100, farClip: 100, layers: [21], clear: Depth}
    System_CameraResizer_NGUI: {}
    children: [{name: RadarMap, layer: 21, Picture: {round: true}}]
  - name: Rig
    Game_RaderMap_Manager: {m_mapTex: RadarMap}
    children: [{name: Lens, Camera: {orthographic: true, depth: -1, layers: [0], background: "#0000ff"}}]
  - name: Ground
    at: [10, 0, 5]
    NavMeshSurface: {}
    MeshRenderer: {mesh: {parts: [{size: [120, 1, 40], color: "#00ff00", shade: 0}]}}
    MeshCollider: {}
)");
    ASSERT_TRUE(root->FindChild("Ground")->Get<NavMeshSurface>()->BuildNavMesh());
    const Handle<Game_RaderMap_Manager> radar = root->FindChild("Rig")->Get<Game_RaderMap_Manager>();
    const Handle<Picture> picture = root->FindDescendant("RadarMap")->Get<Picture>();
    Step(2);
    const Handle<Camera> lens = radar->RaderCamera();
    ASSERT_TRUE(lens);
    EXPECT_EQ(lens->Object()->LocalPosition(), Vec3(0, 20, 0));
    EXPECT_EQ(lens->orthographicSize, 8);
    EXPECT_FALSE(radar->IsJamming()) << "the jamming's mask starts hidden";
    Game_RaderMap_Manager::SetJamming(true);
    ASSERT_TRUE(radar->IsJamming());
    EXPECT_EQ(root->FindDescendant("Jamming")->LocalPosition(), Vec3(0, 1.5f, 0));
    Game_RaderMap_Manager::SetJamming(false);
    ASSERT_TRUE(lens->targetTexture);
    EXPECT_EQ(lens->targetTexture->Size(), Vec2(140, 140));
    EXPECT_EQ(picture->texture, lens->targetTexture);
    EXPECT_EQ(picture->size, Vec2(140, 140));
    const auto at = [](const Bitmap& shot, int x, int y) { return shot.At(shot.width / 2 + x, shot.height / 2 - y); };
    Bitmap shot = Screenshot::Take();
    EXPECT_EQ(at(shot, 0, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(at(shot, 67, 67), (Pixel{0, 0, 0, 255}));  // a corner, outside the round picture

    Game_RaderMap_Manager::SetAllMap(true);
    EXPECT_TRUE(Game_RaderMap_Manager::IsAllMap());
    EXPECT_EQ(lens->orthographicSize, 60);
    EXPECT_EQ(radar->Object()->Position().x, 10);
    EXPECT_EQ(radar->Object()->Position().z, 5);
    EXPECT_EQ(lens->targetTexture->Size(), Vec2(1024, 1024));
    EXPECT_EQ(picture->size, Vec2(1024, 1024));
    // The ground fills the picture from west to east; north of it the camera's clear colour shows.
    shot = Screenshot::Take();
    EXPECT_EQ(at(shot, -480, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(at(shot, 0, 200), (Pixel{0, 0, 255, 255}));

    Game_RaderMap_Manager::SetAllMap(false);
    EXPECT_EQ(lens->orthographicSize, 8);
    EXPECT_EQ(lens->targetTexture->Size(), Vec2(140, 140));
    EXPECT_EQ(picture->size, Vec2(140, 140));
}

using FieldRain = GameTest;

// Once the lesson of the manual item is done, the clock of a player alone, or of a room's master, rolls for a rain
// every ten seconds: one roll in ten brings 40 to 59 seconds of rain, and the next roll waits that long and 160 seconds
// more. A room's other players roll nothing: their rain comes from the master. Rains end here as the room's clock
// would end them.
// Without a room the field's own clock runs with the field's time: an hour of the day in fifteen seconds.
TEST_F(FieldRain, WithoutARoomTheFieldsClockRunsAnHourInFifteenSeconds) {
    Spawn("{name: Clock, Game_Sunlight_TimeManager: {}}");
    Game_Sunlight_TimeManager::SetDayTime(100);
    StepSeconds(15);
    EXPECT_NEAR(Game_Sunlight_TimeManager::DayTime(), 115, 0.1f);
    EXPECT_EQ(Game_Sunlight_TimeManager::GetHour(), 7);
    Game_Sunlight_TimeManager::SetDayTime(Game_Sunlight_TimeManager::s_dayTime_Default);
}

TEST_F(FieldRain, TheClockRollsForRainOnlyAfterTheLessonAndOnlyWhereNoMasterRollsForIt) {
    Spawn("{name: Clock, Game_Sunlight_TimeManager: {}}");
    Spawn("{name: Weather, Game_Sunlight_FilterManager: {}}");
    System_TimeManager::SetTimeScale(30);  // a second of the clock in each frame
    const auto rains = [&](int seconds) {
        std::vector<std::pair<int, float>> started;
        for (int second = 0; second < seconds; ++second) {
            Step();
            if (Game_Sunlight_FilterManager::RainTime() <= 0) continue;
            started.emplace_back(second, Game_Sunlight_FilterManager::RainTime());
            Game_Sunlight_FilterManager::SetRainTime(0);
        }
        return started;
    };
    EXPECT_TRUE(rains(3600).empty()) << "before the lesson";

    TutorialManager::Instance()->SetFlag(eTutorial::Main13_ManualItem, true);
    const auto started = rains(36000);
    // A cycle takes about 50 s of rain, 160 s of pause and 90 s of rolls that miss: some 120 rains in ten hours.
    EXPECT_GT(started.size(), 100u);
    EXPECT_LT(started.size(), 140u);
    for (size_t i = 0; i < started.size(); ++i) {
        const auto [at, length] = started[i];
        EXPECT_TRUE(length >= 40 && length < 60 && length == std::floor(length)) << length;
        if (i > 0) EXPECT_GE(at - started[i - 1].first, started[i - 1].second + 160) << "rain " << i;
    }

    Spawn("{name: Room, PhotonView_MultiPlay: {}}");
    EXPECT_TRUE(rains(3600).empty()) << "in a room of another master";
    System_TimeManager::SetTimeScale_Default();
}

using FieldHours = EngineTest;

TEST_F(FieldHours, ObjectsAndAmbienceKeepTheirHoursAndWeathers) {
    const Handle<SceneObject> root = Spawn(R"(
children:
  - {name: Lamp}
  - name: Switch
    Game_MA_ActiveTimeChange:
      m_goTarget: Lamp
      m_bActiveTimeAry: [true, true, true, false, false, false, false, false, false, true, true, true]
  - {name: Light, Game_Sunlight_FilterManager: {}}
  - name: Crickets
    Game_MA_EnvSound_Loop:
      m_activeTimeAry: [true, true, true, false, false, false, false, false, false, true, true, true]
      m_activeWeatherAy: [true, false, true, true, true]
)");
    const Handle<SceneObject> lamp = root->FindChild("Lamp");
    const Handle<Game_MA_EnvSound_Loop> crickets = root->FindChild("Crickets")->Get<Game_MA_EnvSound_Loop>();
    Clock::SetDayTime(150);  // 10 o'clock
    Step();
    EXPECT_FALSE(lamp->IsActive());
    EXPECT_FALSE(crickets->IsActiveTimeOK());
    Clock::SetDayTime(20 * 15);
    Step();
    EXPECT_TRUE(lamp->IsActive());
    EXPECT_TRUE(crickets->IsActiveTimeOK());
    // Rain silences them, the after-rain does not.
    Game_Sunlight_FilterManager::GetInst()->SetForceWeatherKind(eWeather::Rain);
    Step();
    EXPECT_FALSE(crickets->IsActiveTimeOK());
    Game_Sunlight_FilterManager::GetInst()->SetForceWeatherKind(eWeather::AfterRain);
    Step(2);
    EXPECT_TRUE(crickets->IsActiveTimeOK());
    Clock::SetDayTime(Clock::s_dayTime_Default);
}

// A rain thickens for five seconds and thins as long once it has run out; no rain time is no rain. Forced rain goes
// on without rain time, forced sun ends a rain at once with only a frame of after-rain, and a forced after-rain holds.
TEST_F(FieldHours, ARainFadesInAndOutOverFiveSecondsAndAForcedWeatherHolds) {
    const Handle<Game_Sunlight_FilterManager> weather =
        Spawn("{name: Light, Game_Sunlight_FilterManager: {}}")->Get<Game_Sunlight_FilterManager>();
    Step(3);
    EXPECT_EQ(weather->GetWeather(), eWeather::Sun) << "no rain time";
    Game_Sunlight_FilterManager::SetRainTime(30);
    Step();
    EXPECT_TRUE(weather->IsRain());
    StepSeconds(6);  // full after five
    Game_Sunlight_FilterManager::SetRainTime(0);
    StepSeconds(4.8f);
    EXPECT_TRUE(weather->IsRain()) << "still thinning";
    StepSeconds(0.3f);
    EXPECT_TRUE(weather->IsAfterRain());
    ASSERT_TRUE(StepUntil([&] { return weather->GetWeather() == eWeather::Sun; }, 300));

    weather->SetForceWeatherKind(eWeather::Rain);
    Step();
    EXPECT_TRUE(weather->IsRain());
    StepSeconds(8);
    EXPECT_TRUE(weather->IsRain()) << "forced, without rain time";
    weather->SetForceWeatherKind(eWeather::Sun);
    Step();
    EXPECT_TRUE(weather->IsAfterRain());
    Step();
    EXPECT_EQ(weather->GetWeather(), eWeather::Sun);

    weather->SetForceWeatherKind(eWeather::AfterRain);
    Step();
    EXPECT_TRUE(weather->IsAfterRain());
    StepSeconds(20);
    EXPECT_TRUE(weather->IsAfterRain()) << "held";
    weather->SetForceWeatherKind(eWeather::EnumMax);
    StepSeconds(7.8f);
    EXPECT_TRUE(weather->IsAfterRain());
    StepSeconds(0.4f);
    EXPECT_EQ(weather->GetWeather(), eWeather::Sun);
}

// A rain that has run out fades away, and the after-rain that it leaves lasts eight seconds before the sun.
TEST_F(FieldHours, ARainThatRunsOutLeavesEightSecondsOfAfterRain) {
    const Handle<Game_Sunlight_FilterManager> weather =
        Spawn("{name: Light, Game_Sunlight_FilterManager: {}}")->Get<Game_Sunlight_FilterManager>();
    Game_Sunlight_FilterManager::SetRainTime(10);
    StepSeconds(2);
    EXPECT_TRUE(weather->IsRain());
    Game_Sunlight_FilterManager::SetRainTime(0);
    ASSERT_TRUE(StepUntil([&] { return weather->IsAfterRain(); }, 150));
    StepSeconds(7.5f);
    EXPECT_TRUE(weather->IsAfterRain());
    StepSeconds(1);
    EXPECT_EQ(weather->GetWeather(), eWeather::Sun);
}

TEST_F(FieldHours, ARainFadesInAndLeavesAnAfterRain) {
    const Handle<SceneObject> root = Spawn("{name: Light, Game_Sunlight_FilterManager: {}}");
    const Handle<Game_Sunlight_FilterManager> weather = root->Get<Game_Sunlight_FilterManager>();
    Game_Sunlight_FilterManager::SetRainTime(2);
    Step();
    EXPECT_TRUE(weather->IsRain());
    // The rain time is not lowered without a room's clock, so a sunny force ends it.
    weather->SetForceWeatherKind(eWeather::Sun);
    StepSeconds(0.2f);
    EXPECT_NE(weather->GetWeather(), eWeather::Rain);
    weather->SetForceWeatherKind(eWeather::EnumMax);
    Game_Sunlight_FilterManager::SetRainTime(0);
    StepSeconds(0.5f);
    EXPECT_EQ(weather->GetWeather(), eWeather::Sun);
}

}  // namespace

namespace {

class FieldDungeon : public EngineTest {
protected:
    Handle<KEL::DungeonManager> MakeManager() {
        const Handle<SceneObject> root = Spawn(
            "{name: Dungeon, \"KEL::DungeonManager\": {NavMeshRoot: Floor}, children: [{name: Floor, NavMeshSurface: "
            "{}}]}");
        return root->Get<KEL::DungeonManager>();
    }
};

// A floor is built from the room's seed, which every player of the room is given, unless its template keeps a seed of
// its own: then that one, whatever the room's.
TEST_F(FieldDungeon, AGeneratedFloorLeadsFromTheOriginToItsStairAndIsBuiltFromTheRoomsSeed) {
    const Handle<KEL::DungeonManager> dungeons = MakeManager();
    const Handle<SceneObject> generator = Resources::LoadTemplate("Dungeon/Well/Generator");
    dungeons->StartGeneration(generator, 12345);
    EXPECT_TRUE(dungeons->IsGenerate());
    EXPECT_FALSE(dungeons->IsPathOK());  // not while it is built
    ASSERT_TRUE(StepUntil([&] { return !dungeons->IsGenerate(); }));
    EXPECT_FALSE(dungeons->IsGenerateFailed());
    EXPECT_NE(dungeons->GetGoalPos(false), Vec3(0));
    EXPECT_TRUE(dungeons->IsPathOK());
    const Handle<DungeonGenerator> built = dungeons->DungeonRoot()->Get<DungeonGenerator>();
    EXPECT_EQ(built->UsedSeed(), 12345);
    EXPECT_FALSE(built->shouldRandomizeSeed) << "nor does it draw one of its own when it is built again";
    const uint64_t layout = built->LayoutHash();

    dungeons->KillDungeon();
    EXPECT_FALSE(dungeons->NavMeshRoot->HasData()) << "the floor's navigation goes with it";
    Step();
    dungeons->StartGeneration(generator, 777);
    ASSERT_TRUE(StepUntil([&] { return !dungeons->IsGenerate(); }));
    EXPECT_EQ(dungeons->DungeonRoot()->Get<DungeonGenerator>()->UsedSeed(), 777);
    EXPECT_NE(dungeons->DungeonRoot()->Get<DungeonGenerator>()->LayoutHash(), layout) << "another seed, another floor";

    dungeons->KillDungeon();
    Step();
    const Handle<SceneObject> fixed =
        LoadTemplate("use: Dungeon/Well/Generator\nDungeonGenerator: {seed: 31, shouldRandomizeSeed: false}");
    ASSERT_TRUE(fixed);
    dungeons->StartGeneration(fixed, 12345);
    ASSERT_TRUE(StepUntil([&] { return !dungeons->IsGenerate(); }));
    EXPECT_EQ(dungeons->DungeonRoot()->Get<DungeonGenerator>()->UsedSeed(), 31) << "the template's own seed";
}

// The floor stands beside the area roots; a battle puts it away with the map area and gives it back with its way.
TEST_F(FieldDungeon, ABattlePutsTheFloorAwayAndTheMapAreaBringsItBackWithItsNavigation) {
    const Handle<KEL::DungeonManager> dungeons = MakeManager();
    const Handle<Game_Field_Manager> field =
        Spawn("{name: FieldManager, Game_Field_Manager: {}}")->Get<Game_Field_Manager>();
    dungeons->StartGeneration(Resources::LoadTemplate("Dungeon/Well/Generator"), 12345);
    ASSERT_TRUE(StepUntil([&] { return !dungeons->IsGenerate(); }));
    const Handle<SceneObject> floor = dungeons->NavMeshRoot->Object();
    field->SetEnableField(eAreaKind::BattleArea, 1);
    EXPECT_FALSE(floor->IsActiveInHierarchy()) << "its walls would stand in the battle";
    field->SetEnableField(eAreaKind::MapArea, 1);
    EXPECT_TRUE(floor->IsActiveInHierarchy());
    EXPECT_TRUE(dungeons->NavMeshRoot->HasData());
    EXPECT_TRUE(dungeons->IsPathOK());
}

// A floor's goal is its exit portal where it has one, before any stair: a floor whose only way out is a portal is
// passable, and one with both is measured to the portal.
TEST_F(FieldDungeon, AnExitPortalIsTheFloorsGoalBeforeItsStair) {
    const Handle<KEL::DungeonManager> dungeons = MakeManager();
    dungeons->StartGeneration(Resources::LoadTemplate("Dungeon/Well/Generator"), 12345);
    ASSERT_TRUE(StepUntil([&] { return !dungeons->IsGenerate(); }));
    const Handle<Game_MA_DungeonFloorMoveColl> stair =
        dungeons->Object()->GetInChildren<Game_MA_DungeonFloorMoveColl>(Inactive::Include);
    ASSERT_TRUE(stair);
    const Vec3 door = dungeons->GetGoalPos(false);
    ASSERT_NE(door, Vec3(0));

    const Handle<SceneObject> portal = Spawn("{name: Portal, at: [0, 0, 1]}", dungeons->NavMeshRoot->Object());
    portal->Add<Game_Gimmick_ExitDungeonPortal>();
    EXPECT_EQ(dungeons->GetGoalPos(false), portal->Position()) << "the stair at " << door.x << "," << door.z;

    // Only a portal where the stair was.
    const Handle<SceneObject> exit = stair->Object();
    DestroyImmediate(portal);
    DestroyImmediate(Handle<Component>(stair));
    exit->Add<Game_Gimmick_ExitDungeonPortal>();
    EXPECT_EQ(dungeons->GetGoalPos(false), exit->Position());
    EXPECT_TRUE(dungeons->IsPathOK());
}

TEST_F(FieldDungeon, AGeneratorThatGivesUpEndsTheGenerationAndAFloorWithoutAGoalIsNotPassable) {
    const Handle<KEL::DungeonManager> dungeons = MakeManager();
    // The goal room fits nowhere when every room is a dead end.
    dungeons->StartGeneration(
        LoadTemplate("use: Dungeon/Well/Generator\nDungeonGenerator: {rooms: ['@Dungeon/Kit/Goal'], attempts: 2}"), 3);
    ASSERT_TRUE(StepUntil([&] { return !dungeons->IsGenerate(); }));
    EXPECT_TRUE(dungeons->IsGenerateFailed());
    EXPECT_FALSE(dungeons->IsPathOK());
}

}  // namespace

namespace {

using FieldMaze = GameTest;

// The route of a quest under way leads; of two such quests the row later in the table wins, and a quest that is only
// on offer leads nowhere.
TEST_F(FieldMaze, TheLastRouteOfAQuestUnderWayLeads) {
    MasterData::FairyRoute = MakeRef<MasterFairyRoute>();
    const auto route = [](int id, List<int> quests, Vec3 move) {
        auto row = MakeRef<FairyRoute>();
        row->iId = id;
        row->iQuestDFList = quests;
        row->clsMoveList.Add(MakeRef(FairyRoute::Move{.iCollId = 1, .v3Move = move}));
        return row;
    };
    MasterData::FairyRoute->List.Add(route(1, {}, {0, 0, 1}));
    MasterData::FairyRoute->List.Add(route(2, {101}, {1, 0, 0}));
    MasterData::FairyRoute->List.Add(route(3, {0, 102}, {2, 0, 0}));
    const Handle<SceneObject> maze = Spawn(R"(
Game_MA_MazeHintManager: {m_scrCollList: [One]}
children:
  - {name: One, Game_MA_MazeHintColl: {m_iCollId: 1}}
)");
    const Handle<Game_MA_MazeHintColl> hint = maze->FindChild("One")->Get<Game_MA_MazeHintColl>();
    const auto quest = [](int df, EQuestSTT status) {
        auto detail = MakeRef<QuestDetail>();
        detail->DF = df;
        detail->STT = static_cast<int>(status);
        return detail;
    };
    const struct {
        std::vector<std::pair<int, EQuestSTT>> quests;
        Vec3 move;
    } cases[] = {
        {{}, {0, 0, 1}},
        {{{101, EQuestSTT::Ordering}}, {1, 0, 0}},
        {{{102, EQuestSTT::Ordering}, {101, EQuestSTT::Ordering}}, {2, 0, 0}},
        {{{102, EQuestSTT::Orderable}, {101, EQuestSTT::Ordering}}, {1, 0, 0}},
        {{{102, EQuestSTT::Acheive}}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        auto& list = GameStateManager::Instance()->sQuestStatusList;
        list = List<Ref<QuestDetail>>::Empty();
        for (const auto& [df, status] : c.quests) list.Add(quest(df, status));
        Game_MA_MazeHintManager::Instance()->UpdateRoute(false);
        EXPECT_EQ(hint->MoveVec(), c.move) << c.quests.size() << " quests";
        EXPECT_TRUE(hint->IsHintEnabled());
    }
}

// The fairy shows the way only to a player who has met her.
TEST_F(FieldMaze, AHintLightsUpOnlyAfterTheFairysLesson) {
    const Handle<SceneObject> avatar =
        Spawn("{name: Avatar, at: [0, 0, -6], Game_Chara_MA_Player: {}, CapsuleCollider: {}}");
    const Handle<SceneObject> maze = Spawn(R"(
Game_MA_MazeHintManager: {m_scrCollList: [One]}
children:
  - {name: One, SphereCollider: {radius: 1, isTrigger: true}, Game_MA_MazeHintColl: {m_iCollId: 1, m_bEnable: true}}
)");
    const Handle<Game_MA_MazeHintColl> hint = maze->FindChild("One")->Get<Game_MA_MazeHintColl>();
    for (const bool met : {false, true}) {
        TutorialManager::Instance()->SetFlag(eTutorial::First_Field_Fairy, met);
        avatar->SetPosition({0, 0, 0});
        Step(2);
        EXPECT_EQ(static_cast<bool>(hint->Light()), met) << (met ? "after the lesson" : "before the lesson");
        avatar->SetPosition({0, 0, -6});
        Step(2);
    }
}

// The light flies its hint's way in its time and lights the next hint it meets there, unless that one is off the route.
TEST_F(FieldMaze, AHintsLightFliesItsWayAndLightsTheNextHintOnTheRoute) {
    TutorialManager::Instance()->SetFlag(eTutorial::First_Field_Fairy, true);
    for (const bool nextOnRoute : {true, false}) {
        SCOPED_TRACE(nextOnRoute ? "on the route" : "off the route");
        const Handle<SceneObject> avatar =
            Spawn("{name: Avatar, at: [0, 0, -6], Game_Chara_MA_Player: {}, CapsuleCollider: {}}");
        const Handle<SceneObject> maze = Spawn(fmt::format(R"(
Game_MA_MazeHintManager: {{m_scrCollList: [One, Two]}}
children:
  - {{name: One, SphereCollider: {{radius: 1, isTrigger: true}}, Game_MA_MazeHintColl: {{m_iCollId: 1, m_bEnable: true}}}}
  - {{name: Two, at: [0, 0, 8], SphereCollider: {{radius: 1, isTrigger: true}},
     Game_MA_MazeHintColl: {{m_iCollId: 2, m_bEnable: {}}}}}
)",
                                                           nextOnRoute));
        const Handle<Game_MA_MazeHintColl> one = maze->FindChild("One")->Get<Game_MA_MazeHintColl>();
        const Handle<Game_MA_MazeHintColl> two = maze->FindChild("Two")->Get<Game_MA_MazeHintColl>();
        one->SetMovePos({0, 0, 8});
        avatar->SetPosition({0, 0, 0});
        Step(2);
        const Handle<SceneObject> light = one->Light();
        ASSERT_TRUE(light);
        EXPECT_EQ(light->Name(), "HintMan");
        StepSeconds(0.5f);
        EXPECT_NEAR(light->LocalPosition().z, 4, 0.6f) << "halfway after half its second";
        EXPECT_NEAR(light->LocalPosition().y, 0.25f, 1e-4f);
        StepSeconds(0.4f);
        EXPECT_FALSE(two->Light());
        StepSeconds(0.3f);
        EXPECT_EQ(static_cast<bool>(two->Light()), nextOnRoute);
        StepSeconds(0.3f);
        EXPECT_FALSE(light) << "gone a quarter second after its flight";
        Destroy(avatar);
        Destroy(maze);
        Step();
    }
}

// The markers on the maze's way say which way the player goes: on, along the route in force, or back, where every
// hint points to the entrance.
TEST_F(FieldMaze, HintsFollowTheRouteInForceAndAllPointBackAfterAReturn) {
    MasterData::LoadFromFolder();
    const Handle<SceneObject> avatar =
        Spawn("{name: Avatar, at: [0, 0, -6], Game_Chara_MA_Player: {}, CapsuleCollider: {}}");
    const Handle<SceneObject> maze = Spawn(R"(
Game_MA_MazeHintManager: {m_scrCollList: [One, Two, Three]}
children:
  - {name: One, Game_MA_MazeHintColl: {m_iCollId: 1}}
  - {name: Two, Game_MA_MazeHintColl: {m_iCollId: 2}}
  - {name: Three, Game_MA_MazeHintColl: {m_iCollId: 9, m_bEnable: true}}
  - {name: On, at: [20, 0, 0], SphereCollider: {radius: 1, isTrigger: true}, Game_MA_MazeDirColl: {m_eDir: Go}}
  - {name: Back, at: [-20, 0, 0], SphereCollider: {radius: 1, isTrigger: true}, Game_MA_MazeDirColl: {m_eDir: Return}}
)");
    const auto hint = [&](std::string_view name) { return maze->FindChild(name)->Get<Game_MA_MazeHintColl>(); };
    const auto walkThrough = [&](Vec3 at) {
        avatar->SetPosition(at);
        Step(2);
        avatar->SetPosition({0, 0, -6});
        Step(2);
    };
    hint("Three")->SetMovePos({5, 0, 0});
    walkThrough({20, 0, 0});
    EXPECT_TRUE(hint("One")->IsHintEnabled());
    EXPECT_EQ(hint("One")->MoveVec(), Vec3(3.5f, 0, 4));
    EXPECT_EQ(hint("Two")->MoveVec(), Vec3(3.5f, 0, 3.5f));
    // Left out of the route: off, but keeping its way.
    EXPECT_FALSE(hint("Three")->IsHintEnabled());
    EXPECT_EQ(hint("Three")->MoveVec(), Vec3(5, 0, 0));

    walkThrough({-20, 0, 0});
    for (const char* name : {"One", "Two", "Three"}) {
        EXPECT_TRUE(hint(name)->IsHintEnabled()) << name;
        EXPECT_EQ(hint(name)->MoveVec(), Vec3(0, 0, -15)) << name;
    }

    // On again: the route in force once more.
    walkThrough({20, 0, 0});
    EXPECT_EQ(hint("One")->MoveVec(), Vec3(3.5f, 0, 4));
    EXPECT_FALSE(hint("Three")->IsHintEnabled());
}

}  // namespace

namespace {

TEST(FieldBlur, TheKernelIsNormalisedOverBothSides) {
    const std::vector<float> weights = Game_GaussFilter::CalcWeight(4, 3);
    ASSERT_EQ(weights.size(), 3u);
    EXPECT_NEAR(weights[0] + 2 * (weights[1] + weights[2]), 1, 1e-6f);
    EXPECT_NEAR(weights[1] / weights[0], std::exp(-0.125f), 1e-6f);
    EXPECT_GT(weights[0], weights[1]);
    EXPECT_EQ(Game_GaussFilter::CalcWeight(4, 1), std::vector<float>{1});
}

}  // namespace

namespace {

// Each ambience kind plays the sound of its own number; kinds 19 to 26 and 34 take the second take of theirs.
TEST(FieldAmbience, AKindPlaysTheSoundOfItsNumberAndSomeTheirSecondTake) {
    const struct {
        int kind;
        eSoundID sound;
    } cases[] = {{0, eSoundID::field_000},    {18, eSoundID::field_018}, {19, eSoundID::field_019_1},
                 {26, eSoundID::field_026_1}, {27, eSoundID::field_027}, {33, eSoundID::field_033},
                 {34, eSoundID::field_034_1}, {35, eSoundID::field_035}, {69, eSoundID::field_069},
                 {70, eSoundID::None},        {-1, eSoundID::None}};
    for (const auto& c : cases) EXPECT_EQ(Game_MA_EnvSound_Base::SoundOfKind(c.kind), c.sound) << c.kind;
}

class FieldFootsteps : public GameTest {};

// A character that walks into a surface zone steps with its sound, and after leaving one of two overlapping zones it
// steps as the ground says again.
TEST_F(FieldFootsteps, ASurfaceZoneSetsTheStepUntilTheCharacterLeavesIt) {
    using Kind = Game_Chara_MA_Base::eFootSoundKind;
    EXPECT_EQ(Game_MA_FootSound::SoundOf(Kind::Default), eSoundID::field_019_1);
    EXPECT_EQ(Game_MA_FootSound::SoundOf(Kind::Water), eSoundID::field_064);
    EXPECT_EQ(Game_MA_FootSound::SoundOf(static_cast<Kind>(7)), eSoundID::None);

    const auto zone = [](const char* name, Vec3 at, Kind kind) {
        const Handle<SceneObject> object = SceneObject::Create(name);
        object->SetPosition(at);
        const Handle<BoxCollider> box = object->Add<BoxCollider>();
        box->size = Vec3(4, 2, 4);
        box->isTrigger = true;
        object->Add<Game_MA_FootSound>()->m_footSoundKind = kind;
    };
    zone("Boards", Vec3(0, 0, 0), Kind::Wood);
    zone("Rock", Vec3(3, 0, 0), Kind::Stone);
    const Handle<SceneObject> walker = SceneObject::Create("Walker");
    walker->SetPosition(Vec3(-10, 0, 0));
    walker->Add<SphereCollider>()->radius = 0.3f;
    const Handle<Game_Chara_MA_Base> chara = walker->Add<Game_Chara_MA_Base>();
    Step(2);
    EXPECT_EQ(chara->NowFootSE(), Kind::Default);
    walker->SetPosition(Vec3(-1, 0, 0));
    Step(2);
    EXPECT_EQ(chara->NowFootSE(), Kind::Wood);
    // Into the overlap, then out of the boards while still on the rock.
    walker->SetPosition(Vec3(1.5f, 0, 0));
    Step(2);
    walker->SetPosition(Vec3(3.5f, 0, 0));
    Step(2);
    EXPECT_EQ(chara->NowFootSE(), Kind::Default);
    walker->SetPosition(Vec3(10, 0, 0));
    Step(2);
    EXPECT_EQ(chara->NowFootSE(), Kind::Default);
}

}  // namespace

namespace {

// A forced after-rain holds for as long as it is forced, and gives way to the sun once it is let go.
TEST_F(FieldRain, AForcedAfterRainHoldsUntilItIsLetGo) {
    const Handle<Game_Sunlight_FilterManager> weather =
        Spawn("{name: Light, Game_Sunlight_FilterManager: {}}")->Get<Game_Sunlight_FilterManager>();
    Game_Sunlight_FilterManager::SetRainTime(5);
    StepSeconds(1);
    EXPECT_TRUE(weather->IsRain());
    Game_Sunlight_FilterManager::SetRainTime(0);
    weather->SetForceWeatherKind(eWeather::AfterRain);
    StepSeconds(20);
    EXPECT_TRUE(weather->IsAfterRain());
    weather->SetForceWeatherKind(eWeather::EnumMax);
    StepSeconds(8.5f);
    EXPECT_EQ(weather->GetWeather(), eWeather::Sun);
}

}  // namespace

namespace {

using FieldStride = GameTest;

// A speed zone slows only the axes it names, for the one step it was set for.
TEST_F(FieldStride, ASpeedZoneSlowsTheAxesItNamesForOneStep) {
    const Handle<Game_Chara_MA_Base> walker = SceneObject::Create("Walker")->Add<Game_Chara_MA_Base>();
    walker->SetRotationY(45);
    Step();
    const float full = std::sin(glm::radians(45.0f)) * 1 * walker->m_addPos_Scale * System_Mover_Base::GetDeltaTime();
    ASSERT_GT(full, 0);
    const struct {
        Vec2 axes;
        float x, z;
    } cases[] = {{{1, 1}, 0.5f, 0.5f}, {{1, 0}, 0.5f, 1}, {{0, 1}, 1, 0.5f}};
    for (const auto& c : cases) {
        walker->ForceAddPos(1);
        walker->SetMoveSpeedMag(0.5f);
        walker->SetMoveSpeedMagDir(c.axes);
        Vec3 before = walker->Object()->Position();
        walker->UpdateMove();
        Vec3 step = walker->Object()->Position() - before;
        EXPECT_NEAR(step.x, full * c.x, 1e-4f) << c.axes.x << "," << c.axes.y;
        EXPECT_NEAR(step.z, full * c.z, 1e-4f) << c.axes.x << "," << c.axes.y;
        before = walker->Object()->Position();
        walker->UpdateMove();
        step = walker->Object()->Position() - before;
        EXPECT_NEAR(step.x, full, 1e-4f) << "the next step is free again";
        EXPECT_NEAR(step.z, full, 1e-4f);
    }
}

}  // namespace
