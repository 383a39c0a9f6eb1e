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

    bool IsInRoom() const;
    void LeaveRoom(Result acLeaveRoom, Result acAfterLeaveConnect);
    void Disconnect(Result callback);
};
