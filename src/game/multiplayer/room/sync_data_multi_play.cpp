#include "game/multiplayer/room/sync_data_multi_play.h"

#include "engine/base/log.h"

void SyncData_MultiPlay::Init() {
    NOT_BUILT();
}

void SyncData_MultiPlay::Clear() {
    NOT_BUILT();
}

void SyncData_MultiPlay::ClearMemberState() {
    NOT_BUILT();
}
