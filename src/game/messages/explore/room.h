// The game server's view of multiplayer rooms.
#pragma once

#include "game/net/schema/response.h"

struct ExploreRoomCreate {
    int64_t RID = 0;  // the server's id of the room
    Text PHO;         // its name on the room service
    FIELDS(RID, PHO)
};

struct ExploreRoomInfo {
    using RoomInfo = DfCntInfo;

    List<Ref<RoomInfo>> FD;  // one for each field
    FIELDS(FD)
};

using ExploreRoomCreateResponse = ResponseData<ExploreRoomCreate>;
using ExploreRoomInfoResponse = ResponseData<ExploreRoomInfo>;
