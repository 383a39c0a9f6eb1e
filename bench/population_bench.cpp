// The field's population, as the player meets it: thirty field enemies about the player on the lakeside, each with its
// model, fader, agent and chasing behaviour, while the spawner manager checks its rows every frame and the player
// walks among them; the same with fifty gathering points beside them, on the room's master, alone and with the room's
// three other players; and the frames in which the spawner manager and the room make thirty enemies and fifty gathering
// points near the player from their rows. The label is the budget of one frame's logic; run it through bench/run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/stopwatch.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "frame_meter.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_enemy_field_base.h"
#include "game/field/population/game_enemy_ma_ai.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/game_spawner_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/messages/explore/field_data.h"
#include "game/messages/explore/spots.h"
#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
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

constexpr int kOtherPlayers = 3;
constexpr int64_t kFirstOtherUser = 900001;
constexpr float kStride = 4;

// The room's three other players, standing a few steps from the player: their records as they arrive from their own
// games, each party a copy of the player's. The room's offline mode holds only its own player and would let them go, so
// the benchmark keeps them and updates them once a frame as the room does, making and moving their avatars.
std::vector<Ref<MultiPlay_CharaData>> JoinOthers(Player& player) {
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    const Vec3 centre = Game_Chara_MA_Player::GetInst()->Object()->Position();
    std::vector<Ref<MultiPlay_CharaData>> others;
    for (int i = 0; i < kOtherPlayers; ++i) {
        const auto other = MakeRef<MultiPlay_CharaData>(own->Values());
        other->SetID(PhotonView_MultiPlay::PlayerID() + 1 + i);
        other->SetUserID(kFirstOtherUser + i);
        other->SetPosition(centre + Vec3(-3.0f + 3.0f * static_cast<float>(i), 0, 3));
        for (const auto& [slot, member] : own->MemberList) {
            const auto copy = MakeRef<MultiPlay_CharaMemberData>();
            copy->UpdateFromDictionary(member->Values());
            other->MemberList[slot] = copy;
        }
        others.push_back(other);
    }
    player.WaitUntil(
        [&] {
            bool loaded = true;
            for (const Ref<MultiPlay_CharaData>& other : others) {
                other->UpdateChara();
                loaded = loaded && other->CharaMA && other->CharaMA->IsLoaded();
            }
            return loaded;
        },
        "the other players' avatars");
    return others;
}

int ShownAvatars(const std::vector<Ref<MultiPlay_CharaData>>& others) {
    int shown = 0;
    for (const Ref<MultiPlay_CharaData>& other : others)
        if (other->CharaMA && other->CharaMA->Object()->IsActiveInHierarchy()) ++shown;
    return shown;
}

void MasterFrameWithEnemiesAndGatheringPoints(benchmark::State& state) {
    Player player;
    player.Do(kGoHome);
    player.Do("tap フィールドへ");
    player.WaitUntil(HasControl, "control on the lakeside");
    ScatterGatheringPoints(player);
    std::vector<Enemy> enemies = Surround(player);
    const std::vector<Ref<MultiPlay_CharaData>> others =
        state.range(0) > 0 ? JoinOthers(player) : std::vector<Ref<MultiPlay_CharaData>>{};
    int frame = 0;
    FrameMeter meter("MasterFrame");
    for (auto _ : state) {
        // A tap steps the frames it waits for by itself, so it is not one frame of the game: it stays out of the
        // meter, and the frames it stepped out of the figures.
        if (frame % (2 * kWalkFrames) == 0) player.Do(kWalkNorth);
        if (frame % (2 * kWalkFrames) == kWalkFrames) player.Do(kWalkSouth);
        meter.Start();
        for (Enemy& enemy : enemies) enemy.state = enemy.ai->UpdateAI(enemy.state, true, false, true);
        for (const Ref<MultiPlay_CharaData>& other : others) {
            // The others walk to and fro as the player does, their records' positions arriving ahead of their avatars.
            if (frame % kWalkFrames == 0)
                other->SetPosition(other->Position() + Vec3(0, 0, frame % (2 * kWalkFrames) == 0 ? kStride : -kStride));
            other->UpdateChara();
        }
        player.Step();
        meter.Stop();
        ++frame;
    }
    state.counters["players"] = static_cast<double>(PhotonView_MultiPlay::CharaList().Count() + others.size());
    state.counters["others_shown"] = ShownAvatars(others);
    state.counters["gathering_points"] = static_cast<double>(SceneObject::FindAll<Game_Item_PickUp_Base>().Count());
    meter.Report(state);
    state.SetLabel("(at most 2 ms)");
}
// Alone (0), and with the room's three other players (1).
BENCHMARK(MasterFrameWithEnemiesAndGatheringPoints)->Arg(0)->Arg(1)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

constexpr int kFirstPointPos = 101;
constexpr int kFirstEnemyPos = 201;
constexpr int kSpawnFrames = 300;

// A row placed where the map would have it, standing for itself as a generated floor's placed spawners do.
void Place(const Handle<SceneObject>& root, const char* kind, int pos, Vec3 at, const std::string& option) {
    const Handle<SceneObject> made = Resources::Instantiate(std::string("Game/Spawner/") + kind, root);
    made->SetName(std::to_string(pos) + "_" + kind);
    made->SetPosition(at);
    made->Get<Game_Spawner_Base>()->SetSpawnerDataText(option);
}

int MadeEnemies() {
    int made = 0;
    for (const Ref<MultiPlay_EnemyData>& enemy : SyncData_MultiPlay::m_enemyLocalList.Values())
        if (enemy && enemy->EnemyMA && enemy->EnemyMA->IsEnemyObjCreate()) ++made;
    return made;
}

// From the moment the rows and their spots arrive: the spawner manager makes one spawner a frame near the player and
// the room one enemy body after another, while the player walks about.
void SpawningEnemiesAndGatheringPoints(benchmark::State& state) {
    Player player;
    player.Do(kGoHome);
    player.Do("tap フィールドへ");
    player.WaitUntil(HasControl, "control on the lakeside");
    const Handle<Game_Spawner_Manager> spawners = Game_Spawner_Manager::GetInst();
    const Vec3 centre = Game_Chara_MA_Player::GetInst()->Object()->Position();
    const Handle<SceneObject> placed = SceneObject::Create("Placed", spawners->Object());
    const Ref<FieldData> field = MakeRef<FieldData>();
    field->SPT = List<Ref<PickupSpot>>::Empty();
    field->ENS = List<Ref<EnemySpot>>::Empty();
    field->GIM = List<Ref<GimmickSpot>>::Empty();
    field->NPC = List<Ref<NPCSpot>>::Empty();
    for (int i = 0; i < kGatheringPoints; ++i) {
        const int pos = kFirstPointPos + i;
        Place(placed, "Spawner_Item_Sozai", pos,
              centre + Vec3(-9.0f + static_cast<float>(i % 10) * 2.0f, 0, -4.0f + static_cast<float>(i / 10) * 2.5f),
              i % 2 == 0 ? "2" : "3");
        auto spot = MakeRef<PickupSpot>();
        spot->NO = spot->POS = pos;
        ShowAtAllTimes(*spot);
        ShowInAllWeathers(*spot);
        spot->TL = List<Ref<PickupSpot::Tool>>::Empty();
        field->SPT.Add(spot);
    }
    for (int i = 0; i < kEnemies; ++i) {
        const int pos = kFirstEnemyPos + i;
        const float angle = 2 * Math::kPi * static_cast<float>(i) / kEnemies;
        Place(placed, "Spawner_Enemy", pos, centre + Vec3(std::sin(angle), 0, std::cos(angle)) * kRing,
              "31/1/1/111111111111/11111/1/1/0/0/0/0");
        auto spot = MakeRef<EnemySpot>();
        spot->NO = spot->POS = pos;
        spot->DF = kJelly;
        spot->LV = 1;
        ShowAtAllTimes(*spot);
        ShowInAllWeathers(*spot);
        field->ENS.Add(spot);
    }
    spawners->SearchDungeonSpawner(placed);
    spawners->SetServerData(field);
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    bool enemiesSet = false;
    int frame = 0;
    int spawnedIn = -1;
    FrameMeter all("SpawningFrame");
    FrameMeter spawning;
    for (auto _ : state) {
        // Out of the meters, as above.
        if (frame % (2 * kWalkFrames) == 0) player.Do(kWalkNorth);
        if (frame % (2 * kWalkFrames) == kWalkFrames) player.Do(kWalkSouth);
        all.Start();
        spawning.Start();
        if (!enemiesSet && spawners->IsEndSpawnerInit()) {
            PhotonView_MultiPlay::SetEnemySpot(field->ENS, false, 0, Game_Manager::StageID(), own ? own->Date() : 0);
            enemiesSet = true;
        }
        player.Step();
        all.Stop();
        if (spawnedIn < 0) spawning.Stop();
        if (spawnedIn < 0 && MadeEnemies() == kEnemies &&
            SceneObject::FindAll<Game_Item_PickUp_Base>().Count() >= kGatheringPoints)
            spawnedIn = frame;
        ++frame;
    }
    state.counters["spawned_in_frames"] = spawnedIn;
    state.counters["enemies"] = MadeEnemies();
    state.counters["gathering_points"] = static_cast<double>(SceneObject::FindAll<Game_Item_PickUp_Base>().Count());
    all.Report(state);
    spawning.Report(state, "spawning_");
    state.SetLabel("(at most 2 ms)");
}
BENCHMARK(SpawningEnemiesAndGatheringPoints)->Iterations(kSpawnFrames)->Unit(benchmark::kMillisecond);

}  // namespace
