// The rucksack and the container with 5,000 items each, in the real game. The counters are the processor time of the
// slowest frame of each action, without drawing. The budget is 10 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "engine/base/random.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "engine/widgets/scroll_view.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/items/container/container_inventory_list.h"
#include "game/items/container/container_manager.h"
#include "game/items/rucksack/inventory_list_manager.h"
#include "play/player.h"

namespace {

// Held by the rucksack and again by the container, so 10,000 items exist during a run.
constexpr int kItems = 5000;
// Work that an action leaves for later frames still counts: an action done once is watched for 31
// frames, the scroll for 330.
constexpr int kSettleFrames = 30;
constexpr int kScrollFrames = 300;
constexpr float kScrollStep = 300;  // a hard fling
// Real time for work outside this thread, such as downloads, to advance between frames. The sleep
// comes after the frame's time is taken.
constexpr std::chrono::milliseconds kPauseBetweenFrames{3};

// The clock counts only the calling thread's processor time, so sleeping or waiting adds nothing,
// and neither does work done on other threads.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

InventoryList::Items MakeItems(int64_t firstID) {
    // The fixed seed gives both lists the same kinds and quantities in both benchmarks; only the
    // IDs differ, by firstID.
    RandomSource random(1);
    const auto& rows = MasterData::Item->List();
    InventoryList::Items items;
    for (int i = 0; i < kItems; ++i) {
        const Ref<MasterItem> row = rows[random.Range(0, rows.Count())];
        items.Add(MakeRef(InventoryInfo{
            .ID = firstID + i, .DF = row->DF, .CATEG = static_cast<int>(row->CATEG), .QTY = random.Range(0, 101)}));
    }
    return items;
}

// They are then on the device, but not in memory.
void DownloadIcons(Player& player) {
    // The kinds come from the inventory, so the item lists must be in place before this runs.
    const List<int> kinds = GameUtil::GetHaveInventoryKind();
    GameUtil::LoadInventoryIcon(kinds);
    player.StepSeconds(3);
    GameUtil::UnLoadInventoryIcon(kinds);
    player.Step();
}

void LongItemLists(benchmark::State& state, bool hasIcons) {
    Player player;
    player.Do("include steps/first_login.steps\nseconds 3");
    const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory();
    // The two ID ranges, 1,000,000 to 1,004,999 and 2,000,000 to 2,004,999, must not overlap,
    // because both lists belong to one inventory.
    inventory->RCK = MakeItems(1'000'000);
    inventory->CON = MakeItems(2'000'000);
    inventory->UpdateCount();
    if (hasIcons) DownloadIcons(player);
    // This comes after DownloadIcons, so the icons are fetched before the frames stop waiting.
    Frame::SetLockstep(false);  // As in a window, frames do not wait for downloads.

    // `action` runs in the first `repeats` frames.
    const auto measure = [&](const char* name, int repeats, const std::function<void()>& action) {
        double slowest = 0;
        for (int frame = 0; frame < repeats + kSettleFrames; ++frame) {
            const double start = ThreadMilliseconds();
            if (frame < repeats) action();
            player.Step();
            // Taking the maximum keeps a single long frame visible, which an average over hundreds
            // of frames would hide.
            slowest = std::max(slowest, ThreadMilliseconds() - start);
            std::this_thread::sleep_for(kPauseBetweenFrames);
        }
        // A second call with the same name would overwrite the first result, which is why the
        // benchmarks run for one iteration.
        state.counters[name] = slowest;
    };
    const auto measureScroll = [&](const char* name, Handle<Component> list) {
        const Handle<ScrollView> view = list->GetInChildren<ScrollView>();
        measure(name, kScrollFrames, [&] { view->MoveRelative({0, kScrollStep}); });
    };

    for (auto _ : state) {
        const Handle<InventoryListManager> rucksack = Game_UI_Common::Inventory();
        measure("rucksack_open", 1, [&] { rucksack->Init(inventory, EInventoryEditKind::eDISPOSE, true); });
        measureScroll("rucksack_scroll", rucksack);
        measure("rucksack_select_all", 1, [&] { rucksack->OnSelectAll(); });
        rucksack->OnCloseEnd();

        // Declared outside the lambda because the scroll and the selection below need the
        // container that the measured action creates.
        Handle<ContainerManager> container;
        measure("container_open", 1, [&] {
            const Handle<SceneObject> root = Game_UI_Common::Instance()->m_trCancelEnableRoot;
            container = Resources::Instantiate<ContainerManager>("UI/Storage/Container", root);
            container->Init();
        });
        measureScroll("container_scroll", container);
        measure("container_select_all", 1,
                [&] { container->GetInChildren<ContainerInventorySorceList>()->OnSelectAll(); });
    }
}
// The flag is hasIcons: true downloads the icons beforehand, false leaves them to arrive while the
// lists are being measured.
BENCHMARK_CAPTURE(LongItemLists, Cached, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LongItemLists, Downloading, false)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
