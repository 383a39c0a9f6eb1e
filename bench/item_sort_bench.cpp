// Filtering and sorting a container of 5,000 items of 1,000 kinds. The budget is 5 ms.
#include <benchmark/benchmark.h>

#include "engine/base/random.h"
#include "engine/base/unicode.h"
#include "game/assets/master/master_item.h"
#include "game/items/sort/sort_util.h"

namespace {

constexpr int kItems = 5000;
constexpr int kKinds = 1000;

// Replaces the global item table, so the benchmark needs no game data. The caller's generator is
// advanced here, so the items drawn afterwards depend on how many draws this makes.
void MakeItemTable(RandomSource& random) {
    MasterData::Item = MakeRef<MasterItemList>();
    for (int df = 0; df < kKinds; ++df) {
        const auto row = MakeRef<MasterItem>();
        row->DF = df;
        row->PRIO = random.Range(0, 20);
        // Eight letters from the 80 code points starting at ぁ, which all lie within the hiragana
        // block.
        for (int letter = 0; letter < 8; ++letter) Unicode::Append(row->KANA, U'ぁ' + random.Range(0, 80));
        row->EQU = MakeRef(MasterItem::CalcParam{.SATK = MakeRef(Formula{1.3, random.Range(50, 500), 80, 10})});
        MasterData::Item->m_vList.Add(row);
    }
    // Built once all rows are in the list, so that the map covers them.
    MasterData::Item->MakeMap();
}

// The seed is fixed and the table is made before the items, so the four benchmarks work on
// identical data and differ only in filter and sort. With 5,000 items over 1,000 kinds, a kind has
// about five items, which gives the sort many ties to settle.
void FilterAndSort(benchmark::State& state, EFilterKind filter, ESortKind sort) {
    RandomSource random(1);
    MakeItemTable(random);
    SortUtil::Items items;
    for (int i = 0; i < kItems; ++i)
        items.Add(MakeRef(InventoryInfo{.ID = random.Range(0, 1'000'000'000),
                                        .DF = random.Range(0, kKinds),
                                        .CATEG = random.Range(11, 15),
                                        .QTY = random.Range(0, 101),
                                        .STT = MakeRef(InventoryStatus{.LV = random.Range(1, 81)}),
                                        .TRT = random.Range(1, 50)}));
    // Only the filter and the sort are timed. DoNotOptimize keeps the compiler from dropping a
    // result that nothing reads.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SortUtil::GetSortingItemList(sort, SortUtil::GetFilteringItemList(filter, items), EOrder::eDESC));
}

// Every filter here lets all items through.
BENCHMARK_CAPTURE(FilterAndSort, Obtained, EFilterKind::eALL, ESortKind::eGET)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FilterAndSort, Name, EFilterKind::eITEM, ESortKind::eNAME)->Unit(benchmark::kMillisecond);
// Shares its filter with the next benchmark, so the difference between their times comes from the
// sort.
BENCHMARK_CAPTURE(FilterAndSort, Copies, EFilterKind::eSPECIAL_SKILL, ESortKind::eHAVE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FilterAndSort, Attack, EFilterKind::eSPECIAL_SKILL, ESortKind::eATK)->Unit(benchmark::kMillisecond);

}  // namespace
