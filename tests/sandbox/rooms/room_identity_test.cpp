// A player in a room is the user whose account its login ticket's member plays: a peer that greets with its own ticket
// and the name of another player is shown to the room as itself, and one whose member has no account as nobody's.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/base/files.h"
#include "engine/rooms/room_wire.h"
#include "sandbox/rooms/room_server.h"
#include "sandbox/rooms/wire_client.h"
#include "sandbox/server/room_accounts.h"
#include "sandbox/server/store.h"

namespace {

using namespace RoomWire;

constexpr int64_t kAnnMember = 710'001, kMalMember = 710'002, kStrayMember = 710'003;
constexpr int64_t kAnn = 100'000'001, kMal = 100'000'002;

class RoomIdentityTest : public ::testing::Test {
protected:
    // The game server makes its folder as it starts, after its room server.
    RoomIdentityTest() {
        Files::CreateFolder(Folder());
        sandbox::Store store(Folder() / sandbox::kAccountsFile);
        store.LinkMember(std::to_string(kAnnMember), kAnn);
        store.LinkMember(std::to_string(kMalMember), kMal);
    }

    static const Player* Find(const Message& joined, int actor) {
        for (const Player& player : joined.players)
            if (player.actor == actor) return &player;
        return nullptr;
    }

    Files::Path Folder() const { return m_data.Path() / "sandbox"; }

    TemporaryFolder m_data;
    sandbox::RoomServer m_server{{.identify = sandbox::RoomAccounts(Folder())}};
};

TEST_F(RoomIdentityTest, APlayerIsShownAsTheUserOfItsTicketWhateverNameItGreetsWith) {
    WireClient ann(m_server.Address(), "User_100000001", kAnnMember);
    ann.Enter("room");

    // The second greets with its own ticket and the name that Ann's user id gives; the third with a ticket of a member
    // who has no account of the game.
    const struct {
        const char* who;
        int64_t member;
        int64_t user;
        const char* shownAs;
    } cases[] = {
        {"a player under another's name", kMalMember, kMal, "User_100000002"},
        {"a member without an account", kStrayMember, kNoAccount, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        WireClient claimer(m_server.Address(), "User_100000001", c.member);
        const Message joined = claimer.Enter("room");
        const Player* self = Find(joined, joined.actor);
        ASSERT_TRUE(self);
        EXPECT_EQ(self->user, c.user);
        EXPECT_EQ(self->nick, c.shownAs) << "as its own entry shows it";
        const Player* first = Find(joined, 1);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->user, kAnn);
        EXPECT_EQ(first->nick, "User_100000001");

        const std::optional<Message> entered = ann.Expect(kPlayerEntered);
        ASSERT_TRUE(entered);
        ASSERT_EQ(entered->players.Count(), 1);
        EXPECT_EQ(entered->players[0].user, c.user) << "as the room is told of it";
        EXPECT_EQ(entered->players[0].nick, c.shownAs);
        claimer.Send({.op = kLeave});
        ASSERT_TRUE(ann.Expect(kPlayerLeft));
    }
}

// Without the accounts, as the server alone runs, it vouches for nobody and shows the names that players give.
TEST(RoomIdentityAloneTest, AServerWithoutAccountsShowsTheNamesGivenAndVouchesForNobody) {
    sandbox::RoomServer server{{}};
    WireClient ann(server.Address(), "User_100000001");
    ann.Enter("room");
    WireClient other(server.Address(), "User_5");
    const Message joined = other.Enter("room");
    ASSERT_EQ(joined.players.Count(), 2);
    for (const Player& player : joined.players) EXPECT_EQ(player.user, kAccountsUnknown);
    EXPECT_EQ(joined.players[1].nick, "User_5");
}

}  // namespace
