// Battles on a generated floor of the academy's old well: the floor's battle stage, and the way back to the same
// floor after an escape and after a lost battle, which puts the party back where the floor began. Also the floor's
// walls, which let the camera see the avatar behind them.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/dungeon/dungeon_generator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_device.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/game_battle_area_base.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/dungeon/dungeon_wall_fader.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/ui/loading_manager.h"
#include "play/battle_road.h"
#include "play/player.h"

namespace {

using namespace BattleRoad;

constexpr int kWell = 20001;

// From the lakeside, whose local jelly stays behind, down to the well's first floor.
uint64_t EnterTheWell(Player& player) {
    EnterField(player);
    player.WaitUntil([] { return SyncData_MultiPlay::m_enemyLocalList.Count() > 0; }, "the lakeside's local jelly");
    KEL::DungeonManager::SharedInstance()->EnterDungeon(kWell, 1);
    player.WaitUntil(
        [] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            const Handle<KEL::DungeonManager> floor = KEL::DungeonManager::SharedInstance();
            return PhotonView_MultiPlay::IsDungeon() && floor->DungeonRoot() && !floor->IsGenerate() &&
                   LoadingManager::IsEnd() && field && field->IsMoveOK();
        },
        "the well's first floor");
    for (const Ref<MultiPlay_EnemyData>& enemy : SyncData_MultiPlay::m_enemyLocalList.Values())
        EXPECT_EQ(enemy->DungeonID(), kWell) << "a local enemy of the lakeside came down the well";
    const Handle<DungeonGenerator> generator =
        KEL::DungeonManager::SharedInstance()->DungeonRoot()->Get<DungeonGenerator>();
    return generator ? generator->LayoutHash() : 0;
}

void ExpectTheSameFloor(uint64_t layout) {
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->DungeonID(), kWell);
    EXPECT_EQ(own->FloorID(), 1);
    EXPECT_EQ(Game_Manager::GetInst()->GetNowAreaKind(), eAreaKind::MapArea);
    const Handle<SceneObject> root = KEL::DungeonManager::SharedInstance()->DungeonRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Get<DungeonGenerator>()->LayoutHash(), layout) << "the floor was built again";
}

TEST(FloorBattle, AnEscapeLeavesTheFloorsBattleStageForTheSameFloor) {
    Player player;
    const uint64_t layout = EnterTheWell(player);
    const Handle<SceneObject> avatar = Game_Chara_MA_Player::GetInst()->Object();
    const Vec3 before = avatar->Position();
    GameStateManager::Instance()->SetStrategy(eStrategyKind::eSkillBan);
    const Ref<MultiPlay_BattleData> battle = Encounter(player, {.hp = 5000, .atk = 0, .def = 300});
    EXPECT_EQ(Game_BattleArea_MultiPlay::GetInst()->m_ABpath, "Game/Field/BattleArea/BattleArea_Dun0020001");
    player.WaitUntil([&] { return battle->BattleLogTurn() >= 2; }, "the second turn", 60);
    player.StepSeconds(6);
    player.Do(R"(tap Battle_Btn00_Escape 60
                 shot floor_escape.png)");
    BackInTheField(player);
    player.Do("wait メニュー 30");
    ExpectTheSameFloor(layout);
    EXPECT_LT(glm::distance(avatar->Position(), before), 1.0f) << "the escape moved the avatar";
}

// Pixels where the battle camera saw nothing at all and wiped to its background, the open sky's colour.
int SkyPixels() {
    const Handle<Game_BA_CameraManager> rig = Game_BA_CameraManager::GetInst();
    const Handle<Camera> camera = rig ? rig->GetEnableCamera() : nullptr;
    if (!camera) return -1;
    const Pixel sky = Pixel::Premultiplied(camera->background);
    const Bitmap frame = GraphicsDevice::DrawToBitmap(true);
    return static_cast<int>(std::ranges::count_if(
        frame.pixels, [&](const Pixel& pixel) { return pixel.r == sky.r && pixel.g == sky.g && pixel.b == sky.b; }));
}

// Under the ground the battle is walled and roofed with rock: neither the camera's swing round the formation nor its
// low look at the winner shows the sky.
TEST(FloorBattle, AFloorsBattleIsFoughtUnderRockWithNoSkyInSight) {
    Player player;
    EnterTheWell(player);
    const Ref<MultiPlay_BattleData> battle = Encounter(player, {.hp = 5000, .atk = 400, .def = 300});
    for (int look = 0; look < 4 && !battle->IsFinish(); ++look) {
        player.StepSeconds(2);
        EXPECT_EQ(SkyPixels(), 0) << "the sky, " << 2 * (look + 1) << " s into the battle";
    }
    player.WaitUntil([&] { return battle->IsFinish(); }, "the battle's end", 600);
    player.Do(R"(wait "戦闘を終える" 60
                 seconds 1
                 shot floor_win.png)");
    EXPECT_EQ(SkyPixels(), 0) << "the sky behind the winner";
}

// A wall just south of the avatar stands between it and the camera, which looks from behind and above: the wall turns
// see-through while it hides the avatar, and whole again once the avatar has walked clear of it.
TEST(FloorWalls, AWallBetweenTheCameraAndTheAvatarLetsItBeSeen) {
    Player player;
    EnterTheWell(player);
    const Handle<SceneObject> floor = KEL::DungeonManager::SharedInstance()->DungeonRoot();
    const Handle<DungeonWallFader> fader = floor->Get<DungeonWallFader>();
    ASSERT_TRUE(fader);
    const Handle<SceneObject> avatar = Game_Chara_MA_Player::GetInst()->Object();
    const Vec3 start = KEL::DungeonManager::SharedInstance()->RestartPos();
    const auto wall =
        Physics::Raycast({start + Vec3(0, 1.5f, 0), Vec3(0, 0, -1)}, 20, kAllLayers, QueryTriggers::Ignore);
    ASSERT_TRUE(wall) << "no wall south of where the floor begins";
    const Handle<Renderer> look = wall->collider->Object()->Get<Renderer>();
    ASSERT_TRUE(look);
    const auto alpha = [&] { return look->OwnMaterial()->GetColor("_Color").a; };

    Game_Chara_MA_Player::GetInst()->SetWarp_Pos(Vec3(start.x, start.y, wall->point.z + 1.2f));
    player.StepSeconds(1);
    ASSERT_LT(glm::distance(avatar->Position().z, wall->point.z), 1.6f) << "the avatar did not stand by the wall";
    EXPECT_TRUE(fader->IsFaded(look));
    EXPECT_LE(alpha(), DungeonWallFader::kSeeThroughAlpha + 0.01f);
    EXPECT_EQ(look->OwnMaterial()->blend, Material::Blend::Transparent);
    player.Do("shot floor_wall_faded.png");

    Game_Chara_MA_Player::GetInst()->SetWarp_Pos(Vec3(start.x, start.y, wall->point.z + 9.0f));
    player.StepSeconds(1);
    EXPECT_FALSE(fader->IsFaded(look));
    EXPECT_EQ(alpha(), 1.0f);
    EXPECT_EQ(look->OwnMaterial()->blend, Material::Blend::Opaque);
}

TEST(FloorBattle, ALostBattlePutsThePartyBackWhereTheFloorBegan) {
    Player player;
    const uint64_t layout = EnterTheWell(player);
    const Vec3 start = KEL::DungeonManager::SharedInstance()->RestartPos();
    // A few steps into the floor's first room, where the party falls.
    Game_Chara_MA_Player::GetInst()->SetWarp_Pos(start + Vec3(3, 0, 2));
    player.StepSeconds(1);
    const Handle<SceneObject> avatar = Game_Chara_MA_Player::GetInst()->Object();
    ASSERT_GT(glm::distance(avatar->Position(), start), 2.0f);
    GameStateManager::Instance()->SetStrategy(eStrategyKind::eSkillBan);
    Encounter(player, {.hp = 1, .atk = 0, .def = 0});
    player.Do(R"(wait "「復活用アイテム」でコンティニューしますか？" 300
                 tap いいえ
                 wait "「10ジェム」でコンティニューしますか？"
                 tap いいえ
                 wait Retire
                 tap はい
                 wait UI_Tips_Wid 10
                 tap OK
                 gone UI_Tips_Wid)");
    BackInTheField(player);
    player.WaitUntil([] { return Game_Manager::GetInst()->IsMoveOK(); }, "control on the floor again", 10);
    player.Do("shot floor_lost_back.png");
    ExpectTheSameFloor(layout);
    EXPECT_LT(glm::distance(avatar->Position(), start), 1.0f) << "not back where the floor began";
}

// Out of the well into the area it was entered from, in the same play mode, the area is loaded again in place: its
// local jelly stands in the room once more, and the gate list is the server's.
TEST(FloorBattle, LeavingTheWellForTheLakesideLoadsItAgainInPlaceWithItsEnemies) {
    Player player;
    EnterTheWell(player);
    const int area = Game_Manager::AreaID();
    Game_MA_GateManager::UpdateFieldGateList(nullptr);
    PhotonView_MultiPlay::GoDungeonFloor(0);
    player.WaitUntil(
        [] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            return !PhotonView_MultiPlay::IsDungeon() && LoadingManager::IsEnd() && field && field->IsMoveOK();
        },
        "the lakeside again", 60);
    EXPECT_EQ(Game_Manager::AreaID(), area);
    EXPECT_TRUE(Game_MA_GateManager::GetUnlockGateList(true)) << "the reload's gate list";
    ASSERT_GT(SyncData_MultiPlay::m_enemyLocalList.Count(), 0) << "the lakeside's local jelly";
    for (const Ref<MultiPlay_EnemyData>& enemy : SyncData_MultiPlay::m_enemyLocalList.Values())
        EXPECT_EQ(enemy->DungeonID(), 0);
}

// A field whose battle stage is missing lets the encounter go rather than show an empty battle area for good.
TEST(FloorBattle, WithoutABattleStageNoBattleStarts) {
    Player player;
    EnterField(player);
    const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
    player.WaitUntil([&] { return static_cast<bool>(field->GetCurrentBattleArea(1)); }, "the lakeside's battle stage");
    DestroyImmediate(field->GetCurrentBattleArea(1)->Object());
    ASSERT_FALSE(field->CanShowBattle());
    const Ref<MultiPlay_CharaData> own = LocalRecord();
    PhotonView_MultiPlay::Send_BattleEncountLocal(own, 4001, 1, false, true);
    const Ref<MultiPlay_BattleData> battle = PhotonView_MultiPlay::GetBattleDataFromChara(own);
    ASSERT_TRUE(battle);
    SceneObject::FindFirst<PhotonView_MultiPlay>()->StartRoutine(PhotonView_MultiPlay::Event_BattleEncount(battle));
    player.StepSeconds(3);
    EXPECT_TRUE(battle->IsFinish());
    EXPECT_EQ(Game_Manager::GetInst()->GetNowAreaKind(), eAreaKind::MapArea);
    EXPECT_FALSE(Game_Manager::GetInst()->IsBattleNowOrWill());
    EXPECT_TRUE(Game_Manager::GetInst()->IsMoveOK());
}

}  // namespace
