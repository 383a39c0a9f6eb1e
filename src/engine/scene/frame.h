// The frame loop: input, answers from outside, fixed steps, updates (kept objects first), routines, animation, late
// updates, layout, drawing, routines waiting for the frame's end, removal of what was destroyed.
#pragma once

#include "engine/base/callback.h"

namespace Frame {

inline constexpr float kDefaultLength = 1.0f / 30;

// Runs one frame of that many real seconds.
void Step(float elapsed = kDefaultLength);

// Runs the callback among the next frame's answers, never inside this call. May be called from any thread.
void Post(Callback<> callback);

// In lockstep a frame waits for pending transfers and file writes, so that a run repeats exactly.
void SetLockstep(bool lockstep);
bool IsLockstep();

// Frames a second that the window loop aims for.
void SetTargetRate(int rate);
int TargetRate();

// Tell the components that the application went to the background or came back, or is about to end. In the
// background, as with its window hidden, frames still run; nothing is drawn or heard.
void NotifyPause(bool paused);
bool IsPaused();
void NotifyQuit();
void RequestQuit();
bool IsQuitRequested();

// Destroys every object, kept ones included.
void Shutdown();

}  // namespace Frame

// Lets an engine service run in every frame. Declare one at namespace scope in the service's .cpp:
//   const FrameTask s_poll(FrameTask::Answers, &PollTransfers);
class FrameTask {
public:
    // FixedStep runs after the components' part of each fixed step.
    enum Phase { Input, Answers, FixedStep, Layout, Draw, Cleanup, PhaseCount };

    // Within a phase, lower orders run first.
    FrameTask(Phase phase, void (*run)(), int order = 0);
};
