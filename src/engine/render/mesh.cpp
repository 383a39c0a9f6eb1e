/*
 * Turns a mesh's parts into vertices and indices on first use. ShapeOf makes a part in unit size,
 * from placed faces or by turning a profile about the y axis, and PlacesOf gives a matrix for each
 * copy. Built then bakes light and colour into the vertices, groups the triangles by slot and cuts
 * large groups into chunks. It keeps the result in m_geometry; Corners and Coarse go through it
 * first and cache what they add. SetGeometry replaces the built result with given triangles or
 * lines and drops those caches.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <tuple>

#include "engine/base/log.h"

namespace {

constexpr int kFewestSides = 3;
constexpr int kMostSides = 128;
constexpr int kMostFlatSides = 8;
// A bend in a profile that is gentler than this (as a cosine) is shaded smoothly.
constexpr float kSmoothBend = 0.75f;
constexpr Color kShadowTint{0.5f, 0.48f, 0.58f, 1};

// One primitive inside the unit box.
struct Shape {
    struct Point {
        Vec3 position, normal;
        Vec2 uv;
    };
    std::vector<Point> points;
    std::vector<std::uint32_t> indices;

    // Three or four corners, clockwise from the bottom left as seen from outside.
    void AddFace(std::initializer_list<Vec3> corners) {
        constexpr Vec2 kUvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const Vec3* corner = corners.begin();
        // Crosses the diagonals of four corners, not two edges: a box side with a taper of 0 has
        // both top corners in one place, and the edge between them has no direction. With three
        // corners the same expression crosses two edges.
        const Vec3 normal = Math::Normalized(glm::cross(corner[2] - corner[0], corner[corners.size() - 1] - corner[1]));
        const auto first = static_cast<std::uint32_t>(points.size());
        for (size_t i = 0; i < corners.size(); ++i) points.push_back({corner[i], normal, kUvs[i]});
        // A fan from the first corner: 0 1 2, and with a fourth corner also 0 2 3.
        for (std::uint32_t i = 2; i < corners.size(); ++i)
            indices.insert(indices.end(), {first, first + i - 1, first + i});
    }
};

Shape Box(float taper) {
    const float top = taper / 2;
    Shape shape;
    for (int side = 0; side < 4; ++side) {
        // The side facing -z is turned by quarters to make all four. The taper moves only the top
        // corners: 0.5 puts them at 0.25 from the axis in x and z, while the bottom stays at 0.5.
        const Quat turn = Math::AngleAxis(90.0f * side, Math::kUp);
        shape.AddFace({turn * Vec3(-0.5f, -0.5f, -0.5f), turn * Vec3(-top, 0.5f, -top), turn * Vec3(top, 0.5f, -top),
                       turn * Vec3(0.5f, -0.5f, -0.5f)});
    }
    shape.AddFace({{-top, 0.5f, -top}, {-top, 0.5f, top}, {top, 0.5f, top}, {top, 0.5f, -top}});
    shape.AddFace({{-0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}});
    return shape;
}

Shape Wedge() {
    Shape shape;
    // Negating s turns the end and the slope half round the y axis. Being a turn and not a mirror
    // image, it leaves the corners clockwise from outside.
    for (const float s : {0.5f, -0.5f}) {
        shape.AddFace({{-s, -0.5f, -s}, {0, 0.5f, -s}, {s, -0.5f, -s}});
        shape.AddFace({{s, -0.5f, -s}, {0, 0.5f, -s}, {0, 0.5f, s}, {s, -0.5f, s}});
    }
    shape.AddFace({{-0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}});
    return shape;
}

Shape Face(std::initializer_list<Vec3> corners) {
    Shape shape;
    shape.AddFace(corners);
    return shape;
}

// Turns a profile of [radius, y] about the y axis. Where `blendAt` marks a point of the profile, its bend is shaded
// smoothly whatever its angle, for a shape turned in fewer steps than its own.
Shape Lathe(const std::vector<Vec2>& profile, int sides, bool smooth, const std::vector<bool>* blendAt = nullptr) {
    // The segment's direction turned by a quarter, which points outward for a profile that runs
    // from the bottom up: a cylinder's wall runs along (0, 1) and gives (1, 0).
    const auto outward = [&](size_t segment) {
        const Vec2 along = profile[segment + 1] - profile[segment];
        return Math::Normalized(Vec2(along.y, -along.x));
    };
    // The normal at the end of a segment where it meets its neighbour. The first segment asks for
    // the one before it, and 0 - 1 wraps to the largest size_t, so the range test has to come
    // before anything is read at that index.
    const auto blended = [&](size_t segment, size_t neighbour) {
        const size_t point = std::max(segment, neighbour);
        const bool bent =
            neighbour < profile.size() - 1 && smooth &&
            ((blendAt && (*blendAt)[point]) || glm::dot(outward(segment), outward(neighbour)) > kSmoothBend);
        return bent ? Math::Normalized(outward(segment) + outward(neighbour)) : outward(segment);
    };
    // Side 0 lies towards +z and the turn goes on towards -x. This serves normals as well as
    // positions, since both are pairs of radius and height.
    const auto swing = [&](Vec2 point, float side) {
        const float angle = 2 * Math::kPi * side / sides;
        return Vec3(-point.x * std::sin(angle), point.y, point.x * std::cos(angle));
    };

    // Where the shape is smooth, neighbouring quads share their corners: each is shaded once.
    Shape shape;
    // The uv is part of the key, so the seam keeps two sets of points: u is 0 where the turn
    // starts and 1 where it ends. If they were joined, the last quad would run the whole texture
    // backwards.
    std::map<std::array<float, 8>, std::uint32_t> corners;
    const auto corner = [&](const Shape::Point& point) {
        const std::array<float, 8> key{point.position.x, point.position.y, point.position.z, point.normal.x,
                                       point.normal.y,   point.normal.z,   point.uv.x,       point.uv.y};
        const auto [at, added] = corners.try_emplace(key, static_cast<std::uint32_t>(shape.points.size()));
        if (added) shape.points.push_back(point);
        return at->second;
    };
    for (size_t segment = 0; segment + 1 < profile.size(); ++segment) {
        const Vec2 normals[] = {blended(segment, segment - 1), blended(segment, segment + 1)};
        for (int side = 0; side < sides; ++side) {
            std::array<std::uint32_t, 4> quad{};
            int i = 0;
            for (const auto [across, up] : {std::pair{0, 0}, {0, 1}, {1, 1}, {1, 0}}) {
                const Vec3 position = swing(profile[segment + up], side + across);
                // A smooth quad takes the normal at each of its edges, which the next quad repeats
                // and can share. A flat one takes the normal of its middle, half a step on, for
                // both edges.
                const Vec3 normal = swing(normals[up], smooth ? side + across : side + 0.5f);
                // A cap takes its uv from x and z, so its middle is at (0.5, 0.5); other faces are
                // wrapped around the axis by u.
                const bool isCap = std::abs(normal.y) == 1;
                quad[i++] = corner({position, normal,
                                    isCap ? Vec2(position.x, position.z) + 0.5f
                                          : Vec2(float(side + across) / sides, position.y + 0.5f)});
            }
            // Where the profile touches the axis, two corners of the quad lie in one place and one
            // of these triangles has no area.
            shape.indices.insert(shape.indices.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
        }
    }
    return shape;
}

// A profile, and the points of it that lie inside an arc.
struct Profile {
    std::vector<Vec2> points;
    std::vector<bool> inArc;
};

// Adds steps + 1 points, both ends included. The ends are not marked as inside, because their bend
// depends on what the arc meets there.
void AddArc(Profile& profile, Vec2 center, Vec2 radius, float fromDegrees, float toDegrees, int steps) {
    for (int step = 0; step <= steps; ++step) {
        const float angle = glm::radians(Math::Lerp(fromDegrees, toDegrees, float(step) / steps));
        profile.points.push_back(center + radius * Vec2(std::cos(angle), std::sin(angle)));
        profile.inArc.push_back(step > 0 && step < steps);
    }
}

Profile ProfileOf(const MeshPart& part, int sides) {
    // An arc gets as many steps to a quarter turn as the circle about the axis: 20 sides give 5,
    // so a sphere's profile has 10 steps of 18 degrees.
    const int quarter = std::max(sides / 4, 1);
    Profile profile;
    const auto straight = [](std::vector<Vec2> points) { return Profile{points, std::vector<bool>(points.size())}; };
    switch (part.shape) {
        case MeshShape::Cylinder: return straight({{0, -0.5f}, {0.5f, -0.5f}, {part.taper / 2, 0.5f}, {0, 0.5f}});
        case MeshShape::Cone: return straight({{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}});
        // Runs from the rim inwards, since that direction gives a normal of (0, 1); the other way
        // round the disc would face down.
        case MeshShape::Disc: return straight({{0.5f, 0}, {0, 0}});
        case MeshShape::Sphere: AddArc(profile, {0, 0}, {0.5f, 0.5f}, -90, 90, 2 * quarter); break;
        case MeshShape::Dome:
            profile.points.emplace_back(0, -0.5f);
            profile.inArc.push_back(false);
            AddArc(profile, {0, -0.5f}, {0.5f, 1}, 0, 90, quarter);
            break;
        case MeshShape::Capsule: {
            // The cap's height is set against the part's proportions so that it is round after
            // scaling: for a size of 1 by 2 it is 0.25, which becomes 0.5, half the width. The
            // limit of 0.499 keeps a short wall between the arcs, as a segment of no length would
            // have no normal.
            const float cap = std::min(Math::Clamp01(std::abs(part.size.x / part.size.y)) / 2, 0.499f);
            AddArc(profile, {0, cap - 0.5f}, {0.5f, cap}, -90, 0, quarter);
            AddArc(profile, {0, 0.5f - cap}, {0.5f, cap}, 0, 90, quarter);
            break;
        }
        case MeshShape::Torus:
            // A thickness of 0.2 puts the tube's middle at 0.4 and its half width at 0.1, so it
            // spans radii 0.3 to 0.5. The half height of 0.5 fills the unit box, and `size`
            // flattens it from there.
            AddArc(profile, {(1 - part.thickness) / 2, 0}, {part.thickness / 2, 0.5f}, -90, 270,
                   std::max(2 * quarter, 4));
            break;
        default: return straight(part.profile);
    }
    return profile;
}

// For the part turned in `sides` steps, the points of its profile whose bends are to be shaded smoothly, as they were
// with its own sides: inside its arcs if all of them were, and where the arcs meet what they met then.
std::vector<bool> BendsKept(const MeshPart& part, int sides, int ownSides) {
    // The bends are judged on the part's own profile, because fewer steps sharpen them. A sphere
    // of 20 sides bends by 18 degrees, cosine 0.95, and passes kSmoothBend; at 8 sides it bends by
    // 45 degrees, cosine 0.71, and would show creases.
    const Profile own = ProfileOf(part, ownSides);
    const auto outward = [&](size_t segment) {
        const Vec2 along = own.points[segment + 1] - own.points[segment];
        return Math::Normalized(Vec2(along.y, -along.x));
    };
    std::vector<bool> bent(own.points.size());
    bool arcsBent = true;
    for (size_t point = 1; point + 1 < own.points.size(); ++point) {
        bent[point] = glm::dot(outward(point - 1), outward(point)) > kSmoothBend;
        // The two profiles have different points within their arcs, so these cannot be matched one
        // by one. A single sharp bend makes the arcs count as creased throughout.
        if (own.inArc[point]) arcsBent &= bent[point];
    }
    const Profile turned = ProfileOf(part, sides);
    std::vector<bool> kept(turned.points.size());
    for (size_t point = 0; point < turned.points.size(); ++point) {
        if (turned.inArc[point]) {
            kept[point] = arcsBent;
            continue;
        }
        // Exact comparison finds the match: an arc's ends are computed at 0 and 1 whatever its
        // steps, and straight profiles do not depend on the sides.
        const auto same = std::ranges::find(own.points, turned.points[point]);
        kept[point] = same != own.points.end() && bent[same - own.points.begin()];
    }
    return kept;
}

// A shape not listed counts as round, as it does in ShapeOf, so a new shape made of faces needs a
// case in both.
bool IsRound(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box:
        case MeshShape::Wedge:
        case MeshShape::Plane:
        case MeshShape::Quad: return false;
        default: return true;
    }
}

// Whether a coarse level turns the part in fewer steps. A torus's tube, turned in as few, would be shaded with creases.
bool IsCoarsened(const MeshPart& part) {
    return IsRound(part.shape) && part.shape != MeshShape::Torus;
}

// How far a part reaches from its middle at most, in the mesh's units.
float ReachOf(const MeshPart& part) {
    // Position and copies are left out, since the gap between a polygon and its circle grows with
    // the radius alone.
    const Vec3 size = glm::abs(part.size);
    if (part.shape != MeshShape::Lathe) return std::max({size.x, size.y, size.z}) / 2;
    // A lathe's profile may leave the unit box, so its farthest point counts: a radius of 2 at a
    // width of 3 reaches 6.
    float reach = 0;
    for (const Vec2& point : part.profile)
        reach = std::max({reach, std::abs(point.x) * std::max(size.x, size.z), std::abs(point.y) * size.y});
    return reach;
}

// With `ownSides`, the part is shaded as smoothly as it was with those.
Shape ShapeOf(const MeshPart& part, int ownSides) {
    switch (part.shape) {
        case MeshShape::Box: return Box(part.taper);
        case MeshShape::Wedge: return Wedge();
        case MeshShape::Plane: return Face({{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}});
        case MeshShape::Quad: return Face({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
        default: {
            const int sides = std::clamp(part.sides, kFewestSides, kMostSides);
            const int own = std::clamp(ownSides, kFewestSides, kMostSides);
            // The part's own sides decide whether it has flat faces: 20 sides brought down to 8
            // stay smooth, while a part that asks for 8 is flat. Marks for the bends are needed
            // only where the two numbers differ.
            if (own == sides || own <= kMostFlatSides)
                return Lathe(ProfileOf(part, sides).points, sides, own > kMostFlatSides);
            const std::vector<bool> kept = BendsKept(part, sides, own);
            return Lathe(ProfileOf(part, sides).points, sides, true, &kept);
        }
    }
}

// How far along the fade from `color` to `fadeTo` a point of the unit shape lies.
float FadeAt(MeshShape shape, Vec3 point) {
    if (shape == MeshShape::Disc) return 2 * glm::length(point);
    return (shape == MeshShape::Plane ? point.z : point.y) + 0.5f;
}

// Read from the right, each matrix scales, rotates, moves and then swings about the model's y
// axis. Since the move comes before the swing, four copies at [2, 0, 0] with an orbit of 90 stand
// in a ring of radius 2. A count or rows of 0 gives no places.
std::vector<Mat4> PlacesOf(const MeshPart& part) {
    const Mat4 own = glm::scale(glm::mat4_cast(Math::FromEuler(part.rotate)), part.size);
    std::vector<Mat4> places;
    for (int row = 0; row < part.rows; ++row) {
        for (int copy = 0; copy < part.count; ++copy) {
            const Mat4 swung = glm::mat4_cast(Math::AngleAxis(part.orbit * copy, Math::kUp));
            places.push_back(glm::translate(swung, part.at + part.step * float(copy) + part.rowStep * float(row)) *
                             own);
            // The image comes right after its original and has a determinant of the opposite sign,
            // by which Built knows to reverse its triangles. It also takes its own turn in
            // `colors`: with two colours, originals get the first and images the second.
            if (part.mirror) places.push_back(glm::scale(Mat4(1), {-1, 1, 1}) * places.back());
        }
    }
    return places;
}

// Unlike the inverse transpose, this also works for a flattened shape.
glm::mat3 NormalMatrix(const glm::mat3& m) {
    // The cross products are the inverse transpose times the determinant, found without dividing
    // by it. The sign takes back a negative determinant, which would point a mirrored shape's
    // normals inwards. Lengths are not kept, so Built normalizes the result.
    const float sign = glm::determinant(m) < 0 ? -1 : 1;
    return glm::mat3(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1])) * sign;
}

// Cuts one section's triangles into runs by a grid over the ground they cover, about a thousand triangles a cell.
// Triangles wider than a cell go into a first run, so that a large ground is still drawn before what lies on it.
std::vector<Mesh::Chunk> Chunked(std::span<const Mesh::Vertex> vertices, std::vector<std::uint32_t>& indices,
                                 std::uint32_t offset) {
    constexpr double kTrianglesACell = 1024;
    constexpr int kMostCells = 16;
    const std::size_t triangles = indices.size() / 3;
    // Needs at least one triangle; Built calls this only from kChunkedTriangles up.
    Vec3 low = vertices[indices[0]].position, high = low;
    for (const std::uint32_t index : indices) {
        low = glm::min(low, vertices[index].position);
        high = glm::max(high, vertices[index].position);
    }
    // Cells along each side of the grid: 4096 triangles give 2, 100000 give 9, and from 262144 on
    // it is 16.
    const int cells = std::clamp(static_cast<int>(std::sqrt(double(triangles) / kTrianglesACell)), 2, kMostCells);
    // The lower limit keeps the divisions below from dividing by zero when the triangles have no
    // extent in x or z.
    const Vec2 cell = glm::max(Vec2(high.x - low.x, high.z - low.z) / float(cells), Vec2(1e-6f));
    std::vector<int> keys(triangles);
    std::vector<std::vector<std::uint32_t>> runs(1 + cells * cells);
    std::vector<Mesh::Chunk> chunks(runs.size(), Mesh::Chunk{0, 0, Vec3(0), Vec3(0)});
    std::vector<bool> used(runs.size());
    for (std::size_t t = 0; t < triangles; ++t) {
        const std::uint32_t* corner = &indices[3 * t];
        Vec3 min = vertices[corner[0]].position, max = min;
        for (int i = 1; i < 3; ++i) {
            min = glm::min(min, vertices[corner[i]].position);
            max = glm::max(max, vertices[corner[i]].position);
        }
        int key = 0;
        // A triangle is filed by its centre and may overhang its cell by up to half a cell, so a
        // chunk's bounds are gathered from its triangles and not taken from the grid.
        if (max.x - min.x <= cell.x && max.z - min.z <= cell.y) {
            const Vec3 centre = (min + max) / 2.0f;
            // A centre on the high edge comes out as `cells`, one too many, and is clamped into
            // the last cell.
            const int x = std::clamp(static_cast<int>((centre.x - low.x) / cell.x), 0, cells - 1);
            const int z = std::clamp(static_cast<int>((centre.z - low.z) / cell.y), 0, cells - 1);
            key = 1 + z * cells + x;
        }
        runs[key].insert(runs[key].end(), corner, corner + 3);
        Mesh::Chunk& chunk = chunks[key];
        // The first triangle sets the bounds outright; growing them from the initial zeros would
        // stretch the chunk to the origin.
        chunk.min = used[key] ? glm::min(chunk.min, min) : min;
        chunk.max = used[key] ? glm::max(chunk.max, max) : max;
        used[key] = true;
    }
    std::vector<Mesh::Chunk> kept;
    // Refilled with the same triangles in a new order, so the index count that Built has already
    // stored stays right. Runs follow each other without gaps, which lets MeshRenderer join
    // neighbours in view into one draw.
    indices.clear();
    for (std::size_t key = 0; key < runs.size(); ++key) {
        if (!used[key]) continue;
        Mesh::Chunk chunk = chunks[key];
        chunk.firstIndex = offset + static_cast<std::uint32_t>(indices.size());
        chunk.indexCount = static_cast<std::uint32_t>(runs[key].size());
        indices.insert(indices.end(), runs[key].begin(), runs[key].end());
        kept.push_back(chunk);
    }
    return kept;
}

}  // namespace

std::uint64_t Mesh::NewVersion() {
    // Shared by all meshes and atomic, so that two made on different threads still get different
    // numbers. The first is 1.
    static std::atomic<std::uint64_t> s_last = 0;
    return ++s_last;
}

const Mesh::Geometry& Mesh::Built() const {
    if (m_geometry.isBuilt) return m_geometry;
    m_geometry.isBuilt = true;
    // A structured binding goes by position, so these names must follow the order of Geometry's
    // fields.
    auto& [isBuilt, vertices, allIndices, min, max, sections, chunks, coarsenedReach, corners] = m_geometry;
    const Vec3 toLight = Math::Normalized(light);

    // A map keeps the slots in rising order, which the sections then follow. Negative slots join
    // slot 0.
    std::map<int, std::vector<std::uint32_t>> bySlot;
    for (int i = 0; i < parts.Count(); ++i) {
        const MeshPart& part = parts[i];
        std::vector<std::uint32_t>& indices = bySlot[std::max(part.slot, 0)];
        // m_ownSides is filled only in a mesh made by Coarse; elsewhere a part's own sides are
        // simply its sides.
        const Shape shape = ShapeOf(part, i < std::ssize(m_ownSides) ? m_ownSides[i] : part.sides);
        int copy = 0;
        for (const Mat4& place : PlacesOf(part)) {
            const Color base = part.colors.empty() ? part.color : part.colors[copy++ % part.colors.Count()];
            const glm::mat3 turnNormal = NormalMatrix(place);
            const auto first = static_cast<std::uint32_t>(vertices.size());
            for (const Shape::Point& point : shape.points) {
                const float facing = glm::dot(Math::Normalized(turnNormal * point.normal), toLight);
                // The weight of the light runs from -0.14 for a face turned away, through 0.48 for
                // one side-on, to 1.1 for one that faces it.
                const Color lit = Math::Lerp(kShadowTint, Color::White(), facing * 0.62f + 0.48f);
                const Color own = part.fadeTo == Color::Clear()
                                      ? base
                                      : Math::Lerp(base, part.fadeTo, FadeAt(part.shape, point.position));
                vertices.push_back({place * Vec4(point.position, 1), point.uv,
                                    Pixel::Premultiplied(own * Math::Lerp(Color::White(), lit, part.shade))});
            }
            for (const std::uint32_t index : shape.indices) indices.push_back(first + index);
            // A mirror image or an odd number of negative sizes turns the winding round. Reversing
            // this copy's indices puts it right: the count is a multiple of three, so a b c, d e f
            // becomes f e d, c b a.
            if (glm::determinant(glm::mat3(place)) < 0)
                std::reverse(indices.end() - shape.indices.size(), indices.end());
        }
    }

    for (auto& [slot, indices] : bySlot) {
        // A slot can be left without triangles by a part with no copies, or by a lathe whose
        // profile has fewer than two points.
        if (indices.empty()) continue;
        Section& section = sections.emplace_back(
            Section{slot, static_cast<std::uint32_t>(allIndices.size()), static_cast<std::uint32_t>(indices.size())});
        // Has to come before the indices are appended below, because Chunked reorders them in
        // place.
        if (indices.size() / 3 >= kChunkedTriangles) {
            std::vector<Chunk> cut = Chunked(vertices, indices, section.firstIndex);
            section.firstChunk = static_cast<std::uint32_t>(chunks.size());
            section.chunkCount = static_cast<std::uint32_t>(cut.size());
            chunks.insert(chunks.end(), cut.begin(), cut.end());
        }
        allIndices.insert(allIndices.end(), indices.begin(), indices.end());
    }

    // Starting from a real vertex keeps the origin out of the box. With no vertices both stay 0.
    if (!vertices.empty()) min = max = vertices.front().position;
    for (const Vertex& vertex : vertices) {
        min = glm::min(min, vertex.position);
        max = glm::max(max, vertex.position);
    }
    for (const MeshPart& part : parts) {
        for (int level = 0; level < kCoarseLevels; ++level) {
            // A part of 20 sides counts for both levels, one of 12 only for the level of 8.
            if (IsCoarsened(part) && part.sides > kCoarseSides[level])
                coarsenedReach[level] = std::max(coarsenedReach[level], ReachOf(part));
        }
    }
    return m_geometry;
}

std::span<const Vec3> Mesh::Corners() const {
    Built();
    std::optional<std::vector<Vec3>>& corners = m_geometry.corners;
    if (!corners) {
        corners.emplace();
        corners->reserve(m_geometry.vertices.size());
        for (const Vertex& vertex : m_geometry.vertices) corners->push_back(vertex.position);
        const auto before = [](const Vec3& a, const Vec3& b) {
            return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
        };
        std::ranges::sort(*corners, before);
        // Sorting has put equal positions side by side, the only place where unique finds them.
        // The span handed out lasts until SetGeometry replaces the geometry.
        const auto repeated = std::ranges::unique(*corners);
        corners->erase(repeated.begin(), repeated.end());
    }
    return *corners;
}

const Mesh& Mesh::Coarse(int level) const {
    level = std::clamp(level, 0, kCoarseLevels - 1);
    // Also the way out for geometry made at run time, whose reach is 0 at each level.
    if (!(CoarsenedReach(level) > 0)) return *this;
    std::shared_ptr<const Mesh>& made = m_coarse[level];
    if (!made) {
        auto coarse = std::make_shared<Mesh>();
        coarse->name = name;
        coarse->light = light;
        coarse->parts = parts;
        for (MeshPart& part : coarse->parts) {
            // Noted for each part, changed or not, since Built looks the sides up by the part's
            // index.
            coarse->m_ownSides.push_back(part.sides);
            if (IsCoarsened(part)) part.sides = std::min(part.sides, kCoarseSides[level]);
        }
        made = std::move(coarse);
    }
    return *made;
}

Ref<Mesh> Mesh::LitFrom(Vec3 towards) const {
    // The copy shares no geometry with this mesh and builds its own when first asked. `towards`
    // may have any length but 0, as Built normalizes it.
    auto lit = MakeRef<Mesh>();
    lit->name = name;
    lit->parts = parts;
    lit->light = towards;
    return lit;
}

void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, MeshTopology topology) {
    m_coarse = {};
    const std::size_t corners = topology == MeshTopology::Lines ? 2 : 3;
    // Drops an incomplete last line or triangle: 7 indices of lines become 6, 8 of triangles
    // become 6. This comes before the check, so a dropped index cannot fail it.
    indices.resize(indices.size() / corners * corners);
    if (std::ranges::any_of(indices, [&](std::uint32_t index) { return index >= vertices.size(); })) {
        Log::Problem(fmt::format("A mesh of {} vertices cannot use an index beyond them", vertices.size()));
        vertices.clear();
        indices.clear();
    }
    // With isBuilt set, Built does not replace this from the parts. The fields not named start
    // afresh, which clears the old chunks, corners and coarse reach.
    m_geometry = Geometry{.isBuilt = true, .vertices = std::move(vertices), .indices = std::move(indices)};
    Geometry& built = m_geometry;
    if (!built.vertices.empty()) built.min = built.max = built.vertices.front().position;
    for (const Vertex& vertex : built.vertices) {
        built.min = glm::min(built.min, vertex.position);
        built.max = glm::max(built.max, vertex.position);
    }
    // The whole geometry is one section of slot 0, without chunks whatever its size.
    if (!built.indices.empty()) built.sections.push_back({0, 0, static_cast<std::uint32_t>(built.indices.size())});
    m_topology = topology;
    m_version = NewVersion();
    // The device's copies are made again from the new geometry.
    vertexBuffer = DeviceObject(DeviceObject::Kind::Buffer);
    indexBuffer = DeviceObject(DeviceObject::Kind::Buffer);
}
