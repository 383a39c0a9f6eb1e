// The field's population, as the player meets it: thirty field enemies about the player on the lakeside, each with its
// model, fader, agent and chasing behaviour, while the spawner manager checks its rows every frame and the player
// walks among them; and the same with fifty gathering points beside them, on the room's master.
// The label is the budget of one frame's logic; run it through bench/run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/stopwatch.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_enemy_field_base.h"
#include "game/field/population/game_enemy_ma_ai.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "play/player.h"

namespace {

constexpr const char* kGoHome = "preference MapMulti 0\ninclude steps/first_login.steps\nseconds 3";
constexpr const char* kWalkNorth = "tap 0,250";
constexpr const char* kWalkSouth = "tap 0,-60";
constexpr int kEnemies = 30;
constexpr int kJelly = 1;
constexpr float kRing = 6;
constexpr int kFrames = 3000;
constexpr int kWalkFrames = 90;

struct Enemy {
    Handle<Game_Enemy_FieldBase> body;
    std::unique_ptr<Game_Enemy_MA_AI_Base> ai;
    eFEnemyAIState state = eFEnemyAIState::Init;
};

bool HasControl() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    return field && field->IsMoveOK();
}

// A ring of enemies round the player, as the room makes them from their spots.
std::vector<Enemy> Surround(Player& player) {
    const Handle<Game_Spawner_Manager> spawners = Game_Spawner_Manager::GetInst();
    const Vec3 centre = Game_Chara_MA_Player::GetInst()->Object()->Position();
    const Ref<EnemyInfo> row = MasterData::Enemy->Find(kJelly);
    std::vector<Enemy> enemies;
    for (int i = 0; i < kEnemies; ++i) {
        const float angle = 2 * Math::kPi * static_cast<float>(i) / kEnemies;
        const Handle<SceneObject> object = SceneObject::Create("Enemy", spawners->GetSpawnerRoot());
        object->SetPosition(centre + Vec3(std::sin(angle), 0, std::cos(angle)) * kRing);
        Enemy enemy{.body = object->Add<Game_Enemy_FieldBase>(),
                    .ai = Game_Enemy_MA_AI_Base::Make(eFEnemyAIType::Chaser)};
        enemy.body->SetData_F(i + 1, kJelly, 4095, 31, eFEnemyAIType::Chaser, eFakeEnemy::EnumMax, false, 1,
                              eEnemyAuraSize::None, nullptr);
        enemy.body->SetAgent();
        enemy.body->SetMakePos(object->Position());
        enemy.ai->Init(object, enemy.body, row, 1);
        enemies.push_back(std::move(enemy));
    }
    player.WaitUntil(
        [&] {
            for (const Enemy& enemy : enemies)
                if (!enemy.body->IsEnemyObjCreate()) return false;
            return true;
        },
        "the enemies' models");
    return enemies;
}

void LakesideWithThirtyEnemies(benchmark::State& state) {
    Player player;
    player.Do(kGoHome);
    player.Do("tap フィールドへ");
    player.WaitUntil(HasControl, "control on the lakeside");
    std::vector<Enemy> enemies = Surround(player);
    int frame = 0;
    for (auto _ : state) {
        if (frame % (2 * kWalkFrames) == 0) player.Do(kWalkNorth);
        if (frame % (2 * kWalkFrames) == kWalkFrames) player.Do(kWalkSouth);
        for (Enemy& enemy : enemies) enemy.state = enemy.ai->UpdateAI(enemy.state, true, false, true);
        player.Step();
        ++frame;
    }
    state.SetLabel("(at most 2 ms)");
}
BENCHMARK(LakesideWithThirtyEnemies)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

constexpr int kGatheringPoints = 50;

void ScatterGatheringPoints(Player& player) {
    const Handle<Game_Spawner_Manager> spawners = Game_Spawner_Manager::GetInst();
    const Vec3 centre = Game_Chara_MA_Player::GetInst()->Object()->Position();
    for (int i = 0; i < kGatheringPoints; ++i) {
        const Handle<SceneObject> made =
            Resources::Instantiate("Game/Item/PickUp/PickUp_Normal", spawners->GetSpawnerRoot());
        made->SetPosition(
            centre + Vec3(-9.0f + static_cast<float>(i % 10) * 2.0f, 0, -4.0f + static_cast<float>(i / 10) * 2.5f));
    }
    player.Step(2);
    for (const Handle<Game_Item_PickUp_Base>& pickup : SceneObject::FindAll<Game_Item_PickUp_Base>())
        pickup->SetPickOK(true);
}

void MasterFrameWithEnemiesAndGatheringPoints(benchmark::State& state) {
    Player player;
    player.Do(kGoHome);
    player.Do("tap フィールドへ");
    player.WaitUntil(HasControl, "control on the lakeside");
    ScatterGatheringPoints(player);
    std::vector<Enemy> enemies = Surround(player);
    int frame = 0;
    double slowest = 0;
    for (auto _ : state) {
        const Stopwatch watch = Stopwatch::StartNew();
        if (frame % (2 * kWalkFrames) == 0) player.Do(kWalkNorth);
        if (frame % (2 * kWalkFrames) == kWalkFrames) player.Do(kWalkSouth);
        for (Enemy& enemy : enemies) enemy.state = enemy.ai->UpdateAI(enemy.state, true, false, true);
        player.Step();
        slowest = std::max(slowest, watch.ElapsedSeconds() * 1000);
        ++frame;
    }
    state.counters["players"] = static_cast<double>(PhotonView_MultiPlay::CharaList().Count());
    state.counters["gathering_points"] = static_cast<double>(SceneObject::FindAll<Game_Item_PickUp_Base>().Count());
    state.counters["slowest_ms"] = slowest;
    state.SetLabel("(at most 2 ms)");
}
BENCHMARK(MasterFrameWithEnemiesAndGatheringPoints)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace
