#include "game/multiplayer/room/photon_manager.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/http/http_request.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/component_type.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/map/game_ma_area_colls.h"
#include "game/field/map/game_map_area_base.h"
#include "game/field/maps/game_town_map_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_gimmick_boat.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/messages/social/friends.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/room/photon_matching.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_request.h"
#include "game/platform/orv_manager.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/scripts/adv_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/button_kind.h"
#include "game/ui/dialog_common.h"

COMPONENT(PhotonManager, Component)

namespace {

Handle<PhotonManager> s_scrInstance;

constexpr int kMultiPlayers = 4;
constexpr int kSoloPlayers = 1;
constexpr int kPlayerTtlMilliseconds = 1000;
constexpr const char* kRejoinRefused = "再接続の要求に失敗しました。";
// A server whose slots are all taken turns a connection away; within a few seconds it lets idle ones go.
constexpr int kConnectTries = 3;
constexpr int kNamesTaken = 4;
constexpr float kConnectRetrySeconds = 3;

// Every report of the service opens with this line.
void News(std::string_view text) {
    Log::Info("[room service]\n{}", text);
}

std::string Details(const RoomError& error) {
    return fmt::format("\n{} {}", error.code, error.message);
}

// What a player is told when the room service could not be reached, with the reason where the service gave one, so
// that the player knows whether to wait, to ask whoever runs the server, or to update the game.
std::string ConnectErrorText(std::string_view cause) {
    std::string text = PhotonManager::sc_strConnectError;
    if (cause == RoomCause::kVersionDiffers) return text + "\nゲームのバージョンがサーバーと違います。";
    if (cause == RoomCause::kRefused) return text + "\nサーバーに接続を断られました。";
    if (cause == RoomCause::kServerBusy) return text + "\nサーバーが混み合っていて、\n接続を断られました。";
    if (cause == RoomCause::kCannotConnect) {
        const std::string address = Settings::Get("room_server");
        if (address.empty()) return text + "\nサーバーが設定されていません。";
        return text + "\n" + address + " が見つからないか、\n応答がありません。";
    }
    return text;
}

std::string Key(EPhotonHashKey key) {
    return GameDefine::GetPhotonHashKey(key);
}

int64_t OwnUserId() {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    return state ? state->iUserID : 0;
}

// The friends' ids in list order, then the player's own, joined with ", ".
std::string FriendIdList() {
    std::string text;
    if (const Handle<GameStateManager> state = GameStateManager::Instance(); state && state->sFriend)
        for (const Ref<FriendData>& friendData : state->sFriend->Get(EFriendState::eFRIEND))
            if (friendData) text += std::to_string(friendData->UID) + ", ";
    return text + std::to_string(OwnUserId());
}

}  // namespace

Handle<PhotonManager> PhotonManager::Instance() {
    return s_scrInstance;
}

void PhotonManager::SetIsTimeOut(bool timeOut) {
    if (s_scrInstance) s_scrInstance->m_bTimeOut = timeOut;
}

void PhotonManager::SetIsTimeOut_Log(bool timeOut) {
    if (s_scrInstance) s_scrInstance->m_bTimeOut_Log = timeOut;
}

void PhotonManager::SetIsForceHost(bool force) {
    if (s_scrInstance) s_scrInstance->m_bForceHost = force;
}

bool PhotonManager::IsTimeOut() {
    return s_scrInstance && s_scrInstance->m_bTimeOut;
}

bool PhotonManager::IsTimeOut_Log() {
    return s_scrInstance && s_scrInstance->m_bTimeOut_Log;
}

bool PhotonManager::IsForceHost() {
    return s_scrInstance && s_scrInstance->m_bForceHost;
}

bool PhotonManager::IsRoomLost() {
    return s_scrInstance && s_scrInstance->m_bRoomLost;
}

bool PhotonManager::IsServerClosed() {
    return s_scrInstance && s_scrInstance->m_bServerClosed && s_scrInstance->m_repair;
}

bool PhotonManager::IsMasterClient() {
    return RoomClient::IsMasterClient();
}

bool PhotonManager::IsConnectInternet() {
    return Http::IsNetworkReachable();
}

const RoomPlayer* PhotonManager::GetPlayer(int iID) {
    return RoomClient::Player(iID);
}

void PhotonManager::OnWake() {
    if (s_scrInstance && s_scrInstance.Get() != this) {
        Log::Warning("a second room connection manager is ignored");
        return;
    }
    s_scrInstance = this;
    // The room's one object is the only one the game makes.
    RoomClient::AllowRoomObject(PhotonView_MultiPlay::sc_strTemplate);
    RoomEvents& events = RoomClient::Events();
    events.connectedToMaster.Add({this, &PhotonManager::OnConnectedToMaster});
    events.connectFailed.Add({this, &PhotonManager::OnConnectFailed});
    events.disconnected.Add({this, &PhotonManager::OnDisconnected});
    events.joinedLobby.Add({this, &PhotonManager::OnJoinedLobby});
    events.roomListUpdated.Add({this, &PhotonManager::OnRoomListUpdate});
    events.createdRoom.Add({this, &PhotonManager::OnCreatedRoom});
    events.createRoomFailed.Add({this, &PhotonManager::OnCreateRoomFailed});
    events.joinedRoom.Add({this, &PhotonManager::OnJoinedRoom});
    events.joinRoomFailed.Add({this, &PhotonManager::OnJoinRoomFailed});
    events.masterClientSwitched.Add({this, &PhotonManager::OnMasterClientSwitched});
    events.leftRoom.Add({this, &PhotonManager::OnLeftRoom});
    events.leftLobby.Add({this, &PhotonManager::OnLeftLobby});
}

void PhotonManager::OnDestroy() {
    if (s_scrInstance.Get() != this) return;
    RoomClient::LeaveLobby();
    s_scrInstance = nullptr;
}

// A player who closes the game leaves its room at once: the room server hears the link close, rather than waiting for
// a silent connection to time out while the others still see the player and, were it the master, wait on it.
void PhotonManager::OnAppQuit() {
    if (s_scrInstance.Get() == this) RoomClient::Disconnect();
}

void PhotonManager::OnUpdate() {
    // Priority windows: at most one ends a frame.
    if (m_iPriorityUINum < 1) m_fcEndFuncList.clear();
    for (auto entry = m_fcEndFuncList.begin(); entry != m_fcEndFuncList.end(); ++entry) {
        if (entry->test && entry->test()) {
            m_iPriorityUINum = std::max(0, m_iPriorityUINum - 1);
            m_fcEndFuncList.erase(entry);
            break;
        }
    }
}

void PhotonManager::SetCallback(eCallback eKind, Result callback) {
    const int index = static_cast<int>(eKind);
    if (index < 0 || index >= static_cast<int>(m_acCallback.size())) return;
    m_acCallback[index] = std::move(callback);
}

bool PhotonManager::CallCallBack(eCallback eKind, bool bSuccess, const std::string& strMessage) {
    const int index = static_cast<int>(eKind);
    if (index < 0 || index >= static_cast<int>(m_acCallback.size())) return false;
    const Result callback = std::exchange(m_acCallback[index], nullptr);
    if (!callback) return false;
    callback(bSuccess, strMessage);
    return true;
}

void PhotonManager::Connect(bool bOffline, Result callback) {
    // An online connection is closed before offline mode can start; its disconnection answers the disconnect slot and
    // not this request, which then starts again. Leaving offline mode needs no disconnection at all: a report of one
    // would fail the connect that follows.
    if (bOffline && !RoomClient::IsOffline() && RoomClient::IsConnected()) {
        SetCallback(eCallback::DisConnect, {this, [this, callback](bool, std::string) { Connect(true, callback); }});
        RoomClient::Disconnect();
        return;
    }
    SetCallback(eCallback::Connect, std::move(callback));
    RoomClient::SetOffline(bOffline);
    Log::Warning("Offline : {}", bOffline ? "True" : "False");
    // An offline client that was disconnected counts as offline but is not ready: it connects again.
    if (RoomClient::IsConnectedAndReady()) {
        CallCallBack(eCallback::Connect, true, "");
        return;
    }
    m_iConnectTry = 0;
    UseLoginTicket();
    if (!RoomClient::IsConnected()) RoomClient::Connect(std::to_string(GameDefine::ciVESION));
}

// The room service holds a connection only for a player whom the game server knows, by the platform's login ticket.
void PhotonManager::UseLoginTicket() {
    const Handle<ORVManager> platform = ORVManager::GetInstance();
    if (!platform) return;
    const std::string member = platform->GetMemberNo();
    int64_t number = 0;
    if (member.empty() || std::from_chars(member.data(), member.data() + member.size(), number).ec != std::errc{})
        return;
    RoomClient::SetAuthValues(number, platform->GetTicket());
}

Routine PhotonManager::ConnectAgain() {
    co_await WaitRealSeconds{kConnectRetrySeconds};
    if (m_acCallback[static_cast<int>(eCallback::Connect)] && !RoomClient::IsConnected())
        RoomClient::Connect(std::to_string(GameDefine::ciVESION));
}

void PhotonManager::Disconnect(Result callback) {
    SetCallback(eCallback::DisConnect, std::move(callback));
    if (IsConnected(false))
        RoomClient::Disconnect();
    else
        CallCallBack(eCallback::DisConnect, true, "");
}

void PhotonManager::JoinLobby(Result acJoinLobby, Result acUpdateRoomList) {
    if (RoomClient::NickName().empty()) RoomClient::SetNickName("User_" + std::to_string(OwnUserId()));
    Log::Info("Try To Join Lobby");
    m_bPhotonNetwork = true;
    SetCallback(eCallback::JoinLobby, std::move(acJoinLobby));
    SetCallback(eCallback::UpdateRoomList, std::move(acUpdateRoomList));
    if (RoomClient::IsOffline()) {
        m_bPhotonNetwork = false;
        CallCallBack(eCallback::JoinLobby, true, "");
        CallCallBack(eCallback::UpdateRoomList, true, "");
        return;
    }
    if (!RoomClient::JoinLobby()) {
        m_bPhotonNetwork = false;
        CallCallBack(eCallback::JoinLobby, false, sc_strLobbyError);
        CallCallBack(eCallback::UpdateRoomList, false, sc_strLobbyError);
    }
}

void PhotonManager::JoinOrCreateRoom(bool bForceCreate, Result callback) {
    m_bPhotonNetwork = true;
    SetCallback(eCallback::JoinRoom, std::move(callback));
    const bool multi = Game_MA_GateManager::s_bMultiMode && Tutorial::IsDone(eTutorial::First_Unlock_MultiPlay);
    const EPrivateRoom privateRoom = Game_MA_GateManager::s_ePrivateRoom;

    RoomOptions options{.isVisible = multi,
                        .isOpen = multi,
                        .maxPlayers = multi ? kMultiPlayers : kSoloPlayers,
                        .playerTtlMilliseconds = kPlayerTtlMilliseconds};
    const int area = Game_Manager::AreaID();
    const int64_t ownId = OwnUserId();
    std::vector<RoomInfo> rooms = PhotonMatching::SearchLookRoomList(RoomClient::RoomList(), GameDefine::sROOM_ID);

    options.lobbyProperties = {Key(EPhotonHashKey::eAreaID), Key(EPhotonHashKey::eRoomNameID),
                               Key(EPhotonHashKey::eRoomID), Key(EPhotonHashKey::eUserIDList),
                               Key(EPhotonHashKey::eFriendIDList)};
    // The list of who is in it is the master's to keep; what the room is, and whom it takes, its maker's.
    options.ownProperties = {Key(EPhotonHashKey::eAreaID), Key(EPhotonHashKey::eRoomNameID),
                             Key(EPhotonHashKey::eRoomID), Key(EPhotonHashKey::eFriendIDList)};
    // Each player's index in the room, which gives its colour: the master's to hand out, one a player.
    options.seatProperties = {Key(EPhotonHashKey::eRoomIndex)};
    // A room for friends alone lets in only those its friends' list names: a stranger who asks for it by name, as
    // no game of ours does, is turned away by the service, and so hears nothing of the friends' play.
    options.guestListProperty = Key(EPhotonHashKey::eFriendIDList);
    options.customProperties[Key(EPhotonHashKey::eAreaID)] = std::to_string(area);
    options.customProperties[Key(EPhotonHashKey::eRoomNameID)] = GameDefine::sROOM_ID;
    options.customProperties[Key(EPhotonHashKey::eUserIDList)] = ownId;
    const bool friendsOnly = multi && privateRoom != EPrivateRoom::All &&
                             (static_cast<int>(privateRoom) & static_cast<int>(EPrivateRoom::Friend)) != 0;
    if (friendsOnly) options.customProperties[Key(EPhotonHashKey::eFriendIDList)] = FriendIdList();

    std::string name;
    if (multi && !bForceCreate && privateRoom == EPrivateRoom::All) {
        bool found = false;
        PhotonMatching::SearchRoom(area, rooms, found, name);
        // The found room may close before the request arrives; the room then made in its place carries the
        // properties that make it findable.
        if (found && RoomClient::JoinOrCreateRoom(name, options)) return;
    }
    const std::string prefix = fmt::format("{}_A{}_P{}{}", GameDefine::sROOM_ID, area,
                                           Preferences::GetString(GameDefine::sKEY_USERID), multi ? "_M" : "_S");
    for (int n = 0;; ++n) {
        name = prefix + std::to_string(n);
        if (std::ranges::none_of(rooms, [&](const RoomInfo& room) { return room.name == name; })) break;
    }
    // Only made, never joined: a room that another connection made under the player's name is not the player's.
    m_strCreatePrefix = prefix;
    m_iNamesTaken = 0;
    m_fcCreateAgain = [options](const std::string& again) { return RoomClient::CreateRoom(again, options); };
    if (!RoomClient::CreateRoom(name, options)) {
        m_fcCreateAgain = nullptr;
        m_bPhotonNetwork = false;
        CallCallBack(eCallback::JoinRoom, false, sc_strCreateError);
    }
}

void PhotonManager::JoinRoom(const std::string& strRoomName, Result callback) {
    m_bPhotonNetwork = true;
    SetCallback(eCallback::JoinRoom, std::move(callback));
    if (!RoomClient::JoinRoom(strRoomName)) {
        m_bPhotonNetwork = false;
        CallCallBack(eCallback::JoinRoom, false, sc_strJoinError);
    }
}

void PhotonManager::LeaveRoom(Result acLeaveRoom, Result acAfterLeaveConnect) {
    m_bPhotonNetwork = true;
    SetCallback(eCallback::LeaveRoom, std::move(acLeaveRoom));
    SetCallback(eCallback::AfterLeaveConnect, std::move(acAfterLeaveConnect));
    if (IsConnected(true) && IsInRoom() && RoomClient::LeaveRoom()) return;
    m_bPhotonNetwork = false;
    CallCallBack(eCallback::LeaveRoom, true, "");
    CallCallBack(eCallback::AfterLeaveConnect, true, "");
}

void PhotonManager::LeaveLobby(Result callback) {
    m_bPhotonNetwork = true;
    SetCallback(eCallback::LeaveLobby, std::move(callback));
    if (!RoomClient::LeaveLobby()) {
        m_bPhotonNetwork = false;
        CallCallBack(eCallback::LeaveLobby, true, "");
    }
}

void PhotonManager::SearchFriendRoom(const std::string& strRoomName, int64_t lFriendId, FriendResult callback) {
    m_bPhotonNetwork = true;
    const std::vector<RoomInfo> rooms =
        PhotonMatching::SearchLookRoomList(RoomClient::RoomList(), GameDefine::sROOM_ID);
    bool found = false;
    std::string message = "部屋が見つかりませんでした";
    int area = -1;
    PhotonMatching::SearchFriendRoom(strRoomName, lFriendId, std::to_string(OwnUserId()), rooms, found, message, area);
    m_bPhotonNetwork = false;
    callback(found, message, area);
}

bool PhotonManager::IsOffline() const {
    return RoomClient::IsOffline();
}

bool PhotonManager::IsConnected(bool bArrowOffline) const {
    if (bArrowOffline && RoomClient::IsOffline()) return true;
    return RoomClient::IsConnectedAndReady();
}

bool PhotonManager::IsInRoom() const {
    return RoomClient::IsInRoom();
}

void PhotonManager::InstantiateRoomObject(const std::string& templatePath) {
    if (!RoomClient::InstantiateRoomObject(templatePath, Vec3(0), Quat(1, 0, 0, 0)))
        Log::Warning("the room object {} was not made", templatePath);
}

void PhotonManager::SetRoomProperty(const std::string& key, int64_t value) {
    RoomClient::SetRoomProperties({{key, value}});
}

int64_t PhotonManager::RoomPropertyLong(const std::string& key) const {
    if (!IsInRoom()) return 0;
    return RoomClient::RoomProperties().At(key).ToLong().value_or(0);
}

// Events of the service.

void PhotonManager::OnConnectedToMaster() {
    News("Connected To Master");
    CallCallBack(eCallback::Connect, true, "");
    CallCallBack(eCallback::AfterLeaveConnect, true, "");
}

void PhotonManager::OnConnectFailed(std::string cause) {
    News("Connection Fail\n" + cause);
    m_bConnectFailed = true;
}

void PhotonManager::OnDisconnected(std::string cause) {
    News("Disconnected from the room service\n" + cause);
    // A connection that was turned away or not answered is tried again before the one who asked is told; one that the
    // server refused for a reason of its own would be refused again.
    const bool failed = std::exchange(m_bConnectFailed, false) &&
                        (cause == RoomCause::kCannotConnect || cause == RoomCause::kServerBusy);
    if (failed && m_acCallback[static_cast<int>(eCallback::Connect)] && ++m_iConnectTry < kConnectTries) {
        StartRoutine(ConnectAgain());
        return;
    }
    m_bPhotonNetwork = false;
    CallCallBack(eCallback::Connect, false, ConnectErrorText(cause));
    CallCallBack(eCallback::DisConnect, true, "");
    CallCallBack(eCallback::Rejoin, false, sc_strConnectError);
    CallCallBack(eCallback::JoinLobby, false, sc_strLobbyError);
    CallCallBack(eCallback::AfterLeaveConnect, false, sc_strConnectError);
    // Requests that were under way are answered too, so that nobody waits for ever.
    CallCallBack(eCallback::UpdateRoomList, false, sc_strLobbyError);
    CallCallBack(eCallback::JoinRoom, false, sc_strJoinError);
    CallCallBack(eCallback::LeaveRoom, true, "");
    CallCallBack(eCallback::LeaveLobby, true, "");
    m_bServerClosed = cause == RoomCause::kByServer;
    if (m_bTimeOut) RepairConnection();
}

void PhotonManager::OnJoinedLobby() {
    News("Joined Lobby");
    m_bPhotonNetwork = false;
    CallCallBack(eCallback::JoinLobby, true, "");
}

void PhotonManager::OnRoomListUpdate() {
    m_bPhotonNetwork = false;
    CallCallBack(eCallback::UpdateRoomList, true, "");
}

void PhotonManager::OnCreatedRoom() {
    const RoomInfo* room = RoomClient::CurrentRoom();
    News("Create Room : " + (room ? room->name : std::string()));
}

void PhotonManager::OnCreateRoomFailed(RoomError error) {
    News("Failed Create Room" + Details(error));
    if (error.code == RoomErrorCode::kGameIdAlreadyExists && m_fcCreateAgain && ++m_iNamesTaken <= kNamesTaken) {
        const std::string name = m_strCreatePrefix + std::to_string(Random::Range(1'000'000, 1'000'000'000));
        Log::Warning("the room's name was taken: {} instead", name);
        if (m_fcCreateAgain(name)) return;
    }
    m_fcCreateAgain = nullptr;
    m_bPhotonNetwork = false;
    CallCallBack(eCallback::JoinRoom, false, sc_strCreateError + Details(error));
}

void PhotonManager::OnJoinedRoom() {
    m_fcCreateAgain = nullptr;
    const RoomInfo* room = RoomClient::CurrentRoom();
    News("Join Room : " + (room ? room->name : std::string()));
    m_bPhotonNetwork = false;
    if (room) m_strRoomName = room->name;
    CallCallBack(eCallback::JoinRoom, true, "");
    CallCallBack(eCallback::Rejoin, true, "");
    Game_UI_Chat_Manager::SetOnline(room && room->isOpen);
    m_bForceHost = false;
}

void PhotonManager::OnJoinRoomFailed(RoomError error) {
    News("Failed Join Room" + Details(error));
    m_bPhotonNetwork = false;
    const std::string message = sc_strJoinError + Details(error);
    CallCallBack(eCallback::JoinRoom, false, message);
    CallCallBack(eCallback::Rejoin, false, message);
}

void PhotonManager::OnMasterClientSwitched(int actor, std::string name) {
    News(fmt::format("MasterClient Switched {} {}", actor, name));
}

void PhotonManager::OnLeftRoom() {
    News("Left Room");
    m_bPhotonNetwork = false;
    CallCallBack(eCallback::LeaveRoom, true, "");
    Game_UI_Chat_Manager::SetOnline(false);
}

void PhotonManager::OnLeftLobby() {
    News("Left Lobby");
    m_bPhotonNetwork = false;
    CallCallBack(eCallback::LeaveLobby, true, "");
}

// The repair of a lost connection.

void PhotonManager::RepairConnection() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    // A server that closed took every room with it: there is neither a room to rejoin nor one to make anew.
    if (m_bServerClosed) {
        m_bTimeOut = false;
        m_bTimeOut_Log = false;
        m_repair = StartRoutine(NewRoomProc());
        return;
    }
    if (!field || field->IsRejoinOK()) {
        RejoinRoom({this, &PhotonManager::OnRejoinRoom});
        return;
    }
    field->SetPauseStep(true);
    m_bTimeOut = false;
    m_bTimeOut_Log = false;
    m_repair = StartRoutine(NewRoomProc());
}

void PhotonManager::RejoinRoom(Result callback) {
    m_bTimeOut = false;
    m_bTimeOut_Log = true;
    SetCallback(eCallback::Rejoin, std::move(callback));
    if (!RoomClient::ReconnectAndRejoin()) CallCallBack(eCallback::Rejoin, false, kRejoinRefused);
}

void PhotonManager::OnRejoinRoom(bool bSuccess, std::string strMessage) {
    Log::Info("RejoinRoom is {}.\n{}", bSuccess ? "success" : "failed", strMessage);
    if (bSuccess) {
        m_bTimeOut = true;
        m_bTimeOut_Log = false;
        TellTheRoomOfTheOwnPlayer();
        return;
    }
    m_repair = StartRoutine(NewRoomProc());
}

// What went out just before a drop may never have reached the room, such as the join itself: a join that the master has
// not served is asked for again, and otherwise the own record goes to all, so that nobody there goes on without this
// player while the server holds it in their room.
void PhotonManager::TellTheRoomOfTheOwnPlayer() {
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    if (!own || !PhotonView_MultiPlay::IsEnabled()) return;
    if (own->IsJoinServed)
        PhotonView_MultiPlay::Send_CharaData(own->ID(), own->ToDictionary(false), -1);
    else
        PhotonView_MultiPlay::Send_JoinRoom(own->ID(), own->ToDictionary(false));
}

// The title starts afresh: a repair still under way, as after a question of the game server's that led there, has
// nothing left to ask.
void PhotonManager::EndRepair() {
    StopRoutine(std::exchange(m_repair, {}));
    m_bRoomLost = false;
    m_bServerClosed = false;
    m_bDialog = false;
    m_bEnd = true;
}

Routine PhotonManager::NewRoomProc() {
    // After a server that closed the only way on is the title, and the player is told at once, in a battle too: the
    // battle is not closed on the game server, which went with the room server and would only ask again and again
    // whether to go back to the title. The game server takes the next battle in place of the one left open.
    if (!m_bServerClosed) co_await LetTheGameSettle();
    m_bEnd = false;
    m_bDialog = false;
    m_bMakeRoomDialog = true;
    Log::Warning("MakeNewRoom");
    while (!m_bEnd) {
        Log::Warning("bDialog {}", m_bDialog ? "True" : "False");
        if (!m_bDialog) {
            m_bDialog = true;
            if (m_bServerClosed)
                TellOfTheClosedServer();
            else if (m_bMakeRoomDialog)
                AskForNewRoom();
            else
                AskForTitle();
        }
        co_await NextFrame{};
    }
    m_bRoomLost = false;
    m_repair = {};
}

Routine PhotonManager::LetTheGameSettle() {
    if (const Handle<TutorialManager> tutorial = TutorialManager::Instance(); tutorial && tutorial->IsExec())
        tutorial->ForceEnd();
    // A battle goes on only through its room: its stage leaves it once it sees the room lost, and a victory that has
    // come shows its result first. The question comes over the field.
    m_bRoomLost = true;
    co_await WaitUntil{[] {
        const Handle<Game_Manager> field = Game_Manager::GetInst();
        return !field || !field->IsBattleNowOrWill();
    }};
    co_await WaitUntil{[] {
        const Handle<ADVManager> scenario = ADVManager::Instance();
        return !scenario || scenario->IsEnd();
    }};
    co_await WaitUntil{[] { return QuestAcheiveManager::IsEnd(); }};
    co_await WaitUntil{[this] { return m_iPriorityUINum < 1; }};
}

void PhotonManager::AskForNewRoom() {
    // clang-format off
    constexpr const char* kQuestion = "マルチプレイ用サーバーとの通信が\n切断されました。\n新しく部屋を作り直します。\n\nどちらのモードで作りますか？";
    // clang-format on
    const Handle<DialogCommon> dialog = DialogCommon::CreateForceYesNODialog(
        kQuestion, {this, [this](EButtonKind result) {
                        const bool reachable = IsConnectInternet();
                        Log::Warning("eResult {}\ninternetReachability {}", static_cast<int>(result),
                                     reachable ? "Reachable" : "NotReachable");
                        m_bDialog = false;
                        if (reachable) {
                            m_bEnd = true;
                            MakeNewRoom(result == EButtonKind::eDECIDE);
                        } else {
                            m_bMakeRoomDialog = false;
                        }
                    }});
    if (dialog) dialog->SetButton("ひとりで", EButtonKind::eCANCEL, "みんなで", EButtonKind::eDECIDE);
}

void PhotonManager::TellOfTheClosedServer() {
    DialogCommon::CreateOKDialog("サーバーとの接続が切れました。\nタイトルに戻ります。",
                                 {this, [this](EButtonKind) {
                                      m_bDialog = false;
                                      m_bServerClosed = false;
                                      m_bEnd = true;
                                      // The game server went with the room server: the title waits for a tap before
                                      // it asks that server, as after giving up on one that cannot be reached.
                                      NetworkRequest::s_bGaveUp = true;
                                      if (const Handle<System_MenuManager> menus = System_MenuManager::GetInst())
                                          menus->SetMenuRequest(eSystemMenuKind::Title, true, true, true);
                                  }});
}

void PhotonManager::AskForTitle() {
    DialogCommon::CreateYesNODialog("ネットワークに接続されていません。\nタイトルに戻りますか？",
                                    {this, [this](EButtonKind result) {
                                         Log::Warning("eResult {}\ninternetReachability {}", static_cast<int>(result),
                                                      IsConnectInternet() ? "Reachable" : "NotReachable");
                                         m_bDialog = false;
                                         if (result == EButtonKind::eDECIDE) {
                                             if (const Handle<System_MenuManager> menus = System_MenuManager::GetInst())
                                                 menus->SetMenuRequest(eSystemMenuKind::Title, true, true, true);
                                             m_bEnd = true;
                                         } else {
                                             m_bMakeRoomDialog = true;
                                         }
                                     }});
}

void PhotonManager::MakeNewRoom(bool bMulti) {
    constexpr int kLakeArea = 2;
    Game_MA_GateManager::SetMultiRequest(bMulti, true);
    // With others, the field looks for a room of its area as any entry does, rather than make one of its own: the
    // friends whose room was lost are most likely still there, and a room of one beside theirs would keep them apart.
    if (bMulti) m_bTimeOut_Log = false;
    if (PhotonView_MultiPlay::IsDungeon()) {
        m_bTimeOut_Log = false;
        if (const Ref<MultiPlay_DungeonData> dungeon = PhotonView_MultiPlay::CurrentDungeon(); dungeon && dungeon->Info)
            Game_MA_GateManager::RequestJump(dungeon->Info->iReturnArea, dungeon->Info->iReturnStage,
                                             dungeon->Info->iReturnSpawn);
    } else {
        PhotonView_MultiPlay::KillOnlyOnlineEnemy();
        if (Game_Chara_MA_Player::m_isOnBoat) {
            // Alone, the player gets off where the boat lies; a new room of several starts from the shore.
            const Handle<Game_Gimmick_BoatMan> boatMan = Game_Gimmick_BoatMan::Instance();
            Log::Warning("OnBoat BoatMan {}", boatMan ? "True" : "False");
            const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
            if (bMulti || !boatMan || !own) {
                if (Game_Manager::AreaID() == kLakeArea)
                    Game_MA_GateManager::RequestJump(kLakeArea, 1, 1);
                else
                    Game_MA_GateManager::RequestJump(1, 1, 2);
            } else {
                own->SetPosition(boatMan->GetPlayerPos(false));
            }
            Game_Chara_MA_Player::ResetBoat();
        }
    }
    if (System_MenuManager::IsVillage() && MasterData::TownInfo) {
        const Ref<TownInfo> town = MasterData::TownInfo->Find(Game_TownMap_Manager::GetTownId());
        const auto toField = [](const Ref<TownExit>& entry) { return entry && entry->eExit == eTownExit::Field; };
        const Ref<TownExit> exit = town ? town->clsExitList.Find(toField) : nullptr;
        if (exit) {
            const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
            const Handle<Game_MapArea_Base> area = field ? field->GetCurrentMapArea() : nullptr;
            const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
            // A town whose exit leads into the map area it lies in needs no jump: the player stands at that exit. A
            // new room with others makes a new record, at the spawn point the player came by: that becomes the exit.
            if (area && own && exit->iExitArea == Game_Manager::AreaID() &&
                exit->iExitStage == Game_Manager::StageID()) {
                own->SetPosition(area->GetSpawnPos(exit->iExitSpawn)->Position());
                Game_MA_GateManager::s_iLatestSpawnId = exit->iExitSpawn;
            } else {
                Game_MA_GateManager::RequestJump(exit->iExitArea, exit->iExitStage, exit->iExitSpawn);
            }
            Game_MA_ForceWalkColl::s_bMapChangeNow = true;
        }
    }
    if (const Handle<System_MenuManager> menus = System_MenuManager::GetInst())
        menus->SetMenuRequest(eSystemMenuKind::Field, true, true, true);
}

void PhotonManager::SetPriorityUI(bool bAdd, std::function<bool()> fcEndFunc, const void* window) {
    Log::Info("SetPriorityUI {} ", bAdd ? "True" : "False");
    if (bAdd) {
        m_iPriorityUINum = std::max(1, m_iPriorityUINum + 1);
        if (fcEndFunc) m_fcEndFuncList.push_back({window, std::move(fcEndFunc)});
        return;
    }
    m_iPriorityUINum = std::max(0, m_iPriorityUINum - 1);
    // Functions carry no identity: the test removed is the one filed under the window that closed. Without a window
    // none can be told apart, and the tests stay to end their own windows.
    if (!window) return;
    const auto own = std::ranges::find(m_fcEndFuncList, window, &EndTest::window);
    if (own != m_fcEndFuncList.end()) m_fcEndFuncList.erase(own);
}
