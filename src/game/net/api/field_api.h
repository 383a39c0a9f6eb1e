// The request classes of map areas, rooms, towns and gates, of what is used in the field, and of the fairy.
#pragma once

#include "game/messages/explore/fairy.h"
#include "game/messages/explore/field_data.h"
#include "game/messages/explore/field_use.h"
#include "game/messages/explore/gate_open_info.h"
#include "game/messages/explore/room.h"
#include "game/messages/explore/village.h"
#include "game/net/api/api_base.h"
#include "game/net/api/api_support.h"

struct APIExploreFieldEnter : APISending<ResponseBase, FieldEnterResponse> {};

// An action that brings a map area's spots and the whole inventory.
struct APIFieldPopulation : MsgPackAPICommon<FieldDataResponse> {
    void Analysis(std::string_view msgpack) override;
    void PostProcess() override;
};

struct APIExploreFieldEnter2 : APIFieldPopulation {
    struct Request {
        int64_t RID = 0;  // the server's room id
        int RNO = 0;      // the player's place in the room, from 1
        FIELDS(RID, RNO)
    } m_sRequest;
};

struct APIExploreFieldReload : APIFieldPopulation {
    struct Request {
        int64_t RID = 0;
        FIELDS(RID)
    } m_sRequest;
};

struct APIExploreFieldJoin : MsgPackAPICommon<FieldJoinResponse> {
    struct Request {
        int DF = 1;
        FIELDS(DF)
    } m_sRequest;
};

struct APIExploreFieldDestroy : APISending<ResponseBase, FieldDestroyResponse> {};

struct APIExploreRoomCreate : MsgPackAPICommon<ExploreRoomCreateResponse> {
    struct Request {
        Text PHO;    // the room's name on the room service
        int DF = 0;  // map area
        FIELDS(PHO, DF)
    } m_sRequest;
};

struct APIExploreRoomInfo : APISending<ResponseBase, ExploreRoomInfoResponse> {};
struct APIExploreRoomLeave : APISimple {};

struct APIExploreVillageInfo : APISending<ResponseBase, VillageInfoResponse> {};
struct APIExploreVillageHeal : APISending<ResponseBase, VillageHealResponse> {};

struct GateRequest {
    int GT = 0;
    FIELDS(GT)
};

struct APIExploreFieldGateInfo : APISending<GateRequest, GateInfoResponse> {};
struct APIExploreFieldGateStamp : APISending<GateRequest> {};
struct APIExploreFieldGateJump : APISending<GateRequest> {};

struct APISpotPick : MsgPackAPICommon<APISpotPickResponse> {
    struct Request {
        int PP = 0;      // spot number
        int64_t US = 0;  // the tool, 0 for none
        FIELDS(PP, US)
    } m_sRequest;
    void PostProcess() override;
};
struct APIExploreDungeonSpotPick : APISpotPick {};
struct APIExploreFieldSpotPick : APISpotPick {};

struct GimmickActivate : MsgPackAPICommon<GimmickActivateResponse> {
    struct Request {
        int GI = 0;        // spot number
        int64_t ITEM = 0;  // the bomb, 0 for none
        FIELDS(GI, ITEM)
    } m_sRequest;
    void PostProcess() override;
};
struct APIExploreDungeonGimmickActivate : GimmickActivate {};
struct APIExploreFieldGimmickActivate : GimmickActivate {};

struct ItemUseRequest {
    List<Ref<IdRecord>> USE;
    FIELDS(USE)
};

// An action that uses up the items that it names.
template <class Reply>
struct APIItemUse : APISending<ItemUseRequest, Reply> {
    void PostProcess() override { APISupport::RemoveItems(this->m_sRequest.USE); }
};

struct APIItemHeal : APIItemUse<ResponseDataCommon> {};
struct APIExploreDungeonItemHeal : APIItemHeal {};
struct APIExploreFieldItemHeal : APIItemHeal {};

struct APIItemCure : APIItemUse<ResponseDataCommon> {};
struct APIExploreDungeonItemCure : APIItemCure {};
struct APIExploreFieldItemCure : APIItemCure {};

struct APIItemSprinkle : APIItemUse<ItemSprinkleResponse> {};
struct APIExploreDungeonItemSprinkle : APIItemSprinkle {};
struct APIExploreFieldItemSprinkle : APIItemSprinkle {};

struct APIComFairyArea : MsgPackAPICommon<FairyAreaResponse> {};
struct APIComFairyItem : APISending<ResponseBase, FairyItemResponse> {};

struct APIComFairyPick : MsgPackAPICommon<FairyPickResponse> {
    struct Request {
        int FLD = 0;
        int DGN = 0;
        int CNT = 0;  // tickets
        FIELDS(FLD, DGN, CNT)
    } m_sRequest;
};
