// A player in a room is the user whose account its login ticket's member plays: a peer that greets with its own ticket
// and the name of another player is shown to the room as itself, and one whose member has no account takes no seat.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/crypto.h"
#include "engine/base/files.h"
#include "engine/base/strings.h"
#include "engine/rooms/room_link.h"
#include "engine/rooms/room_wire.h"
#include "sandbox/platform_ticket.h"
#include "sandbox/rooms/room_server.h"
#include "sandbox/rooms/wire_client.h"
#include "sandbox/server/room_accounts.h"
#include "sandbox/server/store.h"
#include "support/login_ticket.h"

namespace {

using namespace RoomWire;

constexpr int64_t kAnnMember = 710'001, kMalMember = 710'002, kStrayMember = 710'003, kEveMember = 709'001;
constexpr int64_t kAnn = 100'000'001, kMal = 100'000'002, kEve = 100'000'003;

class RoomIdentityTest : public ::testing::Test {
protected:
    // The game server makes its folder as it starts, after its room server.
    RoomIdentityTest() {
        Files::CreateFolder(Folder());
        sandbox::Store store(Folder() / sandbox::kAccountsFile);
        for (const auto& [member, user, name] :
             {std::tuple{kAnnMember, kAnn, "アン"}, std::tuple{kMalMember, kMal, "マル"},
              std::tuple{kEveMember, kEve, "イブ"}}) {
            store.SignIn(std::to_string(member), TestTicket(std::to_string(member)));
            store.LinkMember(std::to_string(member), user);
            sandbox::Account account;
            account.user.ID = user;
            account.user.NA = name;
            store.SaveAccount(account);
        }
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

    // The second greets with its own ticket and the name that Ann's user id gives.
    WireClient claimer(m_server.Address(), "User_100000001", kMalMember);
    const Message joined = claimer.Enter("room");
    const Player* self = Find(joined, joined.actor);
    ASSERT_TRUE(self);
    EXPECT_EQ(self->user, kMal);
    EXPECT_EQ(self->nick, "User_100000002") << "as its own entry shows it";
    EXPECT_EQ(self->name, "マル") << "under the name its user enrolled with";
    const Player* first = Find(joined, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->user, kAnn);
    EXPECT_EQ(first->nick, "User_100000001");
    EXPECT_EQ(first->name, "アン");

    const std::optional<Message> entered = ann.Expect(kPlayerEntered);
    ASSERT_TRUE(entered);
    ASSERT_EQ(entered->players.Count(), 1);
    EXPECT_EQ(entered->players[0].user, kMal) << "as the room is told of it";
    EXPECT_EQ(entered->players[0].nick, "User_100000002");
    EXPECT_EQ(entered->players[0].name, "マル");
}

// The first answer to a greeting, made for the challenge of a connection of its own: 0 when none comes. A refusal gives
// that reason.
int AnswerTo(const std::string& address, const std::function<Message(const std::string& challenge)>& hello,
             int refusedWith = RoomErrorCode::kInvalidAuthentication) {
    RoomLink link;
    if (!link.Open(address)) return 0;
    int answer = 0;
    std::optional<std::string> challenge;
    bool sent = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WireClient::kWaitMilliseconds);
    while (answer == 0 && link.IsOpen() && std::chrono::steady_clock::now() < end) {
        link.Poll(
            [&](RoomLink::EventKind kind, std::string_view data) {
                if (kind != RoomLink::EventKind::Received) return;
                const Message message = MessagePack::Decode<Message>(data);
                if (message.op == kChallenge) {
                    challenge = message.data;
                    return;
                }
                if (message.op == kRefused) EXPECT_EQ(message.code, refusedWith);
                answer = message.op;
            },
            1);
        if (challenge && !sent) {
            link.Send(MessagePack::Encode(hello(*challenge)));
            link.Flush();
            sent = true;
        }
    }
    return answer;
}

// Member numbers are no secret: a peer that greets with a player's number and an answer to its challenge that it made,
// however it made it, is refused, and the player keeps its place. Only an answer made with the ticket that the member
// signed in with, for that connection's challenge, is taken; the ticket itself, as a greeting once brought it, is not.
TEST_F(RoomIdentityTest, AMembersNumberWithATicketOfAnothersMakingIsRefused) {
    WireClient ann(m_server.Address(), "User_100000001", kAnnMember);
    ann.Enter("room");
    WireClient mal(m_server.Address(), "User_100000002", kMalMember);
    ASSERT_EQ(mal.Enter("room").players.Count(), 2);

    const std::string number = std::to_string(kAnnMember);
    const std::string own = Crypto::Sha256Hex(TestTicket(number));
    // Each makes its greeting for the challenge of its own connection.
    const struct {
        const char* how;
        std::function<std::string(const std::string& challenge)> answer;
    } cases[] = {
        {"the hash of the number and a key the client holds",
         [&](const std::string& challenge) {
             return GreetingAnswer(Crypto::Sha256Hex(Crypto::Sha256Hex(number + ":" + "Qm7sandboxTicket")), challenge,
                                   kAnnMember);
         }},
        {"a ticket drawn anew",
         [&](const std::string& challenge) {
             return GreetingAnswer(Crypto::Sha256Hex(sandbox::NewTicket()), challenge, kAnnMember);
         }},
        {"another player's own ticket",
         [&](const std::string& challenge) {
             return GreetingAnswer(Crypto::Sha256Hex(TestTicket(std::to_string(kMalMember))), challenge, kAnnMember);
         }},
        {"the ticket itself", [&](const std::string&) { return TestTicket(number); }},
        {"the hash of the ticket itself", [&](const std::string&) { return own; }},
        {"the answer to another connection's challenge",
         [&](const std::string& challenge) { return GreetingAnswer(own, challenge + "0", kAnnMember); }},
        {"the answer for another member",
         [&](const std::string& challenge) { return GreetingAnswer(own, challenge, kMalMember); }},
        {"the right answer in upper case",
         [&](const std::string& challenge) { return Strings::ToUpper(GreetingAnswer(own, challenge, kAnnMember)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        EXPECT_EQ(AnswerTo(m_server.Address(),
                           [&](const std::string& challenge) {
                               Message hello = RoomGreeting("User_100000001", kAnnMember);
                               hello.data = c.answer(challenge);
                               return hello;
                           }),
                  kRefused);
    }
    EXPECT_EQ(
        AnswerTo(m_server.Address(),
                 [](const std::string& challenge) { return RoomGreeting("User_100000001", kAnnMember, challenge); }),
        kWelcome)
        << "the player's own ticket";

    // Ann was cut by none of them: Mal still hears her, and was told of no drop.
    ann.Send({.op = kSetPlayerProperties, .actor = 1, .properties = {{"A", 1}}});
    const std::deque<Message> heard =
        mal.CollectUntil([](const std::deque<Message>& in) { return WireClient::Count(in, kPlayerProperties) > 0; });
    EXPECT_EQ(WireClient::Count(heard, kPlayerProperties), 1);
    EXPECT_EQ(WireClient::Count(heard, kPlayerLeft) + WireClient::Count(heard, kPlayerActive), 0);
}

// The secret of a player's entry crosses the link as the entry is sent, so anyone on the path can read it: another
// player who brings it, with a ticket of its own, neither takes the place back with it nor cuts the player, who keeps
// its room; the player itself, from a connection of its own, does.
TEST_F(RoomIdentityTest, AnEntrysSecretTakesThePlaceBackOnlyForItsOwnMember) {
    WireClient ann(m_server.Address(), "User_100000001", kAnnMember);
    ann.Enter("room", 4, 60000);
    WireClient eve(m_server.Address(), "User_100000003", kEveMember);
    const Message entry = eve.Enter("room", 4, 60000);
    ASSERT_EQ(entry.actor, 2);

    WireClient mal(m_server.Address(), "User_100000002", kMalMember);
    mal.Send({.op = kRejoin, .actor = entry.actor, .secret = entry.secret, .name = "room"});
    const std::optional<Message> rejoin = mal.ExpectEither(kJoined, kJoinFailed);
    ASSERT_TRUE(rejoin);
    EXPECT_EQ(rejoin->op, kJoinFailed) << "a rejoin into another's place";
    mal.Send({.op = kJoin, .actor = entry.actor, .secret = entry.secret, .name = "room"});
    const std::optional<Message> join = mal.Expect(kJoined);
    ASSERT_TRUE(join);
    EXPECT_NE(join->actor, entry.actor) << "a join by name enters as a new player";
    EXPECT_EQ(join->players.Count(), 3);

    eve.Send({.op = kSetPlayerProperties, .actor = entry.actor, .properties = {{"A", 1}}});
    const std::deque<Message> heard =
        ann.CollectUntil([](const std::deque<Message>& in) { return WireClient::Count(in, kPlayerProperties) > 0; });
    EXPECT_EQ(WireClient::Count(heard, kPlayerProperties), 1) << "Eve still speaks from her place";
    EXPECT_EQ(WireClient::Count(heard, kPlayerLeft), 0);
    EXPECT_FALSE(std::ranges::any_of(heard, [&](const Message& m) {
        return m.op == kPlayerActive && m.actor == entry.actor && !m.flag;
    })) << "nor did she drop";

    // Eve herself, from a process started again, takes it back.
    WireClient again(m_server.Address(), "User_100000003", kEveMember);
    again.Send({.op = kRejoin, .actor = entry.actor, .secret = entry.secret, .name = "room"});
    const std::optional<Message> back = again.ExpectEither(kJoined, kJoinFailed);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->op, kJoined);
    EXPECT_EQ(back->actor, entry.actor);
}

// A ticket made for any member number is no player: one whose member plays no account of the game may look at the
// lobby, but takes no free seat of a player's room, nor makes a room of its own.
TEST_F(RoomIdentityTest, AMemberWithoutAnAccountTakesNoSeat) {
    WireClient ann(m_server.Address(), "User_100000001", kAnnMember);
    ann.Enter("room");
    WireClient stray(m_server.Address(), "User_100000001", kStrayMember);
    stray.Send({.op = kJoinLobby});
    ASSERT_TRUE(stray.Expect(kLobbyJoined)) << "greeted, with a good ticket";
    stray.Send({.op = kLeaveLobby});
    ASSERT_TRUE(stray.Expect(kLobbyLeft));

    const struct {
        const char* how;
        Message request;
        int failed;
    } cases[] = {
        {"a join of the player's room", {.op = kJoin, .name = "room"}, kJoinFailed},
        {"a join or create of it", {.op = kJoinOrCreate, .name = "room"}, kJoinFailed},
        {"a room of its own",
         {.op = kJoinOrCreate, .name = "own", .room = Room{.name = "own", .max = 4}},
         kCreateFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        stray.Send(c.request);
        const std::deque<Message> answers = stray.CollectUntil([](const std::deque<Message>& in) {
            return WireClient::Count(in, kJoined) + WireClient::Count(in, kJoinFailed) +
                       WireClient::Count(in, kCreateFailed) >
                   0;
        });
        EXPECT_EQ(WireClient::Count(answers, kJoined), 0);
        ASSERT_EQ(WireClient::Count(answers, c.failed), 1);
        EXPECT_EQ(std::ranges::find(answers, c.failed, &Message::op)->code, RoomErrorCode::kInvalidAuthentication);
    }
    // Ann's room kept its seats for players: another who plays comes in, and nobody else did.
    WireClient mal(m_server.Address(), "User_100000002", kMalMember);
    EXPECT_EQ(mal.Enter("room").players.Count(), 2);
    const std::deque<Message> told =
        ann.CollectUntil([](const std::deque<Message>& in) { return WireClient::Count(in, kPlayerEntered) > 0; });
    EXPECT_EQ(WireClient::Count(told, kPlayerEntered), 1) << "only the player";
}

// A room that names its guests, as one for its maker's friends alone does, takes in a user on the list and turns away
// one who is not, whatever name it greets with and however close its id comes to a listed one; without the list it
// takes anyone. A server without accounts cannot tell a guest, and takes nobody new into such a room.
Message MakeGuestRoom(WireClient& maker, const std::string& name, const std::string& guests) {
    Room room{.name = name, .max = 4, .ttl = 1000, .ownKeys = List<std::string>{"Guests"}, .guestKey = "Guests"};
    room.properties["Guests"] = guests;
    maker.Send({.op = kJoinOrCreate, .flag = true, .name = name, .room = room});
    return maker.Expect(kJoined).value_or(Message{});
}

int JoinAnswer(WireClient& joiner, const std::string& name) {
    joiner.Send({.op = kJoin, .name = name});
    const std::optional<Message> answer = joiner.ExpectEither(kJoined, kJoinFailed);
    if (!answer) return 0;
    if (answer->op == kJoinFailed) EXPECT_EQ(answer->code, RoomErrorCode::kGameClosed);
    return answer->op;
}

TEST_F(RoomIdentityTest, ARoomThatNamesItsGuestsTakesOnlyThem) {
    WireClient ann(m_server.Address(), "User_100000001", kAnnMember);
    ASSERT_EQ(MakeGuestRoom(ann, "friends", "1000000030, 100000002, 100000001").op, kJoined);
    WireClient eve(m_server.Address(), "User_100000002", kEveMember);
    EXPECT_EQ(JoinAnswer(eve, "friends"), kJoinFailed) << "a stranger who greets with a friend's name came in";
    eve.Send({.op = kJoinOrCreate, .name = "friends", .room = Room{.name = "friends", .max = 4}});
    EXPECT_TRUE(eve.Expect(kJoinFailed)) << "a stranger came in by joining or making the room";
    WireClient mal(m_server.Address(), "User_100000002", kMalMember);
    EXPECT_EQ(JoinAnswer(mal, "friends"), kJoined) << "the friend was turned away";

    ann.Send({.op = kSetRoomProperties, .properties = {{"Guests", Value()}}});
    ASSERT_TRUE(mal.Expect(kRoomProperties));
    EXPECT_EQ(JoinAnswer(eve, "friends"), kJoined) << "a room without its list still turns strangers away";
}

TEST(RoomIdentityAloneTest, AServerWithoutAccountsTakesNobodyNewIntoARoomThatNamesItsGuests) {
    sandbox::RoomServer server{{}};
    WireClient ann(server.Address(), "User_100000001"), mal(server.Address(), "User_100000002");
    ASSERT_EQ(MakeGuestRoom(ann, "friends", "100000002, 100000001").op, kJoined);
    EXPECT_EQ(JoinAnswer(mal, "friends"), kJoinFailed);
    WireClient bob(server.Address(), "User_100000004"), other(server.Address(), "User_100000003");
    bob.Enter("open");
    EXPECT_EQ(JoinAnswer(other, "open"), kJoined);
}

// Members without an account, however many and from whatever addresses, leave the players most of the server's
// slots: those beyond their share are turned away as they greet, and the players still come in.
TEST_F(RoomIdentityTest, MembersWithoutAnAccountLeavePlayersTheSlots) {
    // Sixteen slots, four of them the share of those without an account.
    sandbox::RoomServer server{{.rooms = 2, .roomPlayers = 4, .identify = sandbox::RoomAccounts(Folder())}};
    std::vector<std::unique_ptr<RoomLink>> strays;
    int welcomed = 0, busy = 0;
    for (int n = 0; n < 16; ++n) {
        auto& link = *strays.emplace_back(std::make_unique<RoomLink>());
        ASSERT_TRUE(link.Open(server.Address()));
        bool sent = false, welcome = false, gone = false;
        std::string why;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WireClient::kWaitMilliseconds);
        while (!welcome && !gone && std::chrono::steady_clock::now() < end) {
            link.Poll(
                [&](RoomLink::EventKind kind, std::string_view data) {
                    if (kind == RoomLink::EventKind::Disconnected) gone = true, why = data;
                    if (kind == RoomLink::EventKind::Received)
                        welcome = welcome || MessagePack::Decode<Message>(data).op == kWelcome;
                },
                1);
            if (link.IsConnected() && !sent) {
                link.Send(MessagePack::Encode(RoomGreeting("User_1", kStrayMember + 1 + n)));
                link.Flush();
                sent = true;
            }
        }
        welcomed += welcome;
        if (gone) {
            ++busy;
            EXPECT_EQ(why, RoomLink::kBusy);
        }
        // Those welcomed stay, answering the server while the others try.
        for (const auto& other : strays)
            if (other->IsOpen()) other->Poll([](RoomLink::EventKind, std::string_view) {});
    }
    EXPECT_EQ(welcomed, 4);
    EXPECT_EQ(busy, 12);

    WireClient ann(server.Address(), "User_100000001", kAnnMember);
    ann.Enter("room");
    WireClient mal(server.Address(), "User_100000002", kMalMember);
    EXPECT_EQ(mal.Enter("room").players.Count(), 2);
}

// Without the accounts, as the server alone runs, it vouches for nobody and shows the names that players give.
TEST(RoomIdentityAloneTest, AServerWithoutAccountsShowsTheNamesGivenAndVouchesForNobody) {
    sandbox::RoomServer server{{}};
    WireClient ann(server.Address(), "User_100000001");
    ann.Enter("room");
    WireClient other(server.Address(), "User_5");
    const Message joined = other.Enter("room");
    ASSERT_EQ(joined.players.Count(), 2);
    for (const Player& player : joined.players) {
        EXPECT_EQ(player.user, kAccountsUnknown);
        EXPECT_TRUE(player.name.empty()) << "nor for a name";
    }
    EXPECT_EQ(joined.players[1].nick, "User_5");
}

// A nick name as long as a name may be is taken and shown whole to the room; one byte more is refused.
TEST(RoomIdentityAloneTest, ANickNameOfTheMostBytesIsShownWholeAndOneLongerIsRefused) {
    sandbox::RoomServer server{{}};
    const std::string longest(kMaxNameBytes, 'n');
    WireClient ann(server.Address(), longest);
    ann.Enter("room");
    WireClient other(server.Address(), "User_5");
    const Message joined = other.Enter("room");
    ASSERT_EQ(joined.players.Count(), 2);
    EXPECT_EQ(joined.players[0].nick, longest);
    EXPECT_EQ(
        AnswerTo(
            server.Address(), [&](const std::string& challenge) { return RoomGreeting(longest + "n", 0, challenge); },
            RoomErrorCode::kOperationNotAllowed),
        kRefused);
}

}  // namespace
