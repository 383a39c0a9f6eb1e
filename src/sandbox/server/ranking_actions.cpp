// Rankings. The sandbox ranks what it knows, of every account and of the residents: the academy points are the party's
// experience, and the alchemists' the points that syntheses have earned. It keeps no history, so the cycles before the
// running one hold only the residents' results.
#include <algorithm>

#include "engine/base/date_time.h"
#include "game/net/api/network_define.h"
#include "game/net/api/ranking_api.h"
#include "game/net/schema/progress.h"
#include "sandbox/server/action.h"
#include "sandbox/server/social.h"
#include "sandbox/server/store.h"

namespace sandbox {
namespace {

using Ranking::eRankingState;
using Ranking::eRankingType;

// The first month that the rankings ran; its cycle is 1.
constexpr int kFirstYear = 2024;
constexpr int kFirstMonth = 1;
constexpr int kTopRows = 100;
const std::vector<eRankingType> kKinds{eRankingType::MonthlyContribute, eRankingType::MonthlyAlchemist};

struct Band {
    int min, max;
    int wealth, count;
};
const std::vector<Band> kBands{
    {1, 1, int(EWealthKind::eCALL), 500},
    {2, 3, int(EWealthKind::eCALL), 300},
    {4, 10, int(EWealthKind::eCALL), 100},
    {11, 100, int(EWealthKind::eETHER), 5000},
};
const std::vector<std::pair<int64_t, int>> kThresholds{
    {1'000, 1'000}, {5'000, 3'000}, {10'000, 5'000}, {30'000, 10'000}};

Ref<RewardInfo> Currency(int kind, int count) {
    const auto reward = MakeRef<RewardInfo>();
    reward->TYPE = static_cast<int>(Ranking::eRewardType::Wealth);
    reward->DF = kind;
    reward->CNT = count;
    return reward;
}

int CycleNow() {
    const DateTime now = DateTime::Now();
    return (now.Year() - kFirstYear) * 12 + now.Month() - kFirstMonth + 1;
}

DateTime StartOf(int cycle) {
    return DateTime(kFirstYear, kFirstMonth, 1).AddMonths(cycle - 1);
}

std::string Written(DateTime date) {
    return date.ToString(NetworkDefine::ssDATE_FORMAT);
}

Ref<RankingMngInfo> InfoOf(eRankingType type, int cycle) {
    const int now = CycleNow();
    if (cycle < 1 || cycle > now || std::find(kKinds.begin(), kKinds.end(), type) == kKinds.end())
        throw Refusal{"このランキングは開催されていません。"};
    const DateTime start = StartOf(cycle);
    const DateTime end = start.AddMonths(1).AddSeconds(-1);
    const DateTime current = DateTime::Now();
    return MakeRef(RankingMngInfo{
        .TYPE = type,
        .CYC = cycle,
        .NA = type == eRankingType::MonthlyContribute ? "アカデミーPTランキング" : "錬金術士ランキング",
        .STATE = cycle == now ? eRankingState::Opening : eRankingState::Finish,
        .START_DT = Written(start),
        .END_DT = Written(end),
        .LAST_UPDATE_DT = Written(cycle == now ? current.Date().AddHours(current.Hour()) : end),
    });
}

int64_t ScoreOf(const Account& account, eRankingType type) {
    if (type == eRankingType::MonthlyAlchemist) return account.alchemyPoints;
    int64_t experience = 0;
    for (const Ref<PartyMember>& member : account.party.MMB)
        if (member) experience += member->EXP;
    return experience;
}

// The face of a row. The asker's own avatar is drawn from its look by the client; anyone else's is sent as the face
// of its gender, which is the id of that look.
int LeaderOf(const Account& account, bool asker) {
    const int leader = account.party.FRM.empty() ? Account::kAvatar : account.party.FRM[0]->DF;
    const Ref<PartyMember> avatar = account.Avatar();
    if (leader != Account::kAvatar || asker || !avatar || avatar->GEN < 1) return leader;
    return avatar->GEN;
}

// The residents are led by the companions in turn.
int LeaderOf(const Resident& resident) {
    constexpr int kFirstCompanion = 3;
    constexpr int kCompanions = 4;
    const auto& all = Resident::All();
    const auto index = std::find_if(all.begin(), all.end(), [&](const Resident& r) { return r.uid == resident.uid; });
    return kFirstCompanion + static_cast<int>(index - all.begin()) % kCompanions;
}

// Everyone with a score, best first; equal scores go by id.
List<Ref<RankingUserData>> Standings(Call& call, eRankingType type, int cycle) {
    auto rows = List<Ref<RankingUserData>>::Empty();
    for (const Resident& resident : Resident::All()) {
        const int64_t points = type == eRankingType::MonthlyAlchemist ? resident.alchemyPoints : resident.academyPoints;
        // Earlier months come out a little lower, the same every time.
        const int64_t score = points * (10 + (resident.uid + cycle) % 4) / (cycle == CycleNow() ? 10 : 13);
        rows.Add(MakeRef(RankingUserData{
            .ID = resident.uid, .NA = std::string(resident.name), .SCORE = score, .CH = LeaderOf(resident)}));
    }
    if (cycle == CycleNow()) {
        for (const int64_t uid : call.store.UserIds()) {
            const Ref<Account> account = uid == call.account->user.ID ? call.account : call.store.LoadAccount(uid);
            if (!account) continue;
            rows.Add(MakeRef(RankingUserData{.ID = uid,
                                             .NA = account->user.NA,
                                             .SCORE = ScoreOf(*account, type),
                                             .CH = LeaderOf(*account, account == call.account)}));
        }
    }
    rows.RemoveAll([](const Ref<RankingUserData>& row) { return row->SCORE <= 0; });
    rows.Sort([](const auto& a, const auto& b) { return a->SCORE != b->SCORE ? a->SCORE > b->SCORE : a->ID < b->ID; });
    for (int i = 0; i < rows.Count(); ++i) rows[i]->RANK = i + 1;
    return rows;
}

Ref<RankingUserData> SelfIn(const List<Ref<RankingUserData>>& rows, const Account& me) {
    if (const Ref<RankingUserData> mine = rows.Find([&](const auto& row) { return row->ID == me.user.ID; }))
        return mine;
    return MakeRef(RankingUserData{.ID = me.user.ID, .NA = me.user.NA, .CH = LeaderOf(me, true)});
}

void ShowSummary(Call&, RankingSummaryResponse& reply) {
    reply.API = MakeRef<RankingInfoList>();
    reply.API->LIST = List<Ref<RankingMngInfo>>::Empty();
    for (const eRankingType type : kKinds)
        for (int cycle = 1; cycle <= CycleNow(); ++cycle) reply.API->LIST.Add(InfoOf(type, cycle));
}

void ShowTop(Call& call, const RankingCycleRequest& request, RankingTopShowResponse& reply) {
    const Ref<RankingMngInfo> info = InfoOf(request.TYPE, request.CYC);
    const List<Ref<RankingUserData>> rows = Standings(call, request.TYPE, request.CYC);
    reply.API = MakeRef<TopRankingData>();
    reply.API->INFO = info;
    reply.API->SELF = SelfIn(rows, *call.account);
    reply.API->LIST = List<Ref<RankingUserData>>::Empty();
    for (int i = 0; i < rows.Count() && i < kTopRows; ++i) reply.API->LIST.Add(rows[i]);
}

void ShowFriends(Call& call, const RankingCycleRequest& request, RankingFriendShowResponse& reply) {
    const Ref<RankingMngInfo> info = InfoOf(request.TYPE, request.CYC);
    const List<Ref<RankingUserData>> rows = Standings(call, request.TYPE, request.CYC);
    const Account& me = *call.account;
    const auto isFriend = [&](int64_t uid) {
        return me.relations.Exists(
            [&](const auto& r) { return r->UID == uid && r->FRD == int(EFriendState::eFRIEND); });
    };
    reply.API = MakeRef<FriendRankingData>();
    reply.API->INFO = info;
    reply.API->SELF = SelfIn(rows, me);
    reply.API->LIST = rows.FindAll([&](const auto& row) { return row->ID == me.user.ID || isFriend(row->ID); });
}

void ShowRankRewards(Call& call, const RankingCycleRequest& request, RankingTopRewardShowResponse& reply) {
    InfoOf(request.TYPE, request.CYC);
    const List<Ref<RankingUserData>> rows = Standings(call, request.TYPE, request.CYC);
    reply.API = MakeRef<RankingTopRewardData>();
    reply.API->SELF = SelfIn(rows, *call.account);
    reply.API->REW = List<Ref<RankingRewardInfo>>::Empty();
    for (const Band& band : kBands) {
        const Ref<RankingUserData> border = rows.At(band.max - 1);
        reply.API->REW.Add(MakeRef(RankingRewardInfo{
            .RANK_MIN = band.min,
            .RANK_MAX = band.max,
            .REW = {Currency(band.wealth, band.count)},
            .BD_SCORE = border ? border->SCORE : 0,
        }));
    }
}

void ShowScoreRewards(Call&, const RankingCycleRequest& request, RankingScoreRewardShowResponse& reply) {
    InfoOf(request.TYPE, request.CYC);
    reply.API = MakeRef<RankingScoreRewardData>();
    reply.API->REW_SCORE = List<Ref<RankingScoreRewardInfo>>::Empty();
    for (const auto& [score, ether] : kThresholds) {
        reply.API->REW_SCORE.Add(MakeRef(RankingScoreRewardInfo{
            .SCORE = score,
            .REW = {Currency(int(EWealthKind::eETHER), ether)},
        }));
    }
}

const ActionTable kRankingActions{
    Serve<APIHomeRankingSummary>(ShowSummary),
    Serve<APIHomeRankingTopShow>(ShowTop),
    Serve<APIHomeRankingFriendShow>(ShowFriends),
    Serve<APIHomeRankingTopRewardShow>(ShowRankRewards),
    Serve<APIHomeRankingScoreRewardShow>(ShowScoreRewards),
};

}  // namespace
}  // namespace sandbox
