// SyncData_MultiPlay: everything this client knows about the room it is in: the synced records, the chat log, the
// membership queues, the own room index and actor number, and the party state saved across a change of room.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/text.h"
#include "engine/base/value.h"

class MultiPlay_AlchemyData;
class MultiPlay_BattleData;
class MultiPlay_CharaData;
class MultiPlay_EnemyData;
class MultiPlay_FieldEffectData;
class MultiPlay_GimmickData;
class MultiPlay_DungeonData;
class MultiPlay_RoomData;

// One entry of the room's queue of dungeon moves: a player entering a floor, or leaving the dungeon.
struct DungeonCoroutine {
    enum class eKind { Init, End };
    eKind kind = eKind::Init;
    int charaId = 0;
    int dungeonId = 0;
    int floorId = 0;
    bool fieldDungeon = false;
    int areaId = 0;
    int stageId = 0;
    int spawnId = 0;

    bool IsMatch(eKind k, int chara, int dungeon, int floor) const {
        return k == kind && chara == charaId && dungeon == dungeonId && floor == floorId;
    }
};

namespace SyncData_MultiPlay {

enum class eMemberSaveState { HP, HPMax, Skill0, Skill1, EnumMax };

// What a peer can make us keep.
inline constexpr int kMaxRecordsPerKind = 512;
inline constexpr int kMaxChatLines = 100;
inline constexpr int kMaxQueued = 64;

// One line of the room's chat.
struct ChatLine {
    int PlayerID = 0;
    int64_t UserID = 0;
    int Type = 0;
    std::string Text;
    int Situation = 0;

    // Hidden from the chat: a player's line of a blocked user, and any player's line before the friend list has come;
    // the room's system lines never.
    bool IsIgnore() const;
};

// The local player's number in the room.
inline int m_playerID = 0;
// The room's players by number.
inline OrderedMap<int, Ref<MultiPlay_CharaData>> m_charaList;
// The room's battles, by the number of the player who started each.
inline OrderedMap<int, Ref<MultiPlay_BattleData>> m_battleList;
// Oldest first, at most kMaxChatLines.
inline std::vector<ChatLine> m_chatList;
inline Ref<MultiPlay_RoomData> m_roomData;
// The room's shared field enemies and this client's own, by enemy id.
inline OrderedMap<int64_t, Ref<MultiPlay_EnemyData>> m_enemyList;
inline OrderedMap<int64_t, Ref<MultiPlay_EnemyData>> m_enemyLocalList;
inline OrderedMap<int, Ref<MultiPlay_FieldEffectData>> m_effectList;
// The co-op syntheses, by their host's number.
inline OrderedMap<int, Ref<MultiPlay_AlchemyData>> m_alchemyList;
// What came for a synthesis that this client does not hold yet, in the order it came: a joiner's copy arrives from its
// host after the join, and what was sent meanwhile is applied to it then.
struct AlchemyCall {
    std::string method;
    Bytes payload;
    int sender = 0;
    int host = 0;
    float since = 0;  // unscaled seconds
};
inline std::vector<AlchemyCall> m_alchemyWaiting;
inline OrderedMap<int64_t, Ref<MultiPlay_GimmickData>> m_gimmickList;
// A request for a gimmick, or its cancel (player 0), and who sent it.
struct GimmickReserve {
    int64_t gimmickID = 0;
    int charaID = 0;
    int sender = 0;
};
inline std::vector<GimmickReserve> m_gimmickReserveList;
// The first claim of each shared field enemy for a battle, in the room server's order, while its claimant's battle is
// on the way; by enemy id.
struct BattleClaim {
    int charaID = 0;
    float since = 0;
};
inline OrderedMap<int64_t, BattleClaim> m_battleClaimList;
// The key of the own battle that this client has left and forgotten, 0 for none: the others' last changes to their
// copies of it may still be on their way, and would bring it back as a battle that lists the player, which the next
// field enemy would then lead into half-way through, at a turn nobody builds any more.
inline int m_leftBattle = 0;
inline constexpr int kMaxBattleClaims = 64;
inline bool m_gimmickReserveNow = false;
// The dungeons of the room by id, and the queue of moves into and out of them, the same on every client.
inline OrderedMap<int, Ref<MultiPlay_DungeonData>> m_dungeonList;
inline std::vector<DungeonCoroutine> m_coroutineList;
inline bool m_dungeonCoroutineNow = false;

inline int m_roomIndex = -1;
inline std::vector<int> m_assignIdxQue;
inline bool m_assignIdxNow = false;
inline std::vector<std::pair<int, ValueMap>> m_joinCharaQue;
inline bool m_joinCharaNow = false;
inline std::vector<int> m_leaveCharaQue;
inline bool m_leaveCharaNow = false;
// A join or a leave that a master finished here, which it may then tell the room of once: its line under each name
// that the master may show the player by. A system line of a master's that none of them holds is dropped.
struct OwedLine {
    int master = 0;
    std::vector<std::string> texts;
};
inline std::vector<OwedLine> m_owedLines;
inline std::vector<std::pair<int, int>> m_suspendQueue;
inline bool m_suspendNow = false;

// After a room has been entered; during the repair of a lost connection it keeps what the room still holds.
void Init();
void Clear();
void ClearMemberState();

// Saved by a party member's DF. −1 when nothing was saved or the state is out of range.
int GetMemberState(eMemberSaveState state, int index);
void SetMemberState(eMemberSaveState state, int index, int value);
// Abnormal states by their number; 0 when nothing was saved.
int GetMemberState(int abnormalState, int index);
void SetMemberState(int abnormalState, int index, int value);

// Appends a chat line, forgetting the oldest beyond kMaxChatLines.
void AddChat(ChatLine line);

}  // namespace SyncData_MultiPlay
