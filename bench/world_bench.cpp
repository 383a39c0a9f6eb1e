// The world layer on a sample map area of 100 m × 100 m and about 50,000 triangles: ground, 4,096 low stepping
// stones and walls. Building its navigation should take at most 300 ms and a path across it at most 0.1 ms. With 34
// sample characters walking on it, each with its state machine and a trigger, the logic of a frame should take at most
// 2 ms, and drawn at 1136×640 it should show at least 30 frames a second in at most 250 MB, also with a radar texture
// and a colour matrix on. With BENCH_SHOTS naming a folder, the drawn benchmarks save a picture of their first and
// last frames there.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "engine/animation/animator.h"
#include "engine/base/files.h"
#include "engine/base/random.h"
#include "engine/base/stopwatch.h"
#include "engine/debug_gui/debug_gui.h"
#include "engine/device/screen.h"
#include "engine/device/window.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/image_effect.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/screenshot.h"
#include "engine/scene/component_type.h"
#include "engine/scene/content_source.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "engine/widgets/picture.h"

namespace {

// The edge length in metres. The area is centred on the origin, so it reaches from -50 to 50, and
// the ranges that places are drawn from below stay inside that.
constexpr float kSide = 100;

// Only adds the navigation surface. A caller has to run BuildNavMesh on it before anything can
// walk here or ask for a path.
Handle<SceneObject> MakeArea() {
    const Handle<SceneObject> area = SceneObject::Create("Area");
    area->Add<NavMeshSurface>();
    const auto solid = [&](std::string name, MeshPart part) {
        const Handle<SceneObject> object = SceneObject::Create(std::move(name), area);
        const auto mesh = MakeRef<Mesh>();
        mesh->parts.Add(part);
        object->Add<MeshRenderer>()->mesh = mesh;
        object->Add<MeshCollider>();
        return mesh;
    };
    // Centred half a metre below zero and 1 m thick, the ground has its top at y = 0, the height
    // at which walkers and path ends are placed.
    solid("Ground", {.shape = MeshShape::Box, .at = {0, -0.5f, 0}, .size = {kSide, 1, kSide}});
    // 100 / 64 puts a stone every 1.5625 m; at 1.2 m wide they leave gaps of about 0.36 m.
    const float step = kSide / 64;
    // The 64 × 64 stones are a single part of one mesh. Starting half a step in centres the grid:
    // the first stone is at -49.21875 and the last at -49.21875 + 63 × 1.5625 = 49.21875.
    const auto stones = solid("Stones", {.shape = MeshShape::Box,
                                         .at = {-kSide / 2 + step / 2, 0.05f, -kSide / 2 + step / 2},
                                         .size = {1.2f, 0.1f, 1.2f},
                                         .count = 64,
                                         .step = {step, 0, 0},
                                         .rows = 64,
                                         .rowStep = {0, 0, step}});
    // The fixed seed repeats the same walls in each run, so timings can be compared.
    RandomSource random(5);
    for (int i = 0; i < 24; ++i) {
        // A centre at most 40 from the middle and a half length of 6 end a wall at 46 at the
        // furthest, still on the ground. Walls may cross one another.
        const Vec3 at(random.Range(-40.0f, 40.0f), 1, random.Range(-40.0f, 40.0f));
        const bool along = i % 2;
        solid(fmt::format("Wall{}", i),
              {.shape = MeshShape::Box, .at = at, .size = along ? Vec3(12, 2, 0.6f) : Vec3(0.6f, 2, 12)});
    }
    return area;
}

// Three indices make a triangle. At 12 triangles a box, 4,096 stones, 24 walls and the ground come
// to 4,121 × 12 = 49,452.
int Triangles(Handle<SceneObject> area) {
    int triangles = 0;
    for (const Handle<MeshRenderer>& renderer : area->GetAllInChildren<MeshRenderer>())
        triangles += static_cast<int>(renderer->mesh->Indices().size() / 3);
    return triangles;
}

void NavMeshBuild(benchmark::State& state) {
    const Handle<SceneObject> area = MakeArea();
    const Handle<NavMeshSurface> surface = area->Get<NavMeshSurface>();
    // The area is made once, before the timing, and the same surface is built again in each
    // iteration.
    for (auto _ : state)
        if (!surface->BuildNavMesh()) state.SkipWithError("nothing was built");
    state.counters["triangles"] = Triangles(area);
    // The library may call a benchmark function several times while it looks for a good iteration
    // count, so each call makes its own scene and ends it here, after the counters that need the
    // scene are read.
    Frame::Shutdown();
}
BENCHMARK(NavMeshBuild)->Unit(benchmark::kMillisecond);

void NavMeshPathQuery(benchmark::State& state) {
    const Handle<SceneObject> area = MakeArea();
    area->Get<NavMeshSurface>()->BuildNavMesh();
    RandomSource random(9);
    // Places are drawn without regard to walls, so a path need not be complete; the "complete"
    // counter gives the share that were.
    const auto anywhere = [&] { return Vec3(random.Range(-48.0f, 48.0f), 0, random.Range(-48.0f, 48.0f)); };
    int corners = 0, complete = 0, paths = 0;
    for (auto _ : state) {
        // The query names no surface: it runs on the navigation built above. The four random draws
        // for its two ends are timed with it.
        const NavMeshPath path = NavMesh::CalculatePath(anywhere(), anywhere());
        corners += path.corners.Count();
        complete += path.status == NavMeshPathStatus::Complete;
        ++paths;
    }
    // The cast keeps the fraction: 7 corners over 2 paths give 3.5, where whole numbers would give
    // 3.
    state.counters["corners"] = static_cast<double>(corners) / paths;
    state.counters["complete"] = static_cast<double>(complete) / paths;
    Frame::Shutdown();
}
BENCHMARK(NavMeshPathQuery)->Unit(benchmark::kMicrosecond);

// 4 characters and 30 enemies walk to random places and on again; each carries a trigger that meets the others and
// 6 fixed gates.
void WorldFrameLogic(benchmark::State& state) {
    const Handle<SceneObject> area = MakeArea();
    area->Get<NavMeshSurface>()->BuildNavMesh();
    RandomSource random(3);
    const auto anywhere = [&] { return Vec3(random.Range(-45.0f, 45.0f), 0, random.Range(-45.0f, 45.0f)); };
    List<Handle<NavMeshAgent>> agents = List<Handle<NavMeshAgent>>::Empty();
    for (int i = 0; i < 34; ++i) {
        const Handle<SceneObject> walker = SceneObject::Create(fmt::format("Walker{}", i));
        // The walker is put in its place before the agent is added, so the agent starts from
        // there.
        walker->SetPosition(anywhere());
        const Handle<SphereCollider> reach = walker->Add<SphereCollider>();
        // Two of these spheres overlap once their walkers are less than 4 m apart.
        reach->radius = 2;
        reach->isTrigger = true;
        walker->Add<CapsuleCollider>();
        const Handle<NavMeshAgent> agent = walker->Add<NavMeshAgent>();
        // Speeds go round 3, 4 and 5, so the walkers don't move in step.
        agent->speed = 3 + i % 3;
        agent->SetDestination(anywhere());
        agents.Add(agent);
    }
    // The gates come after the navigation is built and are triggers without an obstacle, so
    // walkers pass through them.
    for (int i = 0; i < 6; ++i) {
        const Handle<SceneObject> gate = SceneObject::Create(fmt::format("Gate{}", i));
        gate->SetPosition(anywhere());
        const Handle<BoxCollider> box = gate->Add<BoxCollider>();
        box->size = {6, 3, 6};
        box->isTrigger = true;
    }
    const auto frame = [&] {
        // An agent without a path, at the start or on arrival, gets its next goal before the step,
        // so the path search counts towards the frame's time.
        for (const Handle<NavMeshAgent>& agent : agents)
            if (!agent->HasPath()) agent->SetDestination(anywhere());
        Frame::Step();
    };
    for (int warmUp = 0; warmUp < 30; ++warmUp) frame();
    for (auto _ : state) frame();
    Frame::Shutdown();
}
BENCHMARK(WorldFrameLogic)->Unit(benchmark::kMillisecond);

// A carving crate pushed across the area: each step cuts it out anew where it stands.
void CarvingObstacleMoving(benchmark::State& state) {
    const Handle<SceneObject> area = MakeArea();
    area->Get<NavMeshSurface>()->BuildNavMesh();
    const Handle<SceneObject> crate = SceneObject::Create("Crate");
    const Handle<NavMeshObstacle> obstacle = crate->Add<NavMeshObstacle>();
    obstacle->size = {2, 2, 2};
    // Without carving the obstacle would cut nothing out of the navigation, and there would be no
    // work to time.
    obstacle->carving = true;
    float x = -40;
    for (auto _ : state) {
        crate->SetPosition({x, 1, 3});
        // A crossing takes about 400 iterations of 0.2 m. The crate goes at most about one step
        // past 40 before it starts again at -40.
        x = x > 40 ? -40 : x + 0.2f;
        // Called directly instead of through a whole frame, so the time is that of moving and
        // carving alone.
        obstacle->Refresh();
    }
    Frame::Shutdown();
}
BENCHMARK(CarvingObstacleMoving)->Unit(benchmark::kMillisecond);

// Characters stand on a layer of their own, which the radar leaves to its markers.
constexpr int kCharacterLayer = 9;

// The sample character walking where it is sent, its motion following its speed.
struct Walker {
    // Also the way to the character itself: the radar takes the object to follow and to mark from
    // it.
    Handle<NavMeshAgent> agent;
    Handle<Animator> animator;
};

// The area with 34 sample characters, 4 as the party and 30 as enemies, seen from above at an angle.
std::vector<Walker> MakeFieldScene(RandomSource& random) {
    // Has to come before the controller is loaded below, and the kit's root in AddRadarAndNight
    // relies on it too.
    Resources::SetFolder(Files::ContentFolder() / "builtin");
    // Static, so both sources are opened on the first call and kept for the later benchmarks that
    // make this scene.
    static FolderSource bodies((Files::ContentFolder() / "bundles/Game/Chara").string());
    static FolderSource heads((Files::ContentFolder() / "bundles/Game/Chara/Head/head0001.bundle").string());
    const Handle<SceneObject> area = MakeArea();
    area->Get<NavMeshSurface>()->BuildNavMesh();
    // Loaded once and shared by all 34 animators.
    const Ref<AnimatorController> motions =
        Resources::Load<AnimatorController>("Game/Chara/Anime/MapArea/Game_Chara00");
    std::vector<Walker> walkers;
    for (int i = 0; i < 34; ++i) {
        const Handle<SceneObject> body = Instantiate(bodies.LoadTemplate("Body/body0000m"));
        body->SetName(fmt::format("{}{}", i < 4 ? "Member" : "Enemy", i));
        body->SetLayerRecursively(kCharacterLayer);
        // The head hangs from a bone of the body, so it follows the body's motion. The path has to
        // match the skeleton's names exactly.
        Instantiate(heads.LoadTemplate("head0001"),
                    body->FindChild("Bip001/B_Pelvis/B_Spine/B_Spine1/B_Neck/B_Head/D_Head"));
        body->SetPosition({random.Range(-20.0f, 20.0f), 0, random.Range(-20.0f, 20.0f)});
        const Handle<SphereCollider> reach = body->Add<SphereCollider>();
        reach->radius = 2;
        reach->isTrigger = true;
        const Handle<Animator> animator = body->Add<Animator>();
        animator->SetController(motions);
        const Handle<NavMeshAgent> agent = body->Add<NavMeshAgent>();
        agent->speed = 2 + i % 3;
        // The order matters to the radar: index 0 is the member it follows, and indices below 4
        // are marked as the party.
        walkers.push_back({agent, animator});
    }
    // AddRadarAndNight finds this camera by its name. From 18 m up and 30 m back it looks down at
    // about 31 degrees.
    const Handle<SceneObject> eye = SceneObject::Create("Eye");
    eye->Add<Camera>()->background = Color::FromRgb(0x9ab8c8);
    eye->SetPosition({0, 18, -30});
    eye->LookAt({0, 0, 0});
    return walkers;
}

void StepFieldScene(std::vector<Walker>& walkers, RandomSource& random) {
    for (Walker& walker : walkers) {
        // MakeFieldScene sets no goals, so the first call sends each walker off.
        if (!walker.agent->HasPath())
            walker.agent->SetDestination({random.Range(-25.0f, 25.0f), 0, random.Range(-25.0f, 25.0f)});
        // Set before the step, so the motion is chosen by the speed the agent had after the
        // previous frame.
        walker.animator->SetFloat("SpeedZ", glm::length(walker.agent->Velocity()));
    }
    Frame::Step();
}

// No window is made here, so nothing is presented and the time is that of the step. The label only
// prints the limit; nothing checks it.
void FieldSceneLogic(benchmark::State& state) {
    RandomSource random(21);
    std::vector<Walker> walkers = MakeFieldScene(random);
    for (int warmUp = 0; warmUp < 30; ++warmUp) StepFieldScene(walkers, random);
    for (auto _ : state) StepFieldScene(walkers, random);
    state.SetLabel("(at most 2 ms)");
    Frame::Shutdown();
}
BENCHMARK(FieldSceneLogic)->Unit(benchmark::kMillisecond);

// Does nothing unless the variable is set.
void SaveShot(std::string_view name) {
    if (const char* folder = std::getenv("BENCH_SHOTS")) Screenshot::Save(Files::Path(folder) / name);
}

// The two cameras' masks are set against each other on this layer: the main one leaves it out, the
// radar's includes it.
constexpr int kRadarLayer = 17;

// A development window over the scene, as the viewers and debug tools show theirs.
class BenchReadout : public DebugGuiBehaviour {
public:
    void OnGui() override {
        DebugGui::Begin("Lakeside", {840, 20, 0, 0});
        // Counts the calls of OnGui, starting at 1.
        DebugGui::Label(fmt::format("Frame {}", ++m_frames));
        DebugGui::BeginHorizontal();
        // The results of the buttons are dropped, and the seed and area are used nowhere else, so
        // the controls cost drawing time but don't change the scene.
        DebugGui::Button("キャラ変更", {100, 0});
        DebugGui::Button("BGM変更", {100, 0});
        DebugGui::EndHorizontal();
        DebugGui::BeginHorizontal();
        DebugGui::Label("Seed指定 :");
        DebugGui::TextField("seed", m_seed, 80);
        DebugGui::EndHorizontal();
        DebugGui::DropDown("area", {"湖畔", "井戸", "村"}, m_area, 200);
        DebugGui::End();
    }

private:
    int m_frames = 0;
    int m_area = 0;
    std::string m_seed = "21";
};

// A radar in the corner that follows the first member from 20 m above, 8 m to its edges, over markers that only it
// sees; and the light of a deep night over the view.
struct Radar {
    // Null in a default Radar, which is how DrawFieldScene knows that there is none to move.
    Handle<SceneObject> rig;
    Handle<SceneObject> followed;

    // Copies the position but not the rotation, so the map keeps its direction when the member
    // turns.
    void Follow() const { rig->SetPosition(followed->Position()); }
};

// Needs the scene from MakeFieldScene first, for the camera named "Eye" and for at least one
// walker.
Radar AddRadarAndNight(const std::vector<Walker>& walkers) {
    const Handle<SceneObject> eye = SceneObject::Find("Eye");
    eye->Get<Camera>()->SetCullingMask(~LayerBit(kRadarLayer));
    eye->Add<ColorMatrixEffect>()->SetMatrix(
        {Vec4{0.3f, 0.02f, 0, 0}, Vec4{0, 0.38f, 0.05f, 0}, Vec4{0.04f, 0.1f, 0.62f, 0.03f}});

    const Handle<SceneObject> rig = SceneObject::Create("RaderMap");
    const Handle<SceneObject> lens = SceneObject::Create("RaderCamera", rig);
    // The camera hangs 20 m over the rig and is turned straight down, so moving the rig is enough
    // to move the view.
    lens->SetLocalPosition({0, 20, 0});
    lens->SetLocalEuler({90, 0, 0});
    const Handle<Camera> camera = lens->Add<Camera>();
    camera->orthographic = true;
    // Half the height of the view: 16 m over 140 pixels is 8.75 pixels a metre, and the square
    // texture makes the width the same.
    camera->orthographicSize = 8;
    camera->farClip = 100;
    camera->depth = -1;
    camera->background = Color::FromRgb(0x203040);
    // Layer 0 holds the ground, stones and walls. The characters' layer 9 is left out, so their
    // markers stand for them.
    camera->SetCullingMask(LayerBit(0) | LayerBit(kRadarLayer));
    camera->targetTexture = RenderTexture::Create(140, 140);

    for (size_t i = 0; i < walkers.size(); ++i) {
        // As a child of the walker, the marker moves along without any code of its own.
        const Handle<SceneObject> marker = SceneObject::Create("Marker", walkers[i].agent->Object());
        marker->SetLayer(kRadarLayer);
        // The followed member's disc lies 2 m higher than the others, so from above it covers
        // those it overlaps.
        marker->SetLocalPosition({0, i == 0 ? 3.0f : 1.0f, 0});
        const auto mesh = MakeRef<Mesh>();
        mesh->parts.Add({.shape = MeshShape::Disc,
                         .size = Vec3(i == 0 ? 1.6f : 1.0f),
                         .color = i == 0  ? Color::FromRgb(0xffe040)
                                  : i < 4 ? Color::FromRgb(0x40e0d0)
                                          : Color::FromRgb(0xe04040)});
        marker->Add<MeshRenderer>()->mesh = mesh;
    }

    const Handle<SceneObject> ui = Resources::Instantiate("kit/Root");
    const Handle<SceneObject> map = SceneObject::Create("MapTex", ui);
    map->SetLayer(ui->Layer());
    map->SetLocalPosition({-420, 170, 0});
    const Handle<Picture> picture = map->Add<Picture>();
    // The picture shows the texture the radar camera draws into, at twice its size: 140 pixels
    // over 280 units.
    picture->texture = camera->targetTexture;
    picture->size = {280, 280};
    SceneObject::Create("Readout")->Add<BenchReadout>();
    Radar radar{rig, walkers[0].agent->Object()};
    // Puts the rig over the member at once, so that it isn't at the origin during the first step.
    radar.Follow();
    return radar;
}

void DrawFieldScene(benchmark::State& state, std::string_view name, bool radarAndNight) {
    RandomSource random(21);
    std::vector<Walker> walkers = MakeFieldScene(random);
    const Radar radar = radarAndNight ? AddRadarAndNight(walkers) : Radar{};
    const auto step = [&] {
        StepFieldScene(walkers, random);
        // After the step, so the radar is over the place the member has just reached when the
        // frame is presented.
        if (radar.rig) radar.Follow();
    };
    Window window("Quillmere", Screen::kDesignWidth, Screen::kDesignHeight);
    window.DrawEveryFrame();
    for (int warmUp = 0; warmUp < 10; ++warmUp) {
        step();
        window.Present();
    }
    // Taken after the 10 untimed frames, so "first" is the state just before the measured ones.
    SaveShot(fmt::format("{}_first.png", name));
    int frames = 0;
    const Stopwatch watch = Stopwatch::StartNew();
    for (auto _ : state) {
        step();
        window.Present();
        ++frames;
    }
    SaveShot(fmt::format("{}_last.png", name));
    // Worked out from elapsed time: 150 frames in 5 seconds make exactly the 30 asked for.
    state.counters["frames_a_second"] = frames / watch.ElapsedSeconds();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives the peak in kilobytes, so 204,800 becomes 200 MB. It is the peak of the whole
    // process, including benchmarks that ran before this one.
    state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
    state.SetLabel("(at least 30, at most 250 MB)");
    Frame::Shutdown();
}

void FieldSceneDrawn(benchmark::State& state) {
    DrawFieldScene(state, "field", false);
}
// A fixed count runs the same 150 frames each time, so the last pictures of different runs show
// the same frame number.
BENCHMARK(FieldSceneDrawn)->Iterations(150)->Unit(benchmark::kMillisecond);

void FieldSceneWithRadarAndNight(benchmark::State& state) {
    DrawFieldScene(state, "radar_night", true);
}
BENCHMARK(FieldSceneWithRadarAndNight)->Iterations(150)->Unit(benchmark::kMillisecond);

}  // namespace

// Stands outside the unnamed namespace, whose names can still be used in the rest of the file.
COMPONENT(BenchReadout, DebugGuiBehaviour)
