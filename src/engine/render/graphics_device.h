// Draws what the cameras see with OpenGL ES 3. There is one context, made for the window or for the first
// screenshot, and it stays until the process ends. The game uses Window and Screenshot instead.
#pragma once

#include <string>

#include "engine/render/bitmap.h"

struct SDL_Window;

namespace GraphicsDevice {

// These throw std::runtime_error when no context can be made.
SDL_Window* OpenWindow(const std::string& title, int width, int height);
Bitmap DrawToBitmap();

// Only when the picture may differ from the one drawn last, or when `force`d; true when it drew.
bool DrawToWindow(bool force);

}  // namespace GraphicsDevice
