// Any text as JSON: as a value, which writes back to a text that reads as the same value, and as the records that the
// game reads from JSON that comes from outside: the asset host's version lists and a peer's item.
#include <cstdlib>

#include "engine/base/json.h"
#include "fuzz/fuzz_support.h"
#include "game/assets/version_data.h"
#include "game/net/schema/inventory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const int which = input.Choose(3);
    const std::string_view text = input.Text();
    if (which == 0) {
        if (const std::optional<Value> value = Json::Parse(text)) {
            const std::string written = Json::WriteAscii(*value);
            const std::optional<Value> again = Json::Parse(written);
            if (!again || Json::WriteAscii(*again) != written) std::abort();
        }
    } else if (which == 1) {
        if (const Ref<VersionList> versions = VersionList::Parse(text)) {
            for (const Ref<VersionData>& entry : versions->Entries()) entry->FileName();
            versions->Find("Master/Item/item");
        }
        VersionHeaderList::Parse(text);
    } else {
        Json::Read<InventoryInfo>(text);
    }
    return 0;
}
