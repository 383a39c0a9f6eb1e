/*
 * Queues the ranking requests on the shared network manager. A method wraps its callback and
 * arguments into a request object with MakeAPI and hands that to Regist, together with the two
 * display flags its caller chose. Nothing is kept here between calls, and the reply comes back
 * through the callback. The cycle-based methods share one body, RankingCycleRequest, and differ in
 * the request class and in the type of reply.
 */
#include "game/net/api/ranking_api.h"

#include "game/net/api/network_manager.h"

// Sends no arguments of its own, so MakeAPI gets nothing but the callback.
void NetworkManager::RankingSummary(MsgPackResponse<RankingSummaryResponse> callback, bool autoDispPop,
                                    bool autoDispAcheive) {
    Regist(MakeAPI<APIHomeRankingSummary>(callback), autoDispPop, autoDispAcheive);
}

void NetworkManager::RankingTopShow(int cycle, Ranking::eRankingType type,
                                    MsgPackResponse<RankingTopShowResponse> callback, bool autoDispPop,
                                    bool autoDispAcheive) {
    // The braces fill RankingCycleRequest by position, TYPE before CYC, which is the reverse of
    // this method's parameters. Cycle 3 of some type therefore goes in as {type, 3}. The other
    // cycle-based methods below follow the same order.
    Regist(MakeAPI<APIHomeRankingTopShow>(callback, {type, cycle}), autoDispPop, autoDispAcheive);
}

void NetworkManager::RankingFriendShow(int cycle, Ranking::eRankingType type,
                                       MsgPackResponse<RankingFriendShowResponse> callback, bool autoDispPop,
                                       bool autoDispAcheive) {
    Regist(MakeAPI<APIHomeRankingFriendShow>(callback, {type, cycle}), autoDispPop, autoDispAcheive);
}

void NetworkManager::RankingTopRewardShow(int cycle, Ranking::eRankingType type,
                                          MsgPackResponse<RankingTopRewardShowResponse> callback, bool autoDispPop,
                                          bool autoDispAcheive) {
    Regist(MakeAPI<APIHomeRankingTopRewardShow>(callback, {type, cycle}), autoDispPop, autoDispAcheive);
}

void NetworkManager::RankingScoreRewardShow(int cycle, Ranking::eRankingType type,
                                            MsgPackResponse<RankingScoreRewardShowResponse> callback, bool autoDispPop,
                                            bool autoDispAcheive) {
    Regist(MakeAPI<APIHomeRankingScoreRewardShow>(callback, {type, cycle}), autoDispPop, autoDispAcheive);
}

void NetworkManager::RankingPartyInfoShow(int64_t targetID, int factor,
                                          MsgPackResponse<RankingPartyInfoShowResponse> callback, bool autoDispPop,
                                          bool autoDispAcheive) {
    // Here the order of the braces matches the parameters: targetID fills TARGET_ID and factor
    // fills FACTOR.
    Regist(MakeAPI<APIHomeRankingPartyInfoShow>(callback, {targetID, factor}), autoDispPop, autoDispAcheive);
}
