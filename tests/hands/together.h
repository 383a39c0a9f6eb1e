// What two people who play together do in the field with real input: walk on side by side until a field enemy runs
// into one of them, and the other walks into the dust of that battle and joins it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "sandbox/server/account.h"
#include "support/hands.h"

namespace together {

// The escape button, lit once a tap takes it and greyed while its gauge runs down.
inline const Hands::Sight kEscape{"escape", {390, 275}, Hands::Side::TopRight};
inline const Hands::Sight kEscapeLocked{"escape_locked", {390, 275}, Hands::Side::TopRight};
// The battle's owner alone has the ×2 switch, so a joiner's escape button stands in the switch's place.
inline const Hands::Sight kJoinerEscape{"escape", {478, 275}, Hands::Side::TopRight};
inline const Hands::Sight kJoinerEscapeLocked{"escape_locked", {478, 275}, Hands::Side::TopRight};
inline const Hands::Sight kJoinOffer{"join_offer", {-1, -1}};
inline const Hands::Sight kJoinYes{"join_yes", {130, -96}};
inline const Hands::Sight kVictory{"victory", {-196, 263}};
inline const Hands::Sight kEndBattle{"end_battle", {409, -255}, Hands::Side::BottomRight};

inline constexpr double kWinSeconds = 120;

// What the sandbox's books hold for a player: each battle member's experience, by character, and the ether.
struct Holdings {
    std::map<int, int> experience;
    int ether = 0;
    bool inBattle = false;
};

std::map<int64_t, Holdings> ReadHoldings(const Files::Path& books);

// The battle that two fight together, as the sandbox keeps it on each account from the join to the victory; empty,
// with what went wrong, when they did not come to fight one.
struct Joined {
    std::vector<Ref<sandbox::OpenBattle>> open;
    std::string failure;
    Hands* starter = nullptr;
    Hands* joiner = nullptr;
};

// Both walk west along the lake's shore, stride for stride, until a field enemy runs into one of them, and the other
// walks into the dust where the starter fights and joins that battle, until its battle shows. `began` is called with
// the starter as soon as its battle shows.
Joined WalkIntoTheDust(Hands& first, Hands& second, const Files::Path& books, const std::map<int64_t, Holdings>& before,
                       const std::function<void(Hands&)>& began = {});

// As WalkIntoTheDust, but the other stands a stride or two from the starter as the battle begins, steps back a stride,
// stands there `stand` seconds and only then walks into the dust.
Joined StandByThenWalkIn(Hands& first, Hands& second, const Files::Path& books,
                         const std::map<int64_t, Holdings>& before, double stand);

// Each walks its own way from where both arrived until a field enemy runs into one of them, which leaves the other
// some strides behind; `late` seconds after that battle shows, the other walks over into the dust and joins that
// battle, until its battle shows. Without `answer` the other leaves the offer to join standing once it shows, and
// nobody has joined.
Joined WalkUpLate(Hands& first, Hands& second, const Files::Path& books, const std::map<int64_t, Holdings>& before,
                  double late, bool answer = true);

// Each waits for its victory; empty when both won, else what went wrong.
std::string BothWin(Hands& first, Hands& second, const Joined& joined);

}  // namespace together
