// PhotonManager: the connection to the room service.
#pragma once

#include <string>

#include "engine/scene/component.h"

class PhotonManager : public Component {
public:
    // Whether it succeeded, and if not, why.
    using Result = Callback<bool, std::string>;

    // Empty until something has connected.
    static Handle<PhotonManager> Instance();
    // A lost connection is to be repaired; a repair is under way. Both are ignored while there is no instance.
    static void SetIsTimeOut(bool timeOut);
    static void SetIsTimeOut_Log(bool timeOut);
    // The next field entry creates a room instead of looking for one.
    static void SetIsForceHost(bool force);
    static bool IsTimeOut();
    static bool IsForceHost();
    // Whether this client is the master of the room it is in; alone it always is.
    static bool IsMasterClient();

    // Offline for solo play. Each answers in a later frame.
    void Connect(bool offline, Result callback);
    // Connected and ready; in offline mode too when `allowOffline`.
    bool IsConnected(bool allowOffline) const;
    // `roomList` runs once the lobby's rooms are known.
    void JoinLobby(Result roomList);
    void JoinRoom(const std::string& roomName, Result callback);
    void JoinOrCreateRoom(bool forceCreate, Result callback);
    std::string GetLatestRoomName() const;
    // A scene object that belongs to the room, on every client, made by the master.
    void InstantiateRoomObject(const std::string& templatePath);
    void SetRoomProperty(const std::string& key, int64_t value);

    bool IsInRoom() const;
    void LeaveRoom(Result acLeaveRoom, Result acAfterLeaveConnect);
    void Disconnect(Result callback);
};
