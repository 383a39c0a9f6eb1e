/*
 * Turns an image into pixels the first time a scale is asked for and remembers where they lie.
 * Small pictures are pasted onto shared sheets, while large or repeating ones get a surface of
 * their own. One packer serves all images, and its generation number ties cached placements to the
 * current sheets. Once TrimSheets raises that number, older placements stop matching, and Find
 * drops an image's stale ones when it next has to place it.
 */
#include "engine/render/image.h"

#include "engine/render/surface.h"

namespace {

constexpr int kSheetSize = 2048;
constexpr int kLargestOnSheet = 512;
constexpr int kShelfStep = 8;

// Packs bitmaps onto sheets in shelves of similar height. Nothing is ever taken off: when the sheets are
// full they are all dropped, and what is still in use is rasterised again.
class SheetPacker {
public:
    Image::Placement Add(const Bitmap& bitmap) {
        const int width = bitmap.width + 2;
        // Two spare rows, then rounded up to a step of 8: a bitmap 19 high needs 21 and gets a
        // shelf of 24, which heights from 15 to 22 share.
        Shelf& shelf = ShelfFor(width, (bitmap.height + 2 + kShelfStep - 1) / kShelfStep * kShelfStep);
        const int left = shelf.used + 1;
        const int top = shelf.top + 1;
        shelf.used += width;
        m_sheet->PasteWithMargin(bitmap, left, top);
        // The extent's height is negative because the origin is the bottom edge: a 30 by 20 bitmap
        // pasted at (1, 1) has origin (1, 21) and extent (30, -20), both divided by 2048.
        return {m_sheet, Vec2(left, top + bitmap.height) / float(kSheetSize),
                Vec2(bitmap.width, -bitmap.height) / float(kSheetSize)};
    }

    // What the first frame after a fresh start uses is really needed; a sheet more than that means old pictures.
    void Trim() {
        if (m_sheetsNeeded == 0) m_sheetsNeeded = m_sheetCount;
        // The new packer also forgets the need, which is then measured afresh. Placements share
        // ownership of their sheet, so an old one lives on until the last of them goes.
        if (m_sheetCount > m_sheetsNeeded) *this = SheetPacker(m_generation + 1);
    }

    int Generation() const { return m_generation; }

    explicit SheetPacker(int generation = 0) : m_generation(generation) {}

private:
    struct Shelf {
        int top, height, used;
    };

    Shelf& ShelfFor(int width, int height) {
        for (Shelf& shelf : m_shelves) {
            if (shelf.height == height && shelf.used + width <= kSheetSize) return shelf;
        }
        int top = m_shelves.empty() ? 0 : m_shelves.back().top + m_shelves.back().height;
        if (!m_sheet || top + height > kSheetSize) {
            m_sheet = std::make_shared<Surface>(kSheetSize, kSheetSize);
            ++m_sheetCount;
            // Shelves describe the newest sheet only, so room left on earlier ones is not used
            // again.
            m_shelves.clear();
            top = 0;
        }
        return m_shelves.emplace_back(top, height, 0);
    }

    std::shared_ptr<Surface> m_sheet;
    std::vector<Shelf> m_shelves;
    size_t m_sheetCount = 0;
    size_t m_sheetsNeeded = 0;
    int m_generation;
};

SheetPacker& Packer() {
    static SheetPacker packer;
    return packer;
}

}  // namespace

const Image::Placement& Image::Place(float scale) const {
    return Find(scale, false);
}

const Image::Placement& Image::PlaceRepeating(float scale) const {
    return Find(scale, true);
}

void Image::TrimSheets() {
    Packer().Trim();
}

const Image::Placement& Image::Find(float scale, bool repeats) const {
    // An image of one size thus has one cache entry for all scales.
    if (!IsScalable()) scale = 1;
    const int generation = Packer().Generation();
    for (const Cached& cached : m_placements) {
        if (cached.scale == scale && cached.repeats == repeats && cached.generation == generation) {
            return cached.placement;
        }
    }

    // Resizing the window asks for ever new scales.
    constexpr size_t kScalesKept = 4;
    std::erase_if(m_placements, [&](const Cached& cached) { return cached.generation != generation; });
    // The entry placed first goes, however recently it was used. References handed out point into
    // this vector, so they hold only until the same image has to place another scale.
    if (m_placements.size() >= kScalesKept) m_placements.erase(m_placements.begin());

    // Deferred work for a small picture is passed over, since packing it needs the pixels at once.
    if (std::optional<Later> later = RasterizeLater(scale);
        later && (repeats || later->width > kLargestOnSheet || later->height > kLargestOnSheet)) {
        Placement placement{Surface::Later(std::move(later->rasterize), repeats), {0, 1}, {1, -1}};
        return m_placements.emplace_back(scale, repeats, generation, std::move(placement)).placement;
    }
    Bitmap bitmap = Rasterize(scale);
    if (bitmap.IsEmpty()) bitmap = Bitmap(1, 1);
    const bool onSheet = !repeats && bitmap.width <= kLargestOnSheet && bitmap.height <= kLargestOnSheet;
    Placement placement = onSheet ? Packer().Add(bitmap)
                                  : Placement{std::make_shared<Surface>(std::move(bitmap), repeats), {0, 1}, {1, -1}};
    return m_placements.emplace_back(scale, repeats, generation, std::move(placement)).placement;
}
