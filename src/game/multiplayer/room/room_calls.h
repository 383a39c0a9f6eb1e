// What the room object's calls share: how they carry their records, packed into the one byte array of the call and read
// back on arrival, where a payload that does not decode gives null and the call is dropped; and that a call is believed
// only for its sender.
#pragma once

#include <string_view>

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/rooms/room_client.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"

namespace RoomCalls {

template <class T>
void Send(std::string_view method, RoomTarget target, const T& record, int actor = 0) {
    PhotonView_MultiPlay::RPC(method, target, VORN::VornUtil::GetMsgPack(record), actor);
}

template <class T>
Ref<T> Unpack(const Bytes& payload) {
    return VORN::VornUtil::Analysis<Ref<T>>(payload);
}

// Whether the player a call names is the one the server says sent it; a call that speaks for another is dropped.
inline bool SpeaksForItself(int claimed, int sender, std::string_view call) {
    if (claimed == sender) return true;
    Log::Warning("{} from {}: speaks for {}, dropped", call, sender, claimed);
    return false;
}

}  // namespace RoomCalls
