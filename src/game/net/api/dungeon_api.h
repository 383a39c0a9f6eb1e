// The request classes of dungeons and their floors.
#pragma once

#include "game/messages/explore/dungeon.h"
#include "game/net/api/api_base.h"

struct APIExploreDungeonInfo : APISending<ResponseBase, DungeonInfoResponse> {};
struct APIExploreDungeonCreate : APISending<ResponseBase> {};
struct APIExploreDungeonLeave : APISending<ResponseBase> {};

// The base of every floor request here. Senders fill it by position, so DF must stay before NO.
struct FloorRequest {
    int DF = 0;  // dungeon
    int NO = 0;  // floor, from 1
    FIELDS(DF, NO)
};

struct APIExploreDungeonFloorInfo : APISending<FloorRequest, DungeonFloorInfoResponse> {};
struct APIExploreDungeonFloorStamp : APISending<FloorRequest> {};
struct APIExploreDungeonFloorLeave : APISending<FloorRequest, FieldDataResponse> {};

// Declares its own Request because it sends PI besides the dungeon and floor.
struct APIExploreDungeonFloorCreate : APISimple {
    struct Request : FloorRequest {
        using PosInfo = FloorPosInfo;
        using PosCount = FloorPosInfo::PosCount;
        Ref<PosInfo> PI;
        // Names the base as well as PI, so that DF and NO are listed along with it.
        DERIVED_FIELDS(FloorRequest, PI)
    } m_sRequest;
};

// An action that brings a floor's spots and the whole inventory.
struct APIFloorPopulation : APISending<FloorRequest, DungeonFieldDataResponse> {
    void Analysis(std::string_view msgpack) override;
    void PostProcess() override;
};

// Entering and reloading differ only in type; the adjusted spots and the replaced inventory come
// from the base.
struct APIExploreDungeonFloorEnter : APIFloorPopulation {};
struct APIExploreDungeonFloorReload : APIFloorPopulation {};
