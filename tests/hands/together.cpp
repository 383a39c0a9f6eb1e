#include "together.h"

#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/core/state/game_state_manager.h"
#include "game/net/schema/party.h"
#include "sandbox/server/store.h"

namespace together {

namespace {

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

enum class Seen { Nothing, Offer, Battle };

// What one picture of the field shows: the question whether to join another's battle, a battle's screen, or neither.
Seen Look(const Hands& hands) {
    const Bitmap shot = hands.Shot();
    if (hands.Sees(shot, kJoinOffer)) return Seen::Offer;
    return hands.Sees(shot, kEscape) || hands.Sees(shot, kEscapeLocked) ? Seen::Battle : Seen::Nothing;
}

// A stride west (-1) or east (1): a short drag held a while, and what the field shows once it has ended.
Seen Stride(Hands& hands, int way) {
    const Hands::Point from = hands.At({0, -150});
    hands.Drag(from, {from.x + way * kStride, from.y}, kDragSeconds, kStepSeconds);
    Seen seen = Seen::Nothing;
    Hands::WaitFor([&] { return (seen = Look(hands)) != Seen::Nothing; }, kSettleSeconds);
    return seen;
}

// What a joiner's game says when the battle ended before its members came in, and it gave its place back.
constexpr std::string_view kGivenBack = "ended before this player's members came in: the join is given back";

// The joiner, come into the dust or not (`seen`), answers the offer to join the starter's battle, and is in once its
// battle shows.
Joined JoinIn(Hands& starter, Hands& joiner, Seen seen, const Files::Path& books,
              const std::map<int64_t, Holdings>& before, const std::string& who, bool answer) {
    joiner.Keep(joiner.Shot(), "offer");
    if (seen != Seen::Offer)
        return {.failure = who + (seen == Seen::Battle ? " ran into a field enemy of its own"
                                                       : " was not offered to join the battle")};
    if (!answer) return {.starter = &starter, .joiner = &joiner};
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
    // A join that the server took as the last enemy fell is taken back by the joiner, which then stays in the field,
    // and one that came as the battle was won shows the joiner only the victory: it is in only once its battle shows
    // with the battle still going on, its escape button at hand.
    bool fights = false;
    bool won = false;
    Hands::WaitFor(
        [&] {
            const Bitmap shot = joiner.Shot();
            fights = joiner.Sees(shot, kJoinerEscape) || joiner.Sees(shot, kJoinerEscapeLocked) ||
                     joiner.Sees(shot, kEscape) || joiner.Sees(shot, kEscapeLocked);
            won = !fights && joiner.Sees(shot, kVictory);
            return fights || won;
        },
        kJoinedBattleSeconds);
    joiner.Keep(joiner.Shot(), "joined");
    if (won) return {.failure = who + " came into the battle only as it was won"};
    if (!fights) return {.failure = who + " came to the battle as it ended"};
    // What each sees of the other's members once they have come in, for the pictures kept.
    Hands::WaitFor([] { return false; }, kTogetherSeconds);
    for (Hands* hands : {&starter, &joiner}) hands->Keep(hands->Shot(), "together");
    joined.starter = &starter;
    joined.joiner = &joiner;
    return joined;
}

}  // namespace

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

// They set out side by side along the shore, so the other walks on the line where the starter stopped: on when the
// first was stopped, as the second follows it; back when the second was, since the first had gone on further. The
// other walks into the dust where the starter fights, back past it should it have been late, until the field stops it
// there and asks whether to join.
Joined WalkIntoTheDust(Hands& first, Hands& second, const Files::Path& books, const std::map<int64_t, Holdings>& before,
                       const std::function<void(Hands&)>& began) {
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
    if (began) began(*starter);
    const int way = starter == &first ? -1 : 1;
    Seen seen = Look(joiner);
    for (int step = 0; step < 3 * kJoinSteps && seen == Seen::Nothing; ++step)
        seen = Stride(joiner, step < kJoinSteps ? way : -way);
    return JoinIn(*starter, joiner, seen, books, before, who, true);
}

// The first sets out a stride ahead, so that when a field enemy runs into it the other stands a stride or two off,
// out of the offer's reach, and steps back a stride more, as a friend walking beside does before it has seen the
// battle. It stands there `stand` seconds, as a person who lets go and looks, and only then strides over into the dust.
Joined StandByThenWalkIn(Hands& first, Hands& second, const Files::Path& books,
                         const std::map<int64_t, Holdings>& before, double stand) {
    Hands* starter = Stride(first, -1) == Seen::Battle ? &first : nullptr;
    for (int step = 0; step < kMostSteps && !starter; ++step)
        for (Hands* hands : {&first, &second}) {
            Seen seen = Look(*hands);
            if (seen == Seen::Nothing) seen = Stride(*hands, -1);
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
    if (seen == Seen::Nothing) seen = Stride(joiner, -way);
    if (seen == Seen::Nothing) {
        Hands::WaitFor([] { return false; }, stand);
        joiner.Keep(joiner.Shot(), "stood");
        starter->Keep(starter->Shot(), "held");
        seen = Look(joiner);
    }
    for (int step = 0; step < 3 * kJoinSteps && seen == Seen::Nothing; ++step)
        seen = Stride(joiner, step < kJoinSteps ? way : -way);
    return JoinIn(*starter, joiner, seen, books, before, who, true);
}

// Each walks its own way from where both arrived, the second east for a few strides, then the first west, until a
// field enemy runs into one of them; the other walks after it in one long drag, as far as both went and as far again,
// since the offer stops it in the dust, and lets go once the offer shows, as a hand does that then answers it; back and
// forth after that, should it have passed the dust.
Joined WalkUpLate(Hands& first, Hands& second, const Files::Path& books, const std::map<int64_t, Holdings>& before,
                  double late, bool answer) {
    struct Walk {
        Hands* hands;
        int way;
        int strides;
    };
    Walk walks[] = {{&second, 1, kJoinSteps / 2}, {&first, -1, kMostSteps}};
    int apart = 0;
    Walk* met = nullptr;
    for (Walk& walk : walks) {
        for (int step = 0; step < walk.strides && !met; ++step, ++apart) {
            Seen seen = Look(*walk.hands);
            if (seen == Seen::Nothing) seen = Stride(*walk.hands, walk.way);
            if (seen == Seen::Offer) return {.failure = "a field enemy ran into one where the other could not see"};
            if (seen == Seen::Battle) met = &walk;
        }
        if (met) break;
    }
    if (!met) return {.failure = "no field enemy ran into either"};
    Hands& starter = *met->hands;
    Hands& joiner = met->hands == &first ? second : first;
    const std::string who = &joiner == &second ? "the second" : "the first";
    starter.Keep(starter.Shot(), "battle");
    Hands::WaitFor([] { return false; }, late);
    const int way = met->way;
    const Hands::Point from = joiner.At({0, -150});
    joiner.Drag(from, {from.x + way * kStride, from.y}, kDragSeconds, 2 * apart * (kDragSeconds + kStepSeconds),
                [&] { return Look(joiner) != Seen::Nothing; });
    Seen seen = Seen::Nothing;
    Hands::WaitFor([&] { return (seen = Look(joiner)) != Seen::Nothing; }, kSettleSeconds);
    for (int step = 0; step < 3 * kJoinSteps && seen == Seen::Nothing; ++step)
        seen = Stride(joiner, step < kJoinSteps ? -way : way);
    return JoinIn(starter, joiner, seen, books, before, who, answer);
}

// A joiner whose join reached the battle as its last enemy fell gives its place back instead, which its log says.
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

}  // namespace together
