// The size of the display, and the size the game renders at, which may be lower. Touches, cameras and
// widgets all count in render pixels.
#pragma once

#include "engine/base/math.h"

namespace Screen {

// The size the interface is designed on, and that of a display nobody has resized.
constexpr int kDesignWidth = 1136;
constexpr int kDesignHeight = 640;

int Width();
int Height();
Vec2 Size();
// Kept as a share of the display's width, so it follows a resized window. Never above the display's size.
void SetResolution(int width, int height);

int DisplayWidth();
int DisplayHeight();
// Called by the window; without one, by whoever wants to try another shape of screen.
void SetDisplaySize(int width, int height);

bool KeepAwake();
void SetKeepAwake(bool keepAwake);

}  // namespace Screen
