// A picture that the device can draw from. Its pixels stay in memory only until it is next drawn; then the device has
// them.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "engine/render/bitmap.h"

// Owns an object of the graphics driver. The device frees abandoned ones when it next draws, so an owner
// may die at any time, with or without a context.
class DeviceObject {
public:
    enum class Kind { Texture, Buffer };

    explicit DeviceObject(Kind kind) : m_kind(kind) {}
    // A copy starts out without data.
    DeviceObject(const DeviceObject& other) : m_kind(other.m_kind) {}
    DeviceObject& operator=(const DeviceObject&) {
        Abandon();
        return *this;
    }
    ~DeviceObject() { Abandon(); }

    // Binds the object, making it if need be. True when it is new and so has no data yet.
    bool Bind(unsigned target);
    unsigned Name() const { return m_name; }

private:
    void Abandon();

    Kind m_kind;
    unsigned m_name = 0;
};

class Surface {
public:
    Surface(Bitmap bitmap, bool repeats);
    // One whose pixels are made on a thread of their own from now, and waited for where they are first needed.
    static std::shared_ptr<Surface> Later(std::function<Bitmap()> rasterize, bool repeats);
    // A sheet to paste onto. What lies between the pasted bitmaps is undefined.
    Surface(int width, int height);
    // One that only the device draws into, as cameras do into a render texture.
    static std::shared_ptr<Surface> ForDrawing(int width, int height);

    int Width() const { return Made().m_width; }
    int Height() const { return Made().m_height; }
    // Pixels wait to be made or copied to the device.
    bool HasWaiting() const { return m_making.valid() || !m_waiting.empty(); }
    // Replaces the whole picture with one of the same size, as a film does frame by frame.
    void Replace(Bitmap bitmap);
    // New with every replacement, and never the same for two surfaces. Pasting only fills what was not used before, so
    // it leaves the version alone.
    std::uint64_t Version() const { return m_version; }
    // For a surface that the device draws into: its pixels are new, so whatever shows it shows something else.
    void Redrawn() { m_version = NewVersion(); }

    // Copies `source` in, with its edge repeated one pixel outwards so that filtering never reads a neighbour.
    void PasteWithMargin(const Bitmap& source, int left, int top);

    // Needs a current context.
    void Bind();
    // Binds it and gives the driver's name for it.
    unsigned BoundName();

private:
    struct Patch {
        int left, top;
        Bitmap bitmap;
    };

    // With the pixels that were being made in waiting.
    const Surface& Made() const;

    mutable int m_width, m_height;
    mutable std::future<Bitmap> m_making;
    static std::uint64_t NewVersion();

    bool m_repeats = false;
    std::uint64_t m_version = NewVersion();
    mutable std::vector<Patch> m_waiting;
    DeviceObject m_texture{DeviceObject::Kind::Texture};
};
