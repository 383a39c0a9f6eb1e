// Two people who play together on one machine, each at a window of their own, started as the README says: the first
// with ./run, the second with ./run --data ANOTHER_FOLDER --join. They meet at a gate of the lakeside, chat both ways,
// walk on together until a field enemy runs into one of them, the other walks into the dust of that battle and answers
// the offer to join it, and both win; the sandbox books the victory once on each account. Every address is a loopback
// one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "engine/base/files.h"
#include "first_day.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/messages/battle/battle_start.h"
#include "support/hands.h"
#include "together.h"

namespace {

using first_day::kCloseMissions;
using first_day::kCloseNews;
using first_day::kSkip;
using first_day::kToFieldSeconds;
using first_day::kToHomeSeconds;
using first_day::kToTheField;
using first_day::kYes;
using Side = Hands::Side;
using namespace together;

const Hands::Sight kHomeGate{"home_gate", {483, -78}, Side::BottomRight};
const Hands::Sight kDownload{"download", {135, -171}};
const Hands::Sight kOk{"ok", {0, -152}};
const Hands::Sight kTogether{"together", {-170, 277}, Side::Top};
// The gate list: its first bar shows once the map is in, and the second leads to the pier.
const Hands::Sight kAcademyGate{"academy_gate", {-380, -143}, Side::Bottom};
const Hands::Sight kPierGate{"pier_gate", {-380, -197}, Side::Bottom};
// The field's button of a co-op synthesis, which only a field in a room shows: opaque, so that it looks the same by
// day and by night, unlike the gathering switch, whose panel lets the field show through.
const Hands::Sight kInTheField{"coop_alchemy", {318, 47}, Side::TopRight};
const Hands::Sight kChat{"chat", {-520, 12}, Side::Left};
const Hands::Sight kPhrase{"phrase", {-200, 67}};
const Hands::Sight kLogTab{"log_tab", {25, 128}};
const Hands::Sight kStampTab{"stamp_tab", {-61, 128}};
const Hands::Sight kStamp{"stamp", {-377, 37}};
const Hands::Sight kMessage{"message", {-260, -188}};
const Hands::Sight kSend{"send", {-4, -187}};
// A line of the chat's log from the other player, whose place depends on the lines before it.
const Hands::Sight kPhraseLine{"phrase_line", {-294, 2}};
const Hands::Sight kStampLine{"stamp_line", {-353, -64}};
const Hands::Sight kTypedLine{"typed_line", {-352, -104}};
constexpr int kLineRise = 110;

// The field comes back after a battle, which on a busy machine can take a while.
constexpr double kBackToFieldSeconds = 120;
constexpr double kOpenSeconds = 10;
// A line travels through the room server to the other client.
constexpr double kChatSeconds = 20;
constexpr double kSettleSeconds = 1.5;
constexpr const char* kTyped = "hello there";
constexpr int kMostChatTaps = 3;

// From a first start to the academy, as a new player: the terms, the title, enrolment under the offered name, and what
// a first day at the academy brings up.
void WalkHome(Hands& hands) {
    ASSERT_NO_FATAL_FAILURE(first_day::AgreeAndEnrol(hands));
    ASSERT_TRUE(hands.TapUntil(kToTheField, {kYes, kSkip, kCloseMissions, kCloseNews}, kToHomeSeconds)) << hands.Log();
}

// The academy's gate map, which fetches what online play needs the first time, shows みんなで, and travels to
// 学院の桟橋 of the lakeside.
void TravelToThePier(Hands& hands, const std::string& who) {
    hands.Tap(kHomeGate);
    ASSERT_TRUE(hands.TapUntil(kAcademyGate, {kDownload, kOk}, kToFieldSeconds)) << who << "\n" << hands.Log();
    hands.Keep(hands.Shot(), "gate_map");
    EXPECT_TRUE(hands.Sees(kTogether)) << who << ": the gate map does not show みんなで";
    hands.Tap(kPierGate);
    ASSERT_TRUE(hands.WaitToSee(kYes, kOpenSeconds)) << who << "\n" << hands.Log();
    hands.Tap(kYes);
    ASSERT_TRUE(hands.WaitToSee(kInTheField, kToFieldSeconds)) << who << "\n" << hands.Log();
}

void OpenTheChatLog(Hands& hands) {
    ASSERT_TRUE(hands.TapUntil(kLogTab, {kChat}, kOpenSeconds)) << hands.Log();
    hands.Tap(kLogTab);
}

// The chat's window slides shut at a tap on its button, and open again at the next: it is shut once its send button,
// which every tab shows, has been out of sight a while, so that a tap given while it slid is not taken for its end.
bool CloseTheChat(Hands& hands) {
    for (int tap = 0; tap < kMostChatTaps; ++tap) {
        if (!hands.Sees(kSend) && !Hands::WaitFor([&] { return hands.Sees(kSend); }, kSettleSeconds)) return true;
        hands.Tap(kChat);
        Hands::WaitFor([&] { return !hands.Sees(kSend); }, kOpenSeconds);
    }
    return false;
}

bool SeesLine(Hands& hands, const Hands::Sight& line) {
    return Hands::WaitFor([&] { return hands.SeesNear(hands.Shot(), line, kLineRise); }, kChatSeconds);
}

}  // namespace

TEST(HandsTogetherTest, TwoMeetAtAGateChatAndWinOneBattleTogether) {
    HANDS_OR_SKIP();
    TemporaryFolder runtime;
    std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all);
    Hands first({.run = {"--tutorials", "all"}, .runtime = runtime.Path(), .name = "first_"});
    Hands second({.run = {"--join"}, .runtime = runtime.Path(), .name = "second_"});
    ASSERT_NO_FATAL_FAILURE(WalkHome(first));
    ASSERT_NO_FATAL_FAILURE(WalkHome(second));
    ASSERT_NO_FATAL_FAILURE(TravelToThePier(first, "first"));
    ASSERT_NO_FATAL_FAILURE(TravelToThePier(second, "second"));

    // A set phrase and a stamp one way, a typed line the other, each seen in the other's log of the room's chat.
    first.Tap(kChat);
    ASSERT_TRUE(first.WaitToSee(kPhrase, kOpenSeconds)) << first.Log();
    first.Tap(kPhrase);
    ASSERT_NO_FATAL_FAILURE(OpenTheChatLog(second));
    const bool phraseSeen = SeesLine(second, kPhraseLine);
    second.Keep(second.Shot(), "chat_phrase");
    ASSERT_TRUE(phraseSeen) << "the second does not see the first's phrase\n" << second.Log();
    // Then a stamp, which shows at once in the second's open log. The window's button is covered while the window
    // slides shut after the phrase, so the first taps it again until the window is open, as a person would.
    ASSERT_TRUE(first.TapUntil(kStampTab, {kChat}, kOpenSeconds)) << first.Log();
    first.Tap(kStampTab);
    ASSERT_TRUE(first.WaitToSee(kStamp, kOpenSeconds)) << first.Log();
    first.Tap(kStamp);
    const bool stampSeen = SeesLine(second, kStampLine);
    second.Keep(second.Shot(), "chat_stamp");
    ASSERT_TRUE(stampSeen) << "the second does not see the first's stamp\n" << second.Log();
    second.Tap(kMessage);
    second.Type(kTyped);
    second.Tap(kSend);
    ASSERT_NO_FATAL_FAILURE(OpenTheChatLog(first));
    const bool typedSeen = SeesLine(first, kTypedLine);
    first.Keep(first.Shot(), "chat_typed");
    ASSERT_TRUE(typedSeen) << "the first does not see the second's line\n" << first.Log();
    ASSERT_TRUE(CloseTheChat(first)) << first.Log();
    ASSERT_TRUE(CloseTheChat(second)) << second.Log();

    // From the gate both walk on together until an enemy runs into one of them, and the other joins that battle.
    const Files::Path books = first.SandboxFolder() / "accounts.sqlite";
    const std::map<int64_t, Holdings> before = ReadHoldings(books);
    ASSERT_EQ(before.size(), 2u);
    const Joined joined = WalkIntoTheDust(first, second, books, before);
    ASSERT_EQ(joined.open.size(), 2u) << joined.failure << "\n" << first.Log() << second.Log();
    const std::string lost = BothWin(first, second, joined);
    ASSERT_EQ(lost, "") << first.Log() << second.Log();
    const std::vector<Ref<sandbox::OpenBattle>>& open = joined.open;
    EXPECT_EQ(open[0]->BT, open[1]->BT);
    EXPECT_EQ(open[0]->OWN, open[1]->OWN);
    int experience = 0;
    for (const Ref<BattleEnemyInfo>& enemy : open[0]->ENM)
        if (enemy && enemy->SPEC) experience += enemy->SPEC->EXP;
    ASSERT_GT(experience, 0);
    // The result counts up first under a skip button in the same place, so each taps the end once it shows.
    for (Hands* hands : {&first, &second})
        ASSERT_TRUE(hands->TapUntil(kInTheField, {kEndBattle, kOk}, kBackToFieldSeconds)) << hands->Log();

    // Each account gained the victory once, and neither holds the battle any longer. The starter fought every enemy:
    // its members gained their experience (more with a skill that raises it, never twice as much), and it gained
    // ether. The joiner is paid for the enemies that were left when it came, so at most as much as the starter.
    const std::map<int64_t, Holdings> after = ReadHoldings(books);
    const int64_t owner = open[0]->OWN;
    ASSERT_TRUE(after.contains(owner));
    const auto gain = [&](int64_t user, int member) {
        return after.at(user).experience.at(member) - before.at(user).experience.at(member);
    };
    const int starterEther = after.at(owner).ether - before.at(owner).ether;
    EXPECT_GT(starterEther, 0);
    for (const auto& [user, held] : after) {
        EXPECT_FALSE(held.inBattle) << "user " << user;
        const int earned = held.ether - before.at(user).ether;
        EXPECT_GT(earned, 0) << "user " << user;
        EXPECT_LE(earned, starterEther) << "user " << user;
        for (const auto& [member, exp] : held.experience) {
            const int gained = gain(user, member);
            EXPECT_LT(gained, 2 * experience) << "user " << user << ", member " << member;
            if (user == owner)
                EXPECT_GE(gained, experience) << "user " << user << ", member " << member;
            else
                EXPECT_GT(gained, 0) << "user " << user << ", member " << member;
            if (user != owner && after.at(owner).experience.contains(member))
                EXPECT_LE(gained, gain(owner, member)) << "user " << user << ", member " << member;
        }
    }
    EXPECT_EQ(first.Log().find("[fault]"), std::string::npos) << first.Log();
    EXPECT_EQ(second.Log().find("[fault]"), std::string::npos) << second.Log();
}

namespace {

using Walk = std::function<Joined(Hands& first, Hands& second, const Files::Path& books,
                                  const std::map<int64_t, Holdings>& before)>;

// Two new players meet at the pier, one joins the other's battle the way `walk` has it walk there, both win, and each
// is paid.
void JoinAndWinTogether(const Walk& walk) {
    TemporaryFolder runtime;
    std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all);
    Hands first({.run = {"--tutorials", "all"}, .runtime = runtime.Path(), .name = "first_"});
    Hands second({.run = {"--join"}, .runtime = runtime.Path(), .name = "second_"});
    ASSERT_NO_FATAL_FAILURE(WalkHome(first));
    ASSERT_NO_FATAL_FAILURE(WalkHome(second));
    ASSERT_NO_FATAL_FAILURE(TravelToThePier(first, "first"));
    ASSERT_NO_FATAL_FAILURE(TravelToThePier(second, "second"));

    const Files::Path books = first.SandboxFolder() / "accounts.sqlite";
    const std::map<int64_t, Holdings> before = ReadHoldings(books);
    ASSERT_EQ(before.size(), 2u);
    const Joined joined = walk(first, second, books, before);
    ASSERT_EQ(joined.open.size(), 2u) << joined.failure << "\n" << first.Log() << second.Log();
    EXPECT_EQ(joined.open[0]->BT, joined.open[1]->BT);
    const std::string lost = BothWin(first, second, joined);
    ASSERT_EQ(lost, "") << first.Log() << second.Log();
    for (Hands* hands : {&first, &second})
        ASSERT_TRUE(hands->TapUntil(kInTheField, {kEndBattle, kOk}, kBackToFieldSeconds)) << hands->Log();
    for (const auto& [user, held] : ReadHoldings(books)) {
        EXPECT_FALSE(held.inBattle) << "user " << user;
        EXPECT_GT(held.ether, before.at(user).ether) << "user " << user;
    }
    EXPECT_EQ(first.Log().find("[fault]"), std::string::npos) << first.Log();
    EXPECT_EQ(second.Log().find("[fault]"), std::string::npos) << second.Log();
}

}  // namespace

// A friend who stayed behind and sees the dust only a few seconds after the battle began, and walks over then, still
// finds it and joins: the battle waits a moment for a friend who stands near, and then for one on its way in. A Lv8
// jelly falls to the default tactics in about three seconds, so a friend who set out only once it had fallen, as
// one that stood held nothing, would find the battle over.
TEST(HandsTogetherTest, AFriendWhoWalksUpAFewSecondsLateJoinsTheBattle) {
    HANDS_OR_SKIP();
    // Seen a few seconds after it shows, later than the jelly falls unless the battle waits, and walked to in a few
    // seconds more.
    constexpr double kLateSeconds = 4;
    JoinAndWinTogether(
        [](Hands& first, Hands& second, const Files::Path& books, const std::map<int64_t, Holdings>& before) {
            return WalkUpLate(first, second, books, before, kLateSeconds);
        });
}

// A friend who walks up a few seconds late and leaves the offer to join standing holds the battle only a while: the
// first then fights on and wins alone while the question stands, where the first sat at its first turn until the offer
// was answered or half a minute had gone. The friend is then told that the battle is over, and the books pay the first
// alone.
TEST(HandsTogetherTest, AnOfferLeftStandingHoldsTheBattleOnlyAWhileAndTheFriendHearsItEnded) {
    HANDS_OR_SKIP();
    TemporaryFolder runtime;
    std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all);
    Hands first({.run = {"--tutorials", "all"}, .runtime = runtime.Path(), .name = "first_"});
    Hands second({.run = {"--join"}, .runtime = runtime.Path(), .name = "second_"});
    ASSERT_NO_FATAL_FAILURE(WalkHome(first));
    ASSERT_NO_FATAL_FAILURE(WalkHome(second));
    ASSERT_NO_FATAL_FAILURE(TravelToThePier(first, "first"));
    ASSERT_NO_FATAL_FAILURE(TravelToThePier(second, "second"));

    const Files::Path books = first.SandboxFolder() / "accounts.sqlite";
    const std::map<int64_t, Holdings> before = ReadHoldings(books);
    ASSERT_EQ(before.size(), 2u);
    const Joined offered = WalkUpLate(first, second, books, before, 4, false);
    ASSERT_EQ(offered.failure, "") << first.Log() << second.Log();
    Hands& starter = *offered.starter;
    Hands& reader = *offered.joiner;
    const auto asked = std::chrono::steady_clock::now();
    // The question holds the battle for a while, and then the jellies fall in some turns, which took 25 s when the
    // question held nothing.
    constexpr double kOverSeconds = MultiPlay_BattleData::kLongestAnswerWait + 50;
    ASSERT_TRUE(reader.WaitToSee(kOk, kOverSeconds)) << reader.Log();
    reader.Keep(reader.Shot(), "told");
    std::printf("the battle ended %.1f s after the offer showed\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
    EXPECT_FALSE(reader.Sees(kJoinOffer)) << "the question goes with the battle";
    ASSERT_TRUE(starter.WaitToSee(kVictory, kWinSeconds)) << starter.Log();
    starter.Keep(starter.Shot(), "victory");
    reader.Tap(kOk);
    ASSERT_TRUE(starter.TapUntil(kInTheField, {kEndBattle, kOk}, kBackToFieldSeconds)) << starter.Log();
    ASSERT_TRUE(reader.WaitToSee(kInTheField, kOpenSeconds)) << reader.Log();
    int paid = 0;
    for (const auto& [user, held] : ReadHoldings(books)) {
        EXPECT_FALSE(held.inBattle) << "user " << user;
        if (held.ether != before.at(user).ether) ++paid;
    }
    EXPECT_EQ(paid, 1) << "only the one who fought is paid";
    EXPECT_EQ(first.Log().find("[fault]"), std::string::npos) << first.Log();
    EXPECT_EQ(second.Log().find("[fault]"), std::string::npos) << second.Log();
}

// The back key closes the room's chat window as its button does, also on the log's tab with a friend's line in it.
TEST(HandsTogetherTest, EscapeClosesTheChatWindowOnItsLogTabWithAFriendInTheRoom) {
    HANDS_OR_SKIP();
    TemporaryFolder runtime;
    std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all);
    Hands first({.run = {"--tutorials", "all"}, .runtime = runtime.Path(), .name = "first_"});
    Hands second({.run = {"--join"}, .runtime = runtime.Path(), .name = "second_"});
    ASSERT_NO_FATAL_FAILURE(WalkHome(first));
    ASSERT_NO_FATAL_FAILURE(WalkHome(second));
    ASSERT_NO_FATAL_FAILURE(TravelToThePier(first, "first"));
    ASSERT_NO_FATAL_FAILURE(TravelToThePier(second, "second"));
    first.Tap(kChat);
    ASSERT_TRUE(first.WaitToSee(kPhrase, kOpenSeconds)) << first.Log();
    first.Tap(kPhrase);
    ASSERT_NO_FATAL_FAILURE(OpenTheChatLog(second));
    ASSERT_TRUE(SeesLine(second, kPhraseLine)) << second.Log();
    Hands::WaitFor([] { return false; }, kSettleSeconds);
    second.Keep(second.Shot(), "before_escape");
    second.Key("Escape");
    const bool closed = Hands::WaitFor([&] { return !second.Sees(kSend); }, kOpenSeconds);
    second.Keep(second.Shot(), "after_escape");
    EXPECT_TRUE(closed) << "the chat window stays out after Escape\n" << second.Log();
}

// A friend walking beside the one whom a field enemy runs into stands a stride or two off, out of the offer's reach,
// looks a while, and only then walks into the dust: the battle has waited for it, and it is seen in the battle while
// the battle still goes on, before both win.
TEST(HandsTogetherTest, AFriendWhoStandsByAWhileThenWalksInJoinsTheBattle) {
    HANDS_OR_SKIP();
    // Longer than a weak enemy takes to fall when the battle holds nothing for a friend.
    constexpr double kStandSeconds = 4;
    JoinAndWinTogether(
        [](Hands& first, Hands& second, const Files::Path& books, const std::map<int64_t, Holdings>& before) {
            return StandByThenWalkIn(first, second, books, before, kStandSeconds);
        });
}
