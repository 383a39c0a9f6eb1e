/*
 * Gathers the ground of a scene or of one subtree and has NavWorld build a mesh from it. Collector
 * walks the objects depth first and turns their shapes into one list of world-space triangles with
 * an area each, plus volumes and links. BuildNavMesh passes that to NavWorld::Build, registers the
 * result with NavWorld and holds it in m_data until RemoveData takes it off again.
 */
#include "engine/navigation/nav_mesh_surface.h"

#include <array>

#include "engine/base/log.h"
#include "engine/base/stopwatch.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component_type.h"

COMPONENT(NavMeshSurface, Component,
          FIELDS(agentTypeID, collectObjects, useGeometry, center, size, layerMask, defaultArea))
COMPONENT(NavMeshModifier, Component, FIELDS(overrideArea, area, ignoreFromBuild))
COMPONENT(NavMeshModifierVolume, Component, FIELDS(center, size, area))
COMPONENT(NavMeshLink, Component, FIELDS(startPoint, endPoint, bidirectional, area, agentTypeID))

struct NavMeshSurface::Data {
    std::shared_ptr<NavMeshData> mesh;
};

namespace {

// Recast's numbering: 0 is no ground, an area n is n + 1.
unsigned char RecastArea(int area) {
    // Walkable, 0, becomes 1 and water, 3, becomes 4. Not Walkable and unknown areas become 0, yet
    // their triangles are still collected.
    if (area == NavMesh::kNotWalkable || area < 0 || area >= NavMesh::kAreaCount) return 0;
    return static_cast<unsigned char>(area + 1);
}

// The corners of a box about `center` in an object's space, in the world.
std::array<Vec3, 8> Corners(const SceneObject& object, Vec3 center, Vec3 size) {
    std::array<Vec3, 8> corners;
    // Bits 0, 1 and 2 of the index choose the positive side in x, y and z: corner 5 is +x, -y, +z.
    // The face table in AddBox relies on this numbering.
    for (int i = 0; i < 8; ++i) {
        const Vec3 sign(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        corners[i] = object.ToWorld(center + sign * size);
    }
    return corners;
}

std::pair<Vec3, Vec3> BoundsOf(const std::array<Vec3, 8>& corners) {
    Vec3 min = corners[0], max = corners[0];
    for (const Vec3& corner : corners) min = glm::min(min, corner), max = glm::max(max, corner);
    return {min, max};
}

struct Collector {
    const NavMeshSurface& surface;
    NavSource source;
    int triangles = 0;

    void AddTriangle(Vec3 a, Vec3 b, Vec3 c, unsigned char area) {
        // Vertices are stored as three floats each, so 12 floats make the next index 4. Triangles
        // added here do not share corners.
        const int first = static_cast<int>(source.vertices.size() / 3);
        for (const Vec3& point : {a, b, c}) source.vertices.insert(source.vertices.end(), {point.x, point.y, point.z});
        source.triangles.insert(source.triangles.end(), {first, first + 1, first + 2});
        source.areas.push_back(area);
        ++triangles;
    }

    void AddBox(const std::array<Vec3, 8>& c, unsigned char area) {
        // Faces clockwise as seen from outside, as the meshes' are.
        static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2},
                                             {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
        for (const auto& face : kFaces) {
            AddTriangle(c[face[0]], c[face[1]], c[face[2]], area);
            AddTriangle(c[face[0]], c[face[2]], c[face[3]], area);
        }
    }

    void AddMesh(const SceneObject& object, const Mesh& mesh, unsigned char area) {
        const Mat4& toWorld = object.LocalToWorld();
        // The mesh's own indices count from 0 and are shifted by the vertices collected before it.
        const int first = static_cast<int>(source.vertices.size() / 3);
        for (const Mesh::Vertex& vertex : mesh.Vertices()) {
            const Vec3 point = toWorld * Vec4(vertex.position, 1);
            source.vertices.insert(source.vertices.end(), {point.x, point.y, point.z});
        }
        // A mirroring scale turns the faces inside out.
        const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0;
        const auto indices = mesh.Indices();
        // An incomplete triangle at the end of the indices is left out.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const int a = first + static_cast<int>(indices[i]);
            // Swapping the last two corners turns a mirrored triangle back, so that its outer side
            // still faces outward.
            const int b = first + static_cast<int>(indices[i + (mirrored ? 2 : 1)]);
            const int c = first + static_cast<int>(indices[i + (mirrored ? 1 : 2)]);
            source.triangles.insert(source.triangles.end(), {a, b, c});
            source.areas.push_back(area);
            ++triangles;
        }
    }

    void AddShapes(const SceneObject& object, unsigned char area) {
        if (surface.useGeometry == NavMeshGeometry::RenderMeshes) {
            for (Component* component : object.ComponentPointers())
                if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component);
                    renderer && renderer->IsEnabled() && renderer->mesh)
                    AddMesh(object, *renderer->mesh, area);
            return;
        }
        for (Component* component : object.ComponentPointers()) {
            const auto* collider = dynamic_cast<const Collider*>(component);
            if (!collider || !collider->IsEnabled() || collider->isTrigger) continue;
            const Collider::Shape shape = collider->Describe();
            if (shape.kind == Collider::Shape::Mesh) {
                if (shape.mesh) AddMesh(object, *shape.mesh, area);
            } else if (shape.kind == Collider::Shape::Box) {
                // Keeps the object's rotation, unlike the world-aligned box for round shapes
                // below.
                AddBox(Corners(object, collider->center, shape.size), area);
            } else {
                // Round shapes stand in as the boxes around them.
                const auto [min, max] = collider->Bounds();
                std::array<Vec3, 8> corners;
                // The same numbering as in Corners, so that the faces of AddBox fit.
                for (int i = 0; i < 8; ++i)
                    corners[i] = {i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
                AddBox(corners, area);
            }
        }
    }

    void Walk(const SceneObject& object, int area) {
        if (!object.IsActiveInHierarchy()) return;
        // Returning here leaves out the children as well, and it happens whether or not the
        // component is enabled.
        if (object.Get<NavMeshAgent>() || object.Get<NavMeshObstacle>()) return;
        if (const Handle<NavMeshModifier> modifier = object.Get<NavMeshModifier>(); modifier && modifier->IsEnabled()) {
            if (modifier->ignoreFromBuild) return;
            // Handed down to the children, until a modifier further down sets another.
            if (modifier->overrideArea) area = modifier->area;
        }
        // The layer mask holds back just the object's own shapes; its volumes, links and children
        // are still taken.
        if (surface.layerMask & (1u << (object.Layer() & 31))) AddShapes(object, RecastArea(area));
        for (const Handle<NavMeshModifierVolume>& volume : object.GetAll<NavMeshModifierVolume>()) {
            if (!volume->IsEnabled()) continue;
            // A turned volume grows to the world-aligned box around it: a square of 2 by 2 turned
            // by 45 degrees covers 2.83 by 2.83.
            const auto [min, max] = BoundsOf(Corners(object, volume->center, volume->size));
            source.volumes.push_back({min, max, RecastArea(volume->area)});
        }
        for (const Handle<NavMeshLink>& link : object.GetAll<NavMeshLink>())
            if (link->IsEnabled() && link->agentTypeID == surface.agentTypeID)
                source.links.push_back({object.ToWorld(link->startPoint), object.ToWorld(link->endPoint),
                                        link->bidirectional, link->area});
        for (SceneObject* child : object.ChildPointers()) Walk(*child, area);
    }
};

}  // namespace

NavMeshSurface::~NavMeshSurface() {
    RemoveData();
}

bool NavMeshSurface::BuildNavMesh() {
    const Stopwatch watch = Stopwatch::StartNew();
    // The old mesh goes first, so after a failed build the surface has none.
    RemoveData();
    Collector collector{*this};
    if (collectObjects == CollectObjects::Children) {
        collector.Walk(*Object(), defaultArea);
    } else {
        for (const Handle<SceneObject>& root : SceneObject::Roots()) collector.Walk(*root, defaultArea);
        // For a volume the whole scene is still collected; the box only travels along as the clip.
        if (collectObjects == CollectObjects::Volume)
            collector.source.clip = BoundsOf(Corners(*Object(), center, size));
    }
    // Noted before the build, so that the count is there for a failed one too.
    m_buildTriangles = collector.triangles;
    std::string problem;
    std::shared_ptr<NavMeshData> mesh = NavWorld::Build(collector.source, NavMesh::SettingsByID(agentTypeID), problem);
    m_buildMs = static_cast<float>(watch.ElapsedSeconds() * 1000);
    if (!mesh) {
        Log::Problem(fmt::format("The navigation mesh of {} was not built: {}.", Object()->Path(), problem));
        return false;
    }
    // Has to come before the move below, which leaves `mesh` empty.
    NavWorld::Add(mesh);
    m_data = new Data{std::move(mesh)};
    return true;
}

// May be called again: OnDestroy and the destructor both do so, and a second call finds m_data
// null and returns.
void NavMeshSurface::RemoveData() {
    if (!m_data) return;
    NavWorld::Remove(m_data->mesh);
    delete std::exchange(m_data, nullptr);
}

bool NavMeshSurface::HasData() const {
    return m_data != nullptr;
}

void NavMeshSurface::OnDestroy() {
    RemoveData();
}
