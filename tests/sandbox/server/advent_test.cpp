/*
 * Checks the advent boss ranking, first through the ranking functions alone and then through a
 * running sandbox server. On the server a player is offered quests, enters a field, takes the
 * event's quest, starts the boss battle and finishes it with a score, in that order, because the
 * boss is missing until the quest is taken and a finish needs an open battle. The booked best
 * scores, ranked with the fixed scores of four residents, make up the board and decide the
 * rewards. Moving the server's clock closes a season, which turns late scores away and puts the
 * rewards into the present box.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/date_time.h"
#include "game/assets/master/master_data.h"
#include "game/net/api/battle_api.h"
#include "game/net/api/field_api.h"
#include "game/net/api/home_api.h"
#include "game/net/api/quest_api.h"
#include "game/net/api/ranking_api.h"
#include "sandbox/server/advent.h"
#include "sandbox/server/sandbox_fixture.h"
#include "sandbox/server/store.h"

namespace {

using Ranking::eRankingState;
using Ranking::eRankingType;

// Also sent as the factor of a score, where it names the ranking the score is for; a finish with
// another factor is refused.
constexpr int kEvent = 1;
constexpr int kQuest = 700001003;  // the event's quest against its advent boss
constexpr int kBoss = 5;
constexpr int kBossSpot = 4;  // its place by the lakeside
constexpr int kLakeside = 1;
// Seasons are numbered from 1 and the summary lists each one begun, so this is also the number of
// advent entries expected while the season is open.
constexpr int kSeason = 2;  // the sandbox's clock starts on its first day
constexpr int kGems = 1;
constexpr int kEther = 2;
constexpr int kFeather = 11;  // the revive feather

Ref<RankingUserData> Row(int64_t id, int64_t score) {
    return MakeRef(RankingUserData{.ID = id, .SCORE = score});
}

// Each case: the scores, with when each was reached ("" for a rival), and the ids in order with their ranks.
struct StandingCase {
    const char* what;
    std::vector<std::tuple<int64_t, int64_t, const char*>> entries;
    std::vector<std::pair<int64_t, int>> expected;
};

// A rank is one more than the number of better scores. In the tie case 700 is first, both scores
// of 500 get rank 2, with id 3 ahead because it got there an hour earlier, and 100 gets rank 4. A
// rival's empty time sorts before any real one.
TEST(AdventStandings, BestFirstEqualScoresShareTheirRankInTheOrderTheyWereReached) {
    const StandingCase cases[] = {
        {"best first", {{1, 100, "a"}, {2, 300, "a"}, {3, 200, "a"}}, {{2, 1}, {3, 2}, {1, 3}}},
        {"a tie shares the better rank and the next rank skips it",
         {{1, 500, "2024-04-01 10:00:00"}, {2, 700, ""}, {3, 500, "2024-04-01 09:00:00"}, {4, 100, ""}},
         {{2, 1}, {3, 2}, {1, 2}, {4, 4}}},
        {"a rival reached its score first; then the lower id",
         {{9, 50, "2024-04-01 09:00:00"}, {8, 50, ""}, {7, 50, ""}},
         {{7, 1}, {8, 1}, {9, 1}}},
        {"nobody", {}, {}},
    };
    for (const StandingCase& c : cases) {
        std::vector<sandbox::AdventEntry> entries;
        // Row leaves the rank unset, so the ranks compared below can only come from Rank.
        for (const auto& [id, score, at] : c.entries) entries.push_back({Row(id, score), Text(at)});
        const List<Ref<RankingUserData>> rows = sandbox::Rank(entries);
        std::vector<std::pair<int64_t, int>> got;
        for (const auto& row : rows) got.emplace_back(row->ID, row->RANK);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(AdventStandings, EachRankFindsItsBandOfTheSampleEvent) {
    MasterData::LoadFromFolder();
    const sandbox::Catalog catalog = sandbox::Catalog::Load();
    const Ref<sandbox::QuestEvent> event = catalog.events.Find([](const auto& e) { return e->ID == kEvent; });
    ASSERT_TRUE(event && event->advent);
    // The sample event has four bands, starting at ranks 1, 2, 4 and 11 and ending at 100. The
    // cases take both ends of each band, so a bound that is off by one shows.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 4}, {10, 4}, {11, 11}, {100, 11}};
    for (const auto& [rank, bandStart] : cases) {
        const Ref<RankingRewardInfo> band = sandbox::BandOf(*event->advent, rank);
        ASSERT_TRUE(band) << rank;
        EXPECT_EQ(band->RANK_MIN, bandStart) << rank;
    }
    // Ranks start at 1, so 0 and negative ones belong to no band, nor does the first rank past the
    // last band.
    for (const int rank : {0, -1, 101}) EXPECT_FALSE(sandbox::BandOf(*event->advent, rank)) << rank;
}

// Players who take the event's quest, fight its boss and book their scores.
class AdventServer : public SandboxTest {
protected:
    // The player is declared before m_sent, so Arrive runs while the counter is not yet
    // initialised and must not call Finish.
    AdventServer() : player(Arrive("1", "room-a")) {}

    // A new player who has been offered the event's quests, by the lakeside.
    Device Arrive(const char* member, const char* room) {
        Device device = NewPlayer(member);
        // The quests have to be offered before Quest2Start can take one; this only offers them, so
        // the boss is not there yet.
        EXPECT_EQ(device.Send<APIHomeQuest2Fill>().ERR, 0);
        Enter(device, room);
        return device;
    }

    // Creates the room and enters its first field with the room id from the answer. If the
    // creation fails, room id 0 keeps the call from reading a null answer, and the test has failed
    // already. The returned field shows what this player sees, which can change with the quests
    // taken.
    Ref<FieldData> Enter(Device& device, const char* room) {
        const auto made = device.Send<APIExploreRoomCreate>({.PHO = room, .DF = kLakeside});
        EXPECT_EQ(made.ERR, 0);
        const auto entered = device.Send<APIExploreFieldEnter2>({.RID = made.API ? made.API->RID : 0, .RNO = 1});
        EXPECT_EQ(entered.ERR, 0);
        return entered.API;
    }

    // Both the place and the enemy must match, so another enemy on the boss's spot does not count;
    // a null field shows no boss.
    static bool ShowsTheBoss(const Ref<FieldData>& field) {
        return field && field->ENS.Exists([](const auto& spot) { return spot->NO == kBossSpot && spot->DF == kBoss; });
    }

    // A different skill count each time, so that no finish is taken for a resend of the one before.
    BattleFinishResponse Finish(Device& device, int factor, int64_t score) {
        using Request = APIBattleFinish::Request;
        auto kills = List<Ref<Request::KillEnemy>>::Empty();
        kills.Add(MakeRef(Request::KillEnemy{1}));
        // The counter belongs to the fixture, not to the device, so the number also differs
        // between two players who finish the same battle.
        return device.Send<APIExploreFieldBattleFinish>({.BT = kBossSpot,
                                                         .KD = kills,
                                                         .US = List<Ref<IdRecord>>::Empty(),
                                                         .SKL_ACT_CNT = ++m_sent,
                                                         .SCR = MakeRef(Request::Score{factor, score})});
    }

    // Takes the quest, starts a battle with the boss and finishes it with that score.
    BattleFinishResponse Fight(Device& device, int64_t score) {
        // ASSERT_EQ would return without a value, which only a void function may do, so a failed
        // step is reported and the fight goes on; the caller sees the result in the finish's ERR.
        if (device.Send<APIHomeQuest2Start>({kQuest}).ERR != 0) ADD_FAILURE() << "the quest was not taken";
        if (device.Send<APIExploreFieldBattleStart>({kBossSpot}).ERR != 0) ADD_FAILURE() << "no battle";
        return Finish(device, kEvent, score);
    }

    // Reads the account from the server's database through a store of its own, opened anew at each
    // call, so it shows what was booked and not what an answer claimed.
    Ref<sandbox::Account> Stored(const Device& device) {
        sandbox::Store store(DataFolder() / "sandbox/accounts.sqlite");
        return store.LoadAccount(device.userId);
    }

    // The players' and residents' ids in board order, with their ranks.
    std::vector<std::pair<int64_t, int>> Board(Device& device, int cycle = kSeason) {
        // The order of the answer is kept, since the tests check it as well as the ranks. Without
        // data the board is empty.
        const auto reply = device.Send<APIHomeRankingTopShow>({eRankingType::AdventBattle, cycle});
        EXPECT_EQ(reply.ERR, 0);
        std::vector<std::pair<int64_t, int>> rows;
        if (reply.API)
            for (const auto& row : reply.API->LIST) rows.emplace_back(row->ID, row->RANK);
        return rows;
    }

    void CloseTheSeason() const {
        // Seven days after the start the second season is over and the third is open. The server
        // takes its clock as seconds since the Unix epoch, hence the difference from second 0.
        const DateTime later = DateTime::Parse(SandboxProcess::kDefaultDate)->AddDays(7);
        m_sandbox.SetClock(static_cast<int64_t>((later - DateTime::FromUnixSeconds(0)).TotalSeconds()));
    }

    Device player;
    int m_sent = 0;
};

TEST_F(AdventServer, TheBossStandsOnlyForAPlayerWhoTookItsQuestAndIsFoughtAlone) {
    // Without the quest the spot is empty, and a battle there is refused even when the client
    // names the spot itself.
    EXPECT_FALSE(ShowsTheBoss(Enter(player, "room-b")));
    EXPECT_EQ(player.Send<APIExploreFieldBattleStart>({kBossSpot}).ERR, Refusal::kNotAllowed);
    ASSERT_EQ(player.Send<APIHomeQuest2Start>({kQuest}).ERR, 0);
    // The field is entered again because the view from before the quest was taken does not hold
    // the boss.
    EXPECT_TRUE(ShowsTheBoss(Enter(player, "room-c")));
    const auto started = player.Send<APIExploreFieldBattleStart>({kBossSpot});
    ASSERT_EQ(started.ERR, 0);
    ASSERT_EQ(started.API->ENM.Count(), 1);
    EXPECT_EQ(started.API->ENM[0]->DF, kBoss);
    EXPECT_EQ(started.API->ENM[0]->LV, 8);
}

TEST_F(AdventServer, APlayerOfTheRoomJoinsTheBossBattleAndBooksItsOwnScore) {
    // The same room name brings the guest into the player's room, which joining the battle depends
    // on.
    Device guest = Arrive("2", "room-a");
    ASSERT_EQ(player.Send<APIHomeQuest2Start>({kQuest}).ERR, 0);
    ASSERT_EQ(player.Send<APIExploreFieldBattleStart>({kBossSpot}).ERR, 0);
    // The guest has not taken the quest itself; it joins by the user id of the player who started
    // the battle.
    const auto joined = guest.Send<APIExploreFieldBattleJoin>({player.userId});
    ASSERT_EQ(joined.ERR, 0);
    ASSERT_EQ(joined.API->ENM.Count(), 1);
    EXPECT_EQ(joined.API->ENM[0]->DF, kBoss);
    // One player's finish does not end the battle for the other, so the guest can still book its
    // own score.
    const auto own = Finish(player, kEvent, 4000);
    const auto guests = Finish(guest, kEvent, 2500);
    ASSERT_EQ(own.ERR, 0);
    ASSERT_EQ(guests.ERR, 0);
    EXPECT_EQ(guests.API->HISCR->NOW, 2500);
    EXPECT_EQ(Stored(player)->adventScores[0]->HI, 4000);
    EXPECT_EQ(Stored(guest)->adventScores[0]->HI, 2500);
    const auto board = Board(guest);
    const auto rank = [&](int64_t id) {
        const auto row = std::ranges::find_if(board, [&](const auto& entry) { return entry.first == id; });
        // Rank 0 stands for an id that is not on the board, so a missing player fails the check
        // instead of reading past the end.
        return row == board.end() ? 0 : row->second;
    };
    // The residents hold 8,820, 6,120, 4,100 and 1,425, so 4,000 comes after three of them and
    // 2,500 after those and the player.
    EXPECT_EQ(rank(player.userId), 4);
    EXPECT_EQ(rank(guest.userId), 5);
}

TEST_F(AdventServer, AScoreIsBookedOnceAsTheSeasonsBest) {
    const auto first = Fight(player, 5000);
    ASSERT_EQ(first.ERR, 0);
    ASSERT_TRUE(first.API->HISCR);
    EXPECT_EQ(first.API->HISCR->FACTOR, kEvent);
    // HI is the best before this battle and NOW is the score just made, so a first score shows 0
    // beside 5,000.
    EXPECT_EQ(first.API->HISCR->HI, 0);
    EXPECT_EQ(first.API->HISCR->NOW, 5000);
    EXPECT_EQ(Finish(player, kEvent, 9000).ERR, Refusal::kNotAllowed) << "the battle has ended";

    // The quest stays taken after a fight, so another battle can start without taking it again.
    ASSERT_EQ(player.Send<APIExploreFieldBattleStart>({kBossSpot}).ERR, 0);
    EXPECT_EQ(Finish(player, 99, 9000).ERR, Refusal::kNotAllowed) << "another ranking";
    EXPECT_EQ(Finish(player, kEvent, -1).ERR, Refusal::kNotAllowed);
    const auto lower = Finish(player, kEvent, 3000);
    ASSERT_EQ(lower.ERR, 0) << "the refusals left the battle open";
    EXPECT_EQ(lower.API->HISCR->HI, 5000);
    EXPECT_EQ(lower.API->HISCR->NOW, 3000);

    const Ref<sandbox::Account> books = Stored(player);
    // A season has one entry however many battles are fought, and a lower score leaves its best as
    // it was.
    ASSERT_EQ(books->adventScores.Count(), 1);
    EXPECT_EQ(books->adventScores[0]->CYC, kSeason);
    EXPECT_EQ(books->adventScores[0]->HI, 5000);
    EXPECT_FALSE(books->adventScores[0]->PT.empty()) << "the party that won it";
}

TEST_F(AdventServer, TheBoardRanksEveryonesBestWithTheRivalsAndTheSummaryNamesTheEvent) {
    Device second = Arrive("2", "room-2");
    Device third = Arrive("3", "room-3");
    // The residents score 8,820, 6,120, 4,100 and 1,425 in this season.
    ASSERT_EQ(Fight(player, 8820).ERR, 0);   // as much as a resident, but later
    ASSERT_EQ(Fight(second, 12000).ERR, 0);  // above everyone
    ASSERT_EQ(Fight(third, 8820).ERR, 0);    // the same again; the clock stands, so the ids decide
    constexpr int64_t kOscar = 1'000'004, kLiria = 1'000'001, kWalter = 1'000'002, kMint = 1'000'003;
    // Three scores of 8,820 share rank 2, so the next rank is 5. The resident leads them because a
    // rival counts as having been there first, and the two players follow by id.
    const std::vector<std::pair<int64_t, int>> expected{
        {second.userId, 1}, {kOscar, 2}, {player.userId, 2}, {third.userId, 2}, {kLiria, 5}, {kWalter, 6}, {kMint, 7}};
    EXPECT_EQ(Board(player), expected);

    const auto rewards = player.Send<APIHomeRankingTopRewardShow>({eRankingType::AdventBattle, kSeason});
    ASSERT_EQ(rewards.ERR, 0);
    EXPECT_EQ(rewards.API->SELF->RANK, 2);
    ASSERT_EQ(rewards.API->REW.Count(), 4);
    EXPECT_EQ(rewards.API->REW[1]->BD_SCORE, 8820) << "the lowest score of 2位～3位";
    EXPECT_EQ(rewards.API->REW[2]->BD_SCORE, 1425) << "of 4位～10位, which only ranks 5 to 7 hold";
    EXPECT_EQ(rewards.API->REW[3]->BD_SCORE, 0) << "nobody holds 11位～100位";

    const auto summary = player.Send<APIHomeRankingSummary>();
    const auto advent =
        summary.API->LIST.FindAll([](const auto& info) { return info->TYPE == eRankingType::AdventBattle; });
    // The entries come in season order, so index 0 is the finished season and index 1 the open
    // one.
    ASSERT_EQ(advent.Count(), kSeason);
    EXPECT_EQ(advent[1]->CYC, kSeason);
    EXPECT_EQ(advent[1]->STATE, eRankingState::Opening);
    EXPECT_EQ(advent[1]->FACTOR, kEvent);
    EXPECT_EQ(advent[0]->STATE, eRankingState::Finish);
    EXPECT_EQ(Board(player, 1).size(), 4u) << "the first season holds only the residents";

    // A player may look up the party of someone else on the board, here the leader's.
    const auto party = player.Send<APIHomeRankingPartyInfoShow>({second.userId, kEvent});
    ASSERT_EQ(party.ERR, 0);
    EXPECT_EQ(party.API->RANKING_PROFILE->UID, second.userId);
    EXPECT_FALSE(party.API->RANK_PARTY_INFO.empty());
}

// The standings are counted at every request, so every board says that it is as new as the minute it was asked in,
// where a score booked 37 minutes into the hour stood on a board last updated on the hour.
TEST_F(AdventServer, EveryOpenBoardWasLastUpdatedInTheMinuteItIsAskedFor) {
    // The time has both minutes and seconds past the hour, so rounding down to the hour, or not
    // rounding at all, would fail the checks below.
    const DateTime later = DateTime::Parse(SandboxProcess::kDefaultDate)->AddMinutes(37).AddSeconds(20);
    m_sandbox.SetClock(static_cast<int64_t>((later - DateTime::FromUnixSeconds(0)).TotalSeconds()));
    ASSERT_EQ(Fight(player, 4848).ERR, 0);
    const auto summary = player.Send<APIHomeRankingSummary>();
    ASSERT_EQ(summary.ERR, 0);
    int open = 0;
    for (const Ref<RankingMngInfo>& info : summary.API->LIST) {
        if (info->STATE != eRankingState::Opening) continue;
        ++open;
        const std::optional<DateTime> updated = DateTime::Parse(info->LAST_UPDATE_DT);
        ASSERT_TRUE(updated) << info->LAST_UPDATE_DT;
        EXPECT_EQ(updated->Minute(), 37) << info->NA << ": " << info->LAST_UPDATE_DT;
        EXPECT_EQ(updated->Second(), 0) << info->NA << ": " << info->LAST_UPDATE_DT;
    }
    // Closed rankings are skipped above, so without this count the test would pass with no open
    // board at all.
    EXPECT_EQ(open, 3) << "the advent season and both monthly rankings";
}

// The season's score rewards are shown as the closed season pays them: a thousand ether at 1,000, a feather at 3,000,
// five thousand ether at 6,000.
TEST_F(AdventServer, TheSeasonShowsTheScoreRewardsItPays) {
    const auto shown = player.Send<APIHomeRankingScoreRewardShow>({eRankingType::AdventBattle, kSeason});
    ASSERT_EQ(shown.ERR, 0);
    std::vector<std::tuple<int64_t, int, int>> rewards;
    for (const auto& band : shown.API->REW_SCORE)
        for (const auto& reward : band->REW) rewards.emplace_back(band->SCORE, reward->DF, reward->CNT);
    // The list may hold more bands than these three, in any order.
    EXPECT_THAT(rewards,
                testing::IsSupersetOf(
                    {std::tuple<int64_t, int, int>{1000, kEther, 1000}, {3000, kFeather, 1}, {6000, kEther, 5000}}));
}

TEST_F(AdventServer, AClosedSeasonRefusesLateScoresAndSendsItsRewardsOnce) {
    Device second = Arrive("2", "room-2");
    ASSERT_EQ(Fight(second, 12000).ERR, 0);
    ASSERT_EQ(Fight(player, 6000).ERR, 0);  // rank 4 of 6, and three scores reached
    // Taken before the close as the base for the later counts; this visit also collects what the
    // first day gives.
    const int presents = player.Send<APIHomeEnter>().PNT->CNT;
    const int gems = player.Send<APIHomeEnter>().WTH->GetCount(kGems);
    Enter(player, "room-3");
    // The battle starts while the season is still open, so only its finish comes too late.
    ASSERT_EQ(player.Send<APIExploreFieldBattleStart>({kBossSpot}).ERR, 0);

    CloseTheSeason();
    const auto late = Finish(player, kEvent, 9999);
    EXPECT_EQ(late.ERR, Refusal::kNotAllowed) << "the battle was started in the closed season";
    // The refusal also carries a popup that tells the player the scoring period is over.
    ASSERT_EQ(late.POP.Count(), 1);
    EXPECT_NE(late.POP[0]->MSG.find("集計期間が終了"), std::string::npos) << late.POP[0]->MSG;
    EXPECT_EQ(Stored(player)->adventScores[0]->HI, 6000);

    // The box, opened from the field before the player goes home, already holds the season's rewards.
    const auto box = player.Send<APIHomePresentSummary>().PNT->LIST;
    const auto entered = player.Send<APIHomeEnter>();  // the login bonus of the new day comes too
    // Only titles that begin with the ranking's name are kept, which leaves out the login bonus
    // and other presents.
    const auto ours = box.FindAll([](const auto& present) { return present->TTL.rfind("降臨バトル", 0) == 0; });
    ASSERT_EQ(ours.Count(), 4);
    const std::string season = "降臨バトル第2回 ";
    // The rank's reward comes first, then the score rewards from the lowest up. A score of 6,000
    // is behind 12,000, 8,820 and 6,120, so it is fourth, and it reaches the thresholds of 1,000,
    // 3,000 and 6,000 exactly or better.
    const std::tuple<std::string, int, int> expected[] = {{season + "4位の報酬", kGems, 50},
                                                          {season + "スコア1,000の報酬", kEther, 1000},
                                                          {season + "スコア3,000の報酬", kFeather, 1},
                                                          {season + "スコア6,000の報酬", kEther, 5000}};
    for (int i = 0; i < ours.Count(); ++i) {
        const auto& [title, currency, count] = expected[i];
        EXPECT_EQ(std::string(ours[i]->TTL), title);
        ASSERT_EQ(ours[i]->WTH.Count(), 1) << title;
        EXPECT_EQ(ours[i]->WTH[0]->DF, currency) << title;
        EXPECT_EQ(ours[i]->WTH[0]->CNT, count) << title;
    }
    // At least four more, since the login bonus may add to the season's presents.
    EXPECT_GE(entered.PNT->CNT, presents + 4);

    // Another visit home is a new occasion to pay; the PAID mark in the account keeps the rewards
    // from being sent again.
    player.Send<APIHomeEnter>();
    const auto again = player.Send<APIHomePresentSummary>().PNT->LIST;
    EXPECT_EQ(again.FindAll([](const auto& p) { return p->TTL.rfind("降臨バトル", 0) == 0; }).Count(), 4) << "once";
    EXPECT_TRUE(Stored(player)->adventScores[0]->PAID);
    // The 50 gems for the rank wait in the present box, so the balance is still the one from
    // before the close.
    EXPECT_EQ(player.Send<APIHomeEnter>().WTH->GetCount(kGems), gems) << "nothing is paid before it is received";

    const auto summary = player.Send<APIHomeRankingSummary>();
    const auto newest =
        summary.API->LIST.FindAll([](const auto& info) { return info->TYPE == eRankingType::AdventBattle; });
    // The clock has also opened the third season, so the list is one longer and the season just
    // played, at index 1, is finished.
    ASSERT_EQ(newest.Count(), kSeason + 1);
    EXPECT_EQ(newest[1]->STATE, eRankingState::Finish);
    EXPECT_EQ(newest[2]->STATE, eRankingState::Opening);
}

}  // namespace
