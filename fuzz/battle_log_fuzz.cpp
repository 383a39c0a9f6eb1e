// Any text as a turn of a battle's log, which the room's master writes and every player's stage plays, in the battle
// of FuzzBattle: whatever the log says, the stage plays it for three seconds, no frame taking longer than it may, and
// nothing faults.
#include "fuzz/fuzz_battle.h"
#include "fuzz/fuzz_support.h"
#include "game/battle/engine/game_battle_area_multi_play.h"

namespace {

constexpr int kFrames = 90;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::BootGame();
    // The battle is set up before the input's time starts.
    const Handle<Game_BattleArea_MultiPlay> stage = FuzzBattle::Start();
    FuzzInput input(data, size);
    stage->StartRoutine(stage->PlayBattleLog(std::string(input.Text())));
    for (int frame = 0; frame < kFrames && stage && stage->IsBattleLog(); ++frame) input.Step();
    FuzzBattle::End(stage);
    input.Step();
    return 0;
}
