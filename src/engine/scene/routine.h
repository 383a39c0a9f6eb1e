// Routine: a coroutine that waits across frames.
//
//   Routine Shop::Open(int page) {             // parameters by value; never a capturing lambda
//       co_await NextFrame{};
//       co_await WaitSeconds{0.5f};
//       co_await WaitUntil{[&] { return m_loaded; }};
//       co_await LoadPage(page);               // nested: costs no frame unless it waits
//       co_await other->StartRoutine(Fade());  // one that runs on another host
//   }
//   StartRoutine(Open(1));
//
// A routine stops with its host, and a member routine of a Tracked object also with that object. Whoever awaits a
// routine that was stopped goes on.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/base/handle.h"

struct NextFrame {};
// Resumes after drawing, in the frame it began.
struct EndOfFrame {};
// Scaled time.
struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};
// Tested at once, then once a frame: a condition that already holds costs no frame.
struct WaitUntil {
    std::function<bool()> holds;
};

class RunningRoutine;
// True while the routine runs.
using RoutineHandle = Handle<RunningRoutine>;

class [[nodiscard]] Routine {
public:
    struct promise_type;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_frame(std::exchange(other.m_frame, nullptr)) {}
    Routine& operator=(Routine other) noexcept {
        std::swap(m_frame, other.m_frame);
        return *this;
    }
    ~Routine() {
        if (m_frame) m_frame.destroy();
    }

    // True until it has ended.
    explicit operator bool() const;

    // Runs it by hand to its next wait; a delay then counts as one step. False once it has ended.
    bool Step();

private:
    friend class RunningRoutine;

    enum class Turn { Frame, EndOfFrame, ByHand };

    explicit Routine(std::coroutine_handle<promise_type> frame) : m_frame(frame) {}
    bool Advance(Turn turn, const bool& stopped);

    std::coroutine_handle<promise_type> m_frame;
};

struct Routine::promise_type {
    struct Awaiter {
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };
    enum class Wait { Nothing, Frame, EndOfFrame, Seconds, RealSeconds, Condition };

    promise_type() = default;
    template <class First, class... Rest>
    promise_type(First& first, Rest&...) {
        if constexpr (std::is_convertible_v<First*, const Tracked*>) owner = &first;
    }

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    Awaiter await_transform(NextFrame);
    Awaiter await_transform(EndOfFrame);
    Awaiter await_transform(WaitSeconds delay);
    Awaiter await_transform(WaitRealSeconds delay);
    Awaiter await_transform(WaitUntil until);
    Awaiter await_transform(Routine routine);
    Awaiter await_transform(RoutineHandle running);

    Awaiter Begin(Wait kind);
    bool IsDue(Turn turn);

    HandleBase owner;
    Routine nested;
    Wait wait = Wait::Nothing;
    long long waitingSince = 0;  // frame
    double secondsLeft = 0;
    std::function<bool()> condition;
    std::exception_ptr error;
};

// A routine on its host. Components start and stop these; game code only holds the handle.
class RunningRoutine : public Tracked {
public:
    static RoutineHandle Prepare(HandleBase host, Routine routine);
    void Begin() { Advance(Routine::Turn::Frame); }
    // Safe from inside the routine: it runs on to its next wait.
    void Stop();

    // Called by the frame loop.
    static void AdvanceAll();
    static void AdvanceAtEndOfFrame();
    static void FreeEnded();

private:
    void Advance(Routine::Turn turn);

    HandleBase m_host;
    Routine m_routine;
    bool m_stopped = false;
};
