#include "game/multiplayer/room/photon_view_sync_data.h"

#include "engine/base/log.h"

void PhotonView_SyncData::SetData(const std::string& key, Value value) {
    if (const Value* stored = SyncData.Find(key); stored && *stored == value) return;
    SyncData[key] = std::move(value);
    MarkChanged(key);
}

int PhotonView_SyncData::GetInt(const std::string& key, int num) const {
    return SyncData.At(key).ToInt().value_or(num);
}

int64_t PhotonView_SyncData::GetLong(const std::string& key) const {
    return SyncData.At(key).ToLong().value_or(0);
}

Text PhotonView_SyncData::GetString(const std::string& key) const {
    return SyncData.At(key, "").AsText();
}

void PhotonView_SyncData::MarkChanged(const std::string& key) {
    NOT_BUILT();
}
