// What the game needs of the X server beside SDL: the window's size as the server has it now, which SDL learns only
// from a later event, X errors that are reported instead of ending the process, and whether the window was destroyed
// from outside, which SDL does not report. Off X it does nothing.
#pragma once

#include <optional>

#include "engine/base/math.h"

struct SDL_Window;

namespace XWindow {

// Once the window is open.
void Attach(SDL_Window* window);

// The window's size in pixels now, or nothing off X.
std::optional<glm::ivec2> Size();

// Whether a request to the X server failed since the last call.
bool TakeFailure();

// Whether the window no longer exists on the server: something else destroyed it, as a window manager's kill does.
bool IsGone();

}  // namespace XWindow
