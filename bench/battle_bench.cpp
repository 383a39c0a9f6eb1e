// The battle engine on the room's master, without a stage: four players with one member each against five enemies.
// The budgets are 2 ms for one turn and 50 ms for a battle of ten turns. Then a battle on its stage, drawn.
#include <benchmark/benchmark.h>

#include "engine/base/stopwatch.h"
#include "engine/device/screen.h"
#include "engine/device/window.h"
#include "game/assets/master/master_data.h"
#include "game/battle/engine/battle_turn_builder.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/tutorial/tutorial_manager.h"
#include "layout_meter.h"
#include "play/battle_road.h"
#include "play/player.h"

namespace {

constexpr int kPlayers = 4;
// One entry for each enemy, in list order, so the length of this list sets how many there are. The
// values repeat, which is why enemies are told apart by their index and not by this number.
constexpr int kEnemies[] = {1, 2, 1, 2, 1};

// `hp` large enough keeps the battle going for as many turns as are measured.
Ref<MultiPlay_BattleData> MakeBattle(int hp) {
    // These lists are static and would still hold the players and battle of the last call. Each
    // call starts them afresh, so work with one battle at a time.
    SyncData_MultiPlay::m_charaList.Clear();
    SyncData_MultiPlay::m_battleList.Clear();
    SyncData_MultiPlay::m_playerID = 2;
    for (int id = 1; id <= kPlayers; ++id) {
        const auto player = MakeRef<MultiPlay_CharaData>();
        player->SetID(id);
        const auto member = MakeRef<MultiPlay_CharaMemberData>();
        member->SetIndex(0);
        member->SetDF(1);
        member->SetCharaID(1);
        member->SetHPMax(hp);
        member->SetHP(hp);
        member->SetAtk(260);
        member->SetAtkOrigin(260);
        member->SetDef(50);
        member->SetMagicDef(50);
        member->SetDex(100);
        member->SetSkillAddition(10);
        // Gives the players 45, 50, 55 and 60, so no two of them tie.
        member->SetActionSpeed(40 + 5 * id);
        member->SetWeaponKind(1);
        member->SetActiveSkillID(0, 1001);
        player->MemberList[0] = member;
        player->SetLeaderDF(1);
        SyncData_MultiPlay::m_charaList[id] = player;
    }
    const auto battle = MakeRef<MultiPlay_BattleData>(1);
    SyncData_MultiPlay::m_battleList[1] = battle;
    int index = 0;
    for (const int df : kEnemies) {
        battle->EnemyMemberList[index] = MakeRef<MultiPlay_EnemyMemberData>(df, index, 8);
        // Large health goes to both sides: with 100,000,000 neither falls soon, while with 900 the
        // enemies keep the health they were constructed with.
        if (hp > 10000) {
            battle->EnemyMemberList[index]->SetHPMax(hp);
            battle->EnemyMemberList[index]->SetHP(hp);
        }
        // The index moves on only here, after its uses above, so the list's key, the enemy's
        // record and its battle member share one number, 0 to 4.
        battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(1, 1, index++));
    }
    for (int id = 1; id <= kPlayers; ++id) {
        const auto chara = MakeRef<MultiPlay_BattleCharaData>(id);
        // Player 1 alone is the owner, while m_playerID is 2.
        chara->SetIsOwner(id == 1);
        battle->CharaList[id] = chara;
        battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(0, id, 0));
    }
    return battle;
}

void Prepare() {
    // A static local is initialised once, so later benchmarks, and repeated calls of the same one,
    // don't load the folder again.
    static const bool loaded = MasterData::LoadFromFolder();
    (void)loaded;
    TutorialManager::Instance()->SetAllFlag(true);
}

void OneTurnOfFourAgainstFive(benchmark::State& state) {
    Prepare();
    const Ref<MultiPlay_BattleData> battle = MakeBattle(100'000'000);
    BattleTurnBuilder builder(1);
    // Every iteration continues the same battle, so its state carries over from turn to turn. That
    // is why it needs health that outlasts the run.
    for (auto _ : state) {
        builder.BuildNextTurn(battle);
        benchmark::DoNotOptimize(battle->BattleLogData());
    }
}

void TenTurnBattle(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        // A battle can't be replayed, so each iteration makes a new one with its own builder,
        // outside the measured time.
        state.PauseTiming();
        const Ref<MultiPlay_BattleData> battle = MakeBattle(900);
        BattleTurnBuilder builder(1);
        state.ResumeTiming();
        // The finish is checked before each turn: a battle that ends in its sixth turn is timed
        // with six, not ten.
        for (int turn = 0; turn < 10 && !battle->IsFinish(); ++turn) builder.BuildNextTurn(battle);
        benchmark::DoNotOptimize(battle->BattleLogData());
    }
}

BENCHMARK(OneTurnOfFourAgainstFive)->Unit(benchmark::kMillisecond);
BENCHMARK(TenTurnBattle)->Unit(benchmark::kMillisecond);

// A battle on the lakeside's stage in the whole game: four party members against five enemies, with the HUD, turns
// playing through their cinemas. The budgets are 2 ms for a frame's logic and 30 frames a second drawn.
constexpr int kStageFrames = 1500;
// The loop's length, the frame rate and the layout report all use this number, so they must change
// together.
constexpr int kStageDrawnFrames = 150;
constexpr BattleRoad::Strength kSturdy{.hp = 100000, .atk = 1, .def = 300};

void EnterBattle(Player& player) {
    BattleRoad::EnterField(player);
    BattleRoad::Encounter(player, kSturdy, 5);
}

void BattleStageFrame(benchmark::State& state) {
    Player player;
    EnterBattle(player);
    for (auto _ : state) player.Step();
    state.SetLabel("(at most 2 ms)");
}
// With a fixed count the library doesn't call the function again to find one, which would
// construct another Player and enter the battle anew.
BENCHMARK(BattleStageFrame)->Iterations(kStageFrames)->Unit(benchmark::kMillisecond);

void BattleStageDrawn(benchmark::State& state) {
    Player player;
    EnterBattle(player);
    Window window("Quillmere", Screen::kDesignWidth, Screen::kDesignHeight);
    window.DrawEveryFrame();
    // The first picture is shown before the stopwatch starts, which keeps its one-time costs out
    // of the frame rate.
    window.Present();
    const Stopwatch watch = Stopwatch::StartNew();
    const LayoutMeter layout;
    for (auto _ : state) {
        player.Step();
        window.Present();
    }
    // Elapsed time, not processor time: 150 frames in 5 seconds give 30.
    state.counters["frames_a_second"] = kStageDrawnFrames / watch.ElapsedSeconds();
    layout.Report(state, kStageDrawnFrames);
    state.SetLabel("(at least 30)");
}
// Processor time is taken for the whole process, so work on threads other than this one counts
// too.
BENCHMARK(BattleStageDrawn)->Iterations(kStageDrawnFrames)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
