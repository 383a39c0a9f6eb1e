// A busy screen: the kit's gallery and a moving list, about 500 widgets in all. One iteration is a frame's update,
// layout and batching, which should stay below 1 ms and 30 draw calls without laying out any text again.
#include <benchmark/benchmark.h>

#include "engine/base/files.h"
#include "engine/base/time.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/scroll_view.h"

namespace {

constexpr int kWidgets = 500;
constexpr float kRowHeight = 30;

Handle<SceneObject> Place(std::string_view path, Handle<SceneObject> parent, Vec2 position) {
    const Handle<SceneObject> object = Resources::Instantiate(path, parent);
    object->SetLocalPosition({position, 0});
    return object;
}

int CountLayouts(Handle<SceneObject> root) {
    int layouts = 0;
    for (const Handle<Label> label : root->GetAllInChildren<Label>(Inactive::Include)) layouts += label->LayoutCount();
    return layouts;
}

// With an argument of 1 a row is also hidden or shown in every frame, as a recycling list does.
void BusyScreen(benchmark::State& state) {
    Resources::SetFolder(Files::ContentFolder() / "builtin");
    const Handle<SceneObject> root = Resources::Instantiate("kit/Root");
    const Handle<SceneObject> list = SceneObject::Create("List", Resources::Instantiate("kit/Gallery", root));
    list->Add<Panel>()->SetClipRegion({0, 0, 420, 600});
    list->Get<Panel>()->clip = true;
    const Handle<ScrollView> scroll = list->Add<ScrollView>();
    for (int i = 0; root->GetAllInChildren<Widget>().Count() < kWidgets; ++i) {
        const Handle<SceneObject> row = Place("kit/Row", list, {0, -kRowHeight * i});
        Place("kit/Slot", row, {-150, 0});
        Place("kit/Text", row, {0, 0})->Get<Label>()->text = fmt::format("癒しの薬 品質{}", i);
        Place("kit/Badge", row, {170, 0});
    }

    const Handle<Camera> camera = root->GetInChildren<Camera>();
    size_t drawCalls = 0;
    const auto runFrame = [&] {
        scroll->MoveTo({0, 800 + 500 * std::sin(Time::Unscaled())});
        if (state.range(0)) list->Child(0)->SetActive(!list->Child(0)->IsActive());
        Frame::Step();
        drawCalls = DrawList::Collect(*camera, Screen::Size()).Batches().size();
    };
    for (int warmUp = 0; warmUp < 200; ++warmUp) runFrame();
    const int layouts = CountLayouts(root);
    for (auto _ : state) runFrame();

    state.counters["draw_calls"] = static_cast<double>(drawCalls);
    state.counters["text_layouts"] = CountLayouts(root) - layouts;
    Frame::Shutdown();
}
BENCHMARK(BusyScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
