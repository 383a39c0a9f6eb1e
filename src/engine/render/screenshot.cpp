/*
 * Has the graphics device draw into a bitmap and saves it as PNG, turning a failed write into an
 * exception.
 */
#include "engine/render/screenshot.h"

#include <stdexcept>

#include "engine/base/files.h"
#include "engine/render/graphics_device.h"

Bitmap Screenshot::Take() {
    return GraphicsDevice::DrawToBitmap();
}

void Screenshot::Save(const std::filesystem::path& file) {
    if (const std::error_code error = Files::Write(file, Take().EncodePng())) {
        throw std::runtime_error("Cannot write " + file.string() + ": " + error.message());
    }
}
