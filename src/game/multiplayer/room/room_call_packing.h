// How the room object's calls carry their records: packed into the one byte array of the call, and read back on
// arrival, where a payload that does not decode gives null and the call is dropped.
#pragma once

#include <string_view>

#include "engine/base/ref.h"
#include "engine/rooms/room_client.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"

namespace RoomCallPacking {

template <class T>
void Send(std::string_view method, RoomTarget target, const T& record, int actor = 0) {
    PhotonView_MultiPlay::RPC(method, target, VORN::VornUtil::GetMsgPack(record), actor);
}

template <class T>
Ref<T> Unpack(const Bytes& payload) {
    return VORN::VornUtil::Analysis<Ref<T>>(payload);
}

}  // namespace RoomCallPacking
