// SyncData_MultiPlay: the room's synced state.
#pragma once

#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"

class MultiPlay_BattleData;
class MultiPlay_CharaData;

namespace SyncData_MultiPlay {

// The local player's number in the room.
inline int m_playerID = 0;
// The room's players by number.
inline OrderedMap<int, Ref<MultiPlay_CharaData>> m_charaList;
// The room's battles, by the number of the player who started each.
inline OrderedMap<int, Ref<MultiPlay_BattleData>> m_battleList;

// After a room has been entered.
void Init();
void Clear();
void ClearMemberState();

}  // namespace SyncData_MultiPlay
