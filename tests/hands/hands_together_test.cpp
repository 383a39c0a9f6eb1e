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
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "engine/base/files.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/core/state/game_state_manager.h"
#include "game/messages/battle/battle_start.h"
#include "game/net/schema/party.h"
#include "sandbox/server/account.h"
#include "sandbox/server/store.h"
#include "support/hands.h"

namespace {

using Side = Hands::Side;

const Hands::Sight kAgree{"agree", {135, -130}};
const Hands::Sight kEnrol{"enrol", {270, -212}};
const Hands::Sight kYes{"yes", {135, -152}};
const Hands::Sight kSkip{"skip", {474, 274}, Side::TopRight};
const Hands::Sight kCloseMissions{"close", {479, 272}};
const Hands::Sight kCloseNews{"close", {499, 277}};
const Hands::Sight kToTheField{"to_the_field", {282, -245}, Side::BottomRight};
const Hands::Sight kHomeGate{"home_gate", {483, -78}, Side::BottomRight};
const Hands::Sight kDownload{"download", {135, -171}};
const Hands::Sight kOk{"ok", {0, -152}};
const Hands::Sight kTogether{"together", {-170, 277}, Side::Top};
const Hands::Sight kAcademyGate{"academy_gate", {-380, -143}, Side::Bottom};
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
const Hands::Sight kEscape{"escape", {390, 275}, Side::TopRight};
const Hands::Sight kJoinOffer{"join_offer", {-1, -1}};
const Hands::Sight kJoinYes{"join_yes", {130, -96}};
const Hands::Sight kVictory{"victory", {-196, 263}};
const Hands::Sight kEndBattle{"end_battle", {409, -255}, Side::BottomRight};

constexpr double kStartSeconds = 60;
// Enrolment downloads what the first day needs.
constexpr double kToHomeSeconds = 120;
constexpr double kToFieldSeconds = 60;
// The field comes back after a battle, which on a busy machine can take a while.
constexpr double kBackToFieldSeconds = 120;
constexpr double kOpenSeconds = 10;
// A line travels through the room server to the other client.
constexpr double kChatSeconds = 20;
constexpr double kBetweenTitleTaps = 1;
constexpr double kWinSeconds = 120;
constexpr double kJoinSeconds = 30;
// The joiner's battle opens once every combatant's model has loaded, or once the game has given up waiting for one.
constexpr double kJoinedBattleSeconds = kJoinSeconds + MultiPlay_BattleData::kLongestLoadWait;
// A step of the walk: a short drag west held a while, in design units and seconds, and a look once it has ended.
constexpr int kStride = 100;
constexpr double kDragSeconds = 0.1;
constexpr double kStepSeconds = 0.6;
constexpr double kSettleSeconds = 1.5;
constexpr int kMostSteps = 16;
// Strides that the other takes towards where the battle began, before it turns and walks twice as far back.
constexpr int kJoinSteps = 4;
// How long a joiner's members take to come onto the stage, for the pictures of both battles together.
constexpr double kTogetherSeconds = 1.5;
constexpr const char* kTyped = "hello there";
constexpr int kMostChatTaps = 3;

// From a first start to the academy, as a new player: the terms, the title, enrolment under the offered name, and what
// a first day at the academy brings up.
void WalkHome(Hands& hands) {
    ASSERT_TRUE(hands.WaitToSee(kAgree, kStartSeconds)) << hands.Log();
    hands.Tap(kAgree);
    // The title waits for a tap anywhere.
    const Hands::Point title = hands.At({0, -180});
    ASSERT_TRUE(Hands::WaitFor(
        [&] {
            if (hands.Sees(kEnrol)) return true;
            hands.Tap(title);
            Hands::WaitFor([] { return false; }, kBetweenTitleTaps);
            return false;
        },
        kStartSeconds))
        << hands.Log();
    hands.Tap(kEnrol);
    ASSERT_TRUE(hands.TapUntil(kToTheField, {kYes, kSkip, kCloseMissions, kCloseNews}, kToHomeSeconds)) << hands.Log();
}

// The academy's gate map, which fetches what online play needs the first time, shows みんなで, and travels to
// アカデミー正門前 of the lakeside.
void TravelToTheAcademyGate(Hands& hands, const std::string& who) {
    hands.Tap(kHomeGate);
    ASSERT_TRUE(hands.TapUntil(kAcademyGate, {kDownload, kOk}, kToFieldSeconds)) << who << "\n" << hands.Log();
    hands.Keep(hands.Shot(), "gate_map");
    EXPECT_TRUE(hands.Sees(kTogether)) << who << ": the gate map does not show みんなで";
    hands.Tap(kAcademyGate);
    ASSERT_TRUE(hands.WaitToSee(kYes, kOpenSeconds)) << who << "\n" << hands.Log();
    hands.Tap(kYes);
    ASSERT_TRUE(hands.WaitToSee(kInTheField, kToFieldSeconds)) << who << "\n" << hands.Log();
}

void OpenTheChatLog(Hands& hands) {
    ASSERT_TRUE(hands.TapUntil(kLogTab, {kChat}, kOpenSeconds)) << hands.Log();
    hands.Tap(kLogTab);
}

// What the sandbox's books hold for a player: each battle member's experience, by character, and the ether.
struct Holdings {
    std::map<int, int> experience;
    int ether = 0;
    bool inBattle = false;
};

std::map<int64_t, Holdings> ReadHoldings(const Files::Path& books) {
    sandbox::Store store(books);
    std::map<int64_t, Holdings> all;
    for (const int64_t user : store.UserIds()) {
        const Ref<sandbox::Account> account = store.LoadAccount(user);
        if (!account) continue;
        Holdings& held = all[user];
        for (const Ref<PartyMember>& member : account->party.GetBattleMember())
            if (member) held.experience[member->DF] = member->EXP;
        held.ether = account->WealthOf(static_cast<int>(EWealthKind::eETHER));
        held.inBattle = static_cast<bool>(account->battle);
    }
    return all;
}

enum class Seen { Nothing, Offer, Battle };

// What one picture of the field shows: the question whether to join another's battle, a battle's screen, or neither.
Seen Look(const Hands& hands) {
    const Bitmap shot = hands.Shot();
    if (hands.Sees(shot, kJoinOffer)) return Seen::Offer;
    return hands.Sees(shot, kEscape) ? Seen::Battle : Seen::Nothing;
}

// A stride west (-1) or east (1): a short drag held a while, and what the field shows once it has ended.
Seen Stride(Hands& hands, int way) {
    const Hands::Point from = hands.At({0, -150});
    hands.Drag(from, {from.x + way * kStride, from.y}, kDragSeconds, kStepSeconds);
    Seen seen = Seen::Nothing;
    Hands::WaitFor([&] { return (seen = Look(hands)) != Seen::Nothing; }, kSettleSeconds);
    return seen;
}

// The battle that two fight together, as the sandbox keeps it on each account from the join to the victory; empty,
// with what went wrong, when they did not come to fight one.
struct Joined {
    std::vector<Ref<sandbox::OpenBattle>> open;
    std::string failure;
    Hands* joiner = nullptr;
};

// Both walk west along the lake's shore, stride for stride, until a field enemy runs into one of them. They set out
// side by side along that way, so the other walks on the line where the starter stopped: on when the first was
// stopped, as the second follows it; back when the second was, since the first had gone on further. The other walks
// into the dust where the starter fights, back past it should it have been late, until the field stops it there and
// asks whether to join.
Joined WalkIntoTheDust(Hands& first, Hands& second, const Files::Path& books,
                       const std::map<int64_t, Holdings>& before) {
    Hands* starter = nullptr;
    for (int step = 0; step < kMostSteps && !starter; ++step)
        for (Hands* hands : {&first, &second}) {
            Seen seen = Look(*hands);
            if (seen == Seen::Nothing) seen = Stride(*hands, -1);
            // An offer: the other's battle showed only after its stride had been looked at.
            if (seen != Seen::Nothing) {
                starter = seen == Seen::Battle ? hands : hands == &first ? &second : &first;
                break;
            }
        }
    if (!starter) return {.failure = "no field enemy ran into either"};
    Hands& joiner = starter == &first ? second : first;
    const std::string who = starter == &first ? "the second" : "the first";
    starter->Keep(starter->Shot(), "battle");
    const int way = starter == &first ? -1 : 1;
    Seen seen = Look(joiner);
    for (int step = 0; step < 3 * kJoinSteps && seen == Seen::Nothing; ++step)
        seen = Stride(joiner, step < kJoinSteps ? way : -way);
    joiner.Keep(joiner.Shot(), "offer");
    if (seen != Seen::Offer)
        return {.failure = who + (seen == Seen::Battle ? " ran into a field enemy of its own"
                                                       : " was not offered to join the battle")};
    joiner.Tap(kJoinYes);
    Joined joined;
    Hands::WaitFor(
        [&] {
            sandbox::Store store(books);
            joined.open.clear();
            for (const auto& [user, held] : before)
                if (const Ref<sandbox::Account> account = store.LoadAccount(user); account && account->battle)
                    joined.open.push_back(account->battle);
            return joined.open.size() == 2;
        },
        kJoinSeconds);
    if (joined.open.size() != 2) {
        joiner.Keep(joiner.Shot(), "joined");
        return {.failure = who + " did not join the battle before it ended"};
    }
    // A join that the server took as the last enemy fell is taken back by the joiner, which then stays in the field:
    // it is in only once its battle shows.
    const bool fights = Hands::WaitFor(
        [&] {
            const Bitmap shot = joiner.Shot();
            return joiner.Sees(shot, kEscape) || joiner.Sees(shot, kVictory);
        },
        kJoinedBattleSeconds);
    joiner.Keep(joiner.Shot(), "joined");
    if (!fights) return {.failure = who + " came to the battle as it ended"};
    // What each sees of the other's members once they have come in, for the pictures kept.
    Hands::WaitFor([] { return false; }, kTogetherSeconds);
    for (Hands* hands : {starter, &joiner}) hands->Keep(hands->Shot(), "together");
    joined.joiner = &joiner;
    return joined;
}

// What a joiner's game says when the battle ended before its members came in, and it gave its place back.
constexpr std::string_view kGivenBack = "ended before this player's members came in: the join is given back";

// Each waits for its victory; a joiner whose join reached the battle as its last enemy fell gives its place back
// instead, which its log says.
std::string BothWin(Hands& first, Hands& second, const Joined& joined) {
    for (Hands* hands : {&first, &second}) {
        bool givenBack = false;
        const bool won = Hands::WaitFor(
            [&] {
                givenBack = hands == joined.joiner && hands->Log().find(kGivenBack) != std::string::npos;
                return givenBack || hands->Sees(kVictory);
            },
            kWinSeconds);
        hands->Keep(hands->Shot(), givenBack ? "given_back" : "victory");
        const std::string who = hands == &first ? "the first" : "the second";
        if (givenBack) return who + " came as the battle ended, and gave its join back";
        if (!won) return who + " did not win";
    }
    return "";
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
    ASSERT_NO_FATAL_FAILURE(TravelToTheAcademyGate(first, "first"));
    ASSERT_NO_FATAL_FAILURE(TravelToTheAcademyGate(second, "second"));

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
