// SyncData_MultiPlay: the room's synced state.
#pragma once

namespace SyncData_MultiPlay {

void Clear();
void ClearMemberState();

}  // namespace SyncData_MultiPlay
