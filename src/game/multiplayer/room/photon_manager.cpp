#include "game/multiplayer/room/photon_manager.h"

#include "engine/scene/component_type.h"

COMPONENT(PhotonManager, Component)

Handle<PhotonManager> PhotonManager::Instance() {
    NOT_BUILT();
    return nullptr;
}

void PhotonManager::SetIsTimeOut(bool timeOut) {
    NOT_BUILT();
}

void PhotonManager::SetIsTimeOut_Log(bool timeOut) {
    NOT_BUILT();
}

void PhotonManager::SetIsForceHost(bool force) {
    NOT_BUILT();
}

bool PhotonManager::IsInRoom() const {
    NOT_BUILT();
    return false;
}

void PhotonManager::LeaveRoom(Result acLeaveRoom, Result acAfterLeaveConnect) {
    NOT_BUILT();
    acLeaveRoom(true, "");
    acAfterLeaveConnect(true, "");
}

void PhotonManager::Disconnect(Result callback) {
    NOT_BUILT();
    callback(true, "");
}
