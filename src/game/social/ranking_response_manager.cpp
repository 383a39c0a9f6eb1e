/*
 * Stores server replies under a ranking kind and a cycle and hands them out again, with null for
 * what isn't there. Ranking lists carry both values in their INFO and are searched by it, while
 * reward tables are filed in maps under the key the caller gives. A null result tells the board
 * and the reward view to send a request, whose reply they put back through the setters. The
 * combined getters at the end search several of these stores in a fixed order.
 */
#include "game/social/ranking_response_manager.h"

#include "engine/scene/component_type.h"
#include "game/social/ranking_ui_manager.h"

COMPONENT(RankingResponseManager, Component)

using Ranking::eRankingType;

namespace {

// Keeps at most one list for a kind and cycle. A new list for cycle 5 drops the old one for cycle
// 5 and leaves cycle 4 alone; without the removal, a search could still find the old one.
template <class T>
void Replace(List<Ref<T>>& lists, const Ref<T>& clsRes) {
    // A list without INFO could not be found again, and the searches would fail on it, so it is
    // never added.
    if (!clsRes || !clsRes->INFO) return;
    lists.RemoveAll([&](const Ref<T>& kept) { return kept->INFO->IsMatch(clsRes->INFO->TYPE, clsRes->INFO->CYC); });
    lists.Add(clsRes);
}

template <class T>
Ref<T> FindList(const List<Ref<T>>& lists, eRankingType eRanking, int iCycle) {
    // INFO is read without a test because lists only get in through Replace, which refuses those
    // without one.
    return lists.Find([&](const Ref<T>& kept) { return kept->INFO->IsMatch(eRanking, iCycle); });
}

template <class Map>
typename Map::mapped_type FindTable(const Map& tables, eRankingType eRanking, int iCycle) {
    // Uses find and not the index operator, which would add an empty entry for each miss and can't
    // be used on a const map.
    const auto found = tables.find({eRanking, iCycle});
    return found == tables.end() ? nullptr : found->second;
}

}  // namespace

void RankingResponseManager::OnDestroy() {
    // Only the current instance clears the handle. If a newer one has woken before this one is
    // destroyed, its handle must stay.
    if (s_scrInstance.Get() == this) s_scrInstance = nullptr;
}

void RankingResponseManager::SetRankingTop(const Ref<TopRankingData>& clsRes) {
    Replace(m_clsRankTopResList, clsRes);
}

void RankingResponseManager::SetRankingFriend(const Ref<FriendRankingData>& clsRes) {
    Replace(m_clsRankFriendResList, clsRes);
}

void RankingResponseManager::SetTopReward(const Ref<RankingTopRewardData>& clsRes, eRankingType eRanking, int iCycle) {
    // A null table, as a failed request leaves it, makes no entry and doesn't erase an earlier
    // one, so the next lookup can lead to a new request.
    if (clsRes) m_clsTopRewResDic[{eRanking, iCycle}] = clsRes;
}

void RankingResponseManager::SetScoreReward(const Ref<RankingScoreRewardData>& clsRes, eRankingType eRanking,
                                            int iCycle) {
    if (clsRes) m_clsScoreRewResDic[{eRanking, iCycle}] = clsRes;
}

Ref<TopRankingData> RankingResponseManager::GetRankingTop(eRankingType eRanking, int iCycle) const {
    return FindList(m_clsRankTopResList, eRanking, iCycle);
}

Ref<FriendRankingData> RankingResponseManager::GetRankingFriend(eRankingType eRanking, int iCycle) const {
    return FindList(m_clsRankFriendResList, eRanking, iCycle);
}

Ref<RankingTopRewardData> RankingResponseManager::GetTopReward(eRankingType eRanking, int iCycle) const {
    return FindTable(m_clsTopRewResDic, eRanking, iCycle);
}

Ref<RankingScoreRewardData> RankingResponseManager::GetScoreReward(eRankingType eRanking, int iCycle) const {
    return FindTable(m_clsScoreRewResDic, eRanking, iCycle);
}

// The first source that has the pair answers. The screen is asked last, which gives the reward
// view a description even before any list has been loaded.
Ref<RankingMngInfo> RankingResponseManager::GetRankingMngInfo(eRankingType eRanking, int iCycle) const {
    if (const Ref<TopRankingData> top = GetRankingTop(eRanking, iCycle)) return top->INFO;
    if (const Ref<FriendRankingData> friends = GetRankingFriend(eRanking, iCycle)) return friends->INFO;
    const Handle<RankingUIManager> screen = RankingUIManager::Instance();
    return screen ? screen->GetRankingMngInfo(eRanking, iCycle) : nullptr;
}

// The first cached source decides, even if its SELF is null; later ones are then not asked. Score
// reward tables are not a source here.
Ref<RankingUserData> RankingResponseManager::GetMyRankingData(eRankingType eRanking, int iCycle) const {
    if (const Ref<TopRankingData> top = GetRankingTop(eRanking, iCycle)) return top->SELF;
    if (const Ref<FriendRankingData> friends = GetRankingFriend(eRanking, iCycle)) return friends->SELF;
    if (const Ref<RankingTopRewardData> rewards = GetTopReward(eRanking, iCycle)) return rewards->SELF;
    return nullptr;
}
