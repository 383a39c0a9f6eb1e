/*
 * Turns the dates of the latest started advent event into numbered seasons, ranks the scores kept
 * in the accounts against the catalog's rivals, and pays out a season once it has closed. Season
 * bounds are not stored but computed from the event at each call; a score is tied to its season by
 * event id and cycle number. An advent battle carries both numbers from its opening, so that
 * booking its score finds the same season again. The standings are also rebuilt at each call, for
 * the payout too, from the accounts in the store and the one held by the call.
 */
#include "sandbox/server/advent.h"

#include <algorithm>
#include <cmath>

#include "engine/base/copy.h"
#include "engine/base/format.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_quest.h"
#include "game/net/api/network_define.h"
#include "sandbox/server/action.h"
#include "sandbox/server/social.h"
#include "sandbox/server/spots.h"
#include "sandbox/server/store.h"

namespace sandbox {
namespace {

using Ranking::eRankingState;
using Ranking::eRankingType;

// Score times are kept in the accounts in this form and Rank compares them as text, so a new
// format must still sort by time and would not match the entries already saved.
std::string Written(DateTime date) {
    return date.ToString(NetworkDefine::ssDATE_FORMAT);
}

// False also when the enemy table is not loaded or lacks the row; StandsFor then shows the enemy,
// and OpenAdventBattle leaves its battle to the caller.
bool IsAdventBoss(int enemy) {
    const Ref<EnemyInfo> row = MasterData::Enemy ? MasterData::Enemy->Find(enemy) : nullptr;
    return row && row->IsAdventBattle();
}

// The season that runs now; none before the event, after it, or for an event without an advent ranking.
std::optional<AdventSeason> SeasonNow(const Catalog& catalog) {
    // Once the event is over, the newest season is still its last one, so the IsOpen test below is
    // what turns it into none.
    const int newest = NewestSeason(catalog);
    std::optional<AdventSeason> season = newest > 0 ? SeasonOf(catalog, newest) : std::nullopt;
    return season && season->IsOpen() ? season : std::nullopt;
}

// A rival's score moves a little from season to season, the same every time, so that a closed season keeps its
// standings.
int64_t RivalScore(const AdventRival& rival, int cycle) {
    constexpr int kSteps = 20;
    // Takes 0 to 3 twentieths off the score: for ID 3 in cycle 2, (3 + 2) % 4 is 1, so a SCORE of
    // 10000 becomes 10000 * 19 / 20 = 9500. Multiplying first keeps the integer division from
    // dropping the fraction 19 / 20 to 0.
    return rival.SCORE * (kSteps - (rival.ID + cycle) % 4) / kSteps;
}

// Gives the account's own entry, through which BookAdventScore changes it, or null when the player
// has no score in the season.
Ref<AdventScore> ScoreIn(const Account& account, const AdventSeason& season) {
    return account.adventScores.Find([&](const Ref<AdventScore>& held) {
        return held && held->EVENT == season.event->ID && held->CYC == season.cycle;
    });
}

// Has the player taken a quest of the boss's event that asks for the boss?
bool HasTakenQuestAgainst(const Account& account, int eventId, int enemy) {
    for (const Ref<QuestDetail>& quest : account.quests) {
        if (!quest || !quest->IsOrder()) continue;
        const Ref<MasterQuestInfo> row = MasterData::Quest ? MasterData::Quest->Find(quest->DF) : nullptr;
        // The same boss asked for by a quest of another event does not count.
        if (!row || row->EVENT != eventId) continue;
        for (const auto& target : row->ENM)
            if (target && target->DF == enemy) return true;
    }
    return false;
}

// Adds to what the present already holds. Rewards of a type other than these two are skipped
// without an error.
void Reward(PresentInfo& present, const List<Ref<RewardInfo>>& rewards) {
    for (const Ref<RewardInfo>& reward : rewards) {
        if (!reward) continue;
        if (reward->TYPE == static_cast<int>(Ranking::eRewardType::Item))
            present.ITEM.Add(MakeRef(PresentItemInfo{reward->DF, reward->CNT, reward->QTY, reward->TRT}));
        else if (reward->TYPE == static_cast<int>(Ranking::eRewardType::Wealth))
            present.WTH.Add(MakeRef(PresentWealthInfo{reward->DF, reward->CNT}));
    }
}

}  // namespace

// Both bounds belong to the season; SeasonOf ends it one second before the next one starts, so two
// seasons never share a moment.
bool AdventSeason::IsOpen() const {
    const DateTime now = DateTime::Now();
    return start <= now && now <= end;
}

// Not the opposite of IsOpen: a season that is still to come is neither open nor closed.
bool AdventSeason::IsClosed() const {
    return DateTime::Now() > end;
}

// An event that has ended stays the answer until another one starts, which keeps its last season
// available for standings and rewards. Of two with the same start, the one listed first wins.
Ref<QuestEvent> AdventEvent(const Catalog& catalog) {
    Ref<QuestEvent> latest;
    std::optional<DateTime> latestStart;
    for (const Ref<QuestEvent>& event : catalog.events) {
        const std::optional<DateTime> start = DateTime::Parse(event->START);
        // The event must have an advent ranking, a readable START, and have begun. Callers rely on
        // the first and use event->advent unchecked.
        if (!event->advent || !start || *start > DateTime::Now()) continue;
        if (!latestStart || *start > *latestStart) latest = event, latestStart = start;
    }
    return latest;
}

// With DAYS 7, cycle 3 starts 14 days after START and ends one second before day 21, or at END if
// that is earlier. A later season that has not begun is returned as well, so callers must ask
// IsOpen or IsClosed.
std::optional<AdventSeason> SeasonOf(const Catalog& catalog, int cycle) {
    const Ref<QuestEvent> event = AdventEvent(catalog);
    if (!event || cycle < 1 || event->advent->DAYS < 1) return std::nullopt;
    const std::optional<DateTime> start = DateTime::Parse(event->START), end = DateTime::Parse(event->END);
    if (!start || !end) return std::nullopt;
    AdventSeason season{.event = event, .cycle = cycle};
    season.start = start->AddDays((cycle - 1) * event->advent->DAYS);
    if (season.start > *end) return std::nullopt;
    season.end = std::min(season.start.AddDays(event->advent->DAYS).AddSeconds(-1), *end);
    return season;
}

// With DAYS 7 and 15.5 days gone, 15.5 / 7 rounds down to 2 and the season is 3. The test of DAYS
// also keeps the division from a zero.
int NewestSeason(const Catalog& catalog) {
    const Ref<QuestEvent> event = AdventEvent(catalog);
    if (!event || event->advent->DAYS < 1) return 0;
    const std::optional<DateTime> start = DateTime::Parse(event->START), end = DateTime::Parse(event->END);
    if (!start || !end) return 0;
    // Stopping the clock at END keeps the number from growing after the event.
    const DateTime last = std::min(DateTime::Now(), *end);
    return static_cast<int>(std::floor((last - *start).TotalDays() / event->advent->DAYS)) + 1;
}

// FACTOR gives the client the event's id, the value that BookAdventScore later compares with the
// FACTOR of a sent score. A season that is not open is told as Finish, and the update time of an
// open one is cut to the whole minute.
Ref<RankingMngInfo> SeasonInfo(const AdventSeason& season) {
    const DateTime now = DateTime::Now();
    return MakeRef(RankingMngInfo{
        .TYPE = eRankingType::AdventBattle,
        .CYC = season.cycle,
        .NA = season.event->advent->NA,
        .STATE = season.IsOpen() ? eRankingState::Opening : eRankingState::Finish,
        .START_DT = Written(season.start),
        .END_DT = Written(season.end),
        // The standings are counted at every request, so they are as new as the request.
        .LAST_UPDATE_DT =
            Written(season.IsOpen() ? now.Date().AddHours(now.Hour()).AddMinutes(now.Minute()) : season.end),
        .FACTOR = season.event->ID,
    });
}

// Scores of 900, 700, 700 and 500 get the ranks 1, 2, 2 and 4: a tie shares a rank, and the next
// lower score counts everyone above it.
List<Ref<RankingUserData>> Rank(std::vector<AdventEntry> entries) {
    std::ranges::stable_sort(entries, [](const AdventEntry& a, const AdventEntry& b) {
        if (a.row->SCORE != b.row->SCORE) return a.row->SCORE > b.row->SCORE;
        if (a.at != b.at) return a.at < b.at;  // both written in one form, so the texts sort as the times
        return a.row->ID < b.row->ID;
    });
    auto rows = List<Ref<RankingUserData>>::Empty();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool tied = i > 0 && entries[i].row->SCORE == entries[i - 1].row->SCORE;
        // Copying the rank of the row before carries it through a tie of more than two.
        entries[i].row->RANK = tied ? rows[static_cast<int>(i) - 1]->RANK : static_cast<int>(i) + 1;
        rows.Add(entries[i].row);
    }
    return rows;
}

// Both ends of a band are inclusive, and the first band that fits wins. A rank below 1 has none.
Ref<RankingRewardInfo> BandOf(const AdventRanking& ranking, int rank) {
    if (rank < 1) return nullptr;
    return ranking.ranks.Find(
        [&](const Ref<RankingRewardInfo>& band) { return band && band->RANK_MIN <= rank && rank <= band->RANK_MAX; });
}

List<Ref<RankingUserData>> AdventStandings(Call& call, const AdventSeason& season) {
    std::vector<AdventEntry> entries;
    for (const Ref<AdventRival>& rival : season.event->advent->rivals) {
        // A rival takes name, leader and title from the resident with its ID; without such a
        // resident it is left out.
        const Resident* resident = rival ? Resident::Find(rival->ID) : nullptr;
        if (!resident) continue;
        entries.push_back({MakeRef(RankingUserData{.ID = resident->uid,
                                                   .NA = std::string(resident->name),
                                                   .SCORE = RivalScore(*rival, season.cycle),
                                                   .CH = LeaderOf(*resident),
                                                   .TTL_DF = resident->titleDF,
                                                   .TTL_ST = resident->titleStep}),
                           Text("")});
    }
    // Goes through every user of the store, so the cost of one call grows with the number of
    // accounts.
    for (const int64_t uid : call.store.UserIds()) {
        // The asker's account comes from the call because it may hold changes of this request that
        // are not saved yet.
        const bool asker = call.account && uid == call.account->user.ID;
        const Ref<Account> account = asker ? call.account : call.store.LoadAccount(uid);
        const Ref<AdventScore> score = account ? ScoreIn(*account, season) : nullptr;
        if (!score) continue;
        entries.push_back({MakeRef(RankingUserData{.ID = uid,
                                                   .NA = account->user.NA,
                                                   .SCORE = score->HI,
                                                   .CH = LeaderOf(*account, asker),
                                                   .TTL_DF = account->title ? account->title->DF : 0,
                                                   .TTL_ST = account->title ? account->title->STP : 0}),
                           score->AT});
    }
    return Rank(std::move(entries));
}

// Enemies that are not advent bosses pass at once, without a look at season or account.
bool StandsFor(const Call& call, int enemy) {
    if (!IsAdventBoss(enemy)) return true;
    const std::optional<AdventSeason> season = SeasonNow(call.catalog);
    return season && call.account && HasTakenQuestAgainst(*call.account, season->event->ID, enemy);
}

// Null tells the caller to open another kind of battle, so a boss that does not stand must throw:
// a null would let the caller go on and draw ordinary enemies for it. EVENT in the battle is what
// later makes its finish book a score.
Ref<OpenBattle> OpenAdventBattle(const Call& call, const EnemyPlace& place, int level, int bt, int dungeon) {
    if (!IsAdventBoss(place.DF)) return nullptr;
    const std::optional<AdventSeason> season = SeasonNow(call.catalog);
    if (!season || !StandsFor(call, place.DF)) throw Refusal{"その敵はいません。"};
    // IsAdventBoss has already found this row, and StandsFor has checked that the call has an
    // account.
    const Ref<EnemyInfo> row = MasterData::Enemy->Find(place.DF);
    auto enemies = List<Ref<BattleEnemyInfo>>::Empty();
    enemies.Add(MakeRef(BattleEnemyInfo{.NO = 1, .DF = place.DF, .LV = level, .SPEC = row->GetParam(level)}));
    return MakeRef(OpenBattle{.BT = bt,
                              .DGN = dungeon,
                              .OWN = call.account->user.ID,
                              .ENM = enemies,
                              .EVENT = season->event->ID,
                              .CYC = season->cycle});
}

// The refusals all come before the first change to the scores. The season is the one the battle
// was opened in, so a battle begun in cycle 2 and finished in cycle 3 is refused, not booked to
// cycle 3.
Ref<BattleFinish::HighScore> BookAdventScore(Call& call, const OpenBattle& battle,
                                             const Ref<APIBattleFinish::Request::Score>& score) {
    if (!score) throw Refusal{"スコアが送られていません。"};
    if (score->FACTOR != battle.EVENT) throw Refusal{"そのランキングは開催されていません。"};
    if (score->SCORE < 0) throw Refusal{"スコアが正しくありません。"};
    const std::optional<AdventSeason> season = SeasonOf(call.catalog, battle.CYC);
    // SeasonOf looks at the latest event, which may have changed since the battle began, so the
    // event's id is compared too.
    if (!season || season->event->ID != battle.EVENT || !season->IsOpen())
        throw Refusal{"イベントの集計期間が終了したため、スコアは記録されませんでした。"};
    Account& account = *call.account;
    Ref<AdventScore> best = ScoreIn(account, *season);
    // HI is read before the entry is updated: with a best of 5000 and a new score of 6000 the
    // reply says HI 5000 and NOW 6000, while the account then holds 6000.
    const auto result = MakeRef(BattleFinish::HighScore{.FACTOR = battle.EVENT, .HI = best ? best->HI : 0, .NOW = 0});
    result->NOW = score->SCORE;
    // A first score is booked even when it is 0, which puts the player into the standings.
    if (!best) {
        best = MakeRef(AdventScore{.EVENT = battle.EVENT, .CYC = battle.CYC, .PT = List<int>::Empty()});
        account.adventScores.Add(best);
    } else if (score->SCORE <= best->HI) {
        // An equal score changes nothing either, so the earlier time, which decides the order
        // within a tie, is kept.
        return result;
    }
    best->HI = score->SCORE;
    best->AT = Written(DateTime::Now());
    // The party belongs to the best score and is replaced along with it.
    best->PT = List<int>::Empty();
    for (const Ref<FormationInfo>& slot : account.party.FRM)
        if (slot && slot->DF != 0) best->PT.Add(slot->DF);
    return result;
}

void SendAdventRewards(Call& call) {
    Account& account = *call.account;
    for (const Ref<AdventScore>& score : account.adventScores) {
        if (!score || score->PAID) continue;
        const std::optional<AdventSeason> season = SeasonOf(call.catalog, score->CYC);
        // A score whose season is still open stays unpaid and is looked at again at the next call.
        if (!season || season->event->ID != score->EVENT || !season->IsClosed()) continue;
        const List<Ref<RankingUserData>> standings = AdventStandings(call, *season);
        const Ref<RankingUserData> own =
            standings.Find([&](const Ref<RankingUserData>& row) { return row->ID == account.user.ID; });
        const AdventRanking& ranking = *season->event->advent;
        const std::string name = fmt::format("降臨バトル第{}回", season->cycle);
        if (const Ref<RankingRewardInfo> band = own ? BandOf(ranking, own->RANK) : nullptr) {
            PresentInfo& present = SendPresent(account, fmt::format("{} {}位の報酬", name, own->RANK),
                                               "ランキングの順位に応じた報酬です。");
            Reward(present, band->REW);
        }
        // Thresholds add up, each with a present of its own: a best of 5000 with thresholds at
        // 1000, 3000 and 10000 brings two.
        for (const Ref<RankingScoreRewardInfo>& threshold : ranking.scores) {
            if (!threshold || threshold->SCORE > score->HI) continue;
            PresentInfo& present =
                SendPresent(account, fmt::format("{} スコア{}の報酬", name, Format::Number(threshold->SCORE, "N0")),
                            "到達したスコアに応じた報酬です。");
            Reward(present, threshold->REW);
        }
        // Set even when no band or threshold applied, so that the season's standings are not built
        // again for this score.
        score->PAID = true;
    }
}

}  // namespace sandbox
