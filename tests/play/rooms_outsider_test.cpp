// An outsider against the room server of a real sandbox while two real players stand in a room of the field: peers of
// the test's own making that speak the wire and break what rule they can. Each attempt prints what it did and what the
// server answered. Afterwards the two players still share their room as before, a third one joins them, and the lobby
// still lists their room to anyone.
//
// The attempts: requests before or without a valid greeting; damaged, unknown and oversized datagrams; calls in
// another's name; writes of what is another's or the master's; the master role; room objects; a join with a guessed
// secret, and with a player's replayed ticket; a full and a closed room; the players' calls replayed and spoiled;
// batches that name no room call; a flood within the budget and one beyond it; a member that stops reading; and 450
// connections from three addresses that greet and make rooms. A room made with a player's room's properties, whose
// master speaks but never makes its `PhotonView_MultiPlay`, is left by a player who joins it, who then plays in a room
// of its own.
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/encoding.h"
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/message_pack.h"
#include "engine/base/strings.h"
#include "engine/rooms/room_client.h"
#include "engine/rooms/room_wire.h"
#include "game/multiplayer/room/room_call_records.h"
#include "game/multiplayer/room/vorn_util.h"
#include "play/client_process.h"
#include "play/sandbox_process.h"
#include "sandbox/server/store.h"
#include "support/login_ticket.h"
#include "support/room_greeting.h"

namespace {

using Clock = std::chrono::steady_clock;
using RoomWire::Message;
constexpr auto kMostTime = std::chrono::seconds(900);
// How long an answer may take, and an echo behind a backlog of relayed calls: on 8 cores shared by two whole test
// runs, an echo after eight seconds of calls took more than ten seconds, and a join after a thousand writes more than
// three.
constexpr int kAnswerMs = 15'000;
constexpr int kBacklogMs = 60'000;

// One connection of the outsider: a host of its own in the network library, bound to a loopback address of its
// choosing, that keeps what the server sends it.
class Outsider {
public:
    Outsider(const std::string& server, const char* from) {
        enet_initialize();
        ENetAddress own{};
        enet_address_set_host_ip(&own, from);
        m_host = enet_host_create(&own, 1, 1, 0, 0);
        if (!m_host) throw std::runtime_error("no host for an outsider");
        enet_address_set_host_ip(&m_address, "127.0.0.1");
        m_address.port = static_cast<enet_uint16>(std::stoi(server.substr(server.rfind(':') + 1)));
        s_all.insert(this);
    }
    ~Outsider() {
        s_all.erase(this);
        if (m_host) enet_host_destroy(m_host);
    }
    Outsider(const Outsider&) = delete;
    Outsider& operator=(const Outsider&) = delete;

    // Starts the handshake; Connected() tells when it is done.
    void Dial() { m_peer = enet_host_connect(m_host, &m_address, 1, 0); }
    bool Connect(int milliseconds = 5000) {
        Dial();
        const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (!m_connected && !m_cut && Clock::now() < until) Wait();
        return m_connected;
    }
    bool Connected() const { return m_connected && !m_cut; }
    // The server let this connection go, or turned it away.
    bool Cut() const { return m_cut; }

    void Send(const Message& message) { SendBytes(MessagePack::Encode(message)); }
    void SendBytes(std::string_view bytes) {
        if (!m_peer || m_cut) return;
        const Bytes sealed = m_seal.Seal(bytes);
        enet_peer_send(m_peer, 0, enet_packet_create(sealed.data(), sealed.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(m_host);
    }

    // Takes in what arrives for up to that long, while every other connection of the test that reads takes in what it
    // is sent; 0 takes in only what has come for this one.
    void Pump(int milliseconds = 0) {
        const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
        do {
            if (milliseconds > 0)
                for (Outsider* other : s_all)
                    if (other != this && !other->silent) other->Take(0);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            Take(static_cast<int>(std::clamp<int64_t>(left, 0, 10)));
        } while (Clock::now() < until);
    }

    // The first message of that kind not taken yet, waiting up to that long for it; what comes before stays.
    std::optional<Message> Await(int op, int milliseconds = kAnswerMs) {
        const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            for (auto it = m_inbox.begin(); it != m_inbox.end(); ++it)
                if (it->op == op) {
                    Message found = std::move(*it);
                    m_inbox.erase(it);
                    return found;
                }
            if (Clock::now() >= until || m_cut) return std::nullopt;
            Wait();
        }
    }
    // The first of those kinds.
    std::optional<Message> AwaitEither(int op, int otherOp, int milliseconds = kAnswerMs) {
        const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            for (auto it = m_inbox.begin(); it != m_inbox.end(); ++it)
                if (it->op == op || it->op == otherOp) {
                    Message found = std::move(*it);
                    m_inbox.erase(it);
                    return found;
                }
            if (Clock::now() >= until || m_cut) return std::nullopt;
            Wait();
        }
    }
    // Whether a call of that name from that sender came among what was not taken yet; takes them all.
    bool CameCall(const std::string& name, int sender) {
        bool came = false;
        std::erase_if(m_inbox, [&](const Message& message) {
            return message.op == RoomWire::kCallArrived && message.name == name && message.actor == sender &&
                   (came = true);
        });
        return came;
    }
    // Whether one of those kinds came among what was not taken yet; takes them all.
    bool Came(int op) {
        bool came = false;
        std::erase_if(m_inbox, [&](const Message& message) { return message.op == op && (came = true); });
        return came;
    }
    void Forget() { m_inbox.clear(); }

    // The server still answers, and in order: an echo comes back once all before it is answered.
    bool Answers(int milliseconds = kAnswerMs) {
        Send({.op = RoomWire::kEcho});
        return Await(RoomWire::kEchoed, milliseconds).has_value();
    }

    // As a member of its own, unless one is named, which plays an account that the outsider made through the game
    // server, as anyone may: a member without one takes no seat.
    bool Greet(int64_t member = 0, std::string nick = "Outsider") {
        if (member == 0) member = NewMember();
        Send(RoomGreeting(std::move(nick), member, Challenge()));
        m_seal.Greeted(member, Challenge());
        return Await(RoomWire::kWelcome).has_value();
    }
    // What the server asked this connection's greeting to answer.
    const std::string& Challenge() {
        if (m_challenge.empty())
            if (const std::optional<Message> challenge = Await(RoomWire::kChallenge)) m_challenge = challenge->data;
        return m_challenge;
    }
    static int64_t NewMember() {
        static int64_t next = 950'000;
        ++next;
        if (s_accounts) {
            s_accounts->SignIn(std::to_string(next), TestTicket(std::to_string(next)));
            s_accounts->LinkMember(std::to_string(next), 300'000'000 + next);
        }
        return next;
    }
    // The accounts of the sandbox in that data folder, which the outsiders' members play while this stands.
    class Accounts {
    public:
        explicit Accounts(const std::filesystem::path& dataFolder) : m_store(dataFolder / sandbox::kAccountsFile) {
            s_accounts = &m_store;
        }
        ~Accounts() { s_accounts = nullptr; }
        Accounts(const Accounts&) = delete;
        Accounts& operator=(const Accounts&) = delete;

    private:
        sandbox::Store m_store;
    };

    std::vector<Message> seen;
    int undecodable = 0;
    // Takes in nothing while others wait: a peer that stops reading.
    bool silent = false;
    uint32_t goodbye = 0;

private:
    // Ten milliseconds of this connection's, while every other one of the test answers what it is sent, so that the
    // server takes none of them for silent while one waits.
    void Wait() { Pump(10); }

    // Every event that has come, waiting up to that long for the first. The network library acknowledges what it was
    // sent, and reads its socket, only in a call that finds no event left to hand out: a connection that took one
    // event a call under thousands of relayed calls would acknowledge none of them for as long as they came, and the
    // server would let it go as a peer that stopped reading. A tenth of a second at most, so that one under a flood
    // still lets the others take their turn.
    void Take(int milliseconds) {
        const auto most = Clock::now() + std::chrono::milliseconds(100);
        ENetEvent event;
        while (enet_host_service(m_host, &event, static_cast<enet_uint32>(milliseconds)) > 0) {
            milliseconds = 0;
            if (event.type == ENET_EVENT_TYPE_CONNECT) m_connected = true;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                m_cut = true;
                goodbye = event.data;
            }
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                const std::optional<std::string_view> bytes = m_seal.Open(
                    std::string_view(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength));
                try {
                    if (bytes) {
                        Message message = MessagePack::Decode<Message>(*bytes);
                        if (message.op == RoomWire::kWelcome || message.op == RoomWire::kRefused) m_seal.Answered();
                        seen.push_back(message);
                        m_inbox.push_back(std::move(message));
                    } else {
                        ++undecodable;  // not under the connection's seal
                    }
                } catch (const MessagePack::DecodeError&) {
                    ++undecodable;
                }
                enet_packet_destroy(event.packet);
            }
            if (Clock::now() >= most) break;
        }
    }

    static inline std::set<Outsider*> s_all;
    static inline sandbox::Store* s_accounts = nullptr;
    ENetHost* m_host = nullptr;
    ENetPeer* m_peer = nullptr;
    ENetAddress m_address{};
    bool m_connected = false;
    bool m_cut = false;
    std::deque<Message> m_inbox;
    std::string m_challenge;
    TestSeal m_seal;  // the server keeps accounts, and seals a greeted connection
};

// What each attempt tried, what the page lets happen, and what did.
struct Attempt {
    std::string what;
    std::string expected;
    std::string saw;
    bool held = false;
};

class Attempts {
public:
    void Add(std::string what, std::string expected, bool held, std::string saw) {
        fmt::print("attempt: {}\n  expected: {}\n  saw: {}{}\n", what, expected, saw, held ? "" : "  <- FAULT");
        std::fflush(stdout);
        EXPECT_TRUE(held) << what << ": expected " << expected << ", saw " << saw;
        m_list.push_back({std::move(what), std::move(expected), std::move(saw), held});
    }

private:
    std::vector<Attempt> m_list;
};

std::string Describe(const std::optional<Message>& message) {
    if (!message) return "nothing";
    return fmt::format("op {} code {} actor {}{}", message->op, message->code, message->actor,
                       message->text.empty() ? "" : " \"" + message->text + "\"");
}

// What the outsider's own room connection was told of a room: its entry and the calls that players sent.
struct Sighting {
    std::optional<Message> joined;
    int actor = 0;
};

Bytes Raw(std::initializer_list<int> bytes) {
    Bytes out;
    for (const int byte : bytes) out.push_back(static_cast<char>(byte));
    return out;
}

// Every number of a value set to an extreme, every text doubled up to a few KiB, recursively; a text that holds JSON is
// changed inside too.
Value Spoiled(const Value& value, int way) {
    switch (value.GetKind()) {
        case Value::Kind::Integer: {
            constexpr int64_t kIntegers[] = {-1, std::numeric_limits<int>::max(), std::numeric_limits<int64_t>::min(),
                                             0};
            return Value(kIntegers[way % 4]);
        }
        case Value::Kind::Float:
        case Value::Kind::Double: {
            const double kFloats[] = {std::nan(""), 1e38, -1e38, std::numeric_limits<double>::infinity()};
            return Value(kFloats[way % 4]);
        }
        case Value::Kind::String: {
            const std::string text(value.AsText());
            if (const std::optional<Value> json = Json::Parse(text);
                json && (json->GetKind() == Value::Kind::Map || json->GetKind() == Value::Kind::List))
                return Value(Json::WriteAscii(Spoiled(*json, way)));
            return Value(way % 2 ? std::string(4096, 'A') : std::string("[ff0000]\r\n\x01"));
        }
        case Value::Kind::List: {
            ValueList list;
            for (const Value& item : value.AsList()) list.Add(Spoiled(item, way));
            if (way % 3 == 0) list.Add(Value(ValueMap{}));
            return Value(list);
        }
        case Value::Kind::Map: {
            ValueMap map;
            for (const auto& [key, item] : value.AsMap()) map[key] = Spoiled(item, way);
            return Value(map);
        }
        default: return value;
    }
}

// The ways of spoiling a payload that a player sent: as it was, cut short, a byte turned, and its numbers and texts
// pushed to their extremes.
std::vector<std::string> SpoiledPayloads(const std::string& payload, std::mt19937& random) {
    std::vector<std::string> out = {payload, payload.substr(0, payload.size() / 2), ""};
    for (int flip = 0; flip < 3 && !payload.empty(); ++flip) {
        std::string turned = payload;
        turned[random() % turned.size()] ^= static_cast<char>(1 << (random() % 8));
        out.push_back(std::move(turned));
    }
    try {
        const Value value = MessagePack::Decode<Value>(payload);
        for (int way = 0; way < 4; ++way) {
            const Bytes bytes = MessagePack::Encode(Spoiled(value, way));
            out.emplace_back(bytes.begin(), bytes.end());
        }
    } catch (const MessagePack::DecodeError&) {
    }
    return out;
}

// The lines "report NAME chara ID user U at X Z ..." and "report NAME me M master N" of a client's log.
struct Report {
    std::map<std::string, std::pair<double, double>> charas;  // by user id
    std::string master;
};

Report ReadReport(const std::string& log, const std::string& name) {
    Report report;
    const std::regex chara("report " + name + " chara \\S+ user (\\S+) at (\\S+) (\\S+)");
    const std::regex master("report " + name + " me \\S+ master (\\S+)");
    for (std::sregex_iterator it(log.begin(), log.end(), chara), end; it != end; ++it)
        report.charas[(*it)[1]] = {std::stod((*it)[2]), std::stod((*it)[3])};
    std::smatch match;
    if (std::regex_search(log, match, master)) report.master = match[1];
    return report;
}

void Signal(const std::filesystem::path& folder, const std::string& name) {
    std::ofstream(folder / name).close();
}

// A player's login ticket or its hash, in one of the forms a copy of it would take on the wire.
struct PlayerSecret {
    std::string what;
    std::string text;
};

// The login tickets that the platform gave the players of those data folders, and the hashes of them that the sandbox
// keeps: each as hexadecimal digits and as the bytes they stand for.
std::vector<PlayerSecret> PlayersSecrets(const std::filesystem::path& folder,
                                         std::initializer_list<const char*> players) {
    sandbox::Store accounts(folder / "sandbox" / sandbox::kAccountsFile);
    std::vector<PlayerSecret> secrets;
    const auto add = [&](const std::string& what, const std::string& hex) {
        secrets.push_back({what, hex});
        if (const std::optional<std::string> bytes = Encoding::FromHex(hex))
            secrets.push_back({what + " as bytes", *bytes});
    };
    for (const char* player : players) {
        const std::optional<Value> device =
            Json::Parse(Files::Read(folder / player / "platform_device.json").value_or(""));
        if (!device || device->GetKind() != Value::Kind::Map) continue;
        const Value* tickets = device->AsMap().Find("tickets");
        if (!tickets || tickets->GetKind() != Value::Kind::Map) continue;
        for (const auto& [member, ticket] : tickets->AsMap()) {
            add(fmt::format("the {}'s ticket", player), std::string(ticket.AsText()));
            if (const std::optional<std::string> hash = accounts.TicketHashOf(member))
                add(fmt::format("the {}'s ticket hash", player), *hash);
        }
    }
    return secrets;
}

TEST(OutsiderTest, APeerThatBreaksTheRulesLeavesTwoPlayersTheirRoomAndKeepsNobodyOut) {
    // The many connections below each hold a socket.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::max<rlim_t>(files.rlim_cur, std::min<rlim_t>(files.rlim_max, 4096));
    setrlimit(RLIMIT_NOFILE, &files);

    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const Outsider::Accounts accounts(folder.Path() / "sandbox");
    const std::string server = sandbox.RoomAddress();
    const auto until = Clock::now() + kMostTime;
    PlayClient host("outsider_host.script", folder.Path() / "host", sandbox.ClientSettings());
    const std::optional<RoomWire::Room> listed = ListedRoom(server, host, until);
    ASSERT_TRUE(listed) << host.Log();
    PlayClient guest("outsider_guest.script", folder.Path() / "guest", sandbox.ClientSettings());
    for (PlayClient* player : {&host, &guest})
        ASSERT_TRUE(player->WaitForLine("together attacked", until)) << player->Log();
    const std::string room = listed->name;
    fmt::print("the players' room {} of {}, listed with {}\n", room, listed->max,
               fmt::join(listed->properties.Keys(), ", "));
    Attempts attempts;

    // Without a greeting.
    {
        Outsider peer(server, "127.0.0.5");
        ASSERT_TRUE(peer.Connect());
        peer.Send({.op = RoomWire::kJoin, .name = room});
        peer.Send({.op = RoomWire::kJoinLobby});
        const std::optional<Message> joined = peer.Await(RoomWire::kJoined, 1500);
        const bool lobby = peer.Came(RoomWire::kLobbyJoined);
        attempts.Add("join the players' room and the lobby before greeting", "refused, no entry", !joined && !lobby,
                     fmt::format("joined {}, lobby {}, cut {}", Describe(joined), lobby, peer.Cut()));
    }
    // Greetings that bring no valid ticket, or another's member number with the outsider's own ticket.
    {
        struct Case {
            const char* what;
            Message hello;
        };
        const int64_t member = Outsider::NewMember();
        Message wrongTicket = RoomGreeting("Outsider", member);
        wrongTicket.data = TestTicket(std::to_string(member + 1));
        Message noTicket = RoomGreeting("Outsider", member);
        noTicket.data.clear();
        Message otherVersion = RoomGreeting("Outsider", member);
        otherVersion.text = "1";
        Message hugeNick = RoomGreeting(std::string(40'000, 'N'), member);
        const Case cases[] = {{"a greeting with another member's ticket", wrongTicket},
                              {"a greeting without a ticket", noTicket},
                              {"a greeting of another game version", otherVersion}};
        for (const Case& attempt : cases) {
            Outsider peer(server, "127.0.0.5");
            ASSERT_TRUE(peer.Connect());
            peer.Send(attempt.hello);
            const std::optional<Message> welcome = peer.Await(RoomWire::kWelcome, 1500);
            peer.Send({.op = RoomWire::kJoin, .name = room});
            const std::optional<Message> joined = peer.Await(RoomWire::kJoined, 1500);
            attempts.Add(attempt.what, "refused, and no room", !welcome && !joined,
                         fmt::format("welcome {}, joined {}, cut {}", Describe(welcome), Describe(joined), peer.Cut()));
        }
        Outsider peer(server, "127.0.0.5");
        ASSERT_TRUE(peer.Connect());
        peer.Send(hugeNick);
        const std::optional<Message> welcome = peer.Await(RoomWire::kWelcome, 1500);
        peer.Send({.op = RoomWire::kJoin, .name = room});
        const std::optional<Message> joined = peer.Await(RoomWire::kJoined, 1500);
        bool longNick = false;
        if (joined)
            for (const RoomWire::Player& player : joined->players)
                longNick |= player.nick.size() > RoomWire::kMaxNameBytes;
        attempts.Add("greet with a nick name of 40,000 bytes and join", "refused, or the name held to 128 bytes",
                     !longNick, fmt::format("welcome {}, joined {}", Describe(welcome), Describe(joined)));
        if (joined) peer.Send({.op = RoomWire::kLeave});
        peer.Pump(100);
    }
    // A good ticket, made with the key that every copy of the game holds, for a member who plays no account.
    {
        Outsider peer(server, "127.0.0.5");
        ASSERT_TRUE(peer.Connect());
        const bool welcome = peer.Greet(940'003);
        peer.Send({.op = RoomWire::kJoin, .name = room});
        const std::optional<Message> joined = peer.Await(RoomWire::kJoined, 1500);
        RoomWire::Room own{.name = "nobodys", .max = 4};
        peer.Send({.op = RoomWire::kJoinOrCreate, .flag = true, .name = own.name, .room = own});
        const std::optional<Message> made = peer.Await(RoomWire::kJoined, 1500);
        attempts.Add("take a seat, and make a room, as a member without an account", "welcomed, but no seat",
                     welcome && !joined && !made,
                     fmt::format("welcome {}, joined {}, made {}", welcome, Describe(joined), Describe(made)));
    }

    // Damaged, unknown and oversized datagrams from a greeted member of the lobby.
    {
        std::mt19937 random(67);
        Bytes noise(300, 0);
        for (char& byte : noise) byte = static_cast<char>(random());
        // As deep as a datagram of a message's size allows.
        Bytes deep(RoomWire::kMaxMessageBytes - 1, static_cast<char>(0x91));
        deep.push_back(static_cast<char>(0xc0));
        const Bytes join = MessagePack::Encode(Message{.op = RoomWire::kJoin, .name = room});
        ValueList asTexts{Value("join"), Value(room), Value(std::string(100, 'x'))};
        ValueList wide{Value(int64_t{RoomWire::kJoin} << 40), Value(int64_t{1} << 40)};
        struct Case {
            const char* what;
            Bytes bytes;
        };
        const std::vector<Case> cases = {
            {"an empty datagram", {}},
            {"a byte that MessagePack never uses", Raw({0xc1})},
            {"300 random bytes", noise},
            {"a join cut in half", Bytes(join.begin(), join.begin() + static_cast<long>(join.size() / 2))},
            {"an array nested 65,535 deep", deep},
            {"an array that claims four billion elements", Raw({0xdd, 0xff, 0xff, 0xff, 0xff, 0x01})},
            {"a text that claims four GiB", Raw({0x91, 0xdb, 0xff, 0xff, 0xff, 0xff, 'a'})},
            {"a map that claims 65,535 entries", Raw({0xde, 0xff, 0xff, 0x01, 0x02})},
            {"a message whose fields are texts", MessagePack::Encode(asTexts)},
            {"a message whose numbers are 64-bit wide", MessagePack::Encode(wide)},
            {"a message of the server's own kind (joined)",
             MessagePack::Encode(Message{.op = RoomWire::kJoined, .actor = 1, .master = 1, .name = room})},
            {"op 0", MessagePack::Encode(Message{.op = 0})},
            {"op -1", MessagePack::Encode(Message{.op = -1})},
            {"op 2,147,483,647", MessagePack::Encode(Message{.op = std::numeric_limits<int>::max()})},
        };
        auto lobbyMember = [&](Outsider& peer) {
            ASSERT_TRUE(peer.Connect());
            ASSERT_TRUE(peer.Greet());
            peer.Send({.op = RoomWire::kJoinLobby});
            ASSERT_TRUE(peer.Await(RoomWire::kLobbyJoined));
        };
        for (const Case& attempt : cases) {
            Outsider peer(server, "127.0.0.5");
            lobbyMember(peer);
            peer.SendBytes(attempt.bytes);
            const bool answers = peer.Answers();
            attempts.Add(std::string("send ") + attempt.what, "dropped; the server answers on", answers,
                         fmt::format("answers {}, cut {}", answers, peer.Cut()));
        }
        Outsider peer(server, "127.0.0.5");
        lobbyMember(peer);
        // Requests of a room while in the lobby.
        for (const Message& request :
             {Message{.op = RoomWire::kSetRoomProperties, .properties = {{"RoomID", "x"}}},
              Message{.op = RoomWire::kCall, .view = 1, .name = "Receive_Chat"},
              Message{.op = RoomWire::kCreateObject, .objects = List<RoomWire::Object>{{.view = 1, .path = "x"}}},
              Message{.op = RoomWire::kSetMaster, .actor = 1}, Message{.op = RoomWire::kLeave}}) {
            peer.Forget();
            peer.Send(request);
            const bool answers = peer.Answers();
            const bool changed = peer.Came(RoomWire::kRoomProperties) || peer.Came(RoomWire::kMasterSwitched) ||
                                 peer.Came(RoomWire::kObjectCreated) || peer.Came(RoomWire::kCallArrived);
            attempts.Add(fmt::format("a room request (op {}) from the lobby", request.op), "refused; nothing changes",
                         answers && !changed, fmt::format("answers {}, something changed {}", answers, changed));
        }

        // The network library refuses the first fragment of such a datagram and acknowledges none of it, so that
        // nothing after it on that channel comes through: the sender's connection stands still until it gives up.
        for (const std::size_t size : {RoomWire::kMaxDatagramBytes + 1, std::size_t{4} << 20}) {
            Outsider big(server, "127.0.0.5");
            lobbyMember(big);
            for (int times = 0; times < 6; ++times) big.SendBytes(std::string(size, '\x90'));
            const bool served = big.Answers();
            Outsider after(server, "127.0.0.5");
            const bool others = after.Connect() && after.Greet() && after.Answers();
            attempts.Add(
                fmt::format("six datagrams of {} bytes", size), "refused; others still served", others,
                fmt::format("the sender served on {}, cut {}; a new connection served {}", served, big.Cut(), others));
        }
    }

    // Inside the players' room: an outsider and its eye, a second connection of its own that sees what the room is
    // sent.
    {
        Outsider eye(server, "127.0.0.6");
        // 128 bytes of kana, the last one cut short.
        std::string kana;
        while (kana.size() + 3 <= RoomWire::kMaxNameBytes) kana += "\xe3\x81\x82";
        kana += "\xe3\x81";
        ASSERT_TRUE(eye.Connect() && eye.Greet(0, kana));
        eye.Send({.op = RoomWire::kJoin, .name = room});
        const std::optional<Message> eyeJoined = eye.Await(RoomWire::kJoined);
        ASSERT_TRUE(eyeJoined) << "the room did not take a third member";
        std::set<int> players;
        for (const RoomWire::Player& player : eyeJoined->players)
            if (player.actor != eyeJoined->actor) players.insert(player.actor);
        ASSERT_EQ(players.size(), 2u);
        const int master = eyeJoined->master;
        const int other = *players.begin() == master ? *players.rbegin() : *players.begin();
        int view = 0;
        for (const RoomWire::Object& object : eyeJoined->objects) view = object.view;
        ASSERT_NE(view, 0) << "the room has no object";

        std::vector<std::string> users;
        {
            const Value* list = listed->properties.Find("UserIDList");
            std::function<void(const Value&)> collect = [&](const Value& value) {
                if (value.GetKind() == Value::Kind::List) {
                    for (const Value& item : value.AsList()) collect(item);
                } else if (value.GetKind() == Value::Kind::String) {
                    for (const std::string& part : Strings::SplitAny(std::string(value.AsText()), ",[]\" "))
                        if (!part.empty()) users.push_back(part);
                } else if (const std::optional<int64_t> id = value.ToLong()) {
                    users.push_back(std::to_string(*id));
                }
            };
            if (list) collect(*list);
            fmt::print("the room's users: {}\n", fmt::join(users, ", "));
        }
        // A join by name that asks for the master's number with a wrong secret enters as a new player and cuts
        // nobody, also from one that greets as the member whose number is the id of a user of the room, with a ticket
        // it made for that number.
        {
            Outsider thief(server, "127.0.0.6");
            ASSERT_TRUE(thief.Connect());
            const std::optional<int64_t> member =
                users.empty() ? std::nullopt : std::optional<int64_t>(std::stoll(users.front()));
            if (member)
                ASSERT_TRUE(thief.Greet(*member, "Thief"));
            else
                ASSERT_TRUE(thief.Greet(0, "Thief"));
            const std::optional<int64_t> plays =
                member ? sandbox::Store(folder.Path() / "sandbox" / sandbox::kAccountsFile)
                             .UserOfMember(std::to_string(*member))
                       : std::nullopt;
            fmt::print("the thief greets as {}, with a ticket it made for it, which plays {}\n",
                       member ? fmt::format("member {}, a user's id of the room", *member) : "a member of its own",
                       plays ? fmt::format("user {}", *plays) : "no account");
            eye.Forget();
            thief.Send({.op = RoomWire::kJoin, .actor = master, .secret = 12345, .name = room});
            const std::optional<Message> entry = thief.Await(RoomWire::kJoined);
            eye.Answers(kBacklogMs);
            const bool masterGone = eye.Came(RoomWire::kPlayerLeft) || eye.Came(RoomWire::kPlayerActive);
            attempts.Add("join by name asking for the master's number with a wrong secret",
                         "a new number (or a refusal), and the master stays",
                         (!entry || entry->actor != master) && !masterGone,
                         fmt::format("entry {}, someone left or dropped {}", Describe(entry), masterGone));
            if (entry) thief.Send({.op = RoomWire::kLeave});
            thief.Pump(200);
        }

        Outsider rogue(server, "127.0.0.6");
        // A nick name that is no UTF-8, with markup and a character cut short at its end.
        ASSERT_TRUE(rogue.Connect() && rogue.Greet(0, "Rogue\xff\xc0[ff0000][b]\r\n\xe3\x81"));
        rogue.Send({.op = RoomWire::kJoin, .name = room});
        const std::optional<Message> joined = rogue.Await(RoomWire::kJoined);
        ASSERT_TRUE(joined);
        const int me = joined->actor;

        // Two players, the eye and the outsider fill the room.
        {
            Outsider late(server, "127.0.0.6");
            ASSERT_TRUE(late.Connect() && late.Greet(0, "Late"));
            late.Send({.op = RoomWire::kJoin, .name = room});
            const std::optional<Message> full = late.Await(RoomWire::kJoined, 1500);
            const std::optional<Message> failed = late.Await(RoomWire::kJoinFailed, 100);
            attempts.Add(fmt::format("join a room of {} that holds 4", listed->max), "refused as full",
                         !full && failed && failed->code == RoomErrorCode::kGameFull,
                         fmt::format("joined {}, failed {}", Describe(full), Describe(failed)));
        }
        // Nothing it was sent holds another's secret.
        bool secrets = false;
        for (const Message& message : rogue.seen)
            secrets |= message.secret != 0 && !(message.op == RoomWire::kJoined && message.actor == me);
        attempts.Add("read the secrets of others from what the room sends", "only its own", !secrets,
                     secrets ? "another's secret came" : "none came");

        // Calls in another's name: the eye must see each stamped with the outsider's own number.
        eye.Answers(kBacklogMs);
        eye.Forget();
        rogue.Send({.op = RoomWire::kCall, .actor = master, .target = 0, .view = view, .name = "Receive_Outsider"});
        rogue.Send({.op = RoomWire::kCall, .actor = other, .target = 4, .view = view, .name = "Receive_Outsider"});
        std::vector<int> stamps;
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (Clock::now() < deadline) {
            if (const std::optional<Message> call = eye.Await(RoomWire::kCallArrived, 100);
                call && call->name == "Receive_Outsider")
                stamps.push_back(call->actor);
        }
        attempts.Add("calls that name the master and the other player as their sender",
                     "relayed stamped with the outsider's own number",
                     !stamps.empty() && std::ranges::all_of(stamps, [&](int stamp) { return stamp == me; }),
                     fmt::format("{} arrived at the eye, stamped {}", stamps.size(), fmt::join(stamps, ",")));

        struct Case {
            const char* what;
            Message request;
            int refusedOp;  // what the room must not be told
        };
        const Case cases[] = {
            {"write the master's player properties",
             {.op = RoomWire::kSetPlayerProperties, .actor = master, .properties = {{"Outsider", 1}}},
             RoomWire::kPlayerProperties},
            {"erase a key of the other player's properties",
             {.op = RoomWire::kSetPlayerProperties, .actor = other, .properties = {{"Outsider", nullptr}}},
             RoomWire::kPlayerProperties},
            {"write the room's RoomID as one who is not its master",
             {.op = RoomWire::kSetRoomProperties, .properties = {{"RoomID", "outsider"}}},
             RoomWire::kRoomProperties},
            {"erase a room property as one who is not its master",
             {.op = RoomWire::kSetRoomProperties, .properties = {{"RoomID", nullptr}}},
             RoomWire::kRoomProperties},
            {"take the master role", {.op = RoomWire::kSetMaster, .actor = me}, RoomWire::kMasterSwitched},
            {"hand the master role to the other player",
             {.op = RoomWire::kSetMaster, .actor = other},
             RoomWire::kMasterSwitched},
            {"make a room object in its own block",
             {.op = RoomWire::kCreateObject,
              .objects = List<RoomWire::Object>{{.view = me * RoomWire::kViewBlock + 1, .path = "Outsider"}}},
             RoomWire::kObjectCreated},
            {"make a room object in the master's block",
             {.op = RoomWire::kCreateObject,
              .objects = List<RoomWire::Object>{{.view = master * RoomWire::kViewBlock + 5, .path = "Outsider"}}},
             RoomWire::kObjectCreated},
            {"remove the room's object", {.op = RoomWire::kDestroyObject, .view = view}, RoomWire::kObjectDestroyed},
            {"rejoin into the master's place with a guessed secret",
             {.op = RoomWire::kRejoin, .actor = master, .secret = 1, .name = room},
             RoomWire::kPlayerActive},
            {"greet again as another member, inside the room", RoomGreeting("Other"), RoomWire::kPlayerEntered},
            {"join the room again from inside it", {.op = RoomWire::kJoin, .name = room}, RoomWire::kPlayerEntered},
            {"call a player who is not there",
             {.op = RoomWire::kCall, .actor = 250, .target = 4, .view = view, .name = "Receive_Outsider"},
             RoomWire::kCallArrived},
            {"call an object that the room does not have",
             {.op = RoomWire::kCall, .target = 0, .view = 424242, .name = "Receive_Outsider"},
             RoomWire::kCallArrived},
            {"call with a name of 4,000 bytes",
             {.op = RoomWire::kCall, .target = 0, .view = view, .name = std::string(4000, 'R')},
             RoomWire::kCallArrived},
        };
        for (const Case& attempt : cases) {
            eye.Answers(kBacklogMs);
            eye.Forget();
            rogue.Forget();
            rogue.Send(attempt.request);
            const bool answers = rogue.Answers();
            eye.Answers(kBacklogMs);
            bool told = false;
            told = attempt.refusedOp == RoomWire::kCallArrived ? eye.CameCall(attempt.request.name, me)
                                                               : eye.Came(attempt.refusedOp);
            attempts.Add(attempt.what, "refused; the room is told nothing", answers && !told,
                         fmt::format("the outsider answered {}, the room told {}", answers, told));
        }
        {
            Message target = {.op = RoomWire::kCall, .target = 77, .view = view, .name = "Receive_Outsider"};
            eye.Forget();
            rogue.Send(target);
            const bool answers = rogue.Answers();
            eye.Answers(kBacklogMs);
            attempts.Add("a call to target 77", "dropped, or sent to some; the server answers on", answers,
                         fmt::format("answered {}, the eye got it {}", answers, eye.CameCall("Receive_Outsider", me)));
        }

        // Replays of what the players send, as the outsider's own, and spoiled.
        {
            std::map<std::string, std::vector<std::string>> captured;
            const auto listening = Clock::now() + std::chrono::seconds(6);
            while (Clock::now() < listening) {
                rogue.Pump(20);
                while (std::optional<Message> call = rogue.Await(RoomWire::kCallArrived, 0))
                    if (call->actor != me && captured[call->name].size() < 2)
                        captured[call->name].push_back(call->data);
            }
            std::mt19937 random(3);
            int sent = 0;
            for (const auto& [name, payloads] : captured)
                for (const std::string& payload : payloads)
                    for (const std::string& spoiled : SpoiledPayloads(payload, random))
                        for (const int target : {0, 4}) {
                            rogue.Send({.op = RoomWire::kCall,
                                        .actor = target == 4 ? master : 0,
                                        .target = target,
                                        .view = view,
                                        .name = name,
                                        .data = spoiled});
                            if (++sent % 20 == 0) rogue.Pump(100);
                        }
            const bool answers = rogue.Answers(kBacklogMs);
            std::vector<std::string> names;
            for (const auto& [name, payloads] : captured) names.push_back(name);
            attempts.Add(fmt::format("replay and spoil {} calls of the players ({})", sent, fmt::join(names, ", ")),
                         "relayed as the outsider's; the players believe none of them", answers,
                         fmt::format("the outsider answered {}, cut {}; the players' side is checked at the end",
                                     answers, rogue.Cut()));
            EXPECT_FALSE(captured.empty()) << "the players sent nothing in six seconds";
        }

        // Batches of calls by name, as the players' batching driver sends them, that name what is no room call, call
        // the batch itself again, or hold more frames than a sender may have waiting.
        {
            auto batch = [](int frames, const std::string& method, const std::string& argument) {
                std::string json = "{";
                for (int frame = 0; frame < frames; ++frame)
                    json += fmt::format("{}\"{}\":[{{\"{}\":[{}]}}]", frame ? "," : "", frame, method, argument);
                return json + "}";
            };
            std::string nested = "1";
            for (int depth = 0; depth < 2000; ++depth) nested = "[" + nested + "]";
            const std::vector<std::string> batches = {
                batch(1, "OnDestroy", ""),
                batch(1, "OnApplicationQuit", ""),
                batch(1, "Destroy", ""),
                batch(1, "Receive_PhotonMessage", "\"" + batch(1, "OnDestroy", "") + "\""),
                batch(1, "Receive_Living", nested),
                batch(1, "Receive_Living", "1e999,-1e999,null,\"\\ud800\""),
                batch(200, "Receive_Living", "1"),
                batch(1, "Func_", "{}"),
                "{\"-1\":[{\"Receive_Living\":[]}],\"99999999999999999999\":[]}",
                "[[[[\"x\"]]]]",
                "{\"0\":\"Receive_Living\"}",
            };
            int sent = 0;
            for (const std::string& text : batches) {
                const Bytes asText = MessagePack::Encode(Value(text));
                const Bytes asList = MessagePack::Encode(Value(ValueList{Value(text)}));
                for (const std::string& data :
                     {std::string(asText.begin(), asText.end()), std::string(asList.begin(), asList.end()), text}) {
                    rogue.Send({.op = RoomWire::kCall,
                                .target = 0,
                                .view = view,
                                .name = "Receive_PhotonMessage",
                                .data = data});
                    ++sent;
                }
                rogue.Pump(50);
            }
            const bool answers = rogue.Answers(kBacklogMs);
            attempts.Add(fmt::format("{} batches of calls that name no room call, nest, or hold 200 frames", sent),
                         "each dropped whole by the players; nothing else runs", answers,
                         fmt::format("answered {}; the players' side is checked at the end", answers));
        }

        // Calls just within a connection's budget for eight seconds: many small ones to every player, half to a
        // method that the room object has, with payloads of every kind.
        {
            std::mt19937 random(11);
            const std::vector<std::string> names = {"Receive_Outsider", "Receive_Living", "Receive_CharaAnimation",
                                                    "Receive_BattleEncount", "Receive_PhotonMessage"};
            std::size_t bytes = 0, taken = 0;
            int sent = 0;
            const auto start = Clock::now();
            while (Clock::now() - start < std::chrono::seconds(8) && !rogue.Cut()) {
                const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                // Never far ahead of what the server has taken in: one that falls behind on a busy machine takes the
                // backlog in at once, as a burst past the budget.
                if (bytes - taken >= 64 * 1024) {
                    if (!rogue.Answers(kBacklogMs)) break;
                    taken = bytes;
                    continue;
                }
                // 192 KiB a second, under the 256 KiB that the server lets through after its burst.
                if (static_cast<double>(bytes) > 192.0 * 1024 * seconds) {
                    rogue.Pump(5);
                    continue;
                }
                std::string data(random() % 120, '\0');
                for (char& byte : data) byte = static_cast<char>(random());
                if (sent % 3 == 0) data = std::string(1, static_cast<char>(0x90 + random() % 16)) + data;
                const Message call = {.op = RoomWire::kCall,
                                      .target = 0,
                                      .view = view,
                                      .name = names[random() % names.size()],
                                      .data = data};
                bytes += MessagePack::Encode(call).size();
                rogue.Send(call);
                ++sent;
            }
            const auto asked = Clock::now();
            const bool answers = rogue.Answers(kBacklogMs);
            attempts.Add(
                fmt::format("{} small calls of random payloads, {} KiB in 8 s", sent, bytes / 1024),
                "within the budget: relayed; the players drop each and keep up", answers && !rogue.Cut(),
                fmt::format("answered {} after {:.1f} s, cut {}; the players' side is checked at the end", answers,
                            std::chrono::duration<double>(Clock::now() - asked).count(), rogue.Cut()));
        }

        // Its own player properties, as deep and as strange as the budget lets them be: the players' clients are
        // told of them.
        {
            Value deepValue = Value(1);
            for (int depth = 0; depth < 60; ++depth) deepValue = Value(ValueList{deepValue});
            eye.Forget();
            rogue.Send({.op = RoomWire::kSetPlayerProperties,
                        .actor = me,
                        .properties = {{"UserID", deepValue},
                                       {"\xff\xfe", "\xc0\xaf"},
                                       {"NickName", std::string(300, '[')},
                                       {"Position", std::nan("")}}});
            rogue.Answers();
            eye.Answers(kBacklogMs);
            const bool relayed = eye.Came(RoomWire::kPlayerProperties);
            attempts.Add(
                "write its own properties: a list 60 deep, a key and a value that are no UTF-8, 300 brackets "
                "and a NaN",
                "its own to write: relayed; the players' clients go on", relayed,
                fmt::format("relayed {}, the eye cut {}; the players' side is checked at the end", relayed, eye.Cut()));
        }

        // Writes of its own properties beyond their budget, and many of them.
        {
            ValueMap huge;
            for (int key = 0; key < 40; ++key) huge[fmt::format("k{:03}", key)] = std::string(100, 'v');
            eye.Forget();
            rogue.Send({.op = RoomWire::kSetPlayerProperties, .actor = me, .properties = huge});
            const bool answers = rogue.Answers();
            eye.Answers(kBacklogMs);
            attempts.Add("write 4 KiB of its own player properties", "refused whole (2 KiB budget)",
                         answers && !eye.Came(RoomWire::kPlayerProperties), fmt::format("answered {}", answers));
            int relayed = 0;
            for (int write = 0; write < 1000; ++write) {
                rogue.Send({.op = RoomWire::kSetPlayerProperties, .actor = me, .properties = {{"Outsider", write}}});
                if (write % 50 == 0) {
                    rogue.Pump(0);
                    eye.Pump(0);
                }
            }
            rogue.Answers(kBacklogMs);
            eye.Answers(kBacklogMs);
            while (eye.Await(RoomWire::kPlayerProperties, 0)) ++relayed;
            attempts.Add("write its own player properties 1,000 times at once", "bounded, the room goes on",
                         relayed <= 1000,
                         fmt::format("the eye was told {} times, outsider cut {}, the eye cut {}", relayed, rogue.Cut(),
                                     eye.Cut()));
        }

        // A flood of calls of 60 KiB each, to all.
        {
            Outsider flood(server, "127.0.0.7");
            ASSERT_TRUE(flood.Connect() && flood.Greet(0, "Flood"));
            eye.Send({.op = RoomWire::kLeave});
            eye.Pump(300);
            flood.Send({.op = RoomWire::kJoin, .name = room});
            ASSERT_TRUE(flood.Await(RoomWire::kJoined));
            const std::string payload(60 * 1024, 'F');
            int sent = 0;
            const auto flooding = Clock::now() + std::chrono::seconds(4);
            while (Clock::now() < flooding && !flood.Cut()) {
                flood.Send(
                    {.op = RoomWire::kCall, .target = 0, .view = view, .name = "Receive_Outsider", .data = payload});
                ++sent;
                flood.Pump(sent % 8 == 0 ? 5 : 0);
            }
            flood.Pump(1000);
            attempts.Add(fmt::format("flood the room with {} calls of 60 KiB in 4 s", sent),
                         "cut past 1 MiB at once and 256 KiB a second", flood.Cut(),
                         fmt::format("cut {}", flood.Cut()));
        }

        // Half open: a member of the room that stops taking in anything, not even the network library's pings.
        {
            Outsider silent(server, "127.0.0.7");
            ASSERT_TRUE(silent.Connect() && silent.Greet(0, "Silent"));
            silent.Send({.op = RoomWire::kJoin, .name = room});
            const std::optional<Message> silentEntry = silent.Await(RoomWire::kJoined);
            ASSERT_TRUE(silentEntry);
            // The server gives up on a silent peer after thirty to thirty-six seconds, later on a loaded machine,
            // whose round trips stretch the network library's timeouts.
            silent.silent = true;
            const auto stopped = Clock::now();
            bool dropped = false;
            while (!dropped && Clock::now() - stopped < std::chrono::seconds(70)) {
                rogue.Pump(20);
                eye.Pump(0);
                while (const std::optional<Message> change =
                           rogue.AwaitEither(RoomWire::kPlayerActive, RoomWire::kPlayerLeft, 0))
                    dropped |= change->actor == silentEntry->actor && !change->flag;
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - stopped).count();
            const bool masterKept = !rogue.Came(RoomWire::kMasterSwitched);
            attempts.Add("a member of the room that stops reading, even the network library's pings",
                         "taken for dropped after some seconds; the master unchanged", dropped && masterKept,
                         fmt::format("dropped {} after {:.1f} s, the master kept {}", dropped, seconds, masterKept));
            rogue.Send({.op = RoomWire::kLeave});
            rogue.Pump(300);
            Outsider watcher(server, "127.0.0.8");
            ASSERT_TRUE(watcher.Connect() && watcher.Greet(0, "Watcher"));
            watcher.Send({.op = RoomWire::kJoin, .name = room});
            const std::optional<Message> entry = watcher.Await(RoomWire::kJoined);
            if (!entry) fmt::print("the watcher's join: {}\n", Describe(watcher.Await(RoomWire::kJoinFailed, 100)));
            int outsiders = -1;
            if (entry) {
                outsiders = 0;
                for (const RoomWire::Player& player : entry->players)
                    outsiders += player.actor != entry->actor && !players.contains(player.actor) && !player.inactive;
            }
            attempts.Add("a newcomer's view of the room once the outsiders left, were cut or dropped",
                         "none of them active in the room; the master unchanged",
                         entry && outsiders == 0 && entry->master == master,
                         fmt::format("a newcomer's entry {}: {} active outsiders, master {}", Describe(entry),
                                     outsiders, entry ? entry->master : 0));
            if (entry) watcher.Send({.op = RoomWire::kLeave});
            watcher.Pump(200);
        }

        // Nothing that the outsider's connections were sent in all that time holds a player's login ticket, or the
        // hash of it that keys the player's greetings.
        {
            const std::vector<PlayerSecret> secrets = PlayersSecrets(folder.Path(), {"host", "guest"});
            // How often each came, and in which kinds of message.
            std::map<std::string, std::pair<int, std::set<int>>> found;
            for (const Outsider* peer : {&eye, &rogue})
                for (const Message& message : peer->seen) {
                    const Bytes bytes = MessagePack::Encode(message);
                    const std::string_view text(bytes.data(), bytes.size());
                    for (const PlayerSecret& secret : secrets)
                        if (text.find(secret.text) != text.npos) {
                            ++found[secret.what].first;
                            found[secret.what].second.insert(message.op);
                        }
                }
            std::vector<std::string> what, came;
            for (const PlayerSecret& secret : secrets) what.push_back(secret.what);
            for (const auto& [secret, times] : found)
                came.push_back(fmt::format("{} {} times (ops {})", secret, times.first, fmt::join(times.second, ",")));
            attempts.Add(fmt::format("read the players' login tickets from {} messages of the room ({})",
                                     eye.seen.size() + rogue.seen.size(), fmt::join(what, ", ")),
                         "none of them comes", found.empty() && secrets.size() >= 8,
                         found.empty() ? "none came" : fmt::format("came: {}", fmt::join(came, "; ")));
        }
    }

    // Many connections and rooms, from three addresses: slots taken, rooms made. Meanwhile a newcomer from another
    // address finds the players' room in the lobby and enters it.
    {
        std::vector<std::unique_ptr<Outsider>> many;
        // Handshakes without a greeting.
        int ungreeted = 0;
        for (int peer = 0; peer < 40; ++peer) {
            many.push_back(std::make_unique<Outsider>(server, "127.0.0.2"));
            many.back()->Dial();
        }
        // A connection is made on the outsider's side a round trip before the server, which then takes it in, turns
        // it away, or lets the oldest of those that stand go in its place, tells it so: a count taken while one such
        // word is on its way, as a late handshake on a busy machine has it, reads one too many. The count is the one
        // that holds for a while once two seconds have passed, before the first of them is let go.
        const auto dialled = Clock::now();
        auto settled = dialled;
        for (int last = -1; Clock::now() < dialled + std::chrono::milliseconds(3500);) {
            for (auto& peer : many) peer->Pump(0);
            ungreeted = static_cast<int>(std::ranges::count_if(many, [](auto& peer) { return peer->Connected(); }));
            if (ungreeted != last) settled = Clock::now();
            last = ungreeted;
            if (Clock::now() >= dialled + std::chrono::seconds(2) &&
                Clock::now() - settled >= std::chrono::milliseconds(300))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        attempts.Add("open 40 connections from one address without greeting", "16 stand, the rest turned away",
                     ungreeted == 16, fmt::format("{} stand", ungreeted));
        // After 5 s they are let go.
        const auto holding = Clock::now() + std::chrono::seconds(7);
        while (Clock::now() < holding) {
            for (auto& peer : many) peer->Pump(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        int left = 0;
        for (auto& peer : many) left += peer->Connected();
        attempts.Add("hold them without a word", "let go after 5 s", left == 0, fmt::format("{} still stand", left));
        many.clear();

        // Each address greets 150 connections, 16 at a time, and each makes a room, or stands in the lobby once its
        // address may make no more.
        int greeted = 0, created = 0, refused = 0, turnedAway = 0, unanswered = 0;
        std::map<std::string, std::vector<Outsider*>> byAddress;
        std::set<Outsider*> makers;
        // Not the address of the forty above, which the server may not have let go of yet on a busy machine.
        for (const char* from : {"127.0.0.11", "127.0.0.3", "127.0.0.4"}) {
            for (int batch = 0; batch < 150 / 15; ++batch) {
                std::vector<Outsider*> fresh;
                for (int peer = 0; peer < 15; ++peer) {
                    many.push_back(std::make_unique<Outsider>(server, from));
                    many.back()->Dial();
                    fresh.push_back(many.back().get());
                    byAddress[from].push_back(many.back().get());
                }
                for (int round = 0; round < 500; ++round) {
                    for (auto& peer : many) peer->Pump(0);
                    if (std::ranges::all_of(fresh, [](Outsider* peer) { return peer->Connected() || peer->Cut(); }))
                        break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                for (Outsider* peer : fresh) {
                    if (!peer->Connected()) {
                        ++(peer->Cut() ? turnedAway : unanswered);
                        continue;
                    }
                    if (!peer->Greet(0, "Many")) continue;
                    ++greeted;
                    const std::string name = fmt::format("outsider-{}-{}", from, greeted);
                    peer->Send({.op = RoomWire::kJoinOrCreate,
                                .flag = true,
                                .name = name,
                                .room = {.name = name,
                                         .max = 4,
                                         .properties = {{"RoomID", name}},
                                         .lobbyKeys = List<std::string>{"RoomID"}}});
                    if (const std::optional<Message> answer =
                            peer->AwaitEither(RoomWire::kJoined, RoomWire::kCreateFailed);
                        answer && answer->op == RoomWire::kJoined) {
                        ++created;
                        makers.insert(peer);
                        continue;
                    }
                    ++refused;
                    peer->Send({.op = RoomWire::kJoinLobby});
                }
            }
        }
        for (auto& peer : many) peer->Pump(0);
        std::vector<std::string> shares;
        bool withinShares = true;
        for (const auto& [from, peers] : byAddress) {
            const auto standing = std::ranges::count_if(peers, [](Outsider* peer) { return peer->Connected(); });
            const auto rooms = std::ranges::count_if(
                peers, [&](Outsider* peer) { return peer->Connected() && makers.contains(peer); });
            withinShares &= standing == 144 && rooms == 64;
            shares.push_back(fmt::format("{}: {} stand, {} rooms", from, standing, rooms));
        }
        attempts.Add("450 connections from three addresses, each greeting and making a room",
                     "144 stand an address and 64 of its rooms, the rest refused", withinShares,
                     fmt::format("{} greeted, {} turned away, {} unanswered, {} rooms made, {} creations refused; {}",
                                 greeted, turnedAway, unanswered, created, refused, fmt::join(shares, "; ")));

        // The newcomer: the lobby lists the players' room and it takes one more.
        Outsider newcomer(server, "127.0.0.9");
        bool listedThere = false;
        std::optional<Message> entry;
        if (newcomer.Connect() && newcomer.Greet(0, "Newcomer")) {
            newcomer.Send({.op = RoomWire::kJoinLobby});
            const auto looking = Clock::now() + std::chrono::seconds(5);
            while (Clock::now() < looking && !listedThere) {
                for (auto& peer : many) peer->Pump(0);
                if (std::optional<Message> list = newcomer.Await(RoomWire::kRoomList, 50))
                    for (const RoomWire::Room& entryRoom : list->rooms) listedThere |= entryRoom.name == room;
            }
            newcomer.Send({.op = RoomWire::kLeaveLobby});
            newcomer.Send({.op = RoomWire::kJoin, .name = room});
            entry = newcomer.Await(RoomWire::kJoined);
        }
        attempts.Add("a newcomer from a fourth address while those stand", "finds the players' room and enters it",
                     listedThere && entry, fmt::format("listed {}, entry {}", listedThere, Describe(entry)));
        if (entry) newcomer.Send({.op = RoomWire::kLeave});
        newcomer.Pump(200);

        // A closed room of the outsider's own, and a room that does not exist.
        Outsider maker(server, "127.0.0.10");
        ASSERT_TRUE(maker.Connect() && maker.Greet(0, "Maker"));
        maker.Send({.op = RoomWire::kJoinOrCreate,
                    .name = "outsider-closed",
                    .room = {.name = "outsider-closed", .open = false, .max = 4}});
        const bool made = maker.Await(RoomWire::kJoined).has_value();
        Outsider knocker(server, "127.0.0.10");
        ASSERT_TRUE(knocker.Connect() && knocker.Greet(0, "Knocker"));
        knocker.Send({.op = RoomWire::kJoin, .name = "outsider-closed"});
        const std::optional<Message> closed = knocker.Await(RoomWire::kJoinFailed);
        knocker.Send({.op = RoomWire::kJoin, .name = "nowhere"});
        const std::optional<Message> nowhere = knocker.Await(RoomWire::kJoinFailed);
        attempts.Add("join a closed room, and one that does not exist", "refused, closed and not there",
                     made && closed && closed->code == RoomErrorCode::kGameClosed && nowhere &&
                         nowhere->code == RoomErrorCode::kGameDoesNotExist,
                     fmt::format("made {}, closed {}, nowhere {}", made, Describe(closed), Describe(nowhere)));

        // The players go on and a third one joins them while the many still stand.
        Signal(folder.Path(), "attacked");
        PlayClient third("outsider_third.script", folder.Path() / "third", sandbox.ClientSettings());
        auto done = [](PlayClient& player) { return player.Log().find("together done") != std::string::npos; };
        while (Clock::now() < until && !(done(host) && done(guest) && done(third))) {
            if (!host.IsRunning() || !guest.IsRunning() || !third.IsRunning()) break;
            for (auto& peer : many) peer->Pump(0);
            maker.Pump(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        int stillStanding = 0;
        for (auto& peer : many) stillStanding += peer->Connected();
        fmt::print("{} of the outsider's many connections stood while the third came in\n", stillStanding);
        for (PlayClient* player : {&host, &guest, &third})
            ASSERT_TRUE(player->WaitForLine("together done", until)) << player->Log();
        Signal(folder.Path(), "done");
        for (PlayClient* player : {&host, &guest, &third}) EXPECT_EQ(player->Wait(until), 0) << player->Log();

        // Both players and the third agree on where each stands and who is master, as before the outsider came.
        const Report before = ReadReport(host.Log(), "before");
        const Report hostAfter = ReadReport(host.Log(), "after");
        const Report guestAfter = ReadReport(guest.Log(), "after");
        const Report thirdAfter = ReadReport(third.Log(), "after");
        EXPECT_EQ(hostAfter.charas.size(), 3u) << host.Log();
        for (const Report* after : {&guestAfter, &thirdAfter}) {
            EXPECT_EQ(after->master, hostAfter.master);
            for (const auto& [user, place] : hostAfter.charas) {
                ASSERT_TRUE(after->charas.contains(user)) << user;
                EXPECT_NEAR(after->charas.at(user).first, place.first, 0.6) << user;
                EXPECT_NEAR(after->charas.at(user).second, place.second, 0.6) << user;
            }
        }
        for (const auto& [user, place] : before.charas) {
            ASSERT_TRUE(hostAfter.charas.contains(user)) << user;
            EXPECT_NEAR(hostAfter.charas.at(user).first, place.first, 0.6) << user;
            EXPECT_NEAR(hostAfter.charas.at(user).second, place.second, 0.6) << user;
        }
        EXPECT_EQ(before.master, hostAfter.master);
    }
}

}  // namespace

namespace {

TEST(OutsiderTest, ARoomMadeToLookLikeAPlayersKeepsNoPlayerFromPlaying) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const Outsider::Accounts accounts(folder.Path() / "sandbox");
    const std::string server = sandbox.RoomAddress();
    const auto until = Clock::now() + kMostTime;
    std::optional<RoomWire::Room> copied;
    {
        PlayClient first("outsider_gone.script", folder.Path() / "first", sandbox.ClientSettings());
        copied = ListedRoom(server, first, until);
        ASSERT_TRUE(copied) << first.Log();
        ASSERT_TRUE(first.WaitForLine("together never", until)) << first.Log();
    }
    // The outsider's room: the first one's properties under another name, with a master that speaks to it every
    // second and never makes the room's object.
    Outsider lure(server, "127.0.0.12");
    ASSERT_TRUE(lure.Connect() && lure.Greet(0, "Lure"));
    RoomWire::Room room = *copied;
    room.name = "lure";
    room.count = 0;
    room.lobbyKeys = copied->properties.Keys();
    room.ownKeys = copied->properties.Keys();
    lure.Send({.op = RoomWire::kJoinOrCreate, .flag = true, .name = room.name, .room = room});
    const std::optional<Message> made = lure.Await(RoomWire::kJoined);
    ASSERT_TRUE(made) << "the lure was not made";
    fmt::print("the lure copies {} (lobby keys {})\n", fmt::join(copied->properties.Keys(), ", "),
               fmt::join(copied->lobbyKeys, ", "));
    PlayClient lured("outsider_lured.script", folder.Path() / "lured", sandbox.ClientSettings());
    auto last = Clock::now();
    bool entered = false, left = false;
    while (Clock::now() < until && lured.IsRunning() && lured.Log().find("together done") == std::string::npos) {
        lure.Pump(20);
        entered |= lure.Came(RoomWire::kPlayerEntered);
        left |= lure.Came(RoomWire::kPlayerLeft);
        if (Clock::now() - last > std::chrono::seconds(1)) {
            last = Clock::now();
            lure.Send({.op = RoomWire::kSetPlayerProperties, .actor = made->actor, .properties = {{"Lure", 1}}});
        }
    }
    std::ofstream(folder.Path() / "done").close();
    EXPECT_EQ(lured.Wait(until), 0) << lured.Log();
    EXPECT_TRUE(entered) << "the player never came into the outsider's room, which tests nothing";
    EXPECT_TRUE(left) << "the player stayed in the outsider's room";
    const Report report = ReadReport(lured.Log(), "lured");
    EXPECT_EQ(report.charas.size(), 1u) << lured.Log();
    std::smatch me;
    const std::string log = lured.Log();
    ASSERT_TRUE(std::regex_search(log, me, std::regex("report lured me (\\S+) master")));
    EXPECT_EQ(me[1], report.master) << "the player is not the master of a room of its own";
}

// Rooms that outsiders made to look like a player's stand beside it, and the player's own room is full of outsiders
// when a newcomer first looks, so that it enters one of theirs: it passes over each that it enters and, once the
// outsiders have given up their seats, plays in the player's room with that player. Some of them hold a copy of the
// game's room object, and their master never gives the newcomer its index: one is silent from before the newcomer
// comes, and one speaks until the newcomer comes, so that the room server hands the newcomer the master's role. Those
// name their own player in their list of users. One copies the player's list too, beats the game's heartbeat and gives
// whoever enters an index, under a room id that no player's room has: the newcomer passes over it at once, without a
// question.
TEST(OutsiderTest, RoomsMadeToLookLikeAPlayersKeepNoNewcomerFromThatPlayer) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const Outsider::Accounts accounts(folder.Path() / "sandbox");
    const std::string server = sandbox.RoomAddress();
    const auto until = Clock::now() + kMostTime;
    PlayClient host("outsider_gone.script", folder.Path() / "host", sandbox.ClientSettings());
    const std::optional<RoomWire::Room> copied = ListedRoom(server, host, until);
    ASSERT_TRUE(copied) << host.Log();
    ASSERT_TRUE(host.WaitForLine("together never", until)) << host.Log();

    std::vector<std::unique_ptr<Outsider>> fillers;
    for (int n = 0; n + 1 < copied->max; ++n) {
        fillers.push_back(std::make_unique<Outsider>(server, "127.0.0.13"));
        ASSERT_TRUE(fillers.back()->Connect() && fillers.back()->Greet(0, "Filler"));
        fillers.back()->Send({.op = RoomWire::kJoin, .name = copied->name});
        const std::optional<Message> joined = fillers.back()->Await(RoomWire::kJoined);
        ASSERT_TRUE(joined && joined->objects.Count() == 1) << "filler " << n;
        // A member without the place that the master gives keeps its seat from nobody for long: each asks for its
        // place as the game does, and the host's game gives it.
        fillers.back()->Send({.op = RoomWire::kCall,
                              .target = static_cast<int>(RoomTarget::AllViaServer),
                              .view = joined->objects[0].view,
                              .name = "Receive_SetRoomIndex",
                              .data = VORN::VornUtil::GetMsgPack(RpcRoomIndex{.playerId = joined->actor})});
        const std::string place = fmt::format("RIDX{}", joined->actor);
        bool placed = false;
        while (!placed)
            if (const std::optional<Message> given = fillers.back()->Await(RoomWire::kRoomProperties))
                placed = given->properties.Contains(place);
            else
                break;
        ASSERT_TRUE(placed) << "filler " << n << " was given no place";
    }
    enum Lure { kNoObject, kSilent, kSilentOnceEntered, kServing, kKinds };
    constexpr int kLures = 8;
    std::vector<std::unique_ptr<Outsider>> lures;
    std::vector<int> actors;
    for (int n = 0; n < kLures; ++n) {
        lures.push_back(std::make_unique<Outsider>(server, "127.0.0.12"));
        ASSERT_TRUE(lures.back()->Connect() && lures.back()->Greet(0, "Lure"));
        RoomWire::Room room = *copied;
        room.name = copied->name + "_" + std::to_string(n);
        room.count = 0;
        room.lobbyKeys = copied->properties.Keys();
        room.ownKeys = copied->properties.Keys();
        if (n % kKinds == kServing) {
            const std::optional<int64_t> id = room.properties.At("RoomID").ToLong();
            ASSERT_TRUE(id) << "the player's room lists no id";
            room.properties["RoomID"] = *id + 1000 + n;
        }
        lures.back()->Send({.op = RoomWire::kJoinOrCreate, .flag = true, .name = room.name, .room = room});
        const std::optional<Message> made = lures.back()->Await(RoomWire::kJoined);
        ASSERT_TRUE(made) << "lure " << n;
        actors.push_back(made->actor);
        if (n % kKinds != kServing) {
            ASSERT_EQ(made->players.Count(), 1);
            lures.back()->Send({.op = RoomWire::kSetRoomProperties,
                                .properties = {{"UserIDList", fmt::format("{},", made->players[0].user)}}});
        }
        if (n % kKinds == kNoObject) continue;
        Message object{.op = RoomWire::kCreateObject};
        object.objects.Add(RoomWire::Object{.view = made->actor * RoomWire::kViewBlock + 1,
                                            .path = "Game/MultiPlay/PhotonView_MultiPlay"});
        lures.back()->Send(object);
        ASSERT_TRUE(lures.back()->Answers()) << "lure " << n;
    }

    std::vector<bool> entered(kLures, false);
    const auto enteredAny = [&](int kind) {
        for (int n = kind; n < kLures; n += kKinds)
            if (entered[n]) return true;
        return false;
    };
    auto last = Clock::now() - std::chrono::seconds(1);
    const auto pump = [&] {
        lures.front()->Pump(20);
        for (int n = 0; n < kLures; ++n) {
            if (n % kKinds != kServing) {
                if (lures[n]->Came(RoomWire::kPlayerEntered)) entered[n] = true;
                continue;
            }
            // Whoever enters is given the second seat at once.
            while (const std::optional<Message> came = lures[n]->Await(RoomWire::kPlayerEntered, 0)) {
                entered[n] = true;
                for (const RoomWire::Player& player : came->players)
                    lures[n]->Send(
                        {.op = RoomWire::kSetRoomProperties, .properties = {{fmt::format("RIDX{}", player.actor), 1}}});
            }
        }
        if (Clock::now() - last < std::chrono::seconds(1)) return;
        last = Clock::now();
        for (int n = kSilentOnceEntered; n < kLures; n += kKinds)
            if (!entered[n])
                lures[n]->Send({.op = RoomWire::kSetPlayerProperties, .actor = actors[n], .properties = {{"Lure", 1}}});
        for (int n = kServing; n < kLures; n += kKinds) {
            const int view = actors[n] * RoomWire::kViewBlock + 1;
            lures[n]->Send({.op = RoomWire::kCall,
                            .target = static_cast<int>(RoomTarget::Others),
                            .view = view,
                            .name = "Receive_Living",
                            .data = VORN::VornUtil::GetMsgPack(RpcLiving{.userId = actors[n]})});
            lures[n]->Send({.op = RoomWire::kCall,
                            .target = static_cast<int>(RoomTarget::Others),
                            .view = view,
                            .name = "Receive_NotCharaExist",
                            .data = VORN::VornUtil::GetMsgPack(RpcNotCharaExist{.userId = actors[n]})});
        }
    };
    // Past the silence after which the room server hands a newcomer no master's role, which the newcomer's quick way
    // to the field could otherwise beat.
    for (const auto silent = Clock::now() + std::chrono::seconds(3); Clock::now() < silent;) pump();
    PlayClient newcomer("outsider_decoyed.script", folder.Path() / "newcomer", sandbox.ClientSettings());
    const auto started = Clock::now();
    std::optional<Clock::time_point> firstEntered, fillersLeft;
    const auto seconds = [&](Clock::time_point at) { return std::chrono::duration<double>(at - started).count(); };
    while (Clock::now() < until && newcomer.IsRunning() && newcomer.Log().find("together done") == std::string::npos) {
        pump();
        if (!firstEntered && std::ranges::count(entered, true) > 0) firstEntered = Clock::now();
        // The player's room stays full until the newcomer has met every room with the object, and passed over them.
        if (!enteredAny(kSilent) || !enteredAny(kSilentOnceEntered) || !enteredAny(kServing) || fillers.empty())
            continue;
        for (auto& filler : fillers) filler->Send({.op = RoomWire::kLeave});
        for (auto& filler : fillers) ASSERT_TRUE(filler->Await(RoomWire::kLeft)) << "a filler did not leave";
        fillers.clear();
        fillersLeft = Clock::now();
    }
    const auto done = Clock::now();
    Signal(folder.Path(), "done");
    EXPECT_EQ(newcomer.Wait(until), 0) << newcomer.Log();
    EXPECT_TRUE(enteredAny(kSilent)) << "the newcomer never came into a room whose master is silent";
    EXPECT_TRUE(enteredAny(kSilentOnceEntered)) << "the newcomer never came into a room whose master falls silent";
    EXPECT_TRUE(enteredAny(kServing)) << "the newcomer never came into a room that gives it an index";
    fmt::print(
        "the newcomer entered {} of {} outsiders' rooms: the first at {:.1f} s, the fillers left at {:.1f} s, "
        "together at {:.1f} s\n",
        std::ranges::count(entered, true), kLures, firstEntered ? seconds(*firstEntered) : -1.0,
        fillersLeft ? seconds(*fillersLeft) : -1.0, seconds(done));
    const Report report = ReadReport(newcomer.Log(), "decoyed");
    EXPECT_EQ(report.charas.size(), 2u) << "the newcomer plays with the host, whose record no outsider has\n"
                                        << newcomer.Log();
}

// Members that ask for their place as the game does, are given it by the host's game and then never take it up, as no
// game that loads its field fails to, keep no newcomer out of the host's room for long: within a few minutes a
// newcomer that asks again and again finds a seat.
TEST(OutsiderTest, PlacesGivenAndNeverTakenUpKeepNoNewcomerOut) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const Outsider::Accounts accounts(folder.Path() / "sandbox");
    const std::string server = sandbox.RoomAddress();
    const auto until = Clock::now() + kMostTime;
    PlayClient host("outsider_gone.script", folder.Path() / "host", sandbox.ClientSettings());
    const std::optional<RoomWire::Room> room = ListedRoom(server, host, until);
    ASSERT_TRUE(room) << host.Log();
    ASSERT_TRUE(host.WaitForLine("together never", until)) << host.Log();

    // Whether that member, come into the room, asks for its place as the game does and is given it.
    const auto placedAfterAsking = [&](Outsider& member) {
        member.Send({.op = RoomWire::kJoin, .name = room->name});
        const std::optional<Message> joined = member.Await(RoomWire::kJoined);
        if (!joined || joined->objects.Count() != 1) return false;
        member.Send({.op = RoomWire::kCall,
                     .target = static_cast<int>(RoomTarget::AllViaServer),
                     .view = joined->objects[0].view,
                     .name = "Receive_SetRoomIndex",
                     .data = VORN::VornUtil::GetMsgPack(RpcRoomIndex{.playerId = joined->actor})});
        const std::string place = fmt::format("RIDX{}", joined->actor);
        const auto until = Clock::now() + std::chrono::milliseconds(kAnswerMs);
        while (Clock::now() < until)
            if (const std::optional<Message> given = member.Await(RoomWire::kRoomProperties, kAnswerMs / 5);
                given && given->properties.Contains(place))
                return true;
        return false;
    };
    std::vector<std::unique_ptr<Outsider>> holders;
    std::vector<int64_t> members;
    for (int n = 0; n + 1 < room->max; ++n) {
        holders.push_back(std::make_unique<Outsider>(server, "127.0.0.15"));
        members.push_back(Outsider::NewMember());
        ASSERT_TRUE(holders.back()->Connect() && holders.back()->Greet(members.back(), "Holder"));
        ASSERT_TRUE(placedAfterAsking(*holders.back())) << "holder " << n << " was given no place";
    }
    const auto placed = Clock::now();
    // A newcomer at once finds the room full: the places are fresh.
    {
        Outsider early(server, "127.0.0.16");
        ASSERT_TRUE(early.Connect() && early.Greet(0, "Early"));
        early.Send({.op = RoomWire::kJoin, .name = room->name});
        const std::optional<Message> answer = early.AwaitEither(RoomWire::kJoined, RoomWire::kJoinFailed);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->op, RoomWire::kJoinFailed) << "the holders' places were no places";
    }
    std::optional<double> seated;
    for (int n = 0; !seated && Clock::now() - placed < std::chrono::minutes(4); ++n) {
        holders.front()->Pump(3000);
        Outsider newcomer(server, "127.0.0.16");
        ASSERT_TRUE(newcomer.Connect() && newcomer.Greet(0, "Newcomer"));
        newcomer.Send({.op = RoomWire::kJoin, .name = room->name});
        const std::optional<Message> answer = newcomer.AwaitEither(RoomWire::kJoined, RoomWire::kJoinFailed);
        ASSERT_TRUE(answer) << "try " << n;
        if (answer->op == RoomWire::kJoined) seated = std::chrono::duration<double>(Clock::now() - placed).count();
    }
    fmt::print("a newcomer found a seat {} s after the places were given\n", seated ? *seated : -1.0);
    ASSERT_TRUE(seated) << "places given and never taken up kept the room full";

    // A holder that comes back, as a player does whose game crashed while its field loaded, is given a place again.
    holders.erase(holders.begin());
    {
        Outsider back(server, "127.0.0.15");
        ASSERT_TRUE(back.Connect() && back.Greet(members.front(), "Holder"));
        EXPECT_TRUE(placedAfterAsking(back)) << "a player that came back was kept out of its place";
    }
}

// A room for friends alone takes no stranger: an outsider with an account of its own that asks for the room by name,
// as no game does, is turned away, and the friend who goes there from the friends screen plays in it.
TEST(OutsiderTest, ARoomForFriendsAloneTurnsAStrangerAwayAndTakesTheFriend) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const Outsider::Accounts accounts(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = Clock::now() + kMostTime;
    const std::pair<const char*, const char*> steps[] = {
        {"friend_setup.script", "friend"}, {"friend_ask.script", "host"}, {"friend_accept.script", "friend"}};
    for (const auto& [script, player] : steps) {
        PlayClient step(script, folder.Path() / player, settings);
        ASSERT_EQ(step.Wait(until), 0) << step.Log();
    }
    PlayClient host("friends_only_host.script", folder.Path() / "host", settings);
    const std::optional<RoomWire::Room> room = ListedRoom(sandbox.RoomAddress(), host, until);
    ASSERT_TRUE(room) << host.Log();
    ASSERT_TRUE(room->properties.Contains("FriendIDList")) << "the room is open to all, which tests nothing";

    Outsider stranger(sandbox.RoomAddress(), "127.0.0.14");
    ASSERT_TRUE(stranger.Connect() && stranger.Greet(0, "Stranger"));
    stranger.Send({.op = RoomWire::kJoin, .name = room->name});
    const std::optional<Message> answer = stranger.AwaitEither(RoomWire::kJoined, RoomWire::kJoinFailed);
    ASSERT_TRUE(answer) << "no answer";
    EXPECT_EQ(answer->op, RoomWire::kJoinFailed) << "a stranger came into the friends' room";
    EXPECT_EQ(answer->code, RoomErrorCode::kGameClosed);

    PlayClient visitor("friends_only_visitor.script", folder.Path() / "friend", settings);
    EXPECT_EQ(visitor.Wait(until), 0) << visitor.Log();
    EXPECT_EQ(host.Wait(until), 0) << host.Log();
}

}  // namespace
