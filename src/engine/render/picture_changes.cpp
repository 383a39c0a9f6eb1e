/*
 * Finds where two frames can differ by comparing hashes of what they draw. PicturePieces splits a
 * draw list into keyed pieces with pixel boxes, and ChangedArea::AddChanges matches two such lists
 * in order and marks the tiles under whatever stays unmatched. Rects then covers the marked tiles
 * with a few rectangles, worked out on the first request after a change and kept in mutable
 * members, so even const calls can write. Boxes may be too large, which costs only time, but never
 * too small, or stale pixels would remain.
 */
#include "engine/render/picture_changes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/render/camera.h"
#include "engine/render/image_effect.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/surface.h"
#include "engine/render/texture.h"

namespace {

using PixelBox = DrawList::PixelBox;

// Rasterising covers a pixel whose centre lies inside; lines, filtering and rounding reach a little further.
constexpr int kMarginPixels = 2;
// Nearer the eye than this, a point can be carried anywhere on the picture.
constexpr float kNearestW = 1e-5f;
// A rectangle drawn apart costs a pass over the lists, so a cut must leave out this many tiles or more.
constexpr int kLeastGainTiles = 4;

void AddSurface(FrameSignature& signature, const std::shared_ptr<Surface>& surface) {
    // The pointer is added even when null, so gaining or losing a surface changes the hash.
    signature.Add(surface.get());
    if (!surface) return;
    signature.Add(surface->Version());
    if (surface->HasWaiting()) signature.Moving();
}

void AddTexture(FrameSignature& signature, const Ref<Texture>& texture) {
    signature.Add(texture.Get());
    // The surface counts beside the texture itself, because one texture can change its surface: a
    // render texture makes a new one when its size changes.
    if (texture) AddSurface(signature, texture->PlaceRepeating(1).surface);
}

// Around the pixels that some clip-space points can reach in a viewport.
class PixelBounds {
public:
    explicit PixelBounds(const PixelBox& viewport) : m_viewport(viewport) {}

    // Dividing by w gives -1 to 1 across the viewport: with x 0 and width 200, a quotient of 0.5
    // lands on pixel 150.
    void Add(const Vec4& clip) {
        const Vec2 pixel(m_viewport.x + (clip.x / clip.w + 1) * 0.5f * m_viewport.width,
                         m_viewport.y + (clip.y / clip.w + 1) * 0.5f * m_viewport.height);
        // Behind the eye, clipping can cut the shape anywhere.
        if (!(clip.w > kNearestW) || !std::isfinite(pixel.x) || !std::isfinite(pixel.y)) {
            // The negated comparison also catches a w that is not a number. One such point is
            // enough to give up on a tight box.
            m_anywhere = true;
            return;
        }
        m_low = glm::min(m_low, pixel);
        m_high = glm::max(m_high, pixel);
    }

    PixelBox Within(const PixelBox& scissor) const {
        if (m_anywhere) return scissor;
        // No point was added, so the limits still stand at their crossed starting values.
        if (m_low.x > m_high.x) return {};
        // Converting a float beyond the range of int is undefined, so far values are clamped
        // first, with room left for the margins.
        const auto pixel = [](float value) {
            constexpr float kFar = 1e6f;
            return static_cast<int>(std::clamp(value, -kFar, kFar));
        };
        // Rounding goes outwards on both sides: from 10.3 to 20.6 gives x 8 and a far edge of 23,
        // so a width of 15.
        const int x = pixel(std::floor(m_low.x)) - kMarginPixels, y = pixel(std::floor(m_low.y)) - kMarginPixels;
        const PixelBox around{x, y, pixel(std::ceil(m_high.x)) + kMarginPixels - x,
                              pixel(std::ceil(m_high.y)) + kMarginPixels - y};
        return PixelBoxes::Intersection(around, scissor);
    }

private:
    PixelBox m_viewport;
    Vec2 m_low{std::numeric_limits<float>::max()};
    Vec2 m_high{std::numeric_limits<float>::lowest()};
    bool m_anywhere = false;
};

}  // namespace

// Each byte is mixed into the running hash, so order counts. Add passes the raw memory of a value,
// padding included, so a type with unset padding could hash differently for equal values.
void FrameSignature::Bytes(const void* data, size_t size) {
    const auto* byte = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) m_hash = (m_hash ^ byte[i]) * 1099511628211ull;
}

// A material property that is not added here can change without changing the key, and the old
// pixels would then be kept.
void FrameSignature::AddMaterial(const Material& material) {
    Add(material.blend);
    Add(material.twoSided);
    Add(material.color);
    Add(material.textureOffset);
    Add(material.textureScale);
    AddTexture(*this, material.texture);
    AddTexture(*this, material.secondTexture);
    for (const char* name : {Material::kEyeTexture, Material::kMouthTexture})
        AddTexture(*this, material.GetTexture(name));
    for (const char* name : {Material::kRatio, Material::kEyeOffsetX, Material::kEyeOffsetY, Material::kMouthOffsetX,
                             Material::kMouthOffsetY})
        Add(material.GetFloat(name));
}

PicturePieces::PicturePieces(const DrawList& list) : m_viewport(list.Viewport()) {
    const Camera& camera = list.GetCamera();
    FrameSignature own;
    own.Add(camera.clear);
    own.Add(camera.background);
    own.Add(m_viewport);
    for (const Handle<ImageEffect>& effect : ImageEffect::Of(camera)) {
        // A colour matrix works on each pixel alone, so parts of the picture can still be redrawn;
        // its values join the camera's key. Any other effect forces whole pictures.
        if (const auto matrix = effect.As<ColorMatrixEffect>()) {
            own.Add(matrix->DrawnMatrix());
        } else {
            m_wholeOnly = true;
        }
    }
    m_cameraKey = own.Hash();

    const std::span<const DrawList::Vertex> vertices = list.Vertices();
    const std::span<const std::uint32_t> indices = list.Indices();
    const std::span<const DrawList::Batch> batches = list.Batches();
    m_batchBoxes.reserve(batches.size());
    for (const DrawList::Batch& batch : batches) {
        PixelBox drawn;
        if (batch.mesh) {
            FrameSignature piece;
            // An address alone does not identify a mesh, since another can later be made at the
            // same place; size and version help to tell them apart.
            piece.Add(batch.mesh);
            piece.Add(batch.mesh->Vertices().size());
            piece.Add(batch.mesh->Version());
            piece.Add(batch.firstIndex);
            piece.Add(batch.indexCount);
            piece.Add(batch.localToClip);
            piece.Add(batch.mirrored);
            piece.Add(batch.scissor);
            piece.Add(batch.depthTest);
            if (batch.material) piece.AddMaterial(*batch.material);
            const Vec3 low = batch.mesh->Min(), high = batch.mesh->Max();
            PixelBounds bounds(m_viewport);
            // The bits of the counter choose the corners: 5 is binary 101, so high x, low y and
            // high z. The projected corners of the bounding box enclose the whole mesh while all
            // lie in front of the eye.
            for (int corner = 0; corner < 8; ++corner) {
                bounds.Add(batch.localToClip * Vec4(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                                                    corner & 4 ? high.z : low.z, 1));
            }
            drawn = bounds.Within(batch.scissor);
            m_pieces.push_back({piece.Hash(), drawn});
        } else {
            // What all triangles of the batch share is hashed once, and each triangle goes on from
            // a copy.
            FrameSignature state;
            state.Add(batch.surface.get());
            if (batch.surface) state.Add(batch.surface->Version());
            state.Add(batch.scissor);
            state.Add(batch.depthTest);
            // The range is cut to the indices that exist, and the loop leaves out an incomplete
            // last triangle.
            const size_t end = std::min(batch.firstIndex + batch.indexCount, indices.size());
            for (size_t first = batch.firstIndex; first + 3 <= end; first += 3) {
                FrameSignature piece = state;
                PixelBounds bounds(m_viewport);
                for (size_t corner = first; corner < first + 3; ++corner) {
                    const DrawList::Vertex& vertex = vertices[indices[corner]];
                    piece.Add(vertex);
                    bounds.Add(vertex.position);
                }
                const PixelBox box = bounds.Within(batch.scissor);
                drawn = PixelBoxes::Union(drawn, box);
                m_pieces.push_back({piece.Hash(), box, batch.particles});
            }
        }
        // Added even when empty, so that the box at an index belongs to the batch at that index.
        m_batchBoxes.push_back(drawn);
    }
}

// Tile counts round up: a width of 100 makes 7 columns, the last reaching past the picture's edge.
// Negative sizes count as zero.
ChangedArea::ChangedArea(PixelBox picture)
    : m_picture(picture),
      m_columns((std::max(picture.width, 0) + kTile - 1) / kTile),
      m_rows((std::max(picture.height, 0) + kTile - 1) / kTile),
      m_changed(size_t(m_columns) * m_rows) {}

void ChangedArea::Add(PixelBox box) {
    // Cutting to the picture first keeps the tile indices inside the grid.
    box = PixelBoxes::Intersection(box, m_picture);
    if (PixelBoxes::IsEmpty(box)) return;
    // The far end rounds up: x 20 and width 20 reach pixel 40, which gives tiles 1 and 2.
    const int x0 = (box.x - m_picture.x) / kTile, x1 = (box.x + box.width - m_picture.x + kTile - 1) / kTile;
    const int y0 = (box.y - m_picture.y) / kTile, y1 = (box.y + box.height - m_picture.y + kTile - 1) / kTile;
    for (int y = y0; y < y1; ++y) std::fill_n(&m_changed[size_t(y) * m_columns + x0], x1 - x0, 1);
    m_covered = false;
}

// Counts changed tiles in constant time from four corner sums. It relies on m_sums, so it holds
// only once Cover has filled them for the current tiles.
int ChangedArea::Changed(const TileBox& box) const {
    const auto sum = [&](int x, int y) { return m_sums[size_t(y) * (m_columns + 1) + x]; };
    return sum(box.x1, box.y1) - sum(box.x0, box.y1) - sum(box.x1, box.y0) + sum(box.x0, box.y0);
}

ChangedArea::TileBox ChangedArea::Shrunk(const TileBox& box) const {
    // Without a changed tile the loops below would find nothing to stop them.
    if (box.Area() <= 0 || Changed(box) == 0) return {0, 0, 0, 0};
    TileBox shrunk = box;
    while (Changed({shrunk.x0, shrunk.y0, shrunk.x0 + 1, shrunk.y1}) == 0) ++shrunk.x0;
    while (Changed({shrunk.x1 - 1, shrunk.y0, shrunk.x1, shrunk.y1}) == 0) --shrunk.x1;
    while (Changed({shrunk.x0, shrunk.y0, shrunk.x1, shrunk.y0 + 1}) == 0) ++shrunk.y0;
    while (Changed({shrunk.x0, shrunk.y1 - 1, shrunk.x1, shrunk.y1}) == 0) --shrunk.y1;
    return shrunk;
}

// Starting from the box around everything that changed, the box that leaves out most is cut in two where the two
// parts around what changed in them leave out most, until there are enough boxes or no cut gains much.
void ChangedArea::Cover() const {
    m_covered = true;
    m_rects.clear();
    // One more row and column than there are tiles; the zeros at the edge spare the sums a special
    // case.
    m_sums.assign(size_t(m_columns + 1) * (m_rows + 1), 0);
    for (int y = 0; y < m_rows; ++y) {
        for (int x = 0; x < m_columns; ++x) {
            // The tile itself plus the sums of its two neighbours, less the part that both
            // contain. With 2 by 2 changed tiles the last corner is 1 + 2 + 2 - 1 = 4.
            m_sums[size_t(y + 1) * (m_columns + 1) + x + 1] =
                m_changed[size_t(y) * m_columns + x] + m_sums[size_t(y) * (m_columns + 1) + x + 1] +
                m_sums[size_t(y + 1) * (m_columns + 1) + x] - m_sums[size_t(y) * (m_columns + 1) + x];
        }
    }
    // Each box's best cut is worked out once, when the box is made.
    struct Cut {
        // Starts just below the least gain, so a box without a worthwhile cut keeps a value that
        // ends the search.
        int gain = kLeastGainTiles - 1;
        TileBox first{}, second{};
    };
    const auto bestCut = [this](const TileBox& box) {
        Cut best;
        if (Changed(box) == box.Area()) return best;
        const auto consider = [&](const TileBox& a, const TileBox& b) {
            const TileBox low = Shrunk(a), high = Shrunk(b);
            // In a row of 10 tiles where only the two end ones changed, each part shrinks to one
            // tile and the gain is 8.
            const int gain = box.Area() - low.Area() - high.Area();
            if (gain > best.gain) best = {gain, low, high};
        };
        for (int x = box.x0 + 1; x < box.x1; ++x) consider({box.x0, box.y0, x, box.y1}, {x, box.y0, box.x1, box.y1});
        for (int y = box.y0 + 1; y < box.y1; ++y) consider({box.x0, box.y0, box.x1, y}, {box.x0, y, box.x1, box.y1});
        return best;
    };
    std::vector<TileBox> boxes;
    std::vector<Cut> cuts;
    // When nothing changed, no box is made and the result has no rectangles.
    if (const TileBox all = Shrunk({0, 0, m_columns, m_rows}); all.Area() > 0) {
        boxes.push_back(all);
        cuts.push_back(bestCut(all));
    }
    while (boxes.size() < kMostRects) {
        size_t cut = 0;
        for (size_t i = 1; i < cuts.size(); ++i)
            if (cuts[i].gain > cuts[cut].gain) cut = i;
        if (cuts.empty() || cuts[cut].gain < kLeastGainTiles) break;
        // A copy, because the entry is overwritten below while its second box is still needed. The
        // entries of cuts and boxes at one index belong together.
        const Cut chosen = cuts[cut];
        boxes[cut] = chosen.first;
        cuts[cut] = bestCut(chosen.first);
        boxes.push_back(chosen.second);
        cuts.push_back(bestCut(chosen.second));
    }
    for (const TileBox& box : boxes) {
        // Tiles at the far edges can stick out of the picture, so they are cut back: at width 100
        // the last column ends at 100 instead of 112.
        const PixelBox pixels{m_picture.x + box.x0 * kTile, m_picture.y + box.y0 * kTile, (box.x1 - box.x0) * kTile,
                              (box.y1 - box.y0) * kTile};
        m_rects.push_back(PixelBoxes::Intersection(pixels, m_picture));
    }
}

std::span<const DrawList::PixelBox> ChangedArea::Rects() const {
    if (!m_covered) Cover();
    return m_rects;
}

void ChangedArea::AddChanges(const PicturePieces& before, const PicturePieces& now, ChangedArea* beside) {
    // Where each key stands in the earlier frame, and how many of those places are used up.
    struct Places {
        std::vector<size_t> at;
        size_t used = 0;
    };
    std::unordered_map<std::uint64_t, Places> places;
    const std::span<const PicturePieces::Piece> old = before.Pieces();
    // Positions are added in rising order, which lets the search below move only forwards.
    for (size_t i = 0; i < old.size(); ++i) places[old[i].key].at.push_back(i);

    // Pieces are matched in order; a piece that finds no match later than the last one matched is new, and what the
    // earlier frame had and no piece matched is gone. Outside all their boxes both frames draw the same pieces in the
    // same order.
    const auto add = [&](const PicturePieces::Piece& piece) {
        Add(piece.box);
        if (beside && !piece.particle) beside->Add(piece.box);
    };
    std::vector<bool> matched(old.size());
    // The first earlier position that may still match. Going from A B C to A C B, C matches
    // position 2, so B comes too late and its box is marked.
    size_t next = 0;
    for (const PicturePieces::Piece& piece : now.Pieces()) {
        const auto found = places.find(piece.key);
        if (found != places.end()) {
            Places& same = found->second;
            while (same.used < same.at.size() && same.at[same.used] < next) ++same.used;
            if (same.used < same.at.size()) {
                // Each position is used once, so of two equal pieces the second needs a place of
                // its own.
                next = same.at[same.used++] + 1;
                matched[next - 1] = true;
                continue;
            }
        }
        add(piece);
    }
    // Where a vanished piece stood, whatever lies behind it has to be drawn again.
    for (size_t i = 0; i < old.size(); ++i) {
        if (!matched[i]) add(old[i]);
    }
}

std::int64_t ChangedArea::Area() const {
    std::int64_t area = 0;
    // The rectangles do not overlap, so their areas simply add up.
    for (const PixelBox& rect : Rects()) area += PixelBoxes::Area(rect);
    return area;
}

std::int64_t ChangedArea::PictureArea() const {
    return PixelBoxes::Area(m_picture);
}

float ChangedArea::Share() const {
    // The lower limit of 1 avoids dividing by zero for an empty picture.
    return float(Area()) / float(std::max<std::int64_t>(PictureArea(), 1));
}

PixelBox PixelBoxes::Intersection(const PixelBox& a, const PixelBox& b) {
    const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width), top = std::min(a.y + a.height, b.y + b.height);
    // Boxes that do not meet give a size of zero rather than a negative one.
    return {x, y, std::max(right - x, 0), std::max(top - y, 0)};
}

PixelBox PixelBoxes::Union(const PixelBox& a, const PixelBox& b) {
    // An empty box is skipped, as its position would otherwise stretch the result.
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

bool PixelBoxes::IsEmpty(const PixelBox& box) {
    return box.width <= 0 || box.height <= 0;
}

std::int64_t PixelBoxes::Area(const PixelBox& box) {
    // Widened before multiplying, so large sides do not overflow an int.
    return IsEmpty(box) ? 0 : std::int64_t(box.width) * box.height;
}
