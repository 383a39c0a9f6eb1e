// A dungeon's difficulties and way points, and its floors.
#pragma once

#include "game/messages/explore/field_data.h"
#include "game/net/schema/response.h"

struct DungeonDifficulty {
    using Quest = ResponseBase;

    int NO = 0;
    Text NAME;
    int ULK = 0;           // above 0: unlocked; below 0: locked until a DungeonUnlock names it
    List<Ref<Quest>> QST;  // the quests that unlock it
    FIELDS(NO, NAME, ULK, QST)

    bool IsUnlock() const { return ULK > 0; }
};

struct DungeonWayPoint {
    int FLR = 0;
    int DTY = 0;
    FIELDS(FLR, DTY)
};

struct DungeonInfoData {
    List<Ref<DungeonDifficulty>> DTY;
    List<Ref<DungeonWayPoint>> WPT;  // those opened
    int REACH_FLR_MAX = 0;
    FIELDS(DTY, WPT, REACH_FLR_MAX)
};

struct DungeonUnlock {
    int DTY = 0;
    FIELDS(DTY)
};

struct DungeonFieldData {
    Ref<FieldData> DGN;
    int DTY = 0;  // the difficulty the player is in
    List<Ref<DungeonUnlock>> ULK;
    int REACH_FLR_MAX = 0;
    FIELDS(DGN, DTY, ULK, REACH_FLR_MAX)
};

struct DungeonFloorInfoData {
    int OPN = 0;  // 1 or more: the floor's way point is open
    int AET = 0;  // ether to open it
    FIELDS(OPN, AET)
};

// How many rows of a generated floor's spawn list stand at each position number.
struct FloorPosInfo {
    struct PosCount {
        int POS = 0;
        int CNT = 0;
        FIELDS(POS, CNT)
    };

    List<Ref<PosCount>> SPT;
    List<Ref<PosCount>> GIM;
    List<Ref<PosCount>> ENS;
    FIELDS(SPT, GIM, ENS)
};

using DungeonInfoResponse = ResponseData<DungeonInfoData>;
using DungeonFieldDataResponse = ResponseData<DungeonFieldData>;
using DungeonFloorInfoResponse = ResponseData<DungeonFloorInfoData>;
