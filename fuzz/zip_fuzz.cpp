// Any bytes as a downloaded bundle, as a gzip stream and as an encrypted version file: each opens or is refused,
// within the sizes that it may unpack to.
#include "engine/base/gzip.h"
#include "engine/base/zip.h"
#include "engine/scene/bundle.h"
#include "fuzz/fuzz_support.h"
#include "game/assets/file_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const int which = input.Choose(3);
    const std::string_view bytes = input.Text();
    if (which == 0) {
        // A bundle as the game opens one: its entries, and each as the asset it names.
        const std::optional<Zip::Entries> entries = Zip::Unpack(bytes);
        if (!entries) return 0;
        const auto bundle = MakeRef<Bundle>(Bundle::FileMap(entries->begin(), entries->end()));
        for (const std::string& file : bundle->Files()) bundle->FindAsset(file);
        bundle->ScenePaths();
    } else if (which == 1) {
        Gzip::Decompress(bytes);
    } else {
        FileManager::LoadFromBytes(bytes);
        FileManager::LoadGZ(bytes);
    }
    return 0;
}
