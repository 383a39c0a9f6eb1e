/*
 * Scenes and meshes are written as YAML strings, built in place and checked by numbers; no
 * rendered picture is compared. Mesh tests walk the index buffer three entries at a time, because
 * each triple is one triangle. The drawing tests fix the display size, place a camera and compare
 * the batches that DrawList::Collect returns with the mesh or the index ranges expected in them.
 * Particle tests let time pass by counted calls to Step, so their numbers depend on the length of
 * a frame.
 */
#include <array>
#include <map>

#include "engine/base/time.h"
#include "engine/base/yaml.h"
#include "engine/device/screen.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "support/engine_fixture.h"

namespace {

using CameraTest = EngineTest;
using ColliderTest = EngineTest;
using ModelTest = EngineTest;
using ParticleTest = EngineTest;

TEST_F(CameraTest, ConversionsAgreeWithEachOtherAndWithThePicture) {
    for (const char* kind : {"fieldOfView: 40", "orthographic: true"}) {
        const auto camera =
            Spawn(fmt::format("{{at: [1, 2, -9], rotate: [10, 20, 0], Camera: {{viewport: [0.2, 0, 0.8, 1], {}}}}}",
                              kind))
                ->Get<Camera>();
        const Vec3 point(3, 1, 2);
        // The z of the screen point has to carry the depth, or ScreenToWorld could not find the
        // same point again from it.
        const Vec3 onScreen = camera->WorldToScreen(point);
        EXPECT_LT(glm::distance(camera->ScreenToWorld(onScreen), point), 1e-3f);

        const Ray ray = camera->ScreenToRay(onScreen);
        // Walking the ray by the plain distance to the point lands on it only if the ray's
        // direction has length 1.
        EXPECT_LT(glm::distance(ray.At(glm::distance(ray.origin, point)), point), 1e-3f);

        const Vec4 clip = camera->WorldToClip() * Vec4(point, 1);
        // Dividing by w gives -1 to 1 across the view, and halving and adding 0.5 turns that into
        // the viewport's 0 to 1: -1 becomes 0, 0 becomes 0.5.
        EXPECT_LT(glm::distance(Vec2(clip) / clip.w * 0.5f + 0.5f, Vec2(camera->WorldToViewport(point))), 1e-4f);
    }
}

// The default ray runs from the origin along +z. Near and Beside both sit 0.6 to the side: a box
// of side 1 reaches only 0.5 when upright and is missed, but 0.707 when turned by 45 degrees and
// is hit. Far and Near are flat along the ray and still count, while a box scaled to nothing, one
// that holds the ray's origin and a disabled one do not.
TEST_F(ColliderTest, RaysHitWhatIsEnabledOnTheirLayersNearestFirst) {
    const auto root = Spawn(R"(children:
  - {name: Far, at: [0, 0, 9], layer: 3, BoxCollider: {size: [2, 2, 0]}}
  - {name: Near, at: [0.6, 0, 4], rotate: [0, 0, 45], scale: [1, 1, 0], BoxCollider: {}}
  - {name: Beside, at: [0.6, 0, 2], BoxCollider: {}}
  - {name: Shrunk, at: [0, 0, 2], scale: 0, BoxCollider: {}}
  - {name: Around, BoxCollider: {}}
  - {name: Off, at: [0, 0, 3], BoxCollider: {enabled: false}})");
    const auto names = [](const List<RayHit>& hits) {
        return hits.Map([](const RayHit& hit) { return hit.collider->Name(); });
    };
    using Names = List<std::string>;
    EXPECT_EQ(names(BoxCollider::RaycastAll({})), (Names{"Near", "Far"}));
    EXPECT_EQ(names(BoxCollider::RaycastAll({}, 5)), Names{"Near"});
    // The mask leaves only Far, which is on layer 3, so the nearer box does not hide it.
    EXPECT_EQ(BoxCollider::Raycast({}, 100, LayerBit(3))->point, Vec3(0, 0, 9));
    Destroy(root);
    // No frame passes after Destroy, so colliders must stop being hit at once.
    EXPECT_FALSE(BoxCollider::Raycast({}));
}

TEST_F(ModelTest, SolidShapesFillTheirBoxAndFaceOutwardsAlsoWhenMirrored) {
    for (const char* shape : {"Box", "Sphere", "Dome", "Cylinder", "Cone", "Capsule", "Torus", "Wedge"}) {
        const Mesh mesh =
            Yaml::Parse(
                fmt::format("parts: [{{shape: {}, at: [3, 0, 0], size: [2, 4, 2], sides: 24, mirror: true}}]", shape),
                "mesh")
                .As<Mesh>();
        // The part spans x from 2 to 4 and its mirror image -4 to -2, so the bounds of both
        // together run from -4 to 4.
        EXPECT_LT(glm::distance(mesh.Max(), Vec3(4, 2, 1)) + glm::distance(mesh.Min(), Vec3(-4, -2, -1)), 0.01f)
            << shape;
        float volume = 0;
        const auto corner = [&](size_t i) { return mesh.Vertices()[mesh.Indices()[i]].position; };
        // Each triangle and the origin span a tetrahedron with a signed volume, and over a closed
        // surface these add up to the volume inside. Triangles wound inwards count negative, so a
        // mirrored copy that kept its winding would cancel the first.
        for (size_t i = 0; i < mesh.Indices().size(); i += 3)
            volume += glm::dot(corner(i), glm::cross(corner(i + 1), corner(i + 2))) / 6;
        // Two full boxes of 2 by 4 by 2 hold 32, the upper limit. A cone with a base of 24 sides
        // holds about 4.14, so two hold 8.28, just above the lower one.
        EXPECT_GT(volume, 8) << shape;
        EXPECT_LT(volume, 32.01f) << shape;
    }
}

// A camera draws only what lies in its view: a model outside it is left out, and of a large area only the chunks that
// it sees, which hold every triangle of the area once.
TEST_F(ModelTest, ACameraDrawsOnlyWhatLiesInItsView) {
    Screen::SetDisplaySize(1136, 640);
    const Handle<Camera> camera =
        Spawn("{at: [0, 20, 0], rotate: [90, 0, 0], Camera: {orthographic: true, orthographicSize: 8, farClip: 100}}")
            ->Get<Camera>();
    // A grid of 50 by 50 boxes, 2 apart, with centres from -49 to 49 on x and z. The camera above
    // sees 8 units to either side on z and 8 * 1136 / 640 = 14.2 on x.
    const Handle<SceneObject> area = Spawn(R"(MeshRenderer: {mesh: {parts: [{shape: Box, at: [-49, 0, -49],
 size: [1.2, 0.1, 1.2], count: 50, step: [2, 0, 0], rows: 50, rowStep: [0, 0, 2]}]}})");
    Spawn("{at: [40, 0, 40], MeshRenderer: {mesh: {parts: [{shape: Box}]}}}");
    const Mesh& mesh = *area->Get<MeshRenderer>()->mesh;
    // Chunks are asked for by section, so only with a single section must they cover the whole
    // index buffer.
    ASSERT_EQ(mesh.Sections().size(), 1u);
    const std::span<const Mesh::Chunk> chunks = mesh.Chunks(mesh.Sections()[0]);
    ASSERT_GT(chunks.size(), 4u);
    std::uint32_t next = 0;
    const auto corner = [&](std::uint32_t i) { return mesh.Vertices()[mesh.Indices()[i]].position; };
    for (const Mesh::Chunk& chunk : chunks) {
        // Chunks follow each other without gap or overlap; with the sum checked after the loop,
        // every index belongs to exactly one.
        EXPECT_EQ(chunk.firstIndex, next);
        next += chunk.indexCount;
        for (std::uint32_t i = chunk.firstIndex; i < chunk.firstIndex + chunk.indexCount; ++i) {
            // A chunk's box must hold all its corners, or culling by that box could drop a
            // triangle that is in view.
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(corner(i), chunk.min)) &&
                        glm::all(glm::lessThanEqual(corner(i), chunk.max)));
        }
    }
    EXPECT_EQ(next, mesh.Indices().size());

    const DrawList list = DrawList::Collect(*camera, Screen::Size());
    std::size_t drawn = 0;
    const auto isDrawn = [&](std::uint32_t i) {
        return std::ranges::any_of(list.Batches(), [&](const DrawList::Batch& batch) {
            return i >= batch.firstIndex && i < batch.firstIndex + batch.indexCount;
        });
    };
    for (const DrawList::Batch& batch : list.Batches()) {
        EXPECT_EQ(batch.mesh, &mesh);  // not the box far outside
        drawn += batch.indexCount;
    }
    // The view covers about 5 % of the area. The limit is a quarter because chunks at the border
    // are drawn whole.
    EXPECT_LT(drawn, mesh.Indices().size() / 4);
    const Vec2 half(8 * camera->Aspect(), 8);
    // The other direction: nothing in view may be missing. The camera looks straight down, so the
    // height of the picture lies along z.
    for (std::uint32_t i = 0; i < mesh.Indices().size(); i += 3) {
        const Vec3 centre = (corner(i) + corner(i + 1) + corner(i + 2)) / 3.0f;
        if (std::abs(centre.x) < half.x && std::abs(centre.z) < half.y) EXPECT_TRUE(isDrawn(i)) << i;
    }
}

// Smooth round shapes share the corners of neighbouring quads; faces that meet at an edge keep their own, so that each
// stays evenly lit.
TEST_F(ModelTest, SmoothShapesShareCornersAndFlatFacesKeepTheirOwn) {
    const auto built = [](std::string_view part) {
        return Yaml::Parse(fmt::format("parts: [{}]", part), "mesh").As<Mesh>();
    };
    const Mesh sphere = built("{shape: Sphere, sides: 20}");
    // With shared corners each quad adds about one vertex for its two triangles; with four corners
    // of its own it would add four, twice the number of triangles.
    EXPECT_LT(sphere.Vertices().size(), sphere.Indices().size() / 3);
    for (const char* flat : {"{shape: Cylinder, sides: 6}", "{shape: Sphere, sides: 8}", "{shape: Cone, sides: 5}"}) {
        const Mesh mesh = built(flat);
        // Shading is stored in the vertex colours, so an evenly lit triangle has one colour at its
        // three corners. The sphere counts as flat here with 8 sides, though it is smooth with 20.
        const auto colour = [&](size_t i) { return mesh.Vertices()[mesh.Indices()[i]].color; };
        for (size_t i = 0; i < mesh.Indices().size(); i += 3) {
            EXPECT_TRUE(colour(i) == colour(i + 1) && colour(i) == colour(i + 2)) << flat << ", triangle " << i / 3;
        }
    }
}

// A model far enough away is drawn with a coarse level, whose round parts have fewer sides, stay as smooth and fill the
// same box; the farther, the coarser. Tori keep their sides.
TEST_F(ModelTest, ASmallModelIsDrawnWithFewerSides) {
    Screen::SetDisplaySize(1136, 640);
    const Handle<Camera> camera = Spawn("{at: [0, 0, -10], Camera: {fieldOfView: 40}}")->Get<Camera>();
    const Handle<SceneObject> model = Spawn(R"(MeshRenderer: {mesh: {parts: [{shape: Sphere, size: [1, 1, 1]},
 {shape: Capsule, at: [0, 1, 0], size: [0.2, 0.6, 0.2]}]}})");
    const Mesh& mesh = *model->Get<MeshRenderer>()->mesh;
    const Mesh& coarse = mesh.Coarse(0);
    const Mesh& coarser = mesh.Coarse(1);
    // Compared by address: a level that saves nothing is the mesh itself, as for the parts further
    // down.
    ASSERT_NE(&coarse, &mesh);
    EXPECT_LT(coarse.Indices().size(), mesh.Indices().size() / 2);
    EXPECT_LT(coarser.Indices().size(), coarse.Indices().size() * 2 / 3);
    for (const Mesh* level : {&coarse, &coarser}) {
        EXPECT_LT(glm::distance(level->Min(), mesh.Min()) + glm::distance(level->Max(), mesh.Max()), 0.01f);
        // Smooth all over: no two corners at one place on the sphere's and capsule's arcs are shaded apart.
        std::map<std::array<float, 3>, Pixel> shade;
        int creases = 0;
        for (const Mesh::Vertex& vertex : level->Vertices()) {
            if (std::abs(vertex.position.x) + std::abs(vertex.position.z) < 1e-3f) continue;  // the poles
            const auto [at, added] =
                shade.try_emplace({vertex.position.x, vertex.position.y, vertex.position.z}, vertex.color);
            // The first corner at a place sets its shade, and a later one at exactly the same
            // coordinates with another colour is a crease.
            creases += !added && at->second != vertex.color;
        }
        EXPECT_EQ(creases, 0) << level->Indices().size();
    }
    const Mesh kept =
        Yaml::Parse("parts: [{shape: Box}, {shape: Cylinder, sides: 8}, {shape: Torus}]", "mesh").As<Mesh>();
    EXPECT_EQ(&kept.Coarse(0), &kept);
    EXPECT_EQ(&kept.Coarse(1), &kept);

    // The sphere's radius is about 44 pixels at 10 m, 9 at 50 m and 2 at 200 m.
    for (const auto& [distance, drawn] : {std::pair{10.0f, &mesh}, {50.0f, &coarse}, {200.0f, &coarser}}) {
        // The camera stands at z = -10, so a distance of 50 puts the model at z = 40.
        model->SetPosition({0, 0, distance - 10});
        const DrawList list = DrawList::Collect(*camera, Screen::Size());
        ASSERT_EQ(list.Batches().size(), 1u);
        EXPECT_EQ(list.Batches()[0].mesh, drawn) << distance;
    }
}

TEST_F(ModelTest, ChangingAnOwnMaterialLeavesOtherRenderersAlone) {
    const auto first = Spawn(R"(MeshRenderer: {material: {color: "#ff0000"}})")->Get<MeshRenderer>();
    // OwnMaterial gives the renderer a material of its own, here red turned yellow. The copy
    // starts from that yellow, and its blue makes it white without reaching the first.
    first->OwnMaterial()->color.g = 1;
    const auto second = Instantiate(first);
    second->OwnMaterial()->color.b = 1;
    EXPECT_EQ(first->OwnMaterial()->color, Color::FromRgb(0xffff00));
    EXPECT_EQ(second->SharedMaterial()->color, Color::White());
}

TEST_F(ParticleTest, AFiniteSystemEmitsItsShareAndEnds) {
    const auto system = Spawn("ParticleSystem: {delay: 0.5, duration: 1, rate: 10.5, burst: 5, lifetime: [2, 2]}")
                            ->Get<ParticleSystem>();
    // The counts fit frames of 1/30 s: 14 frames end at 0.47 s, still within the delay.
    Step(14);
    EXPECT_TRUE(system->IsAlive());
    EXPECT_EQ(system->Particles().size(), 0u);
    Step(40);
    // At 1.8 s emission is over: the burst of 5 and 10 whole particles of the rate's 10.5. The
    // last die by 3.5 s, before the 3.8 s reached below.
    EXPECT_EQ(system->Particles().size(), 15u);
    Step(60);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleTest, PauseStopAndStepsByHandReachTheChildren) {
    const auto root = Spawn(R"(ParticleSystem: {rate: 0, loop: true}
children: [{name: Child, ParticleSystem: {loop: true, rate: 300, maxParticles: 20}}])");
    const auto system = root->Get<ParticleSystem>(), child = root->Child(0)->Get<ParticleSystem>();
    Step(5);
    // A rate of 300 would give about 50 particles in 5 frames; maxParticles holds them at 20.
    EXPECT_EQ(child->Particles().size(), 20u);

    system->Pause();
    const float age = child->Particles()[0].age;
    Step(5);
    // Simulate moves a paused system by exactly the time given and leaves it paused, so the frames
    // before and after add nothing to the age.
    system->Simulate(0.25f);
    Step(5);
    EXPECT_NEAR(child->Particles()[0].age, age + 0.25f, 1e-4f);

    system->Stop();
    EXPECT_TRUE(system->IsStopped());
    // The parent emits nothing itself, so it is the child's remaining particles that keep it
    // alive. Stop must also end the pause, or they would never age and die.
    EXPECT_TRUE(system->IsAlive());
    Step(31);
    EXPECT_FALSE(system->IsAlive());
}

}  // namespace
