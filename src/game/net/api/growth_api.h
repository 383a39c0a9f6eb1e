// The request classes of character training.
#pragma once

#include "game/messages/home/growth.h"
#include "game/messages/id_record.h"
#include "game/net/api/api_base.h"

struct APIHomeGrowInfo : APISimple {};
struct APIHomeGrowCharaShow : APISending<ResponseBase, GrowCharaShowResponse> {};
struct APIHomeGrowExceedInfo : APISending<ResponseBase, ExceedInfoResponse> {};
struct APIHomeGrowExceedApply : APISending<ResponseBase, ExceedResultResponse> {};
struct APIHomeGrowFoodInfo : APISending<ResponseBase, FoodInfoResponse> {};
struct APIHomeGrowPotionInfo : APISending<ResponseBase, GrowPotionResponse> {};

// The sent list stays in m_sRequest until the reply, so PostProcess removes exactly the items that
// were offered.
struct APIHomeGrowFoodApply : MsgPackAPICommon<FoodResultResponse> {
    struct Request {
        // FoodApply fills these by position, so their order must match its braces.
        int DF = 0;
        List<Ref<IdRecord>> FOOD;
        FIELDS(DF, FOOD)
    } m_sRequest;
    void PostProcess() override;
};

struct APIHomeGrowPotionApply : MsgPackAPICommon<PotionResultResponse> {
    struct Request {
        // Used twice: sent to the server, then compared with the room members to find whose level
        // changes.
        int DF = 0;
        List<Ref<IdRecord>> USE;
        FIELDS(DF, USE)
    } m_sRequest;
    void PostProcess() override;
};
