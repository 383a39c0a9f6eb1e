// Rankings. The sandbox ranks what it knows, of every account and of the residents: the academy points are those that
// cleared quests have paid, and the alchemists' the points that syntheses have earned. It keeps no history of those, so
// the cycles before the running one hold only the residents' results. The advent battle's seasons keep every score
// (advent.cpp).
#include <algorithm>

#include "engine/base/copy.h"

#include "engine/base/date_time.h"
#include "game/net/api/network_define.h"
#include "game/net/api/ranking_api.h"
#include "game/net/schema/progress.h"
#include "sandbox/server/action.h"
#include "sandbox/server/advent.h"
#include "sandbox/server/social.h"
#include "sandbox/server/store.h"

namespace sandbox {
namespace {

using Ranking::eRankingState;
using Ranking::eRankingType;

// The first month that the rankings ran; its cycle is 1.
constexpr int kFirstYear = 2024;
constexpr int kFirstMonth = 1;
// Caps only the list of ShowTop. The player's own row is looked up in the full standings, so a
// rank of 250 still shows there.
constexpr int kTopRows = 100;
// The advent battle's seasons that the summary lists: the newest and those that the past pages can show.
constexpr int kAdventSeasonsListed = 7;
// The types that run in monthly cycles. InfoOf refuses a type that is neither listed here nor the
// advent battle, so a new monthly type has to be added here, and ScoreOf and Standings have to
// know which points it ranks.
const std::vector<eRankingType> kKinds{eRankingType::MonthlyContribute, eRankingType::MonthlyAlchemist};

// Both ends of the rank range are inclusive; wealth holds an EWealthKind as an int and count the
// amount of it.
struct Band {
    int min, max;
    int wealth, count;
};
// The bands follow one another without gap or overlap, so a rank falls into one band at most; from
// rank 101 on there is none.
const std::vector<Band> kBands{
    {1, 1, int(EWealthKind::eCALL), 500},
    {2, 3, int(EWealthKind::eCALL), 300},
    {4, 10, int(EWealthKind::eCALL), 100},
    {11, 100, int(EWealthKind::eETHER), 5000},
};
// Pairs of the score to reach and the ether given for it, lowest score first.
const std::vector<std::pair<int64_t, int>> kThresholds{
    {1'000, 1'000}, {5'000, 3'000}, {10'000, 5'000}, {30'000, 10'000}};

Ref<RewardInfo> Currency(int kind, int count) {
    const auto reward = MakeRef<RewardInfo>();
    reward->TYPE = static_cast<int>(Ranking::eRewardType::Wealth);
    reward->DF = kind;
    reward->CNT = count;
    return reward;
}

// Cycles count calendar months from 1. March 2025 gives (2025 - 2024) * 12 + 3 - 1 + 1 = 15, and
// StartOf(15) goes 14 months on from January 2024, back to 1 March 2025; the two must stay inverse
// to each other.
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

// An empty result means only that the type is not the advent battle, so callers branch on it. A
// season that cannot be found, or that lies beyond the newest one, throws instead and never
// reaches them as empty.
std::optional<AdventSeason> AdventSeasonOf(const Call& call, eRankingType type, int cycle) {
    if (type != eRankingType::AdventBattle) return std::nullopt;
    std::optional<AdventSeason> season = SeasonOf(call.catalog, cycle);
    if (!season || cycle > NewestSeason(call.catalog)) throw Refusal{"このランキングは開催されていません。"};
    return season;
}

// Also serves as the check of type and cycle: it throws for a pair that has no ranking, and
// Standings relies on that, since it does not test the range of a monthly cycle itself.
Ref<RankingMngInfo> InfoOf(const Call& call, eRankingType type, int cycle) {
    if (const std::optional<AdventSeason> season = AdventSeasonOf(call, type, cycle)) return SeasonInfo(*season);
    const int now = CycleNow();
    if (cycle < 1 || cycle > now || std::find(kKinds.begin(), kKinds.end(), type) == kKinds.end())
        throw Refusal{"このランキングは開催されていません。"};
    const DateTime start = StartOf(cycle);
    // The last second of the month, so that cycles do not overlap: cycle 1 ends on 31 January 2024
    // at 23:59:59.
    const DateTime end = start.AddMonths(1).AddSeconds(-1);
    // For the running cycle this is cut to the whole minute below: 14:37:52 is written as
    // 14:37:00. A finished cycle carries its end instead.
    const DateTime current = DateTime::Now();
    return MakeRef(RankingMngInfo{
        .TYPE = type,
        .CYC = cycle,
        .NA = type == eRankingType::MonthlyContribute ? "アカデミーPTランキング" : "錬金術士ランキング",
        .STATE = cycle == now ? eRankingState::Opening : eRankingState::Finish,
        .START_DT = Written(start),
        .END_DT = Written(end),
        // The standings are counted at every request, so they are as new as the request.
        .LAST_UPDATE_DT =
            Written(cycle == now ? current.Date().AddHours(current.Hour()).AddMinutes(current.Minute()) : end),
    });
}

// Any type but the alchemists' falls through to the academy points. The advent battle does not get
// here, because Standings returns before it.
int64_t ScoreOf(const Account& account, eRankingType type) {
    return type == eRankingType::MonthlyAlchemist ? account.alchemyPoints : account.academyPoints;
}

// Everyone with a score, best first; equal scores go by id. Each wears the title of the profile, as in every ranking.
List<Ref<RankingUserData>> Standings(Call& call, eRankingType type, int cycle) {
    if (const std::optional<AdventSeason> season = AdventSeasonOf(call, type, cycle))
        return AdventStandings(call, *season);
    auto rows = List<Ref<RankingUserData>>::Empty();
    for (const Resident& resident : Resident::All()) {
        // The factor below is 10 to 13, picked by id and cycle, so a resident's score varies by
        // month yet repeats at each request. With 1300 points and a remainder of 2, the running
        // cycle gives 1300 * 12 / 10 = 1560 and an earlier one 1300 * 12 / 13 = 1200.
        const int64_t points = type == eRankingType::MonthlyAlchemist ? resident.alchemyPoints : resident.academyPoints;
        // Earlier months come out a little lower, the same every time.
        const int64_t score = points * (10 + (resident.uid + cycle) % 4) / (cycle == CycleNow() ? 10 : 13);
        rows.Add(MakeRef(RankingUserData{.ID = resident.uid,
                                         .NA = std::string(resident.name),
                                         .SCORE = score,
                                         .CH = LeaderOf(resident),
                                         .TTL_DF = resident.titleDF,
                                         .TTL_ST = resident.titleStep}));
    }
    if (cycle == CycleNow()) {
        for (const int64_t uid : call.store.UserIds()) {
            // The caller's row is built from the account object of the call itself. The pointer
            // comparison further down depends on this to tell LeaderOf which row is the caller's.
            const Ref<Account> account = uid == call.account->user.ID ? call.account : call.store.LoadAccount(uid);
            if (!account) continue;
            rows.Add(MakeRef(RankingUserData{.ID = uid,
                                             .NA = account->user.NA,
                                             .SCORE = ScoreOf(*account, type),
                                             .CH = LeaderOf(*account, account == call.account),
                                             .TTL_DF = account->title ? account->title->DF : 0,
                                             .TTL_ST = account->title ? account->title->STP : 0}));
        }
    }
    // Has to come before the ranks are numbered, or the dropped rows would leave gaps. A player
    // without points is therefore missing from the rows, which SelfIn makes up for.
    rows.RemoveAll([](const Ref<RankingUserData>& row) { return row->SCORE <= 0; });
    // The id as second key leaves no ties: two players with 500 points get ranks 4 and 5, not a
    // shared 4, and in the same order at each request.
    rows.Sort([](const auto& a, const auto& b) { return a->SCORE != b->SCORE ? a->SCORE > b->SCORE : a->ID < b->ID; });
    for (int i = 0; i < rows.Count(); ++i) rows[i]->RANK = i + 1;
    return rows;
}

Ref<RankingUserData> SelfIn(const List<Ref<RankingUserData>>& rows, const Account& me) {
    if (const Ref<RankingUserData> mine = rows.Find([&](const auto& row) { return row->ID == me.user.ID; }))
        return mine;
    // Reached when the player has no score, and in earlier monthly cycles, for which no accounts
    // are ranked. Score and rank keep their defaults.
    return MakeRef(RankingUserData{.ID = me.user.ID, .NA = me.user.NA, .CH = LeaderOf(me, true)});
}

void ShowSummary(Call& call, RankingSummaryResponse& reply) {
    reply.API = MakeRef<RankingInfoList>();
    reply.API->LIST = List<Ref<RankingMngInfo>>::Empty();
    for (const eRankingType type : kKinds)
        for (int cycle = 1; cycle <= CycleNow(); ++cycle) reply.API->LIST.Add(InfoOf(call, type, cycle));
    const int newest = NewestSeason(call.catalog);
    // With 10 as the newest season this lists 4 to 10. With 3 the start would be -3 and is raised
    // to 1, and with 0 the loop does not run.
    for (int cycle = std::max(1, newest - kAdventSeasonsListed + 1); cycle <= newest; ++cycle)
        reply.API->LIST.Add(InfoOf(call, eRankingType::AdventBattle, cycle));
}

void ShowTop(Call& call, const RankingCycleRequest& request, RankingTopShowResponse& reply) {
    // Comes first so that a bad type or cycle is refused before any standings are counted.
    const Ref<RankingMngInfo> info = InfoOf(call, request.TYPE, request.CYC);
    const List<Ref<RankingUserData>> rows = Standings(call, request.TYPE, request.CYC);
    reply.API = MakeRef<TopRankingData>();
    reply.API->INFO = info;
    reply.API->SELF = SelfIn(rows, *call.account);
    reply.API->LIST = List<Ref<RankingUserData>>::Empty();
    for (int i = 0; i < rows.Count() && i < kTopRows; ++i) reply.API->LIST.Add(rows[i]);
}

void ShowFriends(Call& call, const RankingCycleRequest& request, RankingFriendShowResponse& reply) {
    const Ref<RankingMngInfo> info = InfoOf(call, request.TYPE, request.CYC);
    const List<Ref<RankingUserData>> rows = Standings(call, request.TYPE, request.CYC);
    const Account& me = *call.account;
    const auto isFriend = [&](int64_t uid) {
        return me.relations.Exists(
            [&](const auto& r) { return r->UID == uid && r->FRD == int(EFriendState::eFRIEND); });
    };
    reply.API = MakeRef<FriendRankingData>();
    reply.API->INFO = info;
    reply.API->SELF = SelfIn(rows, me);
    // The rows keep their ranks from the full standings, so the list may run 5, 40, 212. The
    // player appears in it only with a score.
    reply.API->LIST = rows.FindAll([&](const auto& row) { return row->ID == me.user.ID || isFriend(row->ID); });
}

// The border of a band is the lowest score that holds one of its ranks now; 0 while nobody does.
int64_t BorderOf(const List<Ref<RankingUserData>>& rows, int firstRank, int lastRank) {
    // The rows come best first, so the last match is the lowest score. For ranks 2 to 3 with 900
    // and 700 the border is 700; if nobody holds rank 3 it is 900.
    int64_t border = 0;
    for (const Ref<RankingUserData>& row : rows)
        if (row->RANK >= firstRank && row->RANK <= lastRank) border = row->SCORE;
    return border;
}

void ShowRankRewards(Call& call, const RankingCycleRequest& request, RankingTopRewardShowResponse& reply) {
    // Called only for its refusal; the result is not needed.
    InfoOf(call, request.TYPE, request.CYC);
    const List<Ref<RankingUserData>> rows = Standings(call, request.TYPE, request.CYC);
    reply.API = MakeRef<RankingTopRewardData>();
    reply.API->SELF = SelfIn(rows, *call.account);
    reply.API->REW = List<Ref<RankingRewardInfo>>::Empty();
    if (const std::optional<AdventSeason> season = AdventSeasonOf(call, request.TYPE, request.CYC)) {
        for (const Ref<RankingRewardInfo>& band : season->event->advent->ranks) {
            // The border is written into a copy, so that the event's own band keeps its definition
            // and does not carry one request's standings into the next.
            const Ref<RankingRewardInfo> shown = DeepCopy(band);
            shown->BD_SCORE = BorderOf(rows, band->RANK_MIN, band->RANK_MAX);
            reply.API->REW.Add(shown);
        }
        return;
    }
    for (const Band& band : kBands) {
        reply.API->REW.Add(MakeRef(RankingRewardInfo{
            .RANK_MIN = band.min,
            .RANK_MAX = band.max,
            .REW = {Currency(band.wealth, band.count)},
            .BD_SCORE = BorderOf(rows, band.min, band.max),
        }));
    }
}

void ShowScoreRewards(Call& call, const RankingCycleRequest& request, RankingScoreRewardShowResponse& reply) {
    // As for the rank rewards, called only to refuse a ranking that does not exist.
    InfoOf(call, request.TYPE, request.CYC);
    reply.API = MakeRef<RankingScoreRewardData>();
    reply.API->REW_SCORE = List<Ref<RankingScoreRewardInfo>>::Empty();
    if (const std::optional<AdventSeason> season = AdventSeasonOf(call, request.TYPE, request.CYC)) {
        reply.API->REW_SCORE = DeepCopy(season->event->advent->scores);
        return;
    }
    for (const auto& [score, ether] : kThresholds) {
        reply.API->REW_SCORE.Add(MakeRef(RankingScoreRewardInfo{
            .SCORE = score,
            .REW = {Currency(int(EWealthKind::eETHER), ether)},
        }));
    }
}

// The party with which a ranked player reached the best score of the event's newest season that holds one, or, for a
// resident, its own. A player without a score shows the party that leads it now.
void ShowAdventParty(Call& call, const APIRankingPartyInfoShow::Request& request, RankingPartyInfoShowResponse& reply) {
    const Ref<QuestEvent> event = AdventEvent(call.catalog);
    if (!event || event->ID != request.FACTOR) throw Refusal{"このランキングは開催されていません。"};
    Ref<Account> account;
    // Residents are looked up first and turned into an account, so that the rest of the function
    // treats them and players alike.
    if (const Resident* resident = Resident::Find(request.TARGET_ID))
        account = MakeRef(resident->AsAccount());
    else
        account = request.TARGET_ID == call.account->user.ID ? call.account : call.store.LoadAccount(request.TARGET_ID);
    if (!account) throw Refusal{"そのプレイヤーは見つかりません。"};
    // The fallback is the current formation without its empty slots, which are null or have a DF
    // of 0.
    List<int> party = List<int>::Empty();
    for (const Ref<FormationInfo>& slot : account->party.FRM)
        if (slot && slot->DF != 0) party.Add(slot->DF);
    // Scores may come in any order, as the highest cycle wins. One without a party is passed over:
    // with a party in cycle 3 and none in cycle 5, the party of cycle 3 is shown.
    int newest = 0;
    for (const Ref<AdventScore>& score : account->adventScores)
        if (score && score->EVENT == event->ID && score->CYC > newest && !score->PT.empty()) {
            newest = score->CYC;
            party = score->PT;
        }
    UserDetail profile;
    FillDetail(*account, profile);
    reply.API = MakeRef<RankingPartyInfoData>();
    // Copies just the base part of the profile, so the further fields of UserDetail stay out of
    // the reply.
    reply.API->RANKING_PROFILE = MakeRef<UserDetailBase>(static_cast<const UserDetailBase&>(profile));
    reply.API->RANK_PARTY_INFO = List<Ref<PartyCharaInfo>>::Empty();
    // Members are looked up in the account as it is now, even for a party from an earlier season;
    // one that is not found there is left out, so the list can be shorter than the party was.
    for (const int df : party)
        if (const Ref<PartyMember> member = account->party.GetMember(df))
            reply.API->RANK_PARTY_INFO.Add(PartyCharaInfoOf(*account, *member));
}

const ActionTable kRankingActions{
    Serve<APIHomeRankingSummary>(ShowSummary),
    Serve<APIHomeRankingTopShow>(ShowTop),
    Serve<APIHomeRankingFriendShow>(ShowFriends),
    Serve<APIHomeRankingTopRewardShow>(ShowRankRewards),
    Serve<APIHomeRankingScoreRewardShow>(ShowScoreRewards),
    Serve<APIHomeRankingPartyInfoShow>(ShowAdventParty),
};

}  // namespace
}  // namespace sandbox
