// MultiPlay_CharaData: the synced record of one player in a room: where the avatar stands and faces, how fast it
// walks, which area, dungeon and floor the player is in, the party and the state. The own record is written here every
// frame and travels to the others as deltas; the others' records drive their avatars.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "game/multiplayer/room/photon_view_sync_data.h"
#include "game/ui/button_kind.h"

class DialogCommon;
class Game_Chara_MA_MultiPlay;
class MultiPlay_AlchemyData;
class MultiPlay_BattleData;
class MultiPlay_CharaMemberData;
class SceneObject;

class MultiPlay_CharaData : public PhotonView_SyncData {
public:
    enum class eCharaAccess { Leave, Dungeon, Battle, EnumMax };

    static constexpr const char* sc_strTemplate = "Game/Chara/Chara_MA_MultiPlay";
    static constexpr float kRotationThreshold = 0.001f;
    // What a player is told who comes to join a battle that has ended.
    static constexpr const char* sc_battleOver = "このバトルは終了しました";
    // How long after that notice closes the player meets no enemy, as after a join that failed.
    static constexpr float sc_battleOverWait = 5.0f;
    // Red, yellow, green, cyan and pink marks, by room index.
    static constexpr std::array<uint32_t, 5> sc_markColors{0xff914a, 0xffd800, 0x9bff4a, 0x4af0ff, 0xff90ee};

    // The most characters of a player's name, as enrolment takes it.
    static constexpr int sc_longestName = 10;
    // What a blocked player is shown as, in place of its name.
    static constexpr const char* sc_blockedName = "ブロックユーザー";

    MultiPlay_CharaData() = default;
    // The own record.
    MultiPlay_CharaData(int id, int date) {
        SetID(id);
        SetDate(date);
    }
    // A record received whole or in part.
    explicit MultiPlay_CharaData(const ValueMap& dictionary) { UpdateFromDictionary(dictionary); }

    // --- Synced
    int ID() const { return GetInt("ID"); }
    void SetID(int value) { SetData("ID", value); }
    int Date() const { return GetInt("DT"); }
    void SetDate(int value) { SetData("DT", value); }
    Vec3 Position() const { return GetVector3("PO"); }
    void SetPosition(Vec3 value) { SetData("PO", value); }
    // The player's client has told where it stands.
    bool HasPosition() const { return HasKey("PO"); }
    float RotationY() const { return GetFloat("RO"); }
    void SetRotationY(float value) { SetData("RO", value, kRotationThreshold); }
    float AnimeSpeed() const { return GetFloat("AS"); }
    void SetAnimeSpeed(float value) { SetData("AS", value, kRotationThreshold); }
    int64_t UserID() const { return GetLong("UID"); }
    void SetUserID(int64_t value) { SetData("UID", value); }
    int LeaderDF() const { return GetInt("LD"); }
    void SetLeaderDF(int value) { SetData("LD", value); }
    int AreaKind() const { return GetInt("AK"); }
    void SetAreaKind(int value) { SetData("AK", value); }
    bool IsOnBoat() const { return GetBool("IOB"); }
    void SetIsOnBoat(bool value) { SetData("IOB", value); }
    Text Name() const { return GetString("NM"); }
    void SetName(Text value) { SetData("NM", value); }
    int DungeonID() const { return GetInt("DI"); }
    void SetDungeonID(int value) { SetData("DI", value); }
    int FloorID() const { return GetInt("FI"); }
    void SetFloorID(int value) { SetData("FI", value); }
    int DungeonDifficulty() const { return GetInt("DD"); }
    void SetDungeonDifficulty(int value) { SetData("DD", value); }
    // 0 none, 1 while the alchemy screen is open, 2 while the gate map is open.
    int MotionID() const { return GetInt("MO"); }
    void SetMotionID(int value) { SetData("MO", value); }
    bool IsLeaving() const { return GetBool("ILE"); }
    void SetIsLeaving(bool value) { SetData("ILE", value); }
    bool IsFloorRemoving() const { return GetBool("IFR"); }
    void SetIsFloorRemoving(bool value) { SetData("IFR", value); }
    int AreaID() const { return GetInt("AI"); }
    // The battle, by its Index, that this player has said yes to, until it is in that battle or the join has failed;
    // 0 for none. The master holds that battle's next turn meanwhile.
    int JoiningBattleID() const { return GetInt("JB"); }
    void SetJoiningBattleID(int value) { SetData("JB", value); }
    // The battle, by its Index, last offered to this player, while the player stays near its owner; 0 for none. The
    // master holds nothing for one that has declined the offer.
    int OfferedBattleID() const { return GetInt("JO"); }
    void SetOfferedBattleID(int value) { SetData("JO", value); }
    // The battle, by its Index, whose offer to join stands before this player unanswered; 0 for none. The master holds
    // that battle's next turn a while meanwhile.
    int AskedBattleID() const { return GetInt("JQ"); }
    void SetAskedBattleID(int value) { SetData("JQ", value); }

    // --- Local
    bool IsUpdateInfoUI = true;
    // By party index.
    OrderedMap<int, Ref<MultiPlay_CharaMemberData>> MemberList;
    bool IsDungeonReady = true;
    bool IsDungeonError = false;
    float DungeonReadyProgress = 0;
    // An operation of that kind still works on the record, which keeps it in the room's list.
    bool IsAccess[3] = {false, false, false};
    bool WarpFlag = false;
    bool Send_WarpFlag = false;
    bool WarpSwitch = false;
    bool IsStop = false;
    Ref<MultiPlay_BattleData> TryJoinBattle;
    // The battle this player said yes to, from the answer until the battle is left or the join has failed, held
    // weakly as the one last offered is.
    std::weak_ptr<void> JoiningBattle;
    // The notice that a battle this player came to join has ended, while it stands.
    Handle<DialogCommon> BattleOverNotice;
    // The battle last offered, by its Index (its owner's number) and its record, kept while the player stays near its
    // owner so that an offer once answered does not come again at once. The owner's next battle is a new record under
    // the same Index, and is offered. The record is held weakly: it holds this one through its participants.
    int TryJoinBattleIdLog = 0;
    std::weak_ptr<void> TryJoinBattleLog;
    // The shared enemy that this player has claimed for a battle while the room's answer is on its way, and since
    // when (unscaled seconds).
    int64_t ClaimEnemyID = 0;
    float ClaimTime = 0;
    // The player whose claim won over this player's, whose battle it is offered to join once that stands.
    int ClaimLostTo = 0;
    float ClaimLostTime = 0;
    Handle<Game_Chara_MA_MultiPlay> CharaMA;
    // Seconds in which no encounter is checked.
    float InvisibleTime = 0;
    // The room's master has served this player's join, and the player has the room's records.
    bool IsJoinServed = false;
    // The room was told of this player's entry, or this client found it among the master's records as it came in:
    // only such a player's leave is told. A record that a member sent of itself without joining is none.
    bool IsShownJoined = false;
    void SetInvisibleTime(float seconds) { InvisibleTime = seconds; }

    // --- Export and import, with the party under "Mem"
    ValueMap ToDictionary(bool isUpdate) override;
    void UpdateFromDictionary(const ValueMap& obj) override;
    bool IsUpdateSyncData() const override;
    int GetUpdateCount() const override;
    void ClearUpdateSyncData() override;
    void Init() { MemberList.Clear(); }
    // What the room's master computes of the own party in a battle: each member's HP, the HP before the last change,
    // both skill gauges and the abnormal states, taken from the master's copy of this record. Everything else in the
    // copy is left out, and members the party does not have are not made. Throws VORN::ConvertError, and stores
    // nothing, for a copy that does not fit.
    void UpdateBattleValuesFromDictionary(const ValueMap& obj);
    // Whether a key of a party member's record is one the battle writes.
    static bool IsBattleValueKey(std::string_view key);

    // --- Lookups
    Ref<MultiPlay_CharaMemberData> GetLeaderCharaMemberData() const;
    Ref<MultiPlay_CharaMemberData> GetCharaMemberDataFromDF(int df) const;
    void SaveMemberState();
    bool IsSameArea(int dungeonID, int dungeonFloor) const {
        return DungeonID() == dungeonID && FloorID() == dungeonFloor;
    }
    bool IsSameDate(int date) const { return Date() == date; }
    // Whether the own player has blocked this one; true until the field has fetched the friend list.
    bool IsIgnore() const;

    bool IsActive() const { return !IsLeaving(); }
    bool IsOwner() const;
    // The own record, or one whose player the room's master has given a place: only such a player is shown as one of
    // the room's. A member that sends its record without asking for a place has none.
    bool HasPlace() const;
    Ref<MultiPlay_BattleData> BattleData() const;
    bool IsBattle() const { return static_cast<bool>(BattleData()); }
    int BattleID() const;
    Ref<MultiPlay_BattleData> BattleData_Result() const { return BattleData(); }
    bool IsBattleOrResult() const;
    bool IsRemoveOK() const;
    bool IsDungeon() const { return DungeonID() != 0; }
    // An offer to join a battle is open, or the notice that the battle has ended: the player meets no enemy.
    bool IsTryJoinBattle() const { return TryJoinBattle || BattleOverNotice; }
    bool IsBattleClaim() const { return ClaimEnemyID != 0; }
    // The co-op synthesis this player hosts, or null; IsAlchemy while it is under way.
    Ref<MultiPlay_AlchemyData> AlchemyData() const;
    bool IsAlchemy() const;
    int RoomIndex() const;
    Color MarkColor() const;
    Text DispName() const;
    // Puts the name that the player's user enrolled with in place of what its record says: its own name and that of
    // its hero, the member who goes by the player's name; any other member goes by its character's name. True when
    // something had to change.
    bool KeepEnrolledName(const std::string& name);
    int Level() const;
    int LevelAve() const;
    float GetHPRate() const;

    // --- The avatar (multi_play_chara_update.cpp)
    void UpdateChara();
    void UpdateChara_OthersOnly();
    void CheckAbnormalState();
    bool IsDisp() const;
    // The avatar goes; the record stays.
    void DestroyAvatar();
    bool HasAvatar() const { return static_cast<bool>(CharaMA); }
    // The field's encounter check for the own player; the field enemies' owners decide the rest.
    void EncountCheck();
    // The player's answer to the offer to join the battle of TryJoinBattle.
    void OnJoinBattleAnswer(EButtonKind button);
    // Each frame for the own player, also while the offer holds it still: an offer whose battle ends before it is
    // answered goes, and the player is told that the battle has ended.
    void WithdrawOfferOfEndedBattle();
    // Tells the player that the battle it came to join has ended. No enemy is met while the notice stands, nor for a
    // while after it closes.
    void TellBattleOver();
    // Tells the room which battle this player is on its way into, from its open offer or its join.
    void UpdateJoiningBattleID();
    // The room's answer to this player's claim of a shared enemy: `holder` is the player whose claim stands, 0 when
    // none does. The holder opens the battle; another claimant is offered to join it.
    void OnBattleClaim(int64_t enemyID, int holder);
    // True while a claim waits for the room's answer, or a lost one for the winner's battle: nothing is met then.
    bool WaitForBattleClaim();

private:
    // Offers to join `battle`, or says that it cannot be joined; true when the check ends there.
    bool OfferJoin(const Ref<MultiPlay_BattleData>& battle, const Ref<MultiPlay_CharaData>& owner);
    void CreateChara(const Ref<MultiPlay_CharaMemberData>& leader);
    void MakeCharaModel(const Ref<MultiPlay_CharaMemberData>& leader);
    void SetLeaderUpdateEquipment();
};
