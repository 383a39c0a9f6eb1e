// The request classes of rankings. They use the home paths wherever the player is.
#pragma once

#include "game/messages/social/ranking.h"
#include "game/net/api/api_base.h"

// The base class fixes the body and the reply. The empty Home class adds no data, but gives
// MakeAPI a distinct type to build, and it is the one NetworkManager uses. The pairs below are
// split in the same way.
struct APIRankingSummary : MsgPackAPICommon<RankingSummaryResponse> {};
struct APIHomeRankingSummary : APIRankingSummary {};

// Shared body of the four cycle-based requests. NetworkManager fills it by position with {type,
// cycle}, so a change in the order of the fields must be made at those calls too.
struct RankingCycleRequest {
    Ranking::eRankingType TYPE = Ranking::eRankingType::None;
    int CYC = 0;
    FIELDS(TYPE, CYC)
};

struct APIRankingTopShow : APISending<RankingCycleRequest, RankingTopShowResponse> {};
struct APIHomeRankingTopShow : APIRankingTopShow {};

struct APIRankingFriendShow : APISending<RankingCycleRequest, RankingFriendShowResponse> {};
struct APIHomeRankingFriendShow : APIRankingFriendShow {};

struct APIRankingTopRewardShow : APISending<RankingCycleRequest, RankingTopRewardShowResponse> {};
struct APIHomeRankingTopRewardShow : APIRankingTopRewardShow {};

struct APIRankingScoreRewardShow : APISending<RankingCycleRequest, RankingScoreRewardShowResponse> {};
struct APIHomeRankingScoreRewardShow : APIRankingScoreRewardShow {};

// Has a body of its own because it asks about one player, not about a type and a cycle.
struct APIRankingPartyInfoShow : MsgPackAPICommon<RankingPartyInfoShowResponse> {
    struct Request {
        // 64 bits wide like the targetID parameter, so that the id passes through without being
        // cut.
        int64_t TARGET_ID = 0;
        int FACTOR = 0;
        FIELDS(TARGET_ID, FACTOR)
    } m_sRequest;
};
struct APIHomeRankingPartyInfoShow : APIRankingPartyInfoShow {};
