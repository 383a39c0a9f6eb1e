// PhotonView_MultiPlay: the room's one object, through which all its traffic passes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/ordered_map.h"
#include "engine/base/value.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class MultiPlay_BattleData;
class MultiPlay_BattleMemberData;
class MultiPlay_CharaData;
class MultiPlay_EnemyData;
class MultiPlay_FieldEffectData;
class MultiPlay_GimmickData;
class MultiPlay_AlchemyData;
class MultiPlay_QuestData;
struct EnemySpot;
struct GimmickSpot;
enum class RoomTarget;
class MultiPlay_DungeonData;
struct FieldData;
struct RpcCharaData;
struct AIItemInfo;
struct InventoryList;
struct ManualItemInfo;
struct PartyMember;

class PhotonView_MultiPlay : public Component {
public:
    enum class ESyncKind { Chara, Enemy, Battle, Gimmick, Dungeon, Effect, EnumMax };

    static constexpr const char* sc_strTemplate = "Game/MultiPlay/PhotonView_MultiPlay";
    static constexpr float c_livingCheckTime = 1.0f;
    static constexpr float c_livingRestTimeMax = 10.0f;
    static constexpr float c_notCharaWaitMax = 15.0f;
    // How long a place that this master gave may stand before its player's join comes: a field loads in a second, on
    // a machine loaded many times over too. A place not taken up by then is taken back, and given again as its join
    // comes; meanwhile its player gets no other place, so that one that asks and never joins holds no seat for long.
    static constexpr float c_untakenPlaceWaitMax = 60.0f;
    static constexpr float c_takenBackWithheldMax = 300.0f;
    static constexpr int m_syncCountMax = 10;
    static constexpr float sr_checkPlayerTimeMax = 5.0f;
    static constexpr int m_spawnEnmMax = 2;
    static constexpr int m_spawnGimMax = 2;
    static constexpr float m_effectRemoveCheckTimeMax = 10.0f;
    static constexpr float m_gimmickRemoveChackTimeMax = 5.0f;
    static constexpr float kItemReach = 2.0f;

    // --- The room (photon_view_multi_play.cpp)

    static bool IsFixedPlayerRoomIndex(int playerId);
    static Ref<class MultiPlay_RoomData> RoomData();
    // The room player whose room index is that, or null.
    static const struct RoomPlayer* GetCharaDataFromRoomIndex(int roomIndex);
    static int SearchFreeRoomIndex();
    static void SetRoomIndexHash(int playerId, int roomIndex);
    static void RemoveRoomIndexHash(int playerId);
    static void UpdateUserIdList();

    // Membership queues.
    static void Send_FinishRoomIndex(int playerId);
    static void Send_JoinRoom(int key, const ValueMap& obj);
    static void Send_FinishJoinRoom(int key);
    static void Send_LeaveRoom(int playerId);
    static void Send_FinishLeaveRoom(int playerId);
    void Receive_SetRoomIndex(Bytes payload, int sender);
    void Receive_FinishRoomIndex(Bytes payload, int sender);
    void Receive_JoinRoom(Bytes payload, int sender);
    void Receive_FinishJoinRoom(Bytes payload, int sender);
    void Receive_LeaveRoom(Bytes payload, int sender);
    void Receive_FinishLeaveRoom(Bytes payload, int sender);
    // The suspend queue holds at most one request; no call of the room brings one, so only the game itself fills it.
    // Its calls to the others carry nothing.
    static void Send_SuspendRequest(int sendCharaId, int suspendCharaId);
    static void Send_FinishSuspend(int sendCharaId, int suspendCharaId);
    static void Send_ExistKey(int suspendCharaId);
    static void Receive_SuspendRequest(int sendCharaId, int suspendCharaId);
    static void Receive_FinishSuspend(int sendCharaId, int suspendCharaId);
    void UpdateRoomQueue();

    // Heartbeat.
    void Send_Living();
    void Send_NotCharaExist();
    void Receive_Living(Bytes payload, int sender);
    void Receive_NotCharaExist(Bytes payload, int sender);
    void ArraivalCheck(bool existCharaMA);
    int GetMostArrivalCharaID() const;

    // Records, chat, clock.
    static void Send_CharaData(int key, const ValueMap& dict, int targetId);
    void Receive_CharaData(Bytes payload, int sender);
    static void Send_ChatData(int type, const std::string& text, int situation);
    void Func_ChatData(Bytes payload, int sender);
    static void Send_DayTime(float daytime);
    static void Send_Time();
    void Func_DayTime(Bytes payload, int sender);
    void Func_RainTime(Bytes payload, int sender);
    static void Send_RoomData(const ValueMap& obj);
    void Receive_RoomData(Bytes payload, int sender);
    static void Send_InformationMessage(const std::string& msg);
    void Receive_InformationMessage(Bytes payload, int sender);

    // Sync scheduler.
    void SyncData();
    void SyncData(ESyncKind kind);
    // How many changes of the kind wait to be sent, counted up to 11 at most.
    int GetCharaUpdateCount() const;
    int GetEnemyUpdateCount() const;
    int GetBattleUpdateCount() const;
    int GetGimmickUpdateCount() const;
    int GetDungeonUpdateCount() const;
    int GetEffectUpdateCount() const;
    // Sends the kind's changed records, each as its own call, and clears their change marks.
    void SyncCharaData();
    void SyncEnemyData();
    void SyncBattleData();
    void SyncGimmickData();
    void SyncDungeonData();
    void SyncEffectData();
    void Send_All(int targetId);
    void CountTime();

    // Players.
    void UpdateChara();
    void CharaRemoveCheck();
    void CheckPlayer();

    // While the room object exists.
    static bool IsEnabled();
    // Whether the player is in a room: the same test, since solo play runs through an offline room.
    static bool IsMultiPlay() { return IsEnabled(); }
    // The local player's number in the room.
    static int PlayerID();
    // Asks the master for a place in the room, 0 to 3.
    static void Send_SetRoomIndex();
    static bool IsFixedRoomIndex();
    // The server's room id has been written into the room.
    static bool IsFixedRoomId();
    static void SetRoomInfoLocal();
    static int CurrentRoomIndex();
    // The place in the room of that player, or -1 while it has none.
    static int GetRoomIndex(int playerId);
    static int64_t RoomID();
    // After a map has loaded: the player's own record and the field's synced state.
    static void Init(Ref<FieldData> fieldData, bool changeStage);
    // Tells the others that a player starts or ends a warp.
    static void Send_CharaWarpSwitch(int charaID, bool sw);
    // Suspending and resuming the updates of players, enemies and gimmicks.
    static bool IsCharaUpdate();
    static void SetIsCharaUpdate(bool update);
    static void SetIsEnemyUpdate(bool update);
    static void SetIsGimmickUpdate(bool update);
    // The dungeon the player is in, or null.
    static Ref<MultiPlay_DungeonData> CurrentDungeon();
    // The room's players by number.
    static OrderedMap<int, Ref<MultiPlay_CharaData>>& CharaList();
    // Null when the room has no such player or battle.
    static Ref<MultiPlay_CharaData> GetCharaDataFromID(int id);
    static Ref<MultiPlay_BattleData> GetBattleData(int battleID);

    // --- Dungeons (photon_view_dungeon.cpp). Each move starts a routine of the room object and returns at once.
    static void DungeonEnter(int dungeonID, int floor);
    static void DungeonEnter(int areaId, int stageId, int spawnId, int dungeonID, int floor);
    static void GoDungeonFloor(int floor);
    static void DungeonAddFloor(int add);
    static void ExitDungeon(int areaId, int stageId, int spawnId, bool multi, bool storeMulti);
    // The own player's floor of the dungeon, 0 outside.
    static int CurrentFloor();
    static OrderedMap<int, Ref<MultiPlay_DungeonData>>& DungeonList();

    // The records of the dungeons: deltas, a request for a whole record and the answer meant for its asker.
    static void Send_DungeonData(int key, const ValueMap& obj, int targetId);
    static void Send_RequestDungeonData(int key, int playerId);
    static void Send_PerfectDungeonData(int key, int playerId, const ValueMap& obj);
    void Receive_DungeonData(Bytes payload, int sender);
    void Receive_RequestDungeonData(Bytes payload, int sender);
    void Receive_PerfectDungeonData(Bytes payload, int sender);
    // Forgets the dungeons that nobody stands in and the server no longer has.
    static void DungeonRemoveCheck();
    // After a player has left a floor: its enemies pass to another player there, or the floor is given up.
    static void UpdateDungeonSyncData_OnRemoveFloor(int charaId, int oldDungeonID, int oldDungeonFloor);

    // The room-wide queue of dungeon moves: one runs at a time, started by the master.
    static void Send_Dungeon(int charaID, int dungeonID, int dungeonFloor, bool fieldDungeon, int areaId, int stageId,
                             int spawnId);
    static void Send_DungeonExit(int charaID, int dungeonID, int dungeonFloor, int stageID);
    static void Send_CoroutineStart(int kind, int charaId, int dungeonId, int floorId);
    static void Send_CoroutineEnd(int kind, int charaId, int dungeonId, int floorId);
    void Receive_Dungeon(Bytes payload, int sender);
    void Receive_DungeonExit(Bytes payload, int sender);
    void Receive_CoroutineStart(Bytes payload, int sender);
    void Receive_CoroutineEnd(Bytes payload, int sender);
    void DungeonCoroutineProc();

    // The loading gauge of a move into a floor and out of a dungeon.
    enum class eDungeonEnterProgress { FloorRemove, ClearField, DungeonReady, FloorEnter, LoadBGM, EnumMax };
    enum class eDungeonExitProgress {
        FloorRemove,
        ClearField,
        DungeonRemove,
        DungeonReady,
        FieldReload,
        LoadBGM,
        CreateField,
        SpawnerList,
        EnumMax
    };
    static float GetLoadProgress(eDungeonEnterProgress kind, float insideProgress);
    static float GetLoadProgress(eDungeonExitProgress kind, float insideProgress);
    static float GetLoadProgress(float prevProgressMax, float nowProgressMax, float insideProgress);
    static void SetFieldMusic(bool enable, int id, bool dungeon, bool parts);
    static void InitSunlightFilter2PartsDungeon(int df);
    static void InitSunlightFilter2Dungeon(int df, int floor);
    static constexpr float m_dungeonRemoveChackTimeMax = 10.0f;
    // How long a move waits for its floor before it gives up, and how long for a seed that a player on the floor
    // still has to send.
    static constexpr float sc_fDungeonReadyWaitMax = 120.0f;
    static constexpr float sc_fExistSeedWaitMax = 10.0f;

    // The player's own synced record, or null.
    static Ref<MultiPlay_CharaData> CurrentCharaData();
    // Whether this client computes the room's state.
    static bool IsMasterClient();
    // Hands the master's rain time to the others.
    static void Send_RainTime(float time);
    // Whether the room is shared with others, rather than played alone.
    static bool IsMultiMode();
    // Whether the player stands in a generated dungeon.
    static bool IsDungeon();
    // Marks dead every enemy that exists only online.
    static void KillOnlyOnlineEnemy();
    // Has every enemy refresh its name label.
    static void EnemyInfoUpdate();
    // Has every room player refresh the name over its head, after a block or an unblock.
    static void UpdateFieldName();

    // What the room object costs: its frames' logic time and the record deltas it sent; and the gimmicks it granted
    // as the room's master.
    struct Figures {
        int64_t frames = 0;
        double logicSeconds = 0;
        double logicMaxSeconds = 0;
        int64_t deltas = 0;
        int64_t deltaBytes = 0;
        int64_t gimmickGrants = 0;
    };
    static Figures& GetFigures();
    static void CountDelta(std::size_t bytes);

    // --- Players, enemies, gimmicks and effects of the field (field_sync_calls.cpp, field_sync_update.cpp)

    static bool IsSameAreaChara(const MultiPlay_CharaData& chara);
    static bool IsSameArea(int dungeonID, int dungeonFloor);
    static bool IsSameDate(int date);
    static Ref<MultiPlay_CharaData> GetCharaDataFromUserID(int64_t id);
    static int GetRoomPlayerNum();
    static Ref<MultiPlay_CharaData> GetNearCharaData(Vec3 pos);
    // The other players in a dungeon, up to the first one on that floor.
    static List<Ref<MultiPlay_CharaData>> CheckExistDungeonFloor(int dungeonId, int floor, bool& existFloor);
    static void ChangeLeader(int charaID, int leaderDF);
    static void Send_CharaWarpFlag(int charaID, bool flag);
    void Receive_CharaWarpFlag(Bytes payload, int sender);
    void Receive_CharaWarpSwitch(Bytes payload, int sender);
    static void Send_CharaDungeonReady(int charaID, bool ready);
    void Receive_CharaDungeonReady(Bytes payload, int sender);
    static void Send_UpdateAbnormalState(int charaID);
    void Receive_UpdateAbnormalState(Bytes payload, int sender);
    static void Send_CharaAnimation();
    void Receive_CharaAnimation(Bytes payload, int sender);
    static void Send_CharaItemUse(int charaID, const List<float>& healHpRate, const List<int>& healState, int useType,
                                  int range, bool others);
    void Receive_CharaItemUse(Bytes payload, int sender);
    // Heals the members of one record: all of them, or the weakest first.
    static void MemberHeal(MultiPlay_CharaData& chara, const List<float>& HPRateList, const List<int>& stateList,
                           int useType, int range);
    static void Send_CreateCharaEffect(int charaID, int effectId, Vec3 localOffset, int soundId);
    void Receive_CreateCharaEffect(Bytes payload, int sender);
    static void Send_RemoveCharaEffect(int charaID, int effectId, int soundId);
    void Receive_RemoveCharaEffect(Bytes payload, int sender);
    static void Send_RequestProfile(int charaID, int requesterCharaID);
    void Receive_RequestProfile(Bytes payload, int sender);
    // The leader's equipment sets and the inventory entries behind them, to one player; null for no leader.
    static void Send_MyProfile(int charaID, int targetCharaID, const Ref<PartyMember>& leader);
    void Receive_MyProfile(Bytes payload, int sender);
    // What the others answered is kept in multi_play_profile.h.

    // Shared and local field enemies.
    static OrderedMap<int64_t, Ref<MultiPlay_EnemyData>>& EnemyList();
    static OrderedMap<int64_t, Ref<MultiPlay_EnemyData>>& EnemyLocalList();
    static Ref<MultiPlay_EnemyData> GetEnemy(int no, int dungeonId, int floorId, int date, bool local);
    static void CrearEnemyList();
    static Ref<MultiPlay_EnemyData> GetNearEnemyData(Vec3 pos);
    static void RemoveLocalEnemy(const List<Ref<EnemySpot>>& enemySpot);
    static bool IsEnemyUpdate();
    static void SetEnemySpot(const List<Ref<EnemySpot>>& list, bool onlyMaster, int dungeonID, int floorId, int date);
    static void SetGimmickSpot(const List<Ref<GimmickSpot>>& list, bool onlyMaster, int dungeonID, int floorId,
                               int date, bool remake);
    static void Send_EnemyData(int64_t key, const ValueMap& values, int targetId);
    void Receive_EnemyData(Bytes payload, int sender);
    static void Send_EnemyCheck(int64_t enemyId);
    void Receive_EnemyCheck(Bytes payload, int sender);

    // Effects at players.
    static OrderedMap<int, Ref<MultiPlay_FieldEffectData>>& EffectList();
    void CheckRemoveEffect();
    static void Send_EffectData(int key, const ValueMap& values, int targetId);
    void Receive_EffectData(Bytes payload, int sender);
    static void Send_RequestEffectData(int key, int playerId);
    void Receive_RequestEffectData(Bytes payload, int sender);
    static void Send_PerfectEffectData(int key, int playerId, const ValueMap& values);
    void Receive_PerfectEffectData(Bytes payload, int sender);

    // Shared gimmicks and their reservations.
    static OrderedMap<int64_t, Ref<MultiPlay_GimmickData>>& GimmickList();
    static bool IsGimmickUpdate();
    static bool IsSameAreaGimmick(const MultiPlay_GimmickData& gimmick);
    void GimmickRemoveCheck();
    static void Send_GimmickData(int64_t key, const ValueMap& values, int targetId);
    void Func_GimmickData(Bytes payload, int sender);
    static void Send_RequestGimmickData(int64_t key, int playerId);
    void Receive_RequestGimmickData(Bytes payload, int sender);
    static void Send_PerfectGimmickData(int64_t key, int playerId, const ValueMap& values);
    void Receive_PerfectGimmickData(Bytes payload, int sender);
    static void Send_GimmickReserveListAdd(const Ref<MultiPlay_GimmickData>& data, int charaID);
    static void Send_GimmickReserveListRemove(int64_t gimmickID, int charaID);
    static void Send_GimmickExec(int charaID, const Ref<MultiPlay_GimmickData>& data);
    void Func_GimmickReserveListAdd(Bytes payload, int sender);
    void Func_GimmickReserveListRemove(Bytes payload, int sender);
    void Func_GimmickExec(Bytes payload, int sender);
    void GimmickReserveProc();

    // Co-op syntheses by their host's number (photon_view_alchemy.cpp); null when that player hosts none.
    static OrderedMap<int, Ref<MultiPlay_AlchemyData>>& AlchemyList();
    static Ref<MultiPlay_AlchemyData> GetAlchemyDataFromCharaID(int charaID);
    // Only for the own player, with keywords inside their lists.
    static void StartAlchemy(int charaID, int keyword1, int keyword2, int keyword3);
    static void StartAlchemyMaterialSelect(int ownerID, int index, int charaID);
    // A claim goes to all through the server, the sender too; a synthesis's record to the others.
    static void Send_AlchemyMaterialSelectStart(int key, int index, int charaID);
    // To one player only when `targetActor` is above 0.
    static void Send_AlchemyData(int key, const ValueMap& obj, bool bNew, int targetActor = 0);
    // Hands a player whose join has just been served the synthesis that this client hosts, whole.
    static void ServeAlchemyData(int actor);
    void Receive_AlchemyData(Bytes payload, int sender);
    void Receive_AlchemyData_Update(Bytes payload, int sender);
    void Receive_AlchemyMaterialSelectStart(Bytes payload, int sender);
    // Forgets the syntheses whose host has gone, and gives up the slots of members who have gone.
    static void UpdateAlchemy();
    // Sends what this client wrote of each synthesis.
    static void SyncAlchemyData();
    // Shared quests, which the room never registers.
    static Ref<MultiPlay_QuestData> GetQuestDataFromDF(int df);
    // A new record of the quest, kept nowhere.
    static Ref<MultiPlay_QuestData> AddQuest(int df);
    static void QuestOrder(int df, int charaID);
    // To all: the sender's own handler at once, the others' through the server.
    static void Send_QuestOrder(int df, int charaID);
    static void QuestDelivery(int df, int charaID, int count);
    static void QuestSubjugation(int df, const List<int>& charaIDList, int count);
    // A quest's record to the others: new, or what changed.
    static void Send_QuestData(int key, const ValueMap& obj, bool bNew);
    void Receive_QuestData(Bytes payload, int sender) {}
    void Receive_QuestData_Update(Bytes payload, int sender) {}
    void Receive_QuestOrder(Bytes payload, int sender) {}

    // The per-frame runs of enemies, gimmicks and effects.
    void UpdateEnemy();
    void UpdateEnemyLocal();
    void UpdateGimmick();
    void UpdateEffect();

    // --- Battles (battle_room_calls.cpp)

    // The room object while it exists.
    static Handle<PhotonView_MultiPlay> SharedInstance();
    // A call by name on the room object; false when there is no room object or nothing was sent.
    static bool RPC(std::string_view method, RoomTarget target, const Bytes& payload, int targetActor = 0);

    // Lookups in the room's battle table, in its order; null when nothing matches.
    static Ref<MultiPlay_BattleData> GetBattleDataFromCharaID(int charaID, bool checkResult);
    static Ref<MultiPlay_BattleData> GetBattleDataFromChara(const Ref<MultiPlay_CharaData>& chara);
    static Ref<MultiPlay_BattleData> GetBattleDataFromCharaIDContinue(int charaID);
    static Ref<MultiPlay_BattleData> GetBattleDataFromCharaIDContinueDecide(int charaID);
    static Ref<MultiPlay_BattleData> GetBattleDataFromEnemyID(int64_t enemyID, bool isLocal, bool checkResult);

    // The battles' share of the room object's frame: every client keeps its loaded flag; the master builds the next
    // turn of each battle whose participants are ready and have all played the current one.
    static void UpdateBattle();
    // The next turn of the battle as the master would write it now, without the turn count moving on.
    static std::string GetBattleLog(const Ref<MultiPlay_BattleData>& battle);
    // The fight sounds of other players' battles: false mutes and stops them while a scenario plays, true lets them
    // sound again.
    static void SetPokaPokaVolume(bool enable);

    // The encounter: a new battle of the local player against a field enemy, created and sent to the room; then the
    // event that asks the game server for the battle, fills the record from its reply and switches to the battle area.
    // Fills the participant's battle items from a start or join reply's inventory.
    static void UpdateRckList(const Ref<MultiPlay_BattleData>& battleData, const Ref<MultiPlay_CharaData>& chara,
                              const Ref<InventoryList>& inventory, const List<Ref<AIItemInfo>>& ai,
                              const List<Ref<ManualItemInfo>>& manual);
    static void Send_BattleEncountLocal(Ref<MultiPlay_CharaData> chara, int64_t enemyId, int enemyNo, bool isStrike,
                                        bool localFlag);
    // The field encounter of a player with a field enemy: a boss sounds its warning, then the battle is made.
    static void BattleEncountLocal(const Ref<MultiPlay_CharaData>& chara, const Ref<MultiPlay_EnemyData>& enemy,
                                   bool localFlag);
    // A claim of a shared enemy for a battle, to every client through the server, so that all meet the claims in one
    // order and the first claim of an enemy wins on every client.
    static void Send_BattleEncount(const Ref<MultiPlay_CharaData>& chara, const Ref<MultiPlay_EnemyData>& enemy);
    // The player who holds the shared enemy: the owner of the battle against it, or the first claimant while that
    // battle is on its way; 0 when it is free.
    static int GetBattleClaim(int64_t enemyID);
    // The field enemy of the room's shared table with that id, or null.
    static Ref<MultiPlay_EnemyData> GetEnemyDataFromID(int64_t id);
    // Asks the master to take `chara` into the battle of `other`; nothing while `chara` fights a battle.
    static void Send_BattleJoin(const Ref<MultiPlay_CharaData>& chara, const Ref<MultiPlay_CharaData>& other);
    // How long a claim holds its enemy without the claimant's battle.
    static constexpr float kBattleClaimSeconds = 10.0f;
    static Routine Event_BattleEncount(Ref<MultiPlay_BattleData> battleData);
    // The battle that a scenario orders, against an enemy given by number.
    static Routine BattleEncountLocal(int enemyId, int enemyNo, bool isStrike, bool isBoss, bool localFlag);

    // A battle record whole (`bNew`) or as a delta, to all others or, with a target, to that player alone.
    static void Send_BattleData(int key, const ValueMap& obj, bool bNew, int targetId);
    void Receive_BattleData(Bytes payload, int sender);
    void Receive_BattleData_Update(Bytes payload, int sender);
    void Receive_BattleJoin(Bytes payload, int sender);
    static void Send_BattleTurn(const Ref<MultiPlay_BattleData>& battle, const Ref<MultiPlay_CharaData>& chara,
                                int turn);
    void Func_BattleTurn(Bytes payload, int sender);
    static void Send_BattleStrategy(int battleID, int charaID, int strategy, bool isReset);
    void Func_BattleStrategy(Bytes payload, int sender);
    static void Send_BattleInterruptSkill(const Ref<MultiPlay_BattleMemberData>& member, int skillListID);
    void Func_BattleInterruptSkill(Bytes payload, int sender);
    static void Send_BattleInterruptSkillCancel(const Ref<MultiPlay_BattleMemberData>& member);
    void Func_BattleInterruptSkillCancel(Bytes payload, int sender);
    static void Send_BattleInterruptItem(int charaID, int itemListID, int df);
    void Func_BattleInterruptItem(Bytes payload, int sender);
    static void Send_BattleInterruptItemCancel(int charaID);
    void Func_BattleInterruptItemCancel(Bytes payload, int sender);
    static void Send_BattleUseItem(int charaID, int64_t itemID);
    void Func_BattleUseItem(Bytes payload, int sender);
    // To every client, or, with a target, to that player alone.
    static void Send_BattleStartSkill(int index, int skillID, int targetId = -1);
    void Func_BattleStartSkill(Bytes payload, int sender);
    static void Send_ZoneChange(int index, int zoneID);
    void Func_ZoneChange(Bytes payload, int sender);
    static void Send_BattleEscapeRemove(int charaID, int uniqueID);
    void Func_BattleEscapeRemove(Bytes payload, int sender);
    static void Send_BattleTurnCountUpdate(int charaID, int count);
    void Func_BattleTurnCountUpdate(Bytes payload, int sender);
    static void Send_BattleContinue(int charaID, bool cont, int df);
    void Func_BattleContinue(Bytes payload, int sender);
    static void Send_BattleContinueJoin(int charaID);
    void Func_BattleContinueJoin(Bytes payload, int sender);
    void Receive_BattleEncount(Bytes payload, int sender);

protected:
    void OnWake() override;
    void OnUpdate() override;
    void OnAppPause(bool paused) override;
    void OnDestroy() override;

private:
    void TakeOwnBattleValues(const RpcCharaData& call, int sender);
    // The dungeon moves and their steps.
    void UpdateDungeon();
    Routine DungeonInit(int charaID, int dungeonID, int dungeonFloor, bool fieldDungeon, int areaId, int stageId,
                        int spawnId);
    Routine DungeonEnd(int charaID, int dungeonID, int dungeonFloor, int stageID);
    Routine APIDungeonCreate(Ref<MultiPlay_CharaData> charaData, int dungeonID);
    Routine CreateDungeon(Ref<MultiPlay_CharaData> charaData, Ref<MultiPlay_DungeonData> dungeonData, int dungeonID,
                          int dungeonFloor, int dungeonSeed, bool existFloor);
    Routine CreateFieldDungeon(Ref<MultiPlay_CharaData> charaData, int areaId, int stageId, int spawnId);
    Routine APIDungeonFloorCreate(Ref<MultiPlay_CharaData> charaData, int dungeonID, int dungeonFloor);
    Routine Event_DungeonEnter(Ref<MultiPlay_CharaData> charaData, int dungeonID, int dungeonFloor);
    Routine Event_FieldDungeonEnter(Ref<MultiPlay_CharaData> charaData, int areaID, int stageID, int spawnId,
                                    int dungeonID, int dungeonFloor);
    Routine DungeonEnterReady(Ref<MultiPlay_CharaData> charaData, int dungeonID, int dungeonFloor, bool fieldDungeon,
                              int areaId, int stageId, int spawnId, bool isParts);
    Routine DungeonEnterReady2(Ref<MultiPlay_CharaData> charaData, bool fieldDungeon, int areaId, int stageId,
                               int dungeonId, int dungeonFloor, int date, bool isParts);
    Routine DungeonFloorRemoveAPI(int oldDungeonID, int oldDungeonFloor, int charaId);
    Routine DungeonFloorEnterAPI(int dungeonID, int dungeonFloor, int date, int charaId);
    Routine Event_DungeonExit(Ref<MultiPlay_CharaData> charaData, int areaID, int stageID, int spawnID, bool multi,
                              bool storeMulti);
    // Waits for the own floor to stand, at most sc_fDungeonReadyWaitMax; false when it did not.
    Routine WaitDungeonReady(Ref<MultiPlay_CharaData> charaData, bool enter, Ref<bool> ready);
    void ResumeUpdates();
    void OnPlayerLeft(int actor);
    void OnMasterSwitched(int actor, std::string name);
    void OnPlayerActiveChanged(int actor);
    void RoomIndexProc();
    void UntakenPlaceProc();
    // The user a player plays, as the room server vouches, else its number: what a place taken back is withheld from.
    static int64_t PlaceHolderKey(int playerId);
    void JoinRoomCharaProc();
    void LeaveRoomCharaProc();
    // A leaver's dungeon is given up once someone who stays is outside it, and its floor passes to whoever stays.
    static void LeaveDungeonOfLeaver(int leaverId, const MultiPlay_CharaData& leaver);
    void SuspendCharaProc();
    int UpdateCount(ESyncKind kind) const;
    void SendChanged(ESyncKind kind);

    // The places this master gave whose join has not come, and how long each has stood.
    OrderedMap<int, float> m_untakenPlaceTime;
    struct TakenBack {
        int index = 0;
        int actor = 0;      // the player it was given to
        int times = 1;      // how many places of that user were taken back, since the first
        bool away = false;  // that player has dropped or left since
        float time = 0;
    };
    // The places taken back, by PlaceHolderKey: the index to give again with the join, and how long since the last.
    OrderedMap<int64_t, TakenBack> m_takenBackPlace;
    float m_livingCheckWait = 0;
    OrderedMap<int, float> m_livingTimeDic;
    OrderedMap<int, float> m_notCharaTimeDic;
    bool m_afterSuspend = false;
    std::array<int, static_cast<int>(ESyncKind::EnumMax)> m_syncCounterAry{};
    int m_timeKind_Log = 0;
    int m_charaUpdate = 0;
    int m_enemyUpdate = 0;
    int m_gimmickUpdate = 0;
    int m_spawnEnmNow = -2;
    int m_spawnGimNow = -2;
    float m_effectRemoveCheckTime = 0;
    float m_gimmickRemoveCheckTime = 0;
    float m_dungeonRemoveCheckTime = 0;
    float m_checkPlayerTime = 0;
    int64_t m_roomID = -1;
    bool m_isFirstFrame = true;
};
