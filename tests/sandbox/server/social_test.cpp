/*
 * These tests drive the sandbox server's social requests as game clients would: friend requests,
 * blocks, profiles, comments and the monthly rankings. A test sends a request through a Device,
 * checks its ERR code, then reads the relation or ranking back, often from the other account,
 * because one action has to change both sides. Two things bypass the requests: the quest helper
 * edits a stored account directly, and the activity test moves the server's clock. The last test
 * needs no server and calls the recently played bookkeeping on two plain accounts.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <set>
#include <thread>

#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/net/api/quest_api.h"
#include "game/net/api/ranking_api.h"
#include "game/net/api/social_api.h"
#include "sandbox/rooms/wire_client.h"
#include "sandbox/server/account.h"
#include "sandbox/server/sandbox_fixture.h"
#include "sandbox/server/social.h"
#include "sandbox/server/store.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The greeter's request is already waiting in a new account's received list, so expectations on
// APLD have to count it.
constexpr int64_t kGreeter = 1'000'001;
constexpr int64_t kResident = 1'000'002;
constexpr int kLakePatrol = 400001002;  // a free quest that pays 20 academy points

// Keeps the order of the rows, so an ElementsAre on the result checks order as well as content.
std::vector<int64_t> Ids(const List<Ref<FriendData>>& rows) {
    std::vector<int64_t> ids;
    for (const Ref<FriendData>& row : rows) ids.push_back(row->UID);
    return ids;
}

// Googletest builds a new fixture object for each test, so m_mira is created again every time and
// no test may rely on relations made in another.
class Social : public SandboxTest {
protected:
    // Wraps the ids as the target records of a relation request. The same shape serves apply,
    // accept, delete, block and unblock, for one id or a whole batch.
    static RelationRequest To(std::initializer_list<int64_t> ids) { return {IdRecord::ListOf(List<int64_t>(ids))}; }
    // Asking for the list is more than a read: a resident that has been sent a request accepts it
    // by the time this answer is built.
    static Ref<FriendList> Friends(Device& device) { return device.Send<APIComFriendInfo>().API; }

    // Picks the season of the given type that is open now. The result is null when there is none,
    // so callers assert it before using its CYC to name this season or, by adding or subtracting
    // one, its neighbours.
    static Ref<RankingMngInfo> Running(Device& device, Ranking::eRankingType type) {
        return device.Send<APIHomeRankingSummary>().API->LIST.Find(
            [type](const auto& info) { return info->TYPE == type && info->STATE == Ranking::eRankingState::Opening; });
    }

    // Orders the lake's patrol, has the field count its jellies, and reports back to the guard.
    void ClearLakePatrol(Device& device) {
        // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on without the points.
        ASSERT_EQ(device.Send<APIHomeQuest2Fill>().ERR, 0);
        ASSERT_EQ(device.Send<APIHomeQuest2Start>({kLakePatrol}).ERR, 0);
        {
            // Opens the account database by its path to play the part of the field. The enclosing
            // block ends this store before the next request goes to the server.
            sandbox::Store store(DataFolder() / "sandbox/accounts.sqlite");
            const Ref<sandbox::Account> account = store.LoadAccount(device.userId);
            ASSERT_TRUE(account);
            const Ref<QuestDetail> quest = account->quests.Find([](const auto& q) { return q->DF == kLakePatrol; });
            ASSERT_TRUE(quest);
            // Raises each target's count to its required number, so the quest has nothing left to
            // defeat.
            for (const Ref<QuestConditions>& target : quest->ENM) target->NOW = target->BDR;
            quest->STP = static_cast<int>(EQuestSTP::OnAcheive);
            // The edits above are made on the loaded object; saving is what lets the server see
            // them when the quest is reported.
            store.SaveAccount(*account);
        }
        ASSERT_EQ(device.Send<APIExploreFieldNpcQuestTalk>({kLakePatrol}).ERR, 0);
    }

    Device m_mira = NewPlayer("1");
};

// A pending request shows on two lists: APLI of the account that sent it and APLD of the one that
// received it. Accepting replaces both with a FRND row on each side.
TEST_F(Social, RequestsBetweenAccountsReachTheOtherSideAndAcceptingMakesFriendsOfBoth) {
    Device lio = NewPlayer("2");
    EXPECT_EQ(m_mira.Send<APIComFriendApply>(To({lio.userId})).ERR, 0);
    EXPECT_THAT(Ids(Friends(m_mira)->APLI), ElementsAre(lio.userId));
    const Ref<FriendList> received = Friends(lio);
    // Compared without order, since the greeter's request stands beside the one just sent.
    EXPECT_THAT(Ids(received->APLD), testing::UnorderedElementsAre(kGreeter, m_mira.userId));
    EXPECT_EQ(received->MAX->FRND, 50);

    EXPECT_EQ(lio.Send<APIComFriendAccept>(To({m_mira.userId})).ERR, 0);
    EXPECT_THAT(Ids(Friends(lio)->FRND), ElementsAre(m_mira.userId));
    EXPECT_THAT(Ids(Friends(m_mira)->FRND), ElementsAre(lio.userId));
    EXPECT_EQ(m_mira.Send<APIComFriendAccept>(To({lio.userId})).ERR, 1);  // nothing is waiting

    // Ending it ends it for both.
    EXPECT_EQ(lio.Send<APIComFriendDelete>(To({m_mira.userId})).ERR, 0);
    EXPECT_THAT(Ids(Friends(m_mira)->FRND), IsEmpty());
}

// A friend who stands in the field or fights a long battle asks the game server nothing for minutes, but its
// connection to the room server says that it plays: its last activity is now while it is connected, and its last
// request once it has gone.
TEST_F(Social, AFriendConnectedToTheRoomServerIsActiveNowHoweverLongAgoItLastAsked) {
    // This is 2024-04-01 03:00:00 UTC, so 600 seconds later reads 03:10:00 and 1200 seconds later
    // 03:20:00, the texts expected below.
    constexpr int64_t kStart = 1711940400;  // the sandbox's start date
    Device lio = NewPlayer("2");
    ASSERT_EQ(m_mira.Send<APIComFriendApply>(To({lio.userId})).ERR, 0);
    ASSERT_EQ(lio.Send<APIComFriendAccept>(To({m_mira.userId})).ERR, 0);
    // Reads lio's activity through m_mira's list, so that looking is not itself a request by lio
    // that would renew it. A missing row gives a text that shows up plainly in a failure message.
    const auto activity = [&] {
        const Ref<FriendData> row =
            Friends(m_mira)->FRND.Find([&](const Ref<FriendData>& held) { return held->UID == lio.userId; });
        return row ? std::string(row->LAD) : std::string("(no row)");
    };
    // The baseline is taken before the clock moves; lio's last request is the accept just above.
    const std::string asked = activity();
    m_sandbox.SetClock(kStart + 600);
    EXPECT_EQ(activity(), asked) << "not connected: its last request";
    {
        WireClient room(m_sandbox.RoomAddress(), "User_2", 2);
        EXPECT_EQ(activity(), "2024-04-01 03:10:00");
        // The clock moves again while the connection stays open, which tells activity that follows
        // the clock from a time noted once on connecting.
        m_sandbox.SetClock(kStart + 1200);
        EXPECT_EQ(activity(), "2024-04-01 03:20:00");
        room.Close();
    }
    // The room server hears of the closed connection a moment later.
    std::string after;
    // Polls up to 200 times with 50 ms between, so about ten seconds of waiting at most, and stops
    // at the first match. The assignment inside the condition leaves the last value read for the
    // check below.
    for (int tries = 0; tries < 200 && (after = activity()) != asked; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(after, asked);
}

// The block is placed while a request from the blocked side is still pending, to show that it
// clears the request as well as refusing new ones. While it stands, the blocker cannot apply
// either.
TEST_F(Social, ABlockEndsTheRelationAndStopsRequestsBothWays) {
    Device lio = NewPlayer("2");
    m_mira.Send<APIComFriendApply>(To({lio.userId}));
    EXPECT_EQ(lio.Send<APIComFriendIgnoreAdd>(To({m_mira.userId})).ERR, 0);
    EXPECT_THAT(Ids(Friends(lio)->IGNR), ElementsAre(m_mira.userId));
    EXPECT_THAT(Ids(Friends(m_mira)->APLI), IsEmpty());
    EXPECT_EQ(m_mira.Send<APIComFriendApply>(To({lio.userId})).ERR, 1);
    EXPECT_EQ(lio.Send<APIComFriendApply>(To({m_mira.userId})).ERR, 1);

    EXPECT_EQ(lio.Send<APIComFriendIgnoreDelete>(To({m_mira.userId})).ERR, 0);
    EXPECT_THAT(Ids(Friends(lio)->IGNR), IsEmpty());
    // Lifting the block does not bring the old request back; a new one has to be sent, and it is
    // taken again.
    EXPECT_EQ(m_mira.Send<APIComFriendApply>(To({lio.userId})).ERR, 0);
}

TEST_F(Social, ResidentsAreFoundByIdAndAcceptAtTheNextLook) {
    const Ref<FriendData> found = m_mira.Send<APIComFriendSearch>({kResident}).API;
    EXPECT_EQ(found->NA, "ヴァルター");
    // An id that belongs to nobody and the searcher's own id are both refused.
    EXPECT_EQ(m_mira.Send<APIComFriendSearch>({99}).ERR, 1);
    EXPECT_EQ(m_mira.Send<APIComFriendSearch>({m_mira.userId}).ERR, 1);

    m_mira.Send<APIComFriendApply>(To({kResident}));
    const Ref<FriendList> list = Friends(m_mira);
    // The first look after applying already shows the friendship. The greeter's request is
    // untouched by it, because that one waits for the player's answer.
    EXPECT_THAT(Ids(list->FRND), ElementsAre(kResident));
    EXPECT_THAT(Ids(list->APLD), ElementsAre(kGreeter));

    const Ref<FriendDetail> profile = m_mira.Send<APIComFriendProfile>({kResident}).API;
    EXPECT_EQ(profile->FRD, EFriendState::eFRIEND);
    EXPECT_GT(profile->EQU->WR, 0);
    EXPECT_FALSE(profile->INV.empty());
}

// A profile names the title its owner wears by its row in the title table; one the table lacks shows no title.
TEST_F(Social, EveryResidentWearsATitleTheTitleTableHolds) {
    // The title table is looked up in the test's own process further down, so the master data has
    // to be loaded here first.
    ASSERT_TRUE(MasterData::LoadFromFolder());
    int titled = 0;
    for (const sandbox::Resident& resident : sandbox::Resident::All()) {
        const Ref<FriendDetail> profile = m_mira.Send<APIComFriendProfile>({resident.uid}).API;
        ASSERT_TRUE(profile) << resident.name;
        // A resident without a title is allowed and skipped. The count checked after the loop
        // keeps the test from passing when nobody wears one.
        if (!profile->TTL || profile->TTL->DF < 1) continue;
        ++titled;
        EXPECT_TRUE(MasterData::Degree->Find(profile->TTL))
            << resident.name << " wears title " << profile->TTL->DF << " step " << profile->TTL->STP;
    }
    EXPECT_GE(titled, 3);
}

TEST_F(Social, NoOneHasMoreFriendsThanTheLimitAndARefusedBatchBooksNothing) {
    std::vector<int64_t> applicants;
    // Makes 51 applicants, one more than the limit of 50. Each Device ends with its turn of the
    // loop; the request it sent stays with the server, so the id is enough from here on.
    for (int i = 0; i < 51; ++i) {
        Device other = NewPlayer(fmt::format("m{}", i));
        ASSERT_EQ(other.Send<APIComFriendApply>(To({m_mira.userId})).ERR, 0);
        applicants.push_back(other.userId);
    }
    RelationRequest all;
    all.TRG = IdRecord::ListOf(List<int64_t>(applicants));
    const auto refused = m_mira.Send<APIComFriendAccept>(all);
    EXPECT_EQ(refused.ERR, 1);
    // A batch is taken whole or not at all: with 51 ids against 50 places, not even the first 50
    // become friends.
    EXPECT_THAT(Ids(Friends(m_mira)->FRND), IsEmpty());

    // Index 50 is the last of the 51 ids, so the same batch now fits exactly. The applicant left
    // out is the one refused afterwards, when the list is full.
    all.TRG.RemoveAt(50);
    EXPECT_EQ(m_mira.Send<APIComFriendAccept>(all).ERR, 0);
    EXPECT_EQ(Friends(m_mira)->FRND.Count(), 50);
    EXPECT_EQ(m_mira.Send<APIComFriendAccept>(To({applicants.back()})).ERR, 1);
    // With a full list the player cannot send requests either, though it can still receive them.
    EXPECT_EQ(m_mira.Send<APIComFriendApply>(To({kResident})).ERR, 1);
    // A full list still takes a request, to be accepted once there is room.
    Device late = NewPlayer("late");
    EXPECT_EQ(late.Send<APIComFriendApply>(To({m_mira.userId})).ERR, 0);
    EXPECT_THAT(Ids(Friends(late)->APLI), ElementsAre(m_mira.userId));
}

TEST_F(Social, NoOneBlocksMoreThanTheLimit) {
    std::vector<int64_t> others;
    for (int i = 0; i < 51; ++i) others.push_back(NewPlayer(fmt::format("b{}", i)).userId);
    RelationRequest fifty;
    // Takes all but the last of the 51, which fills the block list to exactly 50.
    fifty.TRG = IdRecord::ListOf(List<int64_t>(std::vector<int64_t>(others.begin(), others.end() - 1)));
    ASSERT_EQ(m_mira.Send<APIComFriendIgnoreAdd>(fifty).ERR, 0);
    EXPECT_EQ(Friends(m_mira)->IGNR.Count(), 50);
    EXPECT_EQ(m_mira.Send<APIComFriendIgnoreAdd>(To({others.back()})).ERR, 1);
    // Blocking someone already on the full list succeeds because it needs no new place.
    EXPECT_EQ(m_mira.Send<APIComFriendIgnoreAdd>(To({others.front()})).ERR, 0) << "one blocked already";
    EXPECT_EQ(m_mira.Send<APIComFriendIgnoreDelete>(To({others.front()})).ERR, 0);
    EXPECT_EQ(m_mira.Send<APIComFriendIgnoreAdd>(To({others.back()})).ERR, 0);
    EXPECT_EQ(Friends(m_mira)->IGNR.Count(), 50);
}

TEST_F(Social, TheCommentIsKeptAndRefusedWhenTooLong) {
    EXPECT_EQ(m_mira.Send<APIComProfileComment>({"よろしく"}).ERR, 0);
    EXPECT_EQ(m_mira.Send<APIComProfileInfo>().API->CMT, "よろしく");
    // This is 123 one-byte letters. The read that follows shows that a refused comment leaves the
    // earlier one in place.
    EXPECT_EQ(m_mira.Send<APIComProfileComment>({std::string(41 * 3, 'a')}).ERR, 1);
    EXPECT_EQ(m_mira.Send<APIComProfileInfo>().API->CMT, "よろしく");
}

TEST_F(Social, RankingsPlaceAccountsAmongResidentsAndListFriendsOnly) {
    // Gives the player points before the ranking is read; an account without points has rank 0,
    // and the check on its own place would fail.
    ASSERT_NO_FATAL_FAILURE(ClearLakePatrol(m_mira));
    const Ref<RankingMngInfo> newest = Running(m_mira, Ranking::eRankingType::MonthlyContribute);
    ASSERT_TRUE(newest);
    const RankingCycleRequest running{newest->TYPE, newest->CYC};

    const Ref<TopRankingData> top = m_mira.Send<APIHomeRankingTopShow>(running).API;
    ASSERT_TRUE(top->SELF);
    EXPECT_GT(top->SELF->RANK, 0);
    // Starts at 1 to compare each row with the one above it. Scores may be equal but never rise,
    // and rank follows position: index 1 has rank 2.
    for (int i = 1; i < top->LIST.Count(); ++i) {
        EXPECT_GE(top->LIST[i - 1]->SCORE, top->LIST[i]->SCORE);
        EXPECT_EQ(top->LIST[i]->RANK, i + 1);
    }

    m_mira.Send<APIComFriendApply>(To({kResident}));
    // The answer is dropped on purpose. The look is what makes the resident accept, and the
    // friends' ranking below expects it as a friend.
    Friends(m_mira);
    const Ref<FriendRankingData> friends = m_mira.Send<APIHomeRankingFriendShow>(running).API;
    std::vector<int64_t> ranked;
    for (const auto& row : friends->LIST) ranked.push_back(row->ID);
    // The friends' ranking includes the player who asks.
    EXPECT_THAT(ranked, testing::UnorderedElementsAre(m_mira.userId, kResident));

    // Earlier seasons hold only the residents, and a season that never ran is refused.
    const Ref<TopRankingData> past = m_mira.Send<APIHomeRankingTopShow>({newest->TYPE, newest->CYC - 1}).API;
    // Rank 0 means not placed: the player's points belong to the running season, not to the one
    // before.
    EXPECT_EQ(past->SELF->RANK, 0);
    EXPECT_EQ(past->LIST.Count(), 4);
    // Each resident shows a face of its own, and the title that it wears.
    std::set<int> faces;
    int titled = 0;
    for (const auto& row : past->LIST) {
        faces.insert(row->CH);
        const sandbox::Resident* resident = sandbox::Resident::Find(row->ID);
        ASSERT_TRUE(resident) << row->ID;
        EXPECT_EQ(row->TTL_DF, resident->titleDF) << row->NA;
        EXPECT_EQ(row->TTL_ST, resident->titleStep) << row->NA;
        titled += row->TTL_DF > 0 ? 1 : 0;
    }
    // A set drops duplicates, so four entries from four rows mean that no two residents share a
    // face.
    EXPECT_EQ(faces.size(), 4u);
    EXPECT_GE(titled, 3);
    EXPECT_EQ(m_mira.Send<APIHomeRankingTopShow>({newest->TYPE, newest->CYC + 1}).ERR, 1);

    const Ref<RankingTopRewardData> rewards = m_mira.Send<APIHomeRankingTopRewardShow>(running).API;
    ASSERT_FALSE(rewards->REW.empty());
    EXPECT_EQ(rewards->REW[0]->BD_SCORE, top->LIST[0]->SCORE);
}

// A monthly ranking runs through its calendar month: the running one from the first second of this month to the last,
// the one before it through the month before.
TEST_F(Social, AMonthlyRankingRunsThroughItsCalendarMonth) {
    for (const auto type : {Ranking::eRankingType::MonthlyAlchemist, Ranking::eRankingType::MonthlyContribute}) {
        const Ref<RankingMngInfo> newest = Running(m_mira, type);
        ASSERT_TRUE(newest);
        const std::optional<DateTime> start = DateTime::Parse(newest->START_DT), end = DateTime::Parse(newest->END_DT);
        ASSERT_TRUE(start && end) << newest->START_DT << " " << newest->END_DT;
        const DateTime now = DateTime::Now();
        EXPECT_EQ(std::tuple(start->Year(), start->Month(), start->Day()), std::tuple(now.Year(), now.Month(), 1));
        EXPECT_EQ(start->TimeOfDay(), TimeSpan());
        // The end is the last second inside the month, not the first of the next. A start of
        // 2024-04-01 00:00:00 gives 2024-04-30 23:59:59.
        EXPECT_EQ(*end, start->AddMonths(1).AddSeconds(-1));

        const Ref<TopRankingData> past = m_mira.Send<APIHomeRankingTopShow>({newest->TYPE, newest->CYC - 1}).API;
        ASSERT_TRUE(past && past->INFO) << int(type);
        // An unreadable date parses to an empty optional, which never equals a date, so it fails
        // here without a check of its own.
        EXPECT_EQ(DateTime::Parse(past->INFO->START_DT), start->AddMonths(-1)) << int(type);
    }
}

// A resident scores its points or a little more in the running month, and less in each month before it.
TEST_F(Social, AResidentScoresAtLeastItsPointsThisMonthAndLessInEachMonthBefore) {
    for (const auto type : {Ranking::eRankingType::MonthlyAlchemist, Ranking::eRankingType::MonthlyContribute}) {
        const Ref<RankingMngInfo> newest = Running(m_mira, type);
        ASSERT_TRUE(newest);
        // With fewer seasons the loop would say little about past months.
        ASSERT_GE(newest->CYC, 3) << "months enough to see each resident in several";
        int seen = 0;
        for (int cycle = 1; cycle <= newest->CYC; ++cycle) {
            const Ref<TopRankingData> board = m_mira.Send<APIHomeRankingTopShow>({newest->TYPE, cycle}).API;
            ASSERT_TRUE(board) << cycle;
            for (const auto& row : board->LIST) {
                const sandbox::Resident* resident = sandbox::Resident::Find(row->ID);
                // Rows of ordinary accounts have no resident behind them and no points to compare
                // with.
                if (!resident) continue;
                ++seen;
                const int64_t points =
                    type == Ranking::eRankingType::MonthlyAlchemist ? resident->alchemyPoints : resident->academyPoints;
                if (cycle == newest->CYC)
                    EXPECT_GE(row->SCORE, points) << row->NA << " this month";
                else
                    EXPECT_LE(row->SCORE, points) << row->NA << " in month " << cycle;
                // Holds for the running month as well. Multiplying before the integer division
                // keeps the bound close: 1001 points give 3003 / 4 = 750, so a score of 751
                // passes.
                EXPECT_GT(row->SCORE, points * 3 / 4) << row->NA << " in month " << cycle;
            }
        }
        // Asks for four resident rows per season on average, so three seasons need at least 12.
        // Without this, boards lacking residents would pass unnoticed.
        EXPECT_GE(seen, 4 * newest->CYC);
    }
}

// A player who has made nothing and cleared no quest yet has no place among the alchemists nor in the academy, though
// the party that the academy gives comes with experience; and nobody is ranked for no points.
TEST_F(Social, AnAccountWithoutPointsIsNotRanked) {
    for (const auto type : {Ranking::eRankingType::MonthlyAlchemist, Ranking::eRankingType::MonthlyContribute}) {
        const Ref<RankingMngInfo> newest = Running(m_mira, type);
        ASSERT_TRUE(newest);
        const Ref<TopRankingData> top = m_mira.Send<APIHomeRankingTopShow>({newest->TYPE, newest->CYC}).API;
        // The player's own entry is present even when it is unranked; rank and score of 0 say so.
        ASSERT_TRUE(top->SELF);
        EXPECT_EQ(top->SELF->RANK, 0) << int(type);
        EXPECT_EQ(top->SELF->SCORE, 0) << int(type);
        // On an empty list the loop below would check nothing.
        ASSERT_FALSE(top->LIST.empty()) << "the residents have points";
        for (const auto& row : top->LIST) EXPECT_GT(row->SCORE, 0) << row->NA;
    }
}

// The academy's points are what the quests cleared have paid: the lake's patrol pays 20.
TEST_F(Social, AClearedQuestPaysItsAcademyPoints) {
    ASSERT_NO_FATAL_FAILURE(ClearLakePatrol(m_mira));
    const Ref<RankingMngInfo> newest = Running(m_mira, Ranking::eRankingType::MonthlyContribute);
    ASSERT_TRUE(newest);
    const Ref<TopRankingData> top = m_mira.Send<APIHomeRankingTopShow>({newest->TYPE, newest->CYC}).API;
    EXPECT_EQ(top->SELF->SCORE, 20);
    EXPECT_GT(top->SELF->RANK, 0);
    // A rank equal to the number of rows is the last place, which also shows that the player is
    // counted in the list.
    EXPECT_EQ(top->SELF->RANK, top->LIST.Count()) << "20 is below every resident";
}

}  // namespace

// The recently played list puts the latest first, keeps each player once and drops the oldest beyond its limit.
TEST(RecentlyPlayed, TheLatestComesFirstOnceAndTheOldestGoesBeyondTheLimit) {
    sandbox::Account me, other;
    me.user.ID = 1;
    // Empties the other side's list before each call, so finding player 1 at its front proves that
    // this very call wrote to both accounts.
    const auto with = [&](int64_t uid) {
        other.user.ID = uid;
        other.playedWith = List<int64_t>::Empty();
        sandbox::NotePlayedTogether(me, other);
        EXPECT_EQ(other.playedWith.At(0), 1) << uid;
    };
    // Plays with two more partners than the limit. If the limit were 30, the ids would run from
    // 100 to 131 and the list would hold 131 down to 102, with 100 and 101 dropped. The last kept
    // id is 102 whatever the limit.
    for (int64_t uid = 100; uid < 100 + sandbox::kRecentlyPlayedLimit + 2; ++uid) with(uid);
    ASSERT_EQ(me.playedWith.Count(), sandbox::kRecentlyPlayedLimit);
    EXPECT_EQ(me.playedWith.At(0), 100 + sandbox::kRecentlyPlayedLimit + 1);
    EXPECT_EQ(me.playedWith.At(sandbox::kRecentlyPlayedLimit - 1), 102);
    // With a limit of at least 9, player 110 is still on the list, so this is a repeated partner
    // coming to the front and not a new one.
    with(110);
    EXPECT_EQ(me.playedWith.At(0), 110);
    EXPECT_EQ(me.playedWith.Count(), sandbox::kRecentlyPlayedLimit);
    // Playing with oneself lists nobody.
    sandbox::NotePlayedTogether(me, me);
    EXPECT_EQ(me.playedWith.At(0), 110);
}
