// RankingResponseManager: keeps the ranking lists and reward tables that the server has sent, by kind and cycle, so
// that switching tabs, filters, pages and reward modes asks for each only once while the rankings screen lives.
#pragma once

#include <map>
#include <utility>

#include "engine/scene/component.h"
#include "game/messages/social/ranking.h"

class RankingResponseManager : public Component {
public:
    static Handle<RankingResponseManager> Instance() { return s_scrInstance; }

    void SetRankingTop(const Ref<TopRankingData>& clsRes);
    void SetRankingFriend(const Ref<FriendRankingData>& clsRes);
    void SetTopReward(const Ref<RankingTopRewardData>& clsRes, Ranking::eRankingType eRanking, int iCycle);
    void SetScoreReward(const Ref<RankingScoreRewardData>& clsRes, Ranking::eRankingType eRanking, int iCycle);

    Ref<TopRankingData> GetRankingTop(Ranking::eRankingType eRanking, int iCycle) const;
    Ref<FriendRankingData> GetRankingFriend(Ranking::eRankingType eRanking, int iCycle) const;
    Ref<RankingTopRewardData> GetTopReward(Ranking::eRankingType eRanking, int iCycle) const;
    Ref<RankingScoreRewardData> GetScoreReward(Ranking::eRankingType eRanking, int iCycle) const;

    // From a cached list, else from the rankings screen's summary.
    Ref<RankingMngInfo> GetRankingMngInfo(Ranking::eRankingType eRanking, int iCycle) const;
    // The player's own row: from the first of the top list, the friends list and the rank rewards that is cached.
    Ref<RankingUserData> GetMyRankingData(Ranking::eRankingType eRanking, int iCycle) const;

protected:
    void OnWake() override { s_scrInstance = this; }
    void OnDestroy() override;

private:
    using Key = std::pair<Ranking::eRankingType, int>;

    static inline Handle<RankingResponseManager> s_scrInstance;
    List<Ref<TopRankingData>> m_clsRankTopResList = List<Ref<TopRankingData>>::Empty();
    List<Ref<FriendRankingData>> m_clsRankFriendResList = List<Ref<FriendRankingData>>::Empty();
    std::map<Key, Ref<RankingTopRewardData>> m_clsTopRewResDic;
    std::map<Key, Ref<RankingScoreRewardData>> m_clsScoreRewResDic;
};
