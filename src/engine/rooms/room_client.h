// RoomClient: the connection to the room service, with its offline mode. One per process.
//
// Requests return at once; what the service reports arrives through RoomClient::Events(), fired on the main thread
// among a frame's answers, never inside a request. Sends leave at the end of every frame. Offline there is no socket:
// connecting succeeds at once, a room has one player (actor 1, the master), and calls to all and to the master loop
// back while calls to the others vanish.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/handler_list.h"
#include "engine/base/math.h"
#include "engine/base/value.h"
#include "engine/scene/component.h"

// Who receives a call.
enum class RoomTarget {
    AllViaServer,  // everyone, the sender too, in one order that every client sees alike
    All,           // everyone: the sender's own handler runs at once, the others through the server
    Others,
    MasterClient,  // possibly the sender itself
    Player,        // one actor; dropped when that actor is not in the room
};

struct RoomPlayer {
    int actorNumber = 0;  // 1 and up; 0 means none
    std::string nickName;
    bool isLocal = false;
    bool isMaster = false;
    bool isInactive = false;  // dropped, and still within its time-to-live
    ValueMap properties;
    // The game server's user that the room server knows this player as, from its login ticket: RoomWire::kNoAccount
    // for nobody's, RoomWire::kAccountsUnknown when the server keeps no accounts, and offline.
    int64_t userId = 0;
    // The name that user enrolled with, as the room server knows it: empty where it vouches for nobody.
    std::string userName;
};

struct RoomInfo {
    std::string name;
    bool isOpen = true;
    bool isVisible = true;
    int playerCount = 0;
    int maxPlayers = 0;   // 0: no limit
    ValueMap properties;  // in a lobby list, only the keys that the room lists for the lobby
};

struct RoomOptions {
    bool isVisible = true;
    bool isOpen = true;
    int maxPlayers = 0;
    int playerTtlMilliseconds = 0;
    ValueMap customProperties;
    std::vector<std::string> lobbyProperties;
    // What names the room to others: while its maker stays, nobody else may rewrite these, master or not.
    std::vector<std::string> ownProperties;
    // Keys that begin so and end in an actor number hold that player's place: only the master who gave one changes
    // it, no two players hold the same, and it goes when its player leaves.
    std::vector<std::string> seatProperties;
    // A key whose text lists the user ids of the only players that may come in, such as a room for friends alone: the
    // service turns every other away (kGameClosed). Without that property the room takes anyone.
    std::string guestListProperty;
};

// Failures of the service, as code and message.
struct RoomError {
    int code = 0;
    std::string message;
};

// Service failure codes.
namespace RoomErrorCode {
inline constexpr int kGameFull = 32765;
inline constexpr int kGameClosed = 32764;
inline constexpr int kGameDoesNotExist = 32758;
inline constexpr int kGameIdAlreadyExists = 32766;
inline constexpr int kServerFull = 32762;             // no more rooms: the server's or the address's share is taken
inline constexpr int kInvalidAuthentication = 32767;  // the greeting brought no valid login ticket
inline constexpr int kJoinFailedWithRejoinerNotFound = 32748;
inline constexpr int kOperationNotAllowed = -3;
inline constexpr int kInvalidOperation = -2;
inline constexpr int kVersionDiffers = -4;  // the greeting named another game version than the service's
}  // namespace RoomErrorCode

// Why a connection ended or never came, as connectFailed and disconnected report it.
namespace RoomCause {
inline constexpr const char* kByClient = "DisconnectByClientLogic";
inline constexpr const char* kTimeout = "ClientTimeout";
inline constexpr const char* kCannotConnect = "ExceptionOnConnect";
inline constexpr const char* kVersionDiffers = "VersionDiffers";
inline constexpr const char* kRefused = "RefusedByServer";
inline constexpr const char* kInvalidAuthentication = "InvalidAuthentication";
// The server said that it closes: its rooms are gone with it.
inline constexpr const char* kByServer = "DisconnectByServerLogic";
// The server turned the connection away: the connections it takes from this machine, or in all, are taken.
inline constexpr const char* kServerBusy = "ServerBusy";
}  // namespace RoomCause

struct RoomEvents {
    HandlerList<> connectedToMaster;
    HandlerList<std::string> connectFailed;  // the cause; disconnected follows
    HandlerList<std::string> disconnected;   // the cause
    HandlerList<> joinedLobby;
    HandlerList<> roomListUpdated;  // also when the list is empty
    HandlerList<> leftLobby;
    HandlerList<> createdRoom;
    HandlerList<RoomError> createRoomFailed;
    HandlerList<> joinedRoom;
    HandlerList<RoomError> joinRoomFailed;
    HandlerList<> leftRoom;
    HandlerList<int> playerEntered;        // actor number
    HandlerList<int> playerLeft;           // a real leave or the end of its time-to-live
    HandlerList<int> playerActiveChanged;  // dropped or back
    HandlerList<int, std::string> masterClientSwitched;
    HandlerList<ValueMap> roomPropertiesUpdated;  // the keys that changed
    HandlerList<int, ValueMap> playerPropertiesUpdated;
};

class RoomClient {
public:
    static RoomEvents& Events();

    // Settings. The address is "host:port"; empty takes the setting room_server.
    static void SetAddress(std::string address);
    static void SetAppId(std::string appId);
    // Offline switches only while disconnected; switching it on connects at once.
    static bool SetOffline(bool offline);
    static bool IsOffline();
    static void SetNickName(std::string name);
    static const std::string& NickName();
    // The player's login ticket and the member number it is for, which the greeting proves by answering the server's
    // challenge with it: the service holds a connection only for a player that the game server knows. A credential:
    // never logged, and never sent.
    static void SetAuthValues(int64_t member, std::string ticket);

    // Connection. A request that the server answers (a greeting, a lobby's or a room's entry or leave, a rejoin) whose
    // answer has not come after this long, in frames of the game's, lets the connection go as one that timed out.
    static constexpr double kAnswerWaitSeconds = 10;
    static bool Connect(std::string_view gameVersion);
    static void Disconnect();
    static bool IsConnected();
    static bool IsConnectedAndReady();
    // Back to the service and into the last room with the same actor number; false when refused at once.
    static bool ReconnectAndRejoin();

    // Lobby.
    static bool JoinLobby();
    static bool LeaveLobby();
    static bool IsInLobby();
    static const std::vector<RoomInfo>& RoomList();

    // Rooms.
    static bool JoinOrCreateRoom(std::string_view name, const RoomOptions& options);
    // Makes the room, or fails with kGameIdAlreadyExists when the name is taken, never joining another's.
    static bool CreateRoom(std::string_view name, const RoomOptions& options);
    static bool JoinRoom(std::string_view name);
    // The room stays until the server says that it is left; from the request on, nothing more is sent for it: calls,
    // property writes, room objects and the master role are refused here, as the server would refuse them.
    static bool LeaveRoom();
    static bool IsInRoom();
    // Null outside a room.
    static const RoomInfo* CurrentRoom();
    static const std::vector<RoomPlayer>& Players();
    // Null when there is no such player.
    static const RoomPlayer* Player(int actorNumber);
    static const RoomPlayer* LocalPlayer();
    static int LocalActorNumber();
    static int MasterActorNumber();
    static bool IsMasterClient();
    static bool SetMasterClient(int actorNumber);

    // Properties. A write merges by key; the local copy changes at once.
    static bool SetRoomProperties(const ValueMap& changes);
    static bool SetPlayerProperties(const ValueMap& changes);
    // The local copy: it may be edited without a write, and a key removed locally only.
    static ValueMap& RoomProperties();

    // Room-owned objects: made by the master from a template path, they exist in every client of the room, later
    // joiners too, survive master changes and drops, and go when the room is left; only the server removes them from
    // the room, when it closes. A client makes only those of the templates allowed here, whatever the server names,
    // and at most a room's limit. Empty when not allowed.
    static void AllowRoomObject(std::string_view templatePath);
    static Handle<SceneObject> InstantiateRoomObject(std::string_view templatePath, Vec3 position, Quat rotation);
    // Destroys this client's copy; the room keeps the object.
    static void DestroyRoomObject(Handle<SceneObject> object);
    static Handle<SceneObject> FindRoomObject(int viewId);

    // Calls the method of that name on every component of the receiving object that lists it, with the payload
    // (Bytes) and the sender's actor number (int) as stamped by the server. False when nothing was sent.
    static bool Call(int viewId, std::string_view method, RoomTarget target, const Bytes& payload, int targetActor = 0);

    // While held, what arrives waits for the next frame's answers, so that nothing arrives inside a battle turn.
    static void HoldDispatch(bool hold);
    // While held, what this client sends waits, and goes in its order once let go: a link that has stalled one way.
    static void HoldSending(bool hold);

    // Receives and dispatches now, and sends what waits. The frame does this itself; benchmarks call it between frames.
    static void Pump();

    // Lets the connection go without a word and forgets the settings, the handlers and the room: the client as a new
    // process finds it.
    static void Reset();
};

// The addressee of room calls on a room-owned object.
class RoomView : public Component {
public:
    int ViewId() const { return m_viewId; }
    void SetViewId(int viewId) { m_viewId = viewId; }

private:
    int m_viewId = 0;
};
