// MultiPlay_BattleCharaData: one player taking part in a battle, kept in the battle record's participant list.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/list.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "game/core/state/game_state_manager.h"
#include "game/multiplayer/room/photon_view_sync_data.h"

class MultiPlay_CharaData;
class MultiPlay_InventoryInfo;
struct BattleJoin;
struct BattleStart;
struct BattleUseSkill;
struct ResponseDataCommon;

class MultiPlay_BattleCharaData : public PhotonView_SyncData {
public:
    explicit MultiPlay_BattleCharaData(int charaID) { SetCharaID(charaID); }
    explicit MultiPlay_BattleCharaData(const std::string& json) { UpdateFromJson(json); }

    int CharaID() const { return GetInt("ID"); }
    void SetCharaID(int value) { SetData("ID", value); }
    // The last turn this player has finished playing.
    int BattleLogTurn() const { return GetInt("LT"); }
    void SetBattleLogTurn(int value) { SetData("LT", value); }
    int LockOnMember() const { return GetInt("LM"); }
    void SetLockOnMember(int value) { SetData("LM", value); }
    bool IsOwner() const { return GetBool("IO"); }
    void SetIsOwner(bool value) { SetData("IO", value); }
    bool IsBurst() const { return GetBool("IB"); }
    void SetIsBurst(bool value) { SetData("IB", value); }
    bool IsEscape() const { return GetBool("IE"); }
    void SetIsEscape(bool value) { SetData("IE", value); }
    bool IsActive() const { return !IsEscape(); }
    bool EscapeReserve() const { return GetBool("ER"); }
    void SetEscapeReserve(bool value) { SetData("ER", value); }
    int NowStrategy() const { return GetInt("NST", static_cast<int>(eStrategyKind::eNone)); }
    void SetNowStrategy(int value) { SetData("NST", value); }
    int BeforeStrategy() const { return GetInt("BST"); }
    void SetBeforeStrategy(int value) { SetData("BST", value); }

    // The player's record in the room; looked up again while it has not arrived.
    Ref<MultiPlay_CharaData> CharaData();

    // The items the player may use in this battle, by instance id; null until filled.
    OrderedMap<int64_t, Ref<MultiPlay_InventoryInfo>> RckList;
    // Instance ids of the items used in this battle.
    List<int64_t> useItemList = List<int64_t>::Empty();
    List<int> killEnemyList = List<int>::Empty();
    // The steals of the battle, by enemy index, reported with the finish.
    OrderedMap<int, Ref<BattleUseSkill>> StealEtherList;

    // The local player's own reply that opened or joined the battle, with its common block; never synced.
    Ref<BattleStart> m_startResponse;
    Ref<BattleJoin> m_joinResponse;
    Ref<ResponseDataCommon> m_startCommon;

    void ClearUpdateSyncData() override;
    bool HasDirtyItem() const;

private:
    Ref<MultiPlay_CharaData> m_charaData;
};
