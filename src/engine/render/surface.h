// A bitmap that the device can draw from. It is uploaded when it is first drawn, and again where it changes.
#pragma once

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

private:
    void Abandon();

    Kind m_kind;
    unsigned m_name = 0;
};

class Surface {
public:
    Surface(Bitmap bitmap, bool repeats);

    const Bitmap& Pixels() const { return m_bitmap; }
    // Copies `source` in, with its edge repeated one pixel outwards so that filtering never reads a neighbour.
    void PasteWithMargin(const Bitmap& source, int left, int top);

    // Needs a current context.
    void Bind();

private:
    Bitmap m_bitmap;
    bool m_repeats;
    int m_dirtyTop = 0;
    int m_dirtyBottom = 0;
    DeviceObject m_texture{DeviceObject::Kind::Texture};
};
