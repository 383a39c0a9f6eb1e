// What the sandbox shows of one player to another: the residents, who have no account, and the rows and profiles
// made from an account.
#pragma once

#include <string_view>

#include "game/messages/social/friends.h"
#include "game/messages/social/profile.h"
#include "sandbox/server/account.h"

namespace sandbox {

// How many players the recently played list keeps.
inline constexpr int kRecentlyPlayedLimit = 20;

// A sample player who lives in the sandbox.
struct Resident {
    int64_t uid;
    std::string_view name;
    std::string_view comment;
    int level;
    int minutesAway;        // since the last activity
    int64_t academyPoints;  // of the running month
    int64_t alchemyPoints;
    // The look chosen when the resident made its character, as a player's first character is: an eRaceKind, a hair
    // style and its colour.
    struct Look {
        int gender, hair, hairColor;
    } look;
    int titleDF = 0;  // the title worn, with its step; 0 for none
    int titleStep = 0;

    static const Resident* Find(int64_t uid);
    static const std::vector<Resident>& All();
    // The one who asks newcomers to be friends.
    static const Resident& Greeter();

    Ref<FriendData> Row() const;
    // A dressed party from the master tables, as a new account has.
    Account AsAccount() const;
};

// `playing`: its player is connected to the room server now, which counts as activity now.
Ref<FriendData> PlayerRow(const Account& account, bool playing);
// The profile with the party's leader, the avatar.
void FillDetail(const Account& account, UserDetail& detail);
// One member of a party, as a profile shows it.
Ref<PartyCharaInfo> PartyCharaInfoOf(const Account& account, const PartyMember& member);

// The face of a ranked row. The asker's own avatar is drawn from its look by the client; anyone else's is sent as the
// face of its gender, which is the id of that look.
int LeaderOf(const Account& account, bool asker);
// The residents are led by the companions in turn.
int LeaderOf(const Resident& resident);
// Lists each of two players as recently played with by the other, the latest first, up to the list's limit. The
// caller saves both.
void NotePlayedTogether(Account& one, Account& other);

}  // namespace sandbox
