#include "engine/rooms/room_client.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include <fmt/format.h>

#include "engine/base/crypto.h"
#include "engine/base/log.h"
#include "engine/base/message_pack.h"
#include "engine/base/time.h"
#include "engine/base/type_info.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/rooms/room_link.h"
#include "engine/rooms/room_seal.h"
#include "engine/rooms/room_wire.h"
#include "engine/scene/component_type.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"

COMPONENT(RoomView, Component, FIELDS(m_viewId))

namespace {

constexpr int kOfflineActor = 1;
using RoomCause::kByClient;
using RoomCause::kByServer;
using RoomCause::kCannotConnect;
using RoomCause::kTimeout;
// In lockstep, how long a frame waits at most for the server's answers; on loopback they take a millisecond.
constexpr auto kLockstepWait = std::chrono::seconds(1);
constexpr unsigned kLockstepSliceMilliseconds = 20;
// How much of a frame's time counts towards the wait for an answer at most: a frame that took longer was the game's
// own (a scene that loads, a stopped process), and what arrived meanwhile is taken in before the wait is weighed.
constexpr double kMostCountedFrameSeconds = 1;
// In a room, where most of what goes out is answered by nobody, an echo goes out this often when nothing else waits
// for an answer: a link on which the room hears nothing more of this client is noticed as one whose answers stand
// still.
constexpr double kEchoSeconds = 2;

enum class Stage { Disconnected, Connecting, Rejoining, Connected };

struct State {
    RoomEvents events;
    std::string address;
    std::string appId;
    std::string nickName;
    std::string gameVersion;
    int64_t member = 0;
    // The hash of the login ticket, which keys the greeting's answer: the ticket itself never leaves the process.
    std::string ticketHash;
    bool offline = false;
    Stage stage = Stage::Disconnected;
    bool welcomed = false;    // the server has greeted this connection
    bool challenged = false;  // the server's challenge to this connection has come
    bool greeted = false;     // this connection has answered it
    bool answered = false;    // the server has welcomed or refused that answer
    bool inLobby = false;
    std::vector<RoomInfo> roomList;
    std::vector<RoomInfo> roomListComing;  // the pages of a list that has more to come
    // The templates that may become room objects: the game names those it makes.
    std::set<std::string, std::less<>> roomObjectTemplates;

    bool inRoom = false;
    // A leave has gone to the server: what is sent for the room from then on would be refused there.
    bool leaving = false;
    RoomInfo room;
    std::vector<RoomPlayer> players;
    int localActor = 0;
    int master = 0;
    std::map<int, Handle<SceneObject>> objects;
    int nextView = 1;

    // For a rejoin after a drop.
    std::string lastRoom;
    int lastActor = 0;
    int64_t secret = 0;

    // What waits to be dispatched: local outcomes and looped-back calls, then what came from the server.
    std::deque<std::function<void()>> inbox;
    int hold = 0;
    std::deque<RoomWire::Message> outbox;
    int sendHold = 0;
    RoomLink link;
    // In lockstep: something went to the server since the last echo, the echoes that are not back yet, a connection
    // just opened, and whether the server answers in time; one that did not is not waited for until it answers again.
    bool sentSinceEcho = false;
    int echoes = 0;
    bool opened = false;
    bool answering = true;
    // Requests sent that the server answers, whose answers have not come, and for how long they have waited since the
    // last answer came, in frames' time. A connection on which they stand still past RoomClient::kAnswerWaitSeconds is
    // let go.
    int awaited = 0;
    double awaitedSeconds = 0;
    double lastWatch = 0;
    double sinceEcho = 0;
    std::chrono::steady_clock::time_point lastWatchReal = std::chrono::steady_clock::now();
};

State*& StateOfProcess() {
    static State* state = new State();  // Outlives the objects that still point at it at exit.
    return state;
}

State& S() {
    return *StateOfProcess();
}

// A new connection greets anew, and its datagrams are bound to it alone.
void ForgetGreeting() {
    State& s = S();
    s.welcomed = false;
    s.challenged = false;
    s.greeted = false;
    s.answered = false;
    s.awaited = 0;
    s.awaitedSeconds = 0;
}

void Later(std::function<void()> work) {
    S().inbox.push_back(std::move(work));
}

// The requests that the server answers with a message of their own, or with a refusal.
bool IsAnswered(int op) {
    using namespace RoomWire;
    return op == kHello || op == kJoinLobby || op == kLeaveLobby || op == kJoinOrCreate || op == kJoin ||
           op == kRejoin || op == kLeave || op == kEcho;
}

bool IsAnswer(int op) {
    using namespace RoomWire;
    return op == kWelcome || op == kLobbyJoined || op == kLobbyLeft || op == kJoined || op == kCreateFailed ||
           op == kJoinFailed || op == kLeft || op == kRefused || op == kEchoed;
}

void SendToServer(RoomWire::Message message) {
    if (S().sendHold > 0) {
        S().outbox.push_back(std::move(message));
        return;
    }
    if (IsAnswered(message.op)) ++S().awaited;
    S().link.Send(MessagePack::Encode(message));
    S().sentSinceEcho = true;
}

RoomPlayer* FindPlayer(int actor) {
    for (RoomPlayer& player : S().players)
        if (player.actorNumber == actor) return &player;
    return nullptr;
}

void SetMaster(int actor) {
    S().master = actor;
    for (RoomPlayer& player : S().players) player.isMaster = player.actorNumber == actor;
}

void DestroyRoomObjects() {
    for (auto& [view, object] : std::exchange(S().objects, {}))
        if (object) Destroy(object);
}

void ClearRoom(bool keepObjects) {
    State& s = S();
    s.inRoom = false;
    s.leaving = false;
    s.room = {};
    s.players.clear();
    s.localActor = 0;
    s.master = 0;
    if (!keepObjects) DestroyRoomObjects();
}

// Only what the game itself makes, within the room's limit, whatever the server names.
bool MayMake(const RoomWire::Object& made) {
    const State& s = S();
    const int block = made.view / RoomWire::kViewBlock;
    if (block < 1 || block > RoomWire::kMaxActorNumber || made.view % RoomWire::kViewBlock == 0) return false;
    if (!s.roomObjectTemplates.contains(made.path)) {
        Log::Warning("a room object of a template that the game does not make: not made");
        return false;
    }
    if (static_cast<int>(s.objects.size()) >= RoomWire::kMaxObjectsPerRoom) {
        Log::Warning("more room objects than a room holds: not made");
        return false;
    }
    return true;
}

Handle<SceneObject> MakeRoomObject(const RoomWire::Object& made) {
    if (const auto found = S().objects.find(made.view); found != S().objects.end() && found->second)
        return found->second;
    if (!MayMake(made)) return nullptr;
    const Handle<SceneObject> object = Resources::Instantiate(made.path);
    if (!object) return nullptr;
    object->SetPosition(made.position);
    object->SetRotation(Quat(made.rotation.w, made.rotation.x, made.rotation.y, made.rotation.z));
    Handle<RoomView> view = object->Get<RoomView>();
    if (!view) view = object->Add<RoomView>();
    view->SetViewId(made.view);
    S().objects[made.view] = object;
    return object;
}

void DeliverCall(int viewId, const std::string& method, const Bytes& payload, int sender) {
    const Handle<SceneObject> object = RoomClient::FindRoomObject(viewId);
    if (!object) {
        Log::Warning("room call {} to view {} that is not here: dropped", method, viewId);
        return;
    }
    if (!::Send(object, method, payload, sender)) Log::Warning("room call {} has no handler: dropped", method);
}

RoomPlayer PlayerFrom(const RoomWire::Player& wire) {
    return RoomPlayer{.actorNumber = wire.actor,
                      .nickName = wire.nick,
                      .isLocal = wire.actor == S().localActor,
                      .isMaster = wire.actor == S().master,
                      .isInactive = wire.inactive,
                      .properties = wire.properties,
                      .userId = wire.user,
                      .userName = wire.name};
}

RoomInfo RoomFrom(const RoomWire::Room& wire) {
    return RoomInfo{.name = wire.name,
                    .isOpen = wire.open,
                    .isVisible = wire.visible,
                    .playerCount = wire.count,
                    .maxPlayers = wire.max,
                    .properties = wire.properties};
}

void Disconnected(const std::string& cause, bool dropped) {
    State& s = S();
    const bool wasConnecting = s.stage == Stage::Connecting && !s.welcomed;
    s.link.Close();
    s.stage = Stage::Disconnected;
    ForgetGreeting();
    s.inLobby = false;
    s.roomList.clear();
    s.roomListComing.clear();
    // A room that was being left is not come back to.
    const bool keep = dropped && s.inRoom && !s.leaving;
    ClearRoom(keep);
    if (wasConnecting) s.events.connectFailed.Fire(cause);
    s.events.disconnected.Fire(cause);
}

// The last room's entry, kept in the owner-only preference store so that a process started again after a crash comes
// back as the same player while the room holds it. Nothing writes the secret anywhere else.
constexpr const char* kEntryKey = "RoomEntry";

void SaveEntry() {
    const State& s = S();
    Preferences::SetString(kEntryKey, fmt::format("{} {} {}", s.lastActor, s.secret, s.lastRoom));
    Preferences::Save();
}

void ForgetEntry() {
    if (!Preferences::HasKey(kEntryKey)) return;
    Preferences::DeleteKey(kEntryKey);
    Preferences::Save();
}

// A join of the room that the saved entry names brings its actor number and secret along.
RoomWire::Message WithSavedEntry(RoomWire::Message message) {
    std::istringstream saved(Preferences::GetString(kEntryKey));
    int actor = 0;
    int64_t secret = 0;
    std::string room;
    if (saved >> actor >> secret && saved.get() == ' ' && std::getline(saved, room) && room == message.name) {
        message.actor = actor;
        message.secret = secret;
    }
    return message;
}

void Joined(const RoomWire::Message& message) {
    State& s = S();
    s.inRoom = true;
    s.room = RoomFrom(message.room);
    s.localActor = message.actor;
    s.master = message.master;
    s.players.clear();
    for (const RoomWire::Player& player : message.players) s.players.push_back(PlayerFrom(player));
    s.lastRoom = s.room.name;
    s.lastActor = message.actor;
    s.secret = message.secret;
    SaveEntry();
    s.nextView = 1;
    // Objects kept from before a drop stay only when they still belong to this room.
    std::set<int> views;
    for (const RoomWire::Object& object : message.objects) views.insert(object.view);
    for (auto entry = s.objects.begin(); entry != s.objects.end();) {
        if (views.contains(entry->first)) {
            ++entry;
            continue;
        }
        if (entry->second) Destroy(entry->second);
        entry = s.objects.erase(entry);
    }
    for (const RoomWire::Object& object : message.objects) {
        MakeRoomObject(object);
        if (object.view / RoomWire::kViewBlock == s.localActor)
            s.nextView = std::max(s.nextView, object.view % RoomWire::kViewBlock + 1);
    }
    s.stage = Stage::Connected;
    if (message.flag) s.events.createdRoom.Fire();
    s.events.joinedRoom.Fire();
}

// After its whole list, a lobby member is sent only the rooms that changed: an invisible entry is one that is gone.
void ApplyListChanges(const List<RoomWire::Room>& changes) {
    std::vector<RoomInfo>& list = S().roomList;
    for (const RoomWire::Room& change : changes) {
        const auto known = std::ranges::find(list, change.name, &RoomInfo::name);
        if (!change.visible) {
            if (known != list.end()) list.erase(known);
        } else if (known != list.end()) {
            *known = RoomFrom(change);
        } else {
            list.push_back(RoomFrom(change));
        }
    }
}

void Apply(const RoomWire::Message& message) {
    State& s = S();
    using namespace RoomWire;
    switch (message.op) {
        case kChallenge:
            if (s.greeted || s.welcomed || (s.stage != Stage::Connecting && s.stage != Stage::Rejoining)) return;
            s.greeted = true;
            // The seal that the server's welcome proves by coming under it, made from the challenge as the greeting
            // goes.
            if (!s.ticketHash.empty())
                s.link.SealToCome(RoomSeal(s.ticketHash, message.data, s.member, RoomSeal::Side::Client));
            SendToServer(
                {.op = kHello,
                 .secret = s.member,
                 .name = s.nickName,
                 .text = s.gameVersion,
                 .data = s.ticketHash.empty() ? std::string() : GreetingAnswer(s.ticketHash, message.data, s.member)});
            return;
        case kWelcome:
            s.welcomed = true;
            if (s.stage == Stage::Rejoining) {
                SendToServer({.op = kRejoin, .actor = s.lastActor, .secret = s.secret, .name = s.lastRoom});
                return;
            }
            s.stage = Stage::Connected;
            s.events.connectedToMaster.Fire();
            return;
        case kLobbyJoined:
            s.inLobby = true;
            s.roomListComing.clear();
            s.events.joinedLobby.Fire();
            return;
        case kRoomList:
            for (const RoomWire::Room& room : message.rooms) s.roomListComing.push_back(RoomFrom(room));
            if (message.flag) return;
            s.roomList = std::exchange(s.roomListComing, {});
            s.events.roomListUpdated.Fire();
            return;
        case kRoomListChanged:
            if (!s.inLobby) return;
            ApplyListChanges(message.rooms);
            s.events.roomListUpdated.Fire();
            return;
        case kLobbyLeft:
            s.inLobby = false;
            s.roomList.clear();
            s.roomListComing.clear();
            s.events.leftLobby.Fire();
            return;
        case kJoined:
            s.inLobby = false;
            Joined(message);
            return;
        case kCreateFailed: s.events.createRoomFailed.Fire(RoomError{message.code, message.text}); return;
        case kJoinFailed:
            if (s.stage == Stage::Rejoining) s.stage = Stage::Connected;
            DestroyRoomObjects();
            s.events.joinRoomFailed.Fire(RoomError{message.code, message.text});
            return;
        case kLeft:
            ClearRoom(false);
            s.events.leftRoom.Fire();
            s.events.connectedToMaster.Fire();
            return;
        case kRefused:
            if (s.stage == Stage::Connected || s.welcomed) break;
            // A refused greeting leaves nothing to wait for.
            Log::Warning("the room server refused the greeting: {}", message.text);
            Disconnected(message.code == RoomErrorCode::kVersionDiffers          ? RoomCause::kVersionDiffers
                         : message.code == RoomErrorCode::kInvalidAuthentication ? RoomCause::kInvalidAuthentication
                                                                                 : RoomCause::kRefused,
                         false);
            return;
        default: break;
    }
    if (!s.inRoom) return;
    switch (message.op) {
        case kPlayerEntered:
            if (message.players.Count() != 1) return;
            if (RoomPlayer* known = FindPlayer(message.players[0].actor))
                *known = PlayerFrom(message.players[0]);
            else
                s.players.push_back(PlayerFrom(message.players[0]));
            s.room.playerCount = static_cast<int>(s.players.size());
            s.events.playerEntered.Fire(message.players[0].actor);
            return;
        case kPlayerLeft:
            std::erase_if(s.players, [&](const RoomPlayer& player) { return player.actorNumber == message.actor; });
            s.room.playerCount = static_cast<int>(s.players.size());
            s.events.playerLeft.Fire(message.actor);
            return;
        case kPlayerActive:
            if (RoomPlayer* player = FindPlayer(message.actor)) player->isInactive = !message.flag;
            s.events.playerActiveChanged.Fire(message.actor);
            return;
        case kMasterSwitched: {
            SetMaster(message.actor);
            const RoomPlayer* player = FindPlayer(message.actor);
            s.events.masterClientSwitched.Fire(message.actor, player ? player->nickName : std::string());
            return;
        }
        case kRoomProperties:
            RoomWire::MergeProperties(s.room.properties, message.properties);
            s.events.roomPropertiesUpdated.Fire(message.properties);
            return;
        case kPlayerProperties:
            if (RoomPlayer* player = FindPlayer(message.actor))
                RoomWire::MergeProperties(player->properties, message.properties);
            s.events.playerPropertiesUpdated.Fire(message.actor, message.properties);
            return;
        case kObjectCreated:
            if (message.objects.Count() == 1) MakeRoomObject(message.objects[0]);
            return;
        case kCallArrived: DeliverCall(message.view, message.name, message.data, message.actor); return;
        case kRefused: Log::Warning("the room server refused a request: {}", message.text); return;
        default: Log::Warning("the room server sent an unknown message {}: dropped", message.op); return;
    }
}

void Receive(RoomLink::EventKind kind, std::string_view data) {
    State& s = S();
    switch (kind) {
        case RoomLink::EventKind::Connected:
            // The greeting answers the challenge that the server sends as the connection is made, among the frame's
            // events.
            return;
        case RoomLink::EventKind::Disconnected: {
            const bool dropped = s.stage == Stage::Connected;
            const char* cause = data == RoomLink::kClosed ? kByServer
                                : data == RoomLink::kBusy ? RoomCause::kServerBusy
                                : dropped                 ? kTimeout
                                                          : kCannotConnect;
            Later([dropped, cause] { Disconnected(cause, dropped); });
            return;
        }
        case RoomLink::EventKind::Received:
            if (data.size() > RoomWire::kMaxMessageBytes) {
                Log::Warning("an oversized message from the room server: dropped");
                return;
            }
            try {
                RoomWire::Message message = MessagePack::Decode<RoomWire::Message>(data);
                if (message.op == RoomWire::kChallenge) s.challenged = true;
                // A server that seals the connection says so under its seal; the word alone is anyone's.
                if (message.op == RoomWire::kWelcome && message.flag && !s.link.IsSealed()) {
                    Log::Warning("a welcome without the connection's seal: dropped");
                    return;
                }
                if (s.greeted && (message.op == RoomWire::kWelcome || message.op == RoomWire::kRefused)) {
                    s.answered = true;
                    // An answer that did not come under the seal to come leaves the connection unsealed.
                    s.link.SealToCome(RoomSeal());
                }
                // Each answer is progress: the wait counts from the last one.
                if (IsAnswer(message.op) && s.awaited > 0) {
                    --s.awaited;
                    s.awaitedSeconds = 0;
                }
                if (message.op == RoomWire::kEchoed) {
                    if (s.echoes > 0) --s.echoes;
                    s.answering = true;
                    return;
                }
                Later([message = std::move(message)] { Apply(message); });
            } catch (const MessagePack::DecodeError& error) {
                Log::Warning("a damaged message from the room server: {}", error.what());
            }
            return;
    }
}

void Dispatch() {
    State& s = S();
    // What arrives while dispatching waits for the next frame, so that a handler never sees a half-applied step.
    for (std::size_t count = s.inbox.size(); count > 0 && s.hold == 0 && !s.inbox.empty(); --count) {
        std::function<void()> work = std::move(s.inbox.front());
        s.inbox.pop_front();
        Log::Guard("room event", work);
    }
}

// In lockstep a frame takes in everything the server answers to what the frames before it sent, and a connection
// that is being made is made within the frame, its challenge come, so that a play repeats exactly whatever the
// loopback's timing.
void AwaitServer() {
    State& s = S();
    const bool connecting = std::exchange(s.opened, false);
    const auto deadline = std::chrono::steady_clock::now() + kLockstepWait;
    while (s.link.IsOpen() && s.answering &&
           ((s.echoes > 0 && s.link.IsConnected()) || (connecting && (!s.link.IsConnected() || !s.challenged)) ||
            (s.greeted && !s.answered && s.link.IsConnected()))) {
        if (std::chrono::steady_clock::now() >= deadline) {
            Log::Warning("the room server did not answer within {} s", kLockstepWait.count());
            s.answering = false;
            break;
        }
        s.link.Poll(Receive, kLockstepSliceMilliseconds);
    }
}

// A request whose answer never comes, as when the request or its answer was lost on the way while the link itself
// stands, would hold whoever waits for it for ever: past the wait, the connection counts as lost, as one that timed
// out, and is let go, so that the server frees its place and the game tries again or tells the player. The wait runs on
// the frames' clock and on the machine's alike, so that neither a simulated clock that runs ahead of a server that
// answers in real time nor a long frame counts against it.
void WatchAnswers() {
    State& s = S();
    const double now = Time::Real();
    const auto nowReal = std::chrono::steady_clock::now();
    const double real = std::chrono::duration<double>(nowReal - std::exchange(s.lastWatchReal, nowReal)).count();
    const double frame =
        std::clamp(std::min(now - std::exchange(s.lastWatch, now), real), 0.0, kMostCountedFrameSeconds);
    if (s.stage == Stage::Disconnected || !s.link.IsOpen()) {
        s.awaitedSeconds = 0;
        s.sinceEcho = 0;
        return;
    }
    if (s.awaited == 0) {
        s.awaitedSeconds = 0;
        s.sinceEcho += frame;
        if (!s.inRoom || s.leaving || s.sinceEcho < kEchoSeconds) return;
        s.sinceEcho = 0;
        SendToServer({.op = RoomWire::kEcho});
        return;
    }
    s.awaitedSeconds += frame;
    if (s.awaitedSeconds < RoomClient::kAnswerWaitSeconds) return;
    Log::Warning("the room server has answered nothing for {} s: the connection is taken for lost",
                 RoomClient::kAnswerWaitSeconds);
    const bool dropped = s.stage == Stage::Connected;
    const char* cause = dropped ? kTimeout : kCannotConnect;
    s.awaited = 0;
    s.awaitedSeconds = 0;
    // Nothing more is taken from it: the server hears it go at once.
    s.link.Close();
    Later([dropped, cause] { Disconnected(cause, dropped); });
}

void Answers() {
    if (Frame::IsLockstep()) AwaitServer();
    S().link.Poll(Receive);
    WatchAnswers();
    Dispatch();
}

void SendWaiting() {
    State& s = S();
    // A greeting is waited for as the echo is: until it is answered nothing may follow it, since what the client
    // sends from the welcome on carries the seal that the welcome brings.
    const bool greeting = s.greeted && !s.answered;
    if (Frame::IsLockstep() && !greeting && std::exchange(s.sentSinceEcho, false) && s.link.IsConnected()) {
        s.link.Send(MessagePack::Encode(RoomWire::Message{.op = RoomWire::kEcho}));
        ++s.echoes;
        ++s.awaited;
    }
    s.link.Flush();
}

const FrameTask s_answers(FrameTask::Answers, &Answers);
const FrameTask s_send(FrameTask::Cleanup, &SendWaiting);

bool Ready() {
    return S().stage == Stage::Connected;
}

}  // namespace

RoomEvents& RoomClient::Events() {
    return S().events;
}

void RoomClient::SetAddress(std::string address) {
    S().address = std::move(address);
}

void RoomClient::SetAppId(std::string appId) {
    S().appId = std::move(appId);
}

bool RoomClient::SetOffline(bool offline) {
    State& s = S();
    if (offline == s.offline) return true;
    if (!s.offline && s.stage != Stage::Disconnected) return false;
    if (s.offline) {
        ClearRoom(false);
        s.offline = false;
        s.stage = Stage::Disconnected;
        return true;
    }
    s.offline = true;
    s.stage = Stage::Connected;
    Later([] { S().events.connectedToMaster.Fire(); });
    return true;
}

bool RoomClient::IsOffline() {
    return S().offline;
}

void RoomClient::SetNickName(std::string name) {
    S().nickName = std::move(name);
}

const std::string& RoomClient::NickName() {
    return S().nickName;
}

void RoomClient::SetAuthValues(int64_t member, std::string ticket) {
    S().member = member;
    S().ticketHash = ticket.empty() ? std::string() : Crypto::Sha256Hex(ticket);
}

bool RoomClient::Connect(std::string_view gameVersion) {
    State& s = S();
    s.gameVersion = gameVersion;
    if (s.offline) {
        // Switching offline mode on has reported the connection already.
        if (s.stage != Stage::Disconnected) return true;
        s.stage = Stage::Connected;
        Later([] { S().events.connectedToMaster.Fire(); });
        return true;
    }
    if (s.stage != Stage::Disconnected) return false;
    const std::string address = s.address.empty() ? Settings::Get("room_server") : s.address;
    if (!s.link.Open(address)) {
        Log::Warning("cannot reach the room server at {}", address);
        s.stage = Stage::Connecting;
        Later([] { Disconnected(kCannotConnect, false); });
        return true;
    }
    s.stage = Stage::Connecting;
    ForgetGreeting();
    s.opened = true;
    s.echoes = 0;
    return true;
}

void RoomClient::Reset() {
    delete std::exchange(StateOfProcess(), new State());
}

void RoomClient::Disconnect() {
    State& s = S();
    if (s.stage == Stage::Disconnected) return;
    s.link.Close();
    s.stage = Stage::Disconnected;
    ForgetGreeting();
    s.inLobby = false;
    ClearRoom(false);
    s.lastRoom.clear();
    Later([] { S().events.disconnected.Fire(kByClient); });
}

bool RoomClient::IsConnected() {
    return S().stage != Stage::Disconnected;
}

bool RoomClient::IsConnectedAndReady() {
    return Ready();
}

bool RoomClient::ReconnectAndRejoin() {
    State& s = S();
    if (s.offline || s.stage != Stage::Disconnected || s.lastRoom.empty() || s.lastActor == 0) return false;
    const std::string address = s.address.empty() ? Settings::Get("room_server") : s.address;
    if (!s.link.Open(address)) return false;
    s.stage = Stage::Rejoining;
    ForgetGreeting();
    s.opened = true;
    s.echoes = 0;
    return true;
}

bool RoomClient::JoinLobby() {
    if (S().offline || !Ready() || S().inRoom) return false;
    SendToServer({.op = RoomWire::kJoinLobby});
    return true;
}

bool RoomClient::LeaveLobby() {
    if (S().offline || !Ready()) return false;
    SendToServer({.op = RoomWire::kLeaveLobby});
    return true;
}

bool RoomClient::IsInLobby() {
    return S().inLobby;
}

const std::vector<RoomInfo>& RoomClient::RoomList() {
    return S().roomList;
}

namespace {

void EnterOfflineRoom(std::string_view name, const RoomOptions& options) {
    State& s = S();
    s.inRoom = true;
    s.room = RoomInfo{.name = std::string(name),
                      .isOpen = options.isOpen,
                      .isVisible = options.isVisible,
                      .playerCount = 1,
                      .maxPlayers = options.maxPlayers,
                      .properties = options.customProperties};
    s.localActor = kOfflineActor;
    s.master = kOfflineActor;
    s.players = {RoomPlayer{.actorNumber = kOfflineActor, .nickName = s.nickName, .isLocal = true, .isMaster = true}};
    s.nextView = 1;
    Later([] {
        S().events.createdRoom.Fire();
        S().events.joinedRoom.Fire();
    });
}

RoomWire::Room WireRoom(std::string_view name, const RoomOptions& options) {
    RoomWire::Room room{.name = std::string(name),
                        .open = options.isOpen,
                        .visible = options.isVisible,
                        .max = options.maxPlayers,
                        .ttl = options.playerTtlMilliseconds,
                        .properties = options.customProperties};
    for (const std::string& key : options.lobbyProperties) room.lobbyKeys.Add(key);
    for (const std::string& key : options.ownProperties) room.ownKeys.Add(key);
    for (const std::string& key : options.seatProperties) room.seatKeys.Add(key);
    room.guestKey = options.guestListProperty;
    return room;
}

}  // namespace

bool RoomClient::JoinOrCreateRoom(std::string_view name, const RoomOptions& options) {
    if (!Ready() || S().inRoom || name.empty()) return false;
    if (S().offline) {
        EnterOfflineRoom(name, options);
        return true;
    }
    SendToServer(
        WithSavedEntry({.op = RoomWire::kJoinOrCreate, .name = std::string(name), .room = WireRoom(name, options)}));
    return true;
}

bool RoomClient::CreateRoom(std::string_view name, const RoomOptions& options) {
    if (!Ready() || S().inRoom || name.empty()) return false;
    if (S().offline) {
        EnterOfflineRoom(name, options);
        return true;
    }
    SendToServer(WithSavedEntry(
        {.op = RoomWire::kJoinOrCreate, .flag = true, .name = std::string(name), .room = WireRoom(name, options)}));
    return true;
}

bool RoomClient::JoinRoom(std::string_view name) {
    if (!Ready() || S().inRoom || name.empty()) return false;
    if (S().offline) {
        EnterOfflineRoom(name, RoomOptions{});
        return true;
    }
    SendToServer(WithSavedEntry({.op = RoomWire::kJoin, .name = std::string(name)}));
    return true;
}

bool RoomClient::LeaveRoom() {
    State& s = S();
    if (!s.inRoom) return false;
    if (s.offline) {
        ClearRoom(false);
        Later([] {
            S().events.leftRoom.Fire();
            S().events.connectedToMaster.Fire();
        });
        return true;
    }
    if (!Ready()) return false;
    if (std::exchange(s.leaving, true)) return true;
    SendToServer({.op = RoomWire::kLeave});
    s.lastRoom.clear();
    ForgetEntry();
    return true;
}

bool RoomClient::IsInRoom() {
    return S().inRoom;
}

const RoomInfo* RoomClient::CurrentRoom() {
    return S().inRoom ? &S().room : nullptr;
}

const std::vector<RoomPlayer>& RoomClient::Players() {
    return S().players;
}

const RoomPlayer* RoomClient::Player(int actorNumber) {
    return actorNumber > 0 ? FindPlayer(actorNumber) : nullptr;
}

const RoomPlayer* RoomClient::LocalPlayer() {
    return Player(S().localActor);
}

int RoomClient::LocalActorNumber() {
    return S().localActor;
}

int RoomClient::MasterActorNumber() {
    return S().master;
}

bool RoomClient::IsMasterClient() {
    return S().inRoom && S().master == S().localActor;
}

bool RoomClient::SetMasterClient(int actorNumber) {
    State& s = S();
    if (!s.inRoom || s.leaving || !FindPlayer(actorNumber)) return false;
    if (s.offline) return actorNumber == kOfflineActor;
    SendToServer({.op = RoomWire::kSetMaster, .actor = actorNumber});
    return true;
}

bool RoomClient::SetRoomProperties(const ValueMap& changes) {
    State& s = S();
    if (!s.inRoom || s.leaving || changes.Count() == 0) return false;
    RoomWire::MergeProperties(s.room.properties, changes);
    if (s.offline)
        Later([changes] { S().events.roomPropertiesUpdated.Fire(changes); });
    else
        SendToServer({.op = RoomWire::kSetRoomProperties, .properties = changes});
    return true;
}

bool RoomClient::SetPlayerProperties(const ValueMap& changes) {
    State& s = S();
    RoomPlayer* own = FindPlayer(s.localActor);
    if (!s.inRoom || s.leaving || !own || changes.Count() == 0) return false;
    RoomWire::MergeProperties(own->properties, changes);
    if (s.offline)
        Later([changes] { S().events.playerPropertiesUpdated.Fire(kOfflineActor, changes); });
    else
        SendToServer({.op = RoomWire::kSetPlayerProperties, .actor = s.localActor, .properties = changes});
    return true;
}

ValueMap& RoomClient::RoomProperties() {
    return S().room.properties;
}

void RoomClient::AllowRoomObject(std::string_view templatePath) {
    S().roomObjectTemplates.emplace(templatePath);
}

Handle<SceneObject> RoomClient::InstantiateRoomObject(std::string_view templatePath, Vec3 position, Quat rotation) {
    State& s = S();
    if (!s.inRoom || s.leaving || s.master != s.localActor || s.nextView >= RoomWire::kViewBlock) return nullptr;
    const RoomWire::Object made{.view = s.localActor * RoomWire::kViewBlock + s.nextView,
                                .path = std::string(templatePath),
                                .position = position,
                                .rotation = Vec4(rotation.x, rotation.y, rotation.z, rotation.w)};
    const Handle<SceneObject> object = MakeRoomObject(made);
    if (!object) return nullptr;
    ++s.nextView;
    if (!s.offline) {
        RoomWire::Message message{.op = RoomWire::kCreateObject};
        message.objects.Add(made);
        SendToServer(std::move(message));
    }
    return object;
}

void RoomClient::DestroyRoomObject(Handle<SceneObject> object) {
    State& s = S();
    for (auto entry = s.objects.begin(); entry != s.objects.end(); ++entry) {
        if (entry->second != object) continue;
        if (object) Destroy(object);
        s.objects.erase(entry);
        return;
    }
}

Handle<SceneObject> RoomClient::FindRoomObject(int viewId) {
    const auto found = S().objects.find(viewId);
    return found == S().objects.end() ? nullptr : found->second;
}

bool RoomClient::Call(int viewId, std::string_view method, RoomTarget target, const Bytes& payload, int targetActor) {
    State& s = S();
    if (!s.inRoom || s.leaving || method.empty()) return false;
    const std::string name(method);
    const int self = s.localActor;
    auto loopBack = [viewId, name, payload, self] { DeliverCall(viewId, name, payload, self); };
    if (s.offline) {
        switch (target) {
            case RoomTarget::All: DeliverCall(viewId, name, payload, self); return true;
            case RoomTarget::AllViaServer:
            case RoomTarget::MasterClient: Later(loopBack); return true;
            case RoomTarget::Player:
                if (targetActor != self) return false;
                Later(loopBack);
                return true;
            case RoomTarget::Others: return true;
        }
        return false;
    }
    if (!Ready()) return false;
    if (target == RoomTarget::Player && !FindPlayer(targetActor)) return false;
    if (target == RoomTarget::All) DeliverCall(viewId, name, payload, self);
    SendToServer({.op = RoomWire::kCall,
                  .actor = targetActor,
                  .target = static_cast<int>(target),
                  .view = viewId,
                  .name = name,
                  .data = payload});
    return true;
}

void RoomClient::HoldDispatch(bool hold) {
    S().hold = std::max(0, S().hold + (hold ? 1 : -1));
}

void RoomClient::HoldSending(bool hold) {
    State& s = S();
    s.sendHold = std::max(0, s.sendHold + (hold ? 1 : -1));
    for (; s.sendHold == 0 && !s.outbox.empty(); s.outbox.pop_front()) SendToServer(std::move(s.outbox.front()));
}

void RoomClient::Pump() {
    Answers();
    SendWaiting();
}
