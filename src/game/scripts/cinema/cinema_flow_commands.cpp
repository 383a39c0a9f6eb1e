// Flow and timing: blocks, loops, calls, tasks, nested cinemas, waits and the time scale.
#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/scripts/cinema/cinema_commands.h"

namespace CinemaCommands {
namespace {

using namespace CinemaArgs;

struct Completion {
    bool result = false;
};

Routine RunBlock(CinemaManager& self, CinemaRun* run, Ref<Completion> done) {
    // The block plays as a nested run of the same section; its callback reports completion.
    self.StartRoutine(self.PlayCommand(run->method, run->section,
                                       {HandleBase(&self), [done](bool result) { done->result = result; }}, run->depth,
                                       run));
    while (!done->result) co_await NextFrame{};
}

}  // namespace

CINEMA_HANDLER(Nothing) {
    co_return;
}

CINEMA_HANDLER(If) {
    if (Count(run) < 3) {
        self.Skip(*run, "needs two texts and an operator; the block is passed over");
        run->section = self.EndOfBlock(*run->method, run->section);
        co_return;
    }
    const std::string left = Txt(self, run, 0);
    const std::string& op = Raw(run, 1);
    const std::string right = Txt(self, run, 2);
    const bool holds = (op == "==" && left == right) || (op == "!=" && left != right);
    if (holds && self.MayStartRun(*run)) co_await RunBlock(self, run, MakeRef<Completion>());
    run->section = self.EndOfBlock(*run->method, run->section);
}

CINEMA_HANDLER(Loop) {
    if (Count(run) < 1) {
        self.Skip(*run, "needs a register; the block is passed over");
        run->section = self.EndOfBlock(*run->method, run->section);
        co_return;
    }
    const int end = self.EndOfBlock(*run->method, run->section);
    // Without its ●End the block would be the rest of the section, round after round.
    if (end > run->method->commandList.Count()) {
        self.Skip(*run, "has no ●End; the block is passed over");
        run->section = end;
        co_return;
    }
    const std::string key = Raw(run, 0);
    const bool counted = Count(run) >= 2;
    // A loop whose rounds never wait would run for ever, or for as long as its count says. Its lines since the last
    // wait are counted rather than its rounds, so that such loops inside one another end as soon as one alone would.
    int64_t linesAtTheLastWait = self.Budget().lines;
    for (int counter = 0; !counted || counter < Int(self, run, 1); ++counter) {
        if (!self.MayStartRun(*run)) break;
        self.SetRegister(key, counter);
        run->waited = false;
        co_await RunBlock(self, run, MakeRef<Completion>());
        if (run->waited) {
            linesAtTheLastWait = self.Budget().lines;
        } else if (self.Budget().lines - linesAtTheLastWait > CinemaManager::kMostLinesWithoutAWait) {
            self.Skip(*run, "loops on and never waits; it is ended");
            break;
        }
    }
    run->section = end;
}

CINEMA_HANDLER(Call) {
    if (Count(run) < 1) co_return;
    const Method* called = self.GetSectionStartCommand(eMethodType::Call, Raw(run, 0));
    if (!called) co_return;
    // A section that calls itself, directly or round about, is cut off.
    if (run->depth >= CinemaManager::kDeepestNesting) {
        self.Skip(*run, "calls nest too deeply; a section calls itself?");
        co_return;
    }
    if (!self.MayStartRun(*run)) co_return;
    co_await self.StartRoutine(self.PlayCommand(called, 0, nullptr, run->depth + 1, run));
}

CINEMA_HANDLER(Task) {
    if (Count(run) < 1) co_return;
    const Method* task = self.GetSectionStartCommand(eMethodType::Task, Raw(run, 0));
    if (!task) co_return;
    if (run->depth >= CinemaManager::kDeepestNesting) {
        self.Skip(*run, "tasks nest too deeply; a section starts itself?");
        co_return;
    }
    if (!self.MayStartRun(*run)) co_return;
    self.StartRoutine(self.PlayCommand(task, 0, nullptr, run->depth + 1));
}

CINEMA_HANDLER(Finish) {
    self.Finish();
    co_return;
}

CINEMA_HANDLER(WaitTime) {
    if (Count(run) < 1) co_return;
    co_await WaitSeconds{std::clamp(Float(self, run, 0), 0.0f, CinemaManager::kLongestWait)};
}

CINEMA_HANDLER(TimeScale) {
    if (Count(run) < 1) co_return;
    if (const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst())
        stage->SetTimeScale(Game_BattleArea_Base::eTimeScaleKind::Direction, Float(self, run, 0));
    co_return;
}

CINEMA_HANDLER(TimeScaleOff) {
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    if (!hud) co_return;
    self.SetRegister("TimeScale", hud->TimeScaleToggle());
    hud->SetTimeScaleToggle(false);
}

CINEMA_HANDLER(TimeScaleOn) {
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    if (hud) hud->SetTimeScaleToggle(self.GetRegisterBool("TimeScale"));
    co_return;
}

CINEMA_HANDLER(CinemaPlay) {
    if (Count(run) < 2) {
        self.Skip(*run, "needs a register and a cinema");
        co_return;
    }
    if (!self.MayStartRun(*run) || !self.MayMakeObject(*run)) co_return;
    auto values = List<CinemaValue>::Empty();
    for (int i = 2; i < Count(run); ++i) values.Add(Any(self, run, i));
    const Handle<CinemaManager> nested = CinemaManager::Play(self.Object(), Raw(run, 1), values, nullptr);
    self.SetRegister(Raw(run, 0), nested);
}

}  // namespace CinemaCommands
