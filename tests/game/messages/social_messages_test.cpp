// The friend and ranking messages as the game server writes them: each record's keys in the server's order. The
// sandbox shares these records, so only this table would see a swapped or missing key.
#include <gtest/gtest.h>

#include "game/messages/social/friends.h"
#include "game/messages/social/ranking.h"
#include "support/records.h"

namespace {

TEST(SocialMessages, EveryRecordHasTheServersKeysInItsOrder) {
    const std::pair<std::string, std::string> records[] = {
        {Keys<FriendData>(), "UID UCD NA TTL CMT LAP LAA LAD LLD LV FRD IGN"},
        {Keys<FriendList>(), "FRND APLI APLD IGNR RCNT MAX"},
        {Keys<FriendList::FriendLimit>(), "FRND IGNR RCNT"},
        {Keys<RankingMngInfo>(), "TYPE CYC NA STATE START_DT END_DT LAST_UPDATE_DT FACTOR"},
        {Keys<RankingInfoList>(), "LIST"},
        {Keys<RankingUserData>(), "ID NA RANK SCORE CH TTL_DF TTL_ST"},
        {Keys<TopRankingData>(), "INFO SELF LIST"},
        {Keys<FriendRankingData>(), "INFO SELF LIST"},
        {Keys<RankingRewardInfo>(), "RANK_MIN RANK_MAX REW BD_SCORE"},
        {Keys<RankingTopRewardData>(), "SELF REW"},
        {Keys<RankingScoreRewardInfo>(), "SCORE REW"},
        {Keys<RankingScoreRewardData>(), "REW_SCORE"},
        {Keys<RankingPartyInfoData>(), "RANKING_PROFILE RANK_PARTY_INFO"},
    };
    for (const auto& [keys, expected] : records) EXPECT_EQ(keys, expected);
}

}  // namespace
