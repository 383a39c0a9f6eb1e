// The request classes of expeditions.
#pragma once

#include "game/messages/battle/hunt.h"
#include "game/net/api/api_base.h"

struct APIComHuntSummary : MsgPackAPICommon<HuntSummaryResponse> {};

struct APIComHuntStatus : MsgPackAPICommon<HuntStatusResponse> {};

struct HuntPartyRequest {
    int HUNTID = 0;
    Ref<HuntForm> HFM;
    FIELDS(HUNTID, HFM)
};

struct APIComHuntMemberChoose : APISending<HuntPartyRequest, HuntMemberChooseResponse> {};
struct APIComHuntRecommend : APISending<HuntPartyRequest, HuntRecommendResponse> {};

struct APIComHuntStart : MsgPackAPICommon<HuntStartResponse> {
    struct Request {
        int HUNTID = 0;
        int FID = 0;
        eHuntReturnType RTN = eHuntReturnType::TimeElapsed;
        int WTHDF = 0;  // the currency that pays for finishing at once
        FIELDS(HUNTID, FID, RTN, WTHDF)
    } m_sRequest;
    // Not sent: they make the notification of the party's return.
    int m_iLeaderID = 0;
    int m_iClearSec = 0;
    void PostProcess() override;
};

struct APIComHuntResult : MsgPackAPICommon<HuntResultResponse> {
    struct Request {
        int FID = 0;
        eHuntReturnType RTN = eHuntReturnType::TimeElapsed;
        int WTHDF = 0;
        FIELDS(FID, RTN, WTHDF)
    } m_sRequest;
    void PostProcess() override;
};
