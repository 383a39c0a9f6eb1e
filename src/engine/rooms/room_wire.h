// The messages between the room client and the room server: one record per datagram, as MessagePack, on one
// reliable ordered channel. The server stamps every message it relays with the real sender.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/crypto.h"
#include "engine/base/fields.h"
#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/text.h"
#include "engine/base/value.h"
#include "engine/rooms/room_seal.h"

namespace RoomWire {

// A datagram larger than this is refused by both ends, and every message the server sends fits in one whatever the
// peers wrote: the limits below keep a full room's entry, the largest message, within it.
inline constexpr std::size_t kMaxMessageBytes = 64 * 1024;
// A datagram carries one message, and after the welcome its connection's seal.
inline constexpr std::size_t kMaxDatagramBytes = kMaxMessageBytes + RoomSeal::kTrailerBytes;
// What a server that closes says as it lets every connection go, so that its clients know at once that it is gone,
// rather than wait for its silence or take it for a short loss of packets.
inline constexpr uint32_t kClosingGoodbye = 0x0c105ed;
// What it says as it turns a new connection away, the share of its machine or of the server being taken, so that the
// player is told that the server is busy rather than that it was not found.
inline constexpr uint32_t kBusyGoodbye = 0x0b05e;
// Actor numbers run from 1 to this. Once all have been given, a newcomer takes the number that was let go longest ago
// whose block holds no room object, so that a room stays joinable however often players came and went.
inline constexpr int kMaxActorNumber = 255;
// Players in a room at once, inactive ones included.
inline constexpr int kMaxRoomPlayers = 16;
// Room-owned objects take view ids from the creator's block: actor × kViewBlock + 1 and up.
inline constexpr int kViewBlock = 1000;
inline constexpr int kMaxObjectsPerRoom = 16;
inline constexpr std::size_t kMaxNameBytes = 128;  // a room, a nick name, a call, a property key
inline constexpr std::size_t kMaxPathBytes = 128;  // a room object's template
inline constexpr int kMaxLobbyKeys = 8;
// Properties are budgeted by their MessagePack bytes, keys and values together.
inline constexpr std::size_t kRoomPropertyBytes = 8 * 1024;
inline constexpr std::size_t kPlayerPropertyBytes = 2 * 1024;

enum Op {
    // client → server
    kHello = 1,  // name: nick name, text: game version, secret: member number, data: the answer to the challenge
    kJoinLobby,
    kLeaveLobby,
    kJoinOrCreate,  // name, room; flag: only make it, failing when the name is taken
    kJoin,          // name
    kRejoin,        // name, actor, secret
    kLeave,
    kSetRoomProperties,    // properties
    kSetPlayerProperties,  // actor, properties
    kSetMaster,            // actor
    kCreateObject,         // object
    kDestroyObject,        // refused: only the server removes room objects, when the room closes
    kCall,                 // view, name, target, actor (for one player), data
    kEcho,                 // answered with kEchoed once everything before it is answered

    // server → client
    kWelcome = 100,
    kLobbyJoined,
    kRoomList,  // rooms; flag: more of the list follows in the next one
    kLobbyLeft,
    kCreated,
    kCreateFailed,  // code, text
    kJoined,        // room, players, objects, actor, master, secret
    kJoinFailed,    // code, text
    kLeft,
    kPlayerEntered,     // players[0]
    kPlayerLeft,        // actor
    kPlayerActive,      // actor, flag
    kMasterSwitched,    // actor
    kRoomProperties,    // properties
    kPlayerProperties,  // actor, properties
    kObjectCreated,     // object
    kObjectDestroyed,   // not sent
    kCallArrived,       // view, name, actor (the sender), data
    kRefused,           // code, text: a request that was not allowed
    kEchoed,
    kRoomListChanged,  // rooms: the entries that changed since the last list or change; an invisible one is gone
    kChallenge,        // data: what this connection's greeting must answer, sent as the connection is made
};

// What a greeting shows of its login ticket: a keyed hash of its connection's challenge and its member number, under
// the hash of the ticket, which is the form the game server keeps it in. The ticket itself never crosses the link,
// and an answer recorded off one connection is worth nothing on another, whose challenge differs.
inline std::string GreetingAnswer(std::string_view ticketHash, std::string_view challenge, int64_t member) {
    return Crypto::HmacSha256Hex(ticketHash, std::string(challenge) + "/" + std::to_string(member));
}
// The challenge's random bytes, as hexadecimal digits.
inline constexpr std::size_t kChallengeBytes = 32;

// What the server knows of a player's account, from its login ticket: which user of the game server it is.
inline constexpr int64_t kAccountsUnknown = 0;  // a server that keeps no accounts vouches for nobody
inline constexpr int64_t kNoAccount = -1;       // a member with no account of the game: nobody's user

struct Player {
    int actor = 0;
    std::string nick;
    bool inactive = false;
    ValueMap properties;
    int64_t user = kAccountsUnknown;  // set by the server alone
    // The name that the user enrolled with, as the accounts say; empty where the server vouches for nobody or the
    // account holds none. Set by the server alone.
    std::string name;
    FIELDS(actor, nick, inactive, properties, user, name)
};

struct Room {
    std::string name;
    bool open = true;
    bool visible = true;
    int count = 0;
    int max = 0;
    int ttl = 0;
    ValueMap properties;
    List<std::string> lobbyKeys;
    List<std::string> ownKeys;  // what names the room, which only its maker rewrites while it stays
    // Beginnings of keys that hold a player's place in the room, the key ending in its actor number: one value a
    // player, given by the master, and gone with its player.
    List<std::string> seatKeys;
    // A key whose value lists, by user id with commas between, the only users that may come into the room: empty, or
    // without that property, the room takes anyone.
    std::string guestKey;
    FIELDS(name, open, visible, count, max, ttl, properties, lobbyKeys, ownKeys, seatKeys, guestKey)
};

struct Object {
    int view = 0;
    std::string path;
    Vec3 position{};
    Vec4 rotation{0, 0, 0, 1};
    FIELDS(view, path, position, rotation)
};

struct Message {
    int op = 0;
    int actor = 0;
    int target = 0;
    int view = 0;
    int code = 0;
    bool flag = false;
    int64_t secret = 0;
    int master = 0;
    std::string name;
    std::string text;
    std::string data;
    ValueMap properties;
    Room room;
    List<Room> rooms;
    List<Player> players;
    List<Object> objects;
    FIELDS(op, actor, target, view, code, flag, secret, master, name, text, data, properties, room, rooms, players,
           objects)
};

// Properties change by key, on the server and in every client alike: a null value removes its key.
inline void MergeProperties(ValueMap& into, const ValueMap& changes) {
    for (const auto& [key, value] : changes) {
        if (value.IsNull())
            into.Remove(key);
        else
            into[key] = value;
    }
}

}  // namespace RoomWire
