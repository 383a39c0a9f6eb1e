/*
 * Loads the spot tables on first use and keeps them for the rest of the run, so pointers into them
 * stay valid. Lookups scan a list from its start, and the first match wins. The lowest enemy level
 * is kept apart and comes in only when a level is worked out.
 */
#include "sandbox/server/spots.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/base/files.h"
#include "engine/base/yaml.h"

namespace sandbox {
namespace {

int s_lowestEnemyLevel = 0;

}  // namespace

void SetLowestEnemyLevel(int level) {
    s_lowestEnemyLevel = std::max(level, 0);
}

int LowestEnemyLevel() {
    return s_lowestEnemyLevel;
}

const SpotList& Spots() {
    static const SpotList spots = [] {
        const Files::Path file = Files::ContentFolder() / "sandbox/spots.yaml";
        const std::optional<std::string> text = Files::Read(file);
        // A throw leaves the static unset, so the next call reads the file again.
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

const DungeonSpots* DungeonSpotsOf(int dungeon) {
    for (const DungeonSpots& entry : Spots().dungeons)
        if (entry.DUNGEON == dungeon) return &entry;
    return nullptr;
}

const List<EnemyPlace>& DungeonSpots::EnemiesOf(int floor) const {
    for (const FloorSpots& own : floors)
        if (own.FLR == floor) return own.enemies;
    return enemies;
}

const EnemyPlace* EnemyPlaceOf(int area, int dungeon, int no, int floor) {
    if (dungeon != 0) {
        for (const DungeonSpots& entry : Spots().dungeons) {
            if (entry.DUNGEON != dungeon || no < 1) continue;
            const List<EnemyPlace>& kinds = entry.EnemiesOf(floor);
            // Numbers wrap around: with three kinds, number 4 gives (4 - 1) % 3 = 0, the first
            // again.
            return kinds.Count() > 0 ? &kinds[(no - 1) % kinds.Count()] : nullptr;
        }
        return nullptr;
    }
    const AreaSpots* spots = SpotsOf(area);
    if (!spots) return nullptr;
    for (const EnemyPlace& place : spots->enemies)
        if (place.NO == no) return &place;
    return nullptr;
}

int EnemyLevelOf(const EnemyPlace& place, int floor) {
    // Level 5 on floor 3 gives 5 + 2 = 7, or 10 if the lowest is 10.
    return std::max(place.LV + std::max(floor - 1, 0), LowestEnemyLevel());
}

}  // namespace sandbox
