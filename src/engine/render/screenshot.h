// The picture the window would show right now, with or without a window.
#pragma once

#include <filesystem>

#include "engine/render/bitmap.h"

namespace Screenshot {

// At the display's size. Throws std::runtime_error when OpenGL ES 3 is not available.
Bitmap Take();
// As a PNG file; throws when it cannot be drawn or written.
void Save(const std::filesystem::path& file);

}  // namespace Screenshot
