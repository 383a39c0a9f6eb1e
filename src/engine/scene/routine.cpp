/*
 * Runs coroutines across frames. Each co_await records in the promise what it waits for and
 * suspends; Advance later asks IsDue and resumes the innermost routine that is due. RunningRoutine
 * ties such a routine to a host and sits in one shared list, which the frame loop walks once for
 * ordinary waits and once at the frame's end.
 */
#include "engine/scene/routine.h"

#include <memory>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/time.h"

namespace {

// Fifteen frames of 1/30 s must make half a second, whatever the rounding.
constexpr double kDelayTolerance = 1e-5;

std::vector<std::unique_ptr<RunningRoutine>>& Running() {
    static auto* running = new std::vector<std::unique_ptr<RunningRoutine>>;
    return *running;
}

// A handle that was never set does not count as gone, so a routine without an owner can run.
bool IsGone(HandleBase handle) {
    return handle.WasSet() && (!handle || handle.Target()->IsBeingDestroyed());
}

}  // namespace

using Promise = Routine::promise_type;

Promise::Awaiter Promise::Begin(Wait kind) {
    wait = kind;
    waitingSince = Time::FrameCount();
    return {false};
}

Promise::Awaiter Promise::await_transform(NextFrame) {
    return Begin(Wait::Frame);
}

Promise::Awaiter Promise::await_transform(EndOfFrame) {
    return Begin(Wait::EndOfFrame);
}

Promise::Awaiter Promise::await_transform(WaitSeconds delay) {
    secondsLeft = delay.seconds;
    return Begin(Wait::Seconds);
}

Promise::Awaiter Promise::await_transform(WaitRealSeconds delay) {
    secondsLeft = delay.seconds;
    return Begin(Wait::RealSeconds);
}

Promise::Awaiter Promise::await_transform(WaitUntil until) {
    if (until.holds()) return {true};
    condition = std::move(until.holds);
    return Begin(Wait::Condition);
}

// Wait::Nothing makes Advance loop at once into the nested routine, in the same turn.
Promise::Awaiter Promise::await_transform(Routine routine) {
    nested = std::move(routine);
    return Begin(Wait::Nothing);
}

Promise::Awaiter Promise::await_transform(RoutineHandle running) {
    return await_transform(WaitUntil{[running] { return !running; }});
}

bool Promise::IsDue(Turn turn) {
    if (wait == Wait::Nothing) return true;
    if (turn == Turn::ByHand) return wait != Wait::Condition || condition();
    if (turn == Turn::EndOfFrame) return wait == Wait::EndOfFrame;
    // A wait begun in frame 10 before AdvanceAll would otherwise end in frame 10. Even a delay of
    // 0 thus lasts until frame 11.
    if (Time::FrameCount() == waitingSince) return false;
    switch (wait) {
        case Wait::Frame: return true;
        case Wait::Seconds: return (secondsLeft -= Time::Delta()) <= kDelayTolerance;
        case Wait::RealSeconds: return (secondsLeft -= Time::UnscaledDelta()) <= kDelayTolerance;
        case Wait::Condition: return condition();
        default: return false;
    }
}

Routine::operator bool() const {
    return m_frame && !m_frame.done() && !IsGone(m_frame.promise().owner);
}

bool Routine::Step() {
    const bool stopped = false;
    return Advance(Turn::ByHand, stopped);
}

// `stopped` is a reference because the routine may stop itself while it is resumed below, and the
// loop must see that.
bool Routine::Advance(Turn turn, const bool& stopped) {
    while (*this && !stopped) {
        Promise& promise = m_frame.promise();
        if (promise.nested.m_frame) {
            if (promise.nested.Advance(turn, stopped)) return true;
            // The nested routine ended or lost its owner; either way the outer one goes on in this
            // turn.
            promise.nested = {};
            continue;
        }
        if (!promise.IsDue(turn)) return true;
        promise.condition = nullptr;
        m_frame.resume();
        // An error in a nested routine leaves through the outer Advance calls too, so the outer
        // coroutines cannot catch it.
        if (promise.error) std::rethrow_exception(std::exchange(promise.error, nullptr));
        // One wait a turn: a routine that awaits EndOfFrame again at the frame's end resumes in
        // the next frame.
        if (promise.wait != Promise::Wait::Nothing) break;
    }
    return *this && !stopped;
}

RoutineHandle RunningRoutine::Prepare(HandleBase host, Routine routine) {
    RunningRoutine* running = Running().emplace_back(std::make_unique<RunningRoutine>()).get();
    running->m_host = host;
    running->m_routine = std::move(routine);
    return running;
}

// Leaves the object in the list until FreeEnded, since the call may come from inside its own
// coroutine, whose frame must not be destroyed while it runs.
void RunningRoutine::Stop() {
    m_stopped = true;
    Untrack();
}

void RunningRoutine::Advance(Routine::Turn turn) {
    // Stays false if the routine throws, which then stops it.
    bool goesOn = false;
    if (!IsGone(m_host)) Log::Guard("routine", [&] { goesOn = m_routine.Advance(turn, m_stopped); });
    if (!goesOn) Stop();
}

void RunningRoutine::AdvanceAll() {
    // Goes by index, as a routine may start others and make the vector grow; the count taken first
    // leaves those out of this pass. FreeEnded shortens the list and must not run during the walk.
    for (std::size_t i = 0, count = Running().size(); i < count; ++i) Running()[i]->Advance(Routine::Turn::Frame);
}

void RunningRoutine::AdvanceAtEndOfFrame() {
    for (std::size_t i = 0, count = Running().size(); i < count; ++i) Running()[i]->Advance(Routine::Turn::EndOfFrame);
}

void RunningRoutine::FreeEnded() {
    // Moved aside first: the destructors of a routine's locals may start other routines.
    std::vector<std::unique_ptr<RunningRoutine>> ended;
    for (auto& running : Running())
        if (running->m_stopped || IsGone(running->m_host)) ended.push_back(std::move(running));
    // Erased before `ended` is destroyed, so that a routine started by a destructor is added to a
    // list without gaps.
    std::erase(Running(), nullptr);
}
