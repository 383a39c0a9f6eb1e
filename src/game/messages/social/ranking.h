// Rankings: their cycles, standings and rewards, and a ranked player's party.
#pragma once

#include "game/messages/social/profile.h"
#include "game/net/schema/chara.h"
#include "game/net/schema/response.h"

namespace Ranking {
NAMED_ENUM(eRankingType, None, MonthlyContribute, MonthlyAlchemist, AdventBattle, Event, EnumMax)
NAMED_ENUM(eRankingState, None, Before, Opening, Count, Finish)
NAMED_ENUM(eRankingFilter, None, All, Friend)
NAMED_ENUM(eRankingReward, None, Rank, Score)
NAMED_ENUM(eRewardType, None, Item, Wealth, Chara)
NAMED_ENUM(ePageArrow, Next, Prev, EnumMax)
}  // namespace Ranking

// One cycle (season) of one ranking.
struct RankingMngInfo {
    Ranking::eRankingType TYPE = Ranking::eRankingType::None;
    int CYC = 0;
    Text NA;
    Ranking::eRankingState STATE = Ranking::eRankingState::None;
    Text START_DT;
    Text END_DT;
    Text LAST_UPDATE_DT;
    int FACTOR = 0;  // what is ranked, such as the advent battle
    FIELDS(TYPE, CYC, NA, STATE, START_DT, END_DT, LAST_UPDATE_DT, FACTOR)

    // The pair of kind and cycle names a cycle; nothing else is compared.
    bool IsMatch(Ranking::eRankingType eRanking, int iCycle) const { return TYPE == eRanking && CYC == iCycle; }
    // Whether the server has counted again since `clsInfo`.
    bool IsUpdate(const Ref<RankingMngInfo>& clsInfo) const {
        return clsInfo && LAST_UPDATE_DT != clsInfo->LAST_UPDATE_DT;
    }
};

struct RankingInfoList {
    List<Ref<RankingMngInfo>> LIST;
    FIELDS(LIST)
};

struct RankingUserData {
    int64_t ID = 0;
    Text NA;
    int RANK = 0;  // below 1: unranked
    int64_t SCORE = 0;
    int CH = 0;      // the leader character
    int TTL_DF = 0;  // the title shown
    int TTL_ST = 0;  // and its step
    FIELDS(ID, NA, RANK, SCORE, CH, TTL_DF, TTL_ST)
};

struct RankingDataBase {
    Ref<RankingMngInfo> INFO;
    Ref<RankingUserData> SELF;
    List<Ref<RankingUserData>> LIST;
    FIELDS(INFO, SELF, LIST)
};

struct TopRankingData : RankingDataBase {};
struct FriendRankingData : RankingDataBase {};

// One band of ranks.
struct RankingRewardInfo {
    int RANK_MIN = 0;
    int RANK_MAX = 0;
    List<Ref<RewardInfo>> REW;
    int64_t BD_SCORE = 0;  // border score
    FIELDS(RANK_MIN, RANK_MAX, REW, BD_SCORE)
};

struct RankingTopRewardData {
    Ref<RankingUserData> SELF;
    List<Ref<RankingRewardInfo>> REW;
    FIELDS(SELF, REW)
};

struct RankingScoreRewardInfo {
    int64_t SCORE = 0;
    List<Ref<RewardInfo>> REW;
    FIELDS(SCORE, REW)
};

struct RankingScoreRewardData {
    List<Ref<RankingScoreRewardInfo>> REW_SCORE;  // by ascending score
    FIELDS(REW_SCORE)
};

struct RankingPartyInfoData {
    Ref<UserDetailBase> RANKING_PROFILE;
    List<Ref<PartyCharaInfo>> RANK_PARTY_INFO;  // leader first
    FIELDS(RANKING_PROFILE, RANK_PARTY_INFO)
};

using RankingSummaryResponse = ResponseData<RankingInfoList>;
using RankingTopShowResponse = ResponseData<TopRankingData>;
using RankingFriendShowResponse = ResponseData<FriendRankingData>;
using RankingTopRewardShowResponse = ResponseData<RankingTopRewardData>;
using RankingScoreRewardShowResponse = ResponseData<RankingScoreRewardData>;
using RankingPartyInfoShowResponse = ResponseData<RankingPartyInfoData>;
