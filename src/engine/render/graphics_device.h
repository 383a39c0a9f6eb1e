// Draws what the cameras see with OpenGL ES 3. There is one context, made for the window or for the first
// screenshot, and it stays until the process ends. The game uses Window and Screenshot instead.
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/bitmap.h"

struct SDL_Window;

namespace GraphicsDevice {

// These throw std::runtime_error when no context can be made.
SDL_Window* OpenWindow(const std::string& title, int width, int height);
// The picture is kept, and the next one drawn again only where it can differ from it, unless drawn `anew`.
Bitmap DrawToBitmap(bool anew = false);

// The next picture is drawn whole, as a new process draws its first: for a new game in the same process, whose
// cameras, textures and clock may stand where the last game's did.
void ForgetPictures();

// Only when the picture may differ from the one drawn last, or when `force`d. True when the window must swap its
// buffers to show it; where the window system can show parts of the back buffer, the device shows what changed
// itself.
bool DrawToWindow(bool force);

// Of the last picture drawn, for the window or a screenshot: the share of its pixels drawn again, 1 when whole.
float LastDrawnShare();
// Of the last picture asked for: the share of its pixels that can differ from the one before other than by particles,
// which move by themselves, whether drawn in parts or whole; 0 when it could not differ at all. On a lowered screen, of
// the world's lowered picture or of the interface over it, whichever changed more.
float LastChangedShare();
// How many pictures were drawn for the window, in parts or whole; for measuring.
std::uint64_t PicturesDrawn();

}  // namespace GraphicsDevice
