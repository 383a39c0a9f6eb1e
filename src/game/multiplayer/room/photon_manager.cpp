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

bool PhotonManager::IsTimeOut() {
    NOT_BUILT();
    return false;
}

bool PhotonManager::IsForceHost() {
    NOT_BUILT();
    return false;
}

bool PhotonManager::IsMasterClient() {
    NOT_BUILT();
    return true;
}

void PhotonManager::Connect(bool offline, Result callback) {
    NOT_BUILT();
}

bool PhotonManager::IsConnected(bool allowOffline) const {
    NOT_BUILT();
    return false;
}

void PhotonManager::JoinLobby(Result roomList) {
    NOT_BUILT();
}

void PhotonManager::JoinRoom(const std::string& roomName, Result callback) {
    NOT_BUILT();
}

void PhotonManager::JoinOrCreateRoom(bool forceCreate, Result callback) {
    NOT_BUILT();
}

std::string PhotonManager::GetLatestRoomName() const {
    NOT_BUILT();
    return "";
}

void PhotonManager::InstantiateRoomObject(const std::string& templatePath) {
    NOT_BUILT();
}

void PhotonManager::SetRoomProperty(const std::string& key, int64_t value) {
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
