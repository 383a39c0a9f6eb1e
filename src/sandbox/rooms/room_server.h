// RoomServer: the local stand-in for the room service, on loopback unless told otherwise. It keeps rooms, the lobby's
// list, properties, actor numbers, the master, the players' time-to-live and room-owned objects, and relays calls by
// name, stamped with their real sender. It trusts no client and knows nothing of the game's rules: a connection is
// greeted only when it proves a login ticket of the platform, which the game server checks too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

class RoomServer {
public:
    // Who a member of the platform is in the game: its user id (RoomWire::kNoAccount for none), the nick name the room
    // shows for it, and the name that the user enrolled with, which the room tells its players so that none can show
    // under another's.
    struct Identity {
        int64_t user = 0;
        std::string nick;
        std::string name;
        // The hash of the member's login ticket, as the accounts keep it, from which the connection's seal is made:
        // empty for a member that has never signed in, whose connection is nobody's and goes unsealed.
        std::string ticketHash;
    };

    struct Options {
        // The address of this machine that it listens on; another than loopback lets other machines in.
        std::string host = "127.0.0.1";
        int port = 0;  // 0 takes a free one
        // For a test of a client's patience: the lobby is joined, but its room list never comes.
        bool withholdRoomLists = false;
        // For a test of a client whose request or its answer is lost on the way: requests of these kinds, echoes too,
        // are read and forgotten, unanswered, while the connection stands.
        std::vector<int> lostRequests;
        // Above 0: how long a dropped player is held in every room, whatever the room asked for; for a test of a
        // client that is started again, which takes longer than a room's own second.
        int playerTtlMilliseconds = 0;
        // How long a master must have sent nothing to its room before another player may take the role for itself: as
        // long as the game's heartbeat waits before it elects a successor, so that a host whose game a busy machine
        // stalls for some seconds keeps its role and what it runs. At 0 the server keeps no silence and leaves the
        // choice to the clients' heartbeat: any player may take it.
        int masterSilenceMilliseconds = 10'000;
        // How long a connection may stand in no lobby and no room before it is let go.
        int idleMilliseconds = 5000;
        // How long a member may stand in its room without playing there since its entry before the lobby no longer
        // counts it and a newcomer that finds the room full takes its seat: without the place that the master gives,
        // in a room that names places, else without sending the room anything. A player's game asks for its place
        // within a frame or two of its entry, and leaves a room whose object has not come within 10 s; its link lets
        // it go once its main thread has been away for 30 s.
        int silentNewcomerMilliseconds = 30'000;
        // The rooms it promises to hold, and so its connections: these rooms full, and a lobby as large again.
        int rooms = 64;
        int roomPlayers = 4;
        // Connections from one address, with those being made: all of a machine's players come from one, and three
        // addresses leave others a share. Of them, those that have not yet greeted with a player's login ticket,
        // which are let go when they do not within the idle time below.
        int peersPerAddress = 144;
        int ungreetedPerAddress = 16;
        // Rooms standing at once that one address made, and in all: a room stands while a player, also a dropped one
        // within its time-to-live, holds it.
        int roomsPerAddress = 64;
        int mostRooms = 256;
        // What waits to be sent to one connection, and to all of an address's, before the connection that holds the
        // most is cut as a peer that reads nothing: else every message for it would be kept until it timed out,
        // seconds later. Thirty-two of the largest messages are far more than a player who reads ever has waiting, and
        // the lobby's list is sent again only once the last one has nearly gone.
        std::size_t queuedBytesPerPeer = std::size_t{2} << 20;
        std::size_t queuedBytesPerAddress = std::size_t{16} << 20;
        // Not empty: a client that greets with another game version is refused.
        std::string gameVersion;
        // The game server's accounts, asked on the server's thread at each greeting with its member, its connection's
        // challenge and the greeting's answer to it: none when the answer was not made with the ticket that member
        // signed in with (RoomWire::GreetingAnswer), which is refused. With them, a player is shown to its room as its
        // account's user, under its account's nick name and with the name its user enrolled with, whatever name it
        // greeted with; without them, which know no member's ticket, any answer of a ticket's form is taken, and a
        // player is shown under the name it gave, vouched for as nobody's in particular.
        std::function<std::optional<Identity>(int64_t member, std::string_view challenge, std::string_view answer)>
            identify;
    };

    // What it has done, for benchmarks and tests.
    struct Counts {
        int64_t received = 0;
        int64_t relayed = 0;
        int64_t refused = 0;
        int64_t dropped = 0;
        int64_t idleLetGo = 0;        // connections that joined nothing in time
        int64_t turnedAway = 0;       // connections over an address's share
        int64_t handshakesLetGo = 0;  // connections being made that took too long, or beyond their share
        int64_t connectsDropped = 0;  // requests to connect unread, their address's share being made already
        int64_t cutSlow = 0;          // connections that did not take what they were sent
        int64_t cutFlooding = 0;      // connections that sent more than their share
        int64_t cutAsOlder = 0;       // a player's oldest connections, cut by its newer greetings
        int64_t roomsMade = 0;
        int64_t roomsRefused = 0;  // rooms not made, over an address's share or the server's
        int64_t lobbyPages = 0;    // pages of lobby lists sent
        int64_t lobbyChanges = 0;  // messages of changes to the lobby sent
        int64_t lobbyBytes = 0;    // what both took
        int rooms = 0;
        int peers = 0;
    };

    // How long the server itself takes, apart from what the machine's other work costs its players: each received
    // message from the turn of the loop that read it off the socket until that turn's sends have left, and the
    // processor time of its own thread in each turn that served something. Microseconds.
    struct Timing {
        int64_t messages = 0;
        double messageMedian = 0;
        double messageP99 = 0;
        double messageMost = 0;
        int64_t turns = 0;
        double turnProcessorMedian = 0;
        double turnProcessorP99 = 0;
        double turnProcessorMost = 0;
    };

    // Serves on a thread of its own until it is closed or destroyed. Throws std::runtime_error when it cannot start.
    explicit RoomServer(Options options);
    // Without Close, as a crash leaves its clients: without a word.
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // "HOST:PORT"
    std::string Address() const;
    Counts GetCounts() const;
    Timing GetTiming() const;
    // Whether a player of that user of the game is connected now, greeted with its own ticket: in a room or the lobby.
    bool IsConnected(int64_t user) const;
    // Stops, and lets every connection go with the word that the server closes, so that its players know at once that
    // their rooms are gone with it.
    void Close();

private:
    class Loop;
    std::string m_host;
    std::unique_ptr<Loop> m_loop;
};

}  // namespace sandbox
