// Spots: the gathering points, enemies, characters and gimmicks of each map area and what fills a dungeon's floors,
// read from content/sandbox/spots.yaml.
#pragma once

#include "engine/base/fields.h"
#include "engine/base/list.h"

namespace sandbox {

struct PickupPlace {
    int NO = 0;
    int POS = 0;
    int DF = 0;
    int QTY = 1;
    int QUA = 0;
    int BACK = 0;
    List<int> TL;  // the gathering tools that the point takes, by item id
    FIELDS(NO, POS, DF, QTY, QUA, BACK, TL)
};
struct EnemyPlace {
    int NO = 0;
    int POS = 0;
    int DF = 0;
    int LV = 1;
    int ALONE = 0;  // 1: the enemy at this place is fought by itself, not among the area's draw
    FIELDS(NO, POS, DF, LV, ALONE)
};
struct CharaPlace {
    int NO = 0;
    int POS = 0;
    int DF = 0;
    FIELDS(NO, POS, DF)
};
// A gimmick that takes an item to set off, such as a rock that a bomb breaks. NEED is the first item id of the bombs
// it accepts (the next two levels follow it), DROP what it leaves, and BACK the seconds until it stands again.
struct GimmickPlace {
    int NO = 0;
    int POS = 0;
    int DF = 0;
    int NEED = 0;
    int DROP = 0;
    int QUA = 0;
    int BACK = 0;
    FIELDS(NO, POS, DF, NEED, DROP, QUA, BACK)
};
struct AreaSpots {
    int AREA = 0;
    List<PickupPlace> pickups;
    List<EnemyPlace> enemies;
    List<CharaPlace> npcs;
    List<GimmickPlace> gimmicks;
    FIELDS(AREA, pickups, enemies, npcs, gimmicks)
};
// A floor with enemies of its own, such as the one where a dungeon's master waits.
struct FloorSpots {
    int FLR = 0;
    List<EnemyPlace> enemies;
    FIELDS(FLR, enemies)
};
// What a dungeon's floors are filled with: their enemy places take these enemies in turn, or those of their floor.
struct DungeonSpots {
    int DUNGEON = 0;
    List<EnemyPlace> enemies;
    List<FloorSpots> floors;
    List<int> WAYPOINTS;  // the floors that have a way point
    FIELDS(DUNGEON, enemies, floors, WAYPOINTS)

    // The enemies that the places of that floor take in turn.
    const List<EnemyPlace>& EnemiesOf(int floor) const;
};
struct SpotList {
    List<AreaSpots> areas;
    List<DungeonSpots> dungeons;
    FIELDS(areas, dungeons)
};

const SpotList& Spots();
// Null for an area without any.
const AreaSpots* SpotsOf(int area);
// Null for a dungeon without any.
const DungeonSpots* DungeonSpotsOf(int dungeon);
// The lowest level at which enemies are drawn (SetLowestEnemyLevel in account.h); 0 keeps the content's levels.
int LowestEnemyLevel();
// The place of the enemy that a battle names by its spot number: one of the area's on the open field, or the kind that
// a dungeon's floor puts at that number (its places take the floor's enemies in turn). Null for one neither has.
const EnemyPlace* EnemyPlaceOf(int area, int dungeon, int no, int floor = 1);
// The level an enemy of that place shows on the field and fights at: one more for each floor below a dungeon's first,
// and never under the lowest that the sandbox was started with.
int EnemyLevelOf(const EnemyPlace& place, int floor = 1);

}  // namespace sandbox
