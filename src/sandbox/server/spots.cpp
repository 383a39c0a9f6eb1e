#include "sandbox/server/spots.h"

#include <optional>
#include <string>

#include "engine/base/files.h"
#include "engine/base/yaml.h"

namespace sandbox {

const SpotList& Spots() {
    static const SpotList spots = [] {
        const Files::Path file = Files::ContentFolder() / "sandbox/spots.yaml";
        const std::optional<std::string> text = Files::Read(file);
        if (!text) throw ContentError(file.string() + ": cannot be read");
        return Yaml::Parse(*text, file.string()).As<SpotList>();
    }();
    return spots;
}

const AreaSpots* SpotsOf(int area) {
    for (const AreaSpots& entry : Spots().areas)
        if (entry.AREA == area) return &entry;
    return nullptr;
}

}  // namespace sandbox
