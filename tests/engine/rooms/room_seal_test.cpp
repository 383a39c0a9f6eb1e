// The seal of a room connection: a datagram is taken once, from its own connection's other end, and in any order
// within the window.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/crypto.h"
#include "engine/rooms/room_seal.h"

namespace {

// Each test builds both ends of a connection from the same ticket hash, challenge and member
// number, differing only in side, then seals with one end and opens with the other. Open gives
// back the message, or nothing when it refuses. A receiver remembers what it has taken, so the
// order of the Open calls is part of what is tested.
const std::string kTicketHash = Crypto::Sha256Hex("ticket");

TEST(RoomSealTest, TakesEachDatagramOnceInAnyOrderWithinItsWindow) {
    RoomSeal client(kTicketHash, "challenge", 7, RoomSeal::Side::Client);
    RoomSeal server(kTicketHash, "challenge", 7, RoomSeal::Side::Server);
    std::vector<Bytes> sent;
    // Message n sits at index n - 1, which the lambda below undoes.
    for (int n = 1; n <= 70; ++n) sent.push_back(client.Seal("m" + std::to_string(n)));
    const auto open = [&](int n) { return server.Open(sent[static_cast<std::size_t>(n - 1)]); };

    ASSERT_EQ(open(2), std::optional<std::string_view>("m2"));
    EXPECT_EQ(open(1), std::optional<std::string_view>("m1")) << "behind the newest, not taken yet";
    EXPECT_FALSE(open(1)) << "sent again";
    EXPECT_FALSE(open(2)) << "sent again";
    // Taking 70 moves the newest from 2 to 70. From there 70 - 6 = 64 is just too old and 70 - 7 =
    // 63 is the oldest still taken.
    ASSERT_TRUE(open(70));
    EXPECT_FALSE(open(6)) << "64 behind the newest";
    EXPECT_EQ(open(7), std::optional<std::string_view>("m7")) << "63 behind";
    EXPECT_FALSE(open(7));
    // Skipped until now and only one behind, so it still counts as new.
    EXPECT_TRUE(open(69));
}

TEST(RoomSealTest, RefusesWhatAnotherConnectionOrTheSameEndSealed) {
    RoomSeal client(kTicketHash, "challenge", 7, RoomSeal::Side::Client);
    const Bytes datagram = client.Seal("hello");
    Bytes changed = datagram;
    changed[0] ^= 1;
    Bytes renumbered = datagram;
    // Flips a bit in the first byte of the trailer and leaves the message as it was.
    renumbered[datagram.size() - RoomSeal::kTrailerBytes] ^= 1;
    const struct {
        const char* what;
        RoomSeal receiver;
        Bytes datagram;
    } cases[] = {
        {"another challenge", RoomSeal(kTicketHash, "other", 7, RoomSeal::Side::Server), datagram},
        {"another member", RoomSeal(kTicketHash, "challenge", 8, RoomSeal::Side::Server), datagram},
        {"another ticket", RoomSeal(Crypto::Sha256Hex("other"), "challenge", 7, RoomSeal::Side::Server), datagram},
        {"sent back to its own side", RoomSeal(kTicketHash, "challenge", 7, RoomSeal::Side::Client), datagram},
        {"a message changed", RoomSeal(kTicketHash, "challenge", 7, RoomSeal::Side::Server), changed},
        {"its number changed", RoomSeal(kTicketHash, "challenge", 7, RoomSeal::Side::Server), renumbered},
        {"no seal", RoomSeal(kTicketHash, "challenge", 7, RoomSeal::Side::Server), Bytes("hello")},
        {"shorter than a seal", RoomSeal(kTicketHash, "challenge", 7, RoomSeal::Side::Server), Bytes("\x01")},
    };
    // By value, since the table is const and Open needs a receiver it can change.
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.receiver.Open(c.datagram));
    }
    // The untouched datagram opens here, so the refusals above come from what each case changed.
    RoomSeal server(kTicketHash, "challenge", 7, RoomSeal::Side::Server);
    EXPECT_EQ(server.Open(datagram), std::optional<std::string_view>("hello")) << "its own connection's";
    EXPECT_EQ(RoomSeal().Open("hello"), std::optional<std::string_view>("hello")) << "unsealed, as a server alone";
}

}  // namespace
