/*
 * Drives one frame in a fixed order and keeps the state shared by its tasks, posted callbacks and
 * settings. Services register tasks by phase, and Step runs them between the calls into World and
 * the routines. Posted callbacks cross from other threads through a vector behind a mutex, while
 * the quit request is an atomic flag.
 */
#include "engine/scene/frame.h"

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "engine/base/time.h"
#include "engine/scene/world.h"

namespace {

// Bounds the catching up under a high time scale.
constexpr float kMostFixedTimeOwed = 1;

struct State {
    std::array<std::multimap<int, void (*)()>, FrameTask::PhaseCount> tasks;
    std::mutex postMutex;
    std::vector<Callback<>> posted;
    float fixedTimeOwed = 0;
    int targetRate = 30;
    bool lockstep = false;
    bool paused = false;
};

// Built on first use, because FrameTask constructors at namespace scope in other .cpp files may
// run before this file's own statics. Never deleted, so it also outlasts them at exit.
State& TheState() {
    static auto* state = new State;
    return *state;
}

std::atomic<bool> s_quitRequested = false;

// Empties the queue in one swap and releases the lock before a callback runs, so a callback may
// itself call Post without deadlock; what it posts waits for the next frame.
std::vector<Callback<>> TakePosted() {
    const std::lock_guard lock(TheState().postMutex);
    return std::exchange(TheState().posted, {});
}

void RunTasks(FrameTask::Phase phase) {
    if (phase != FrameTask::Cleanup) World::RunStarts();
    for (const auto& [order, run] : TheState().tasks[phase]) Log::Guard("frame task", run);
}

void RunFixedSteps() {
    float& owed = TheState().fixedTimeOwed;
    // What is left below one step carries over to the next frame. With 0.2 s owed and a delta of
    // 3, the debt is cut to 1 and the other 2.2 s are dropped.
    for (owed = std::min(owed + Time::Delta(), kMostFixedTimeOwed); owed >= Time::kFixedStep;
         owed -= Time::kFixedStep) {
        World::RunFixedSteps();
        RunTasks(FrameTask::FixedStep);
    }
}

}  // namespace

// Tasks of equal order run in the order they were registered, as a multimap keeps it.
FrameTask::FrameTask(Phase phase, void (*run)(), int order) {
    TheState().tasks[phase].emplace(order, run);
}

namespace Frame {

void Step(float elapsed) {
    Time::BeginFrame(elapsed);
    // Taken first, so that what input or an answer posts waits for the next frame.
    const std::vector<Callback<>> posted = TakePosted();
    RunTasks(FrameTask::Input);
    RunTasks(FrameTask::Answers);
    for (const Callback<>& callback : posted) callback();
    RunFixedSteps();
    World::RunUpdates();
    World::RunStarts();
    RunningRoutine::AdvanceAll();
    World::RunAnimation();
    World::RunLateUpdates();
    RunTasks(FrameTask::Layout);
    RunTasks(FrameTask::Draw);
    RunningRoutine::AdvanceAtEndOfFrame();
    World::RemoveDoomed();
    RunTasks(FrameTask::Cleanup);
    World::FreeRemoved();
}

void Post(Callback<> callback) {
    const std::lock_guard lock(TheState().postMutex);
    TheState().posted.push_back(std::move(callback));
}

void SetLockstep(bool lockstep) {
    TheState().lockstep = lockstep;
}

bool IsLockstep() {
    return TheState().lockstep;
}

void SetTargetRate(int rate) {
    TheState().targetRate = std::max(rate, 1);
}

int TargetRate() {
    return TheState().targetRate;
}

void NotifyPause(bool paused) {
    TheState().paused = paused;
    World::NotifyPause(paused);
}

bool IsPaused() {
    return TheState().paused;
}

void NotifyQuit() {
    World::NotifyQuit();
}

void RequestQuit() {
    s_quitRequested = true;
}

bool IsQuitRequested() {
    return s_quitRequested;
}

void Shutdown() {
    World::CloseAllScenes(true);
    // Drops the waiting callbacks without running them.
    TakePosted();
    World::FreeRemoved();
}

}  // namespace Frame
