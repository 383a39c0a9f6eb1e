// PhotonManager: the one gateway between the game and the room service. It connects (online, or offline for solo
// play), joins the lobby, creates, searches, joins and leaves rooms, looks up a friend's room, and repairs a lost
// connection. Every operation reports once, through a callback parked in a slot.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

struct RoomError;
struct RoomPlayer;

class PhotonManager : public Component {
public:
    // Whether it succeeded, and if not, why.
    using Result = Callback<bool, std::string>;
    using FriendResult = Callback<bool, std::string, int>;

    enum class eCallback {
        Connect,
        DisConnect,
        JoinLobby,
        UpdateRoomList,
        JoinRoom,
        LeaveRoom,
        LeaveLobby,
        Rejoin,
        AfterLeaveConnect,
        EnumMax
    };

    static inline const char* const sc_strConnectError = "マルチプレイ用サーバーに接続できませんでした。";
    static inline const char* const sc_strLobbyError = "ロビーに接続できませんでした。";
    static inline const char* const sc_strCreateError = "部屋を作成できませんでした。";
    static inline const char* const sc_strJoinError = "部屋に入室できませんでした。";

    // Empty until the boot scene has made it.
    static Handle<PhotonManager> Instance();
    // A lost connection is to be repaired; a repair is under way; the next field entry creates a room instead of
    // looking for one. They read false and ignore writes while there is no instance.
    static void SetIsTimeOut(bool timeOut);
    static void SetIsTimeOut_Log(bool timeOut);
    static void SetIsForceHost(bool force);
    static bool IsTimeOut();
    static bool IsTimeOut_Log();
    static bool IsForceHost();
    // The connection to the room is lost for good: from the repair's giving up on a rejoin until the player has
    // answered how to go on. A battle cannot go on meanwhile.
    static bool IsRoomLost();
    // The room server has said that the servers closed, and its message, which leads to the title, stands or is on its
    // way. The game server went with it, so a request that finds no server has nothing to ask.
    static bool IsServerClosed();
    // Whether this client is the master of the room it is in; alone it always is.
    static bool IsMasterClient();
    static bool IsConnectInternet();
    // The player of the current room with that actor number; null when there is none.
    static const RoomPlayer* GetPlayer(int iID);

    void SetCallback(eCallback eKind, Result callback);
    // Runs and empties the slot; false when it was empty. The slot is emptied before the callback runs, so that a
    // callback may park a new one in it.
    bool CallCallBack(eCallback eKind, bool bSuccess, const std::string& strMessage);

    void Connect(bool bOffline, Result callback);
    void Disconnect(Result callback);
    void JoinLobby(Result acJoinLobby, Result acUpdateRoomList);
    // `roomList` runs once the lobby's rooms are known.
    void JoinLobby(Result roomList) { JoinLobby(nullptr, std::move(roomList)); }
    void JoinOrCreateRoom(bool bForceCreate, Result callback);
    void JoinRoom(const std::string& strRoomName, Result callback);
    void LeaveRoom(Result acLeaveRoom, Result acAfterLeaveConnect);
    void LeaveLobby(Result callback);
    // Synchronous: the callback runs before this returns.
    void SearchFriendRoom(const std::string& strRoomName, int64_t lFriendId, FriendResult callback);

    bool IsOffline() const;
    bool IsNetwork() const { return m_bPhotonNetwork; }
    // Connected and ready; in offline mode too when `bArrowOffline`.
    bool IsConnected(bool bArrowOffline) const;
    bool IsInRoom() const;
    std::string GetLatestRoomName() const { return m_strRoomName; }

    // A scene object that belongs to the room, on every client, made by the master.
    void InstantiateRoomObject(const std::string& templatePath);
    // Writes one key of the room's properties.
    void SetRoomProperty(const std::string& key, int64_t value);
    // 0 when the room has no such property.
    int64_t RoomPropertyLong(const std::string& key) const;

    // The repair of a lost connection.
    void RejoinRoom(Result callback);
    void OnRejoinRoom(bool bSuccess, std::string strMessage);
    Routine NewRoomProc();
    // The title's reset: a repair under way ends without a word.
    void EndRepair();
    void MakeNewRoom(bool bMulti);
    // A window that must not be interrupted opens or closes. Its end test is filed under the window it stands for,
    // so that closing that window removes its own test and no other.
    void SetPriorityUI(bool bAdd, std::function<bool()> fcEndFunc = nullptr, const void* window = nullptr);
    bool IsExistPriorityUI() const { return m_iPriorityUINum > 0; }

protected:
    void OnWake() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnAppQuit() override;

private:
    void OnConnectedToMaster();
    void OnConnectFailed(std::string cause);
    void OnDisconnected(std::string cause);
    void OnJoinedLobby();
    void OnRoomListUpdate();
    void OnCreatedRoom();
    void OnCreateRoomFailed(RoomError error);
    void OnJoinedRoom();
    void OnJoinRoomFailed(RoomError error);
    void OnMasterClientSwitched(int actor, std::string name);
    void OnLeftRoom();
    void OnLeftLobby();
    void RepairConnection();
    void TellTheRoomOfTheOwnPlayer();
    Routine ConnectAgain();
    void UseLoginTicket();
    // What the question of how to go on waits for: scenarios, presentations, priority windows and a battle to close.
    Routine LetTheGameSettle();
    void AskForNewRoom();
    void AskForTitle();
    // After a server that closed: the only way on is back to the title.
    void TellOfTheClosedServer();

    std::array<Result, static_cast<int>(eCallback::EnumMax)> m_acCallback;
    bool m_bPhotonNetwork = false;
    bool m_bTimeOut = false;
    bool m_bTimeOut_Log = false;
    std::string m_strRoomName;
    int m_iPriorityUINum = 0;
    struct EndTest {
        const void* window = nullptr;
        std::function<bool()> test;
    };
    std::vector<EndTest> m_fcEndFuncList;
    // The player's own room being made: a name that another connection took first leads to another name, drawn at
    // random so that it cannot be taken ahead too, a few times at most.
    std::string m_strCreatePrefix;
    std::function<bool(const std::string&)> m_fcCreateAgain;
    int m_iNamesTaken = 0;
    // Attempts of the connection that is being made; a refused one is tried again a few times.
    int m_iConnectTry = 0;
    bool m_bConnectFailed = false;
    bool m_bForceHost = false;
    // The new-room routine and its state.
    RoutineHandle m_repair;
    bool m_bRoomLost = false;
    // The last disconnect came from a server that closed.
    bool m_bServerClosed = false;
    bool m_bEnd = false;
    bool m_bDialog = false;
    bool m_bMakeRoomDialog = true;
};
