// Any text as one of the master tables, the first byte choosing which: the table loads, with its keyed rows, or is
// refused and left out, and the game goes on.
#include <fmt/format.h>

#include "engine/base/files.h"
#include "fuzz/fuzz_support.h"
#include "game/assets/master/master_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    static const List<MasterData::Table> tables = MasterData::Tables();
    const MasterData::Table& table = tables[input.Choose(tables.Count())];
    // A fresh folder for each, so that no other table is read.
    const TemporaryFolder folder;
    if (Files::Write(folder.Path() / fmt::format("{}.yaml", table.path), std::string(input.Text()))) return 0;
    MasterData::LoadFromFolder(folder.Path().string());
    return 0;
}
