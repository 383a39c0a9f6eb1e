// SyncData_MultiPlay: the room's synced state.
#pragma once

namespace SyncData_MultiPlay {

// After a room has been entered.
void Init();
void Clear();
void ClearMemberState();

}  // namespace SyncData_MultiPlay
