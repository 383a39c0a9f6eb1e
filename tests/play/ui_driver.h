// What a player does, for play-through scripts and for tests alike. Every call runs frames, and touches go through the
// input device and hit-testing as real ones do. A step that cannot be done in time throws PlayError.
//
// A target is one of:
// - "はい": the text of a visible label or of a line of a web page, without markup and line breaks; * is any text;
// - "Close": the name of an active object, or the end of its path, as in "Frame/Close";
// - "120,-80": a point in design units from the screen's centre (not for Wait and Gone).
// Of several matches, the one in front is taken.
#pragma once

#include <functional>

#include <string>
#include <string_view>

#include "engine/base/math.h"

namespace UiDriver {

// In seconds of game time.
inline constexpr float kPatience = 60;
inline constexpr float kDragSeconds = 0.3f;

bool IsShown(std::string_view target);
void Wait(std::string_view target, float seconds = kPatience);
void Gone(std::string_view target, float seconds = kPatience);
// Until a visible label of the named object, or one inside it, has the text: a value where several labels read alike.
bool Reads(std::string_view name, std::string_view text);
void WaitReads(std::string_view name, std::string_view text, float seconds = kPatience);

// Whether a tap on the target would reach it now, and its button or toggle would take it.
bool CanTap(std::string_view target);
// Taps it if so, without waiting.
bool TryTap(std::string_view target);
// These wait until the target can be tapped and has come to rest.
void Tap(std::string_view target, float patience = kPatience);
void Hold(std::string_view target, float seconds);
// By design units. The finger rests before it lifts, so nothing is flung; the target need only be uncovered.
void Drag(std::string_view target, Vec2 by, float seconds = kDragSeconds);
void Fling(std::string_view target, Vec2 by);
// A short touch at these pixels, from the bottom left, whatever lies there.
void TapPixels(Vec2 pixels);
// A quick click there, pressed and lifted between two frames, as a hand clicks on a machine whose frames are slow: on
// the real clock, a tap held through a whole frame counts as a held finger once a frame lasts a fifth of a second.
void ClickPixels(Vec2 pixels);

// Into the field that has the focus. A line feed is the return key and a '\b' the backspace key.
void Type(std::string_view text);
void Back();

// Random taps, holds, drags, typing and back keys. It has its own random source, so the game's is left alone.
// It stops at the first fault.
void Monkey(int frames, unsigned seed);

// The visible labels and what can be tapped, one a line.
std::string Dump();

// A frame as the driver and the player run it: the engine's frame, then what a step asked to see after each.
void StepFrame();
void SetFrameWatch(std::function<void()> watch);
// From now on each frame takes at least its length in real time, whichever step runs it, and counts as long as it took,
// as players in one room need: their heartbeats count the frames' time, so a step that ran frames as fast as it could
// would take everyone else for silent, and one whose frames counted less than they took would fall silent itself.
void SetRealTime(bool realTime);
bool IsRealTime();

}  // namespace UiDriver
