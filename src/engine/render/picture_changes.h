// Telling frames apart without drawing them. A software rasteriser spends nearly all of a frame on pixels, so the
// device draws a picture again only where it can differ from the one it keeps: the home's hall moves only its
// particles and a few turning models, and the rest of the screen stays as it was.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/draw_list.h"

class Material;

// A hash of what a frame or a part of it draws.
class FrameSignature {
public:
    template <class T>
    void Add(const T& value) {
        Bytes(&value, sizeof(T));
    }
    template <class T>
    void AddSpan(std::span<const T> values) {
        Add(values.size());
        Bytes(values.data(), values.size_bytes());
    }
    void Bytes(const void* data, size_t size);
    void AddMaterial(const Material& material);
    // Whatever changes by itself makes every frame new.
    void Moving() { m_moving = true; }
    std::uint64_t Hash() const { return m_hash; }
    bool IsMoving() const { return m_moving; }

    bool Matches(const FrameSignature& other) const { return !m_moving && !other.m_moving && m_hash == other.m_hash; }

private:
    std::uint64_t m_hash = 14695981039346656037ull;
    bool m_moving = false;
};

// What one camera's list puts on the picture, piece by piece: a model, or one triangle of flat drawing, each with the
// pixels it can touch. Two pieces with the same key draw the same pixels.
class PicturePieces {
public:
    using PixelBox = DrawList::PixelBox;

    explicit PicturePieces(const DrawList& list);

    struct Piece {
        std::uint64_t key;
        PixelBox box;
        bool particle = false;
    };
    // In drawing order.
    std::span<const Piece> Pieces() const { return m_pieces; }
    // Where each batch of the list can draw.
    std::span<const PixelBox> BatchBoxes() const { return m_batchBoxes; }
    // The camera's own part: what it wipes and with what, its viewport and its effects.
    std::uint64_t CameraKey() const { return m_cameraKey; }
    const PixelBox& Viewport() const { return m_viewport; }
    // Its effects reach beyond the pixel they change, so its picture can only be drawn whole.
    bool IsWholeOnly() const { return m_wholeOnly; }

private:
    std::vector<Piece> m_pieces;
    std::vector<PixelBox> m_batchBoxes;
    std::uint64_t m_cameraKey = 0;
    PixelBox m_viewport;
    bool m_wholeOnly = false;
};

// Where a picture may have changed, on a grid of tiles, and a few rectangles apart from each other that cover it
// with as little else as they can.
class ChangedArea {
public:
    using PixelBox = DrawList::PixelBox;

    static constexpr int kTile = 16;
    // Each rectangle costs a pass over the lists.
    static constexpr size_t kMostRects = 24;

    explicit ChangedArea(PixelBox picture);

    void Add(PixelBox box);
    // The pieces that only one of the two has, or that they draw in another order; and those of them that are not
    // particles to `beside`, where given, as particles move by themselves, as a rain or a twinkle does.
    void AddChanges(const PicturePieces& before, const PicturePieces& now, ChangedArea* beside = nullptr);
    void AddWhole() { Add(m_picture); }

    // Within the picture, and never overlapping.
    std::span<const PixelBox> Rects() const;
    std::int64_t Area() const;
    std::int64_t PictureArea() const;
    // Of the picture, what the rectangles cover.
    float Share() const;

private:
    struct TileBox {
        int x0, y0, x1, y1;  // tiles, the far ends left out
        int Area() const { return (x1 - x0) * (y1 - y0); }
    };
    // The smallest box around the changed tiles in this one.
    TileBox Shrunk(const TileBox& box) const;
    int Changed(const TileBox& box) const;
    void Cover() const;

    PixelBox m_picture;
    int m_columns, m_rows;
    std::vector<std::uint8_t> m_changed;
    mutable std::vector<int> m_sums;  // changed tiles below and left of each corner
    mutable std::vector<PixelBox> m_rects;
    mutable bool m_covered = false;
};

namespace PixelBoxes {
DrawList::PixelBox Intersection(const DrawList::PixelBox& a, const DrawList::PixelBox& b);
DrawList::PixelBox Union(const DrawList::PixelBox& a, const DrawList::PixelBox& b);
bool IsEmpty(const DrawList::PixelBox& box);
std::int64_t Area(const DrawList::PixelBox& box);
}  // namespace PixelBoxes
