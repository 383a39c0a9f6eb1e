#include "game/multiplayer/room/photon_view_multi_play.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "game/assets/master/master_world.h"
#include "game/core/util/game_define.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/game_sunlight.h"
#include "game/messages/explore/field_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/tutorial/tutorial_manager.h"

COMPONENT(PhotonView_MultiPlay, Component,
          METHODS(Receive_BattleData, Receive_BattleData_Update, Receive_BattleJoin, Func_BattleTurn,
                  Func_BattleStrategy, Func_BattleInterruptSkill, Func_BattleInterruptSkillCancel,
                  Func_BattleInterruptItem, Func_BattleInterruptItemCancel, Func_BattleUseItem, Func_BattleStartSkill,
                  Func_ZoneChange, Func_BattleEscapeRemove))

namespace {

// The dungeon the own player is in, until the room keeps it in its synced records.
Ref<MultiPlay_DungeonData> s_dungeon;
int s_floor = 0;

Ref<MapInfo> FloorMap(int dungeonID, int floor) {
    if (!MasterData::MapInfo) return nullptr;
    return MasterData::MapInfo->FindDungeon(dungeonID).Find(
        [floor](const Ref<MapInfo>& map) { return map->iDungeonFloor == floor; });
}

}  // namespace

void PhotonView_MultiPlay::OnUpdate() {
    CountTime();
}

void PhotonView_MultiPlay::CountTime() {
    if (!Tutorial::IsDone(eTutorial::Main12_QuestClear)) return;
    const float delta = Time::Delta();
    if (!Game_Manager::IsFairyArea())
        Game_Sunlight_TimeManager::SetDayTime(Game_Sunlight_TimeManager::DayTime() + delta);
    const float rain = Game_Sunlight_FilterManager::RainTime();
    if (rain > 0) Game_Sunlight_FilterManager::SetRainTime(rain - delta);
}

bool PhotonView_MultiPlay::IsEnabled() {
    return static_cast<bool>(SceneObject::FindFirst<PhotonView_MultiPlay>());
}

int PhotonView_MultiPlay::PlayerID() {
    return SyncData_MultiPlay::m_playerID;
}

OrderedMap<int, Ref<MultiPlay_CharaData>>& PhotonView_MultiPlay::CharaList() {
    return SyncData_MultiPlay::m_charaList;
}

Ref<MultiPlay_CharaData> PhotonView_MultiPlay::GetCharaDataFromID(int id) {
    return SyncData_MultiPlay::m_charaList.At(id);
}

Ref<MultiPlay_BattleData> PhotonView_MultiPlay::GetBattleData(int battleID) {
    return SyncData_MultiPlay::m_battleList.At(battleID);
}

void PhotonView_MultiPlay::Send_SetRoomIndex() {
    NOT_BUILT();
}

bool PhotonView_MultiPlay::IsFixedRoomIndex() {
    NOT_BUILT();
    return IsEnabled();
}

bool PhotonView_MultiPlay::IsFixedRoomId() {
    return RoomID() != 0;
}

void PhotonView_MultiPlay::SetRoomInfoLocal() {
    NOT_BUILT();
}

int PhotonView_MultiPlay::CurrentRoomIndex() {
    NOT_BUILT();
    return 0;
}

int64_t PhotonView_MultiPlay::RoomID() {
    const Handle<PhotonManager> rooms = PhotonManager::Instance();
    return rooms ? rooms->RoomPropertyLong(GameDefine::GetPhotonHashKey(EPhotonHashKey::eRoomID)) : 0;
}

void PhotonView_MultiPlay::Init(Ref<FieldData> fieldData, bool changeStage) {
    NOT_BUILT();
}

void PhotonView_MultiPlay::Send_CharaWarpSwitch(int charaID, bool sw) {
    NOT_BUILT();
}

bool PhotonView_MultiPlay::IsCharaUpdate() {
    NOT_BUILT();
    return true;
}

void PhotonView_MultiPlay::SetIsCharaUpdate(bool update) {
    NOT_BUILT();
}

void PhotonView_MultiPlay::SetIsEnemyUpdate(bool update) {
    NOT_BUILT();
}

void PhotonView_MultiPlay::SetIsGimmickUpdate(bool update) {
    NOT_BUILT();
}

Ref<MultiPlay_DungeonData> PhotonView_MultiPlay::CurrentDungeon() {
    return s_dungeon;
}

int PhotonView_MultiPlay::CurrentFloor() {
    return s_dungeon ? s_floor : 0;
}

void PhotonView_MultiPlay::DungeonEnter(int dungeonID, int floor) {
    const Ref<MapInfo> map = FloorMap(dungeonID, floor);
    if (!map) return Log::Problem(fmt::format("ダンジョンのフロアがありません: {} {}", dungeonID, floor));
    DungeonEnter(map->iAreaID, map->iStageID, 0, dungeonID, floor);
}

void PhotonView_MultiPlay::DungeonEnter(int areaId, int stageId, int spawnId, int dungeonID, int floor) {
    NOT_BUILT();
    if (const Handle<PhotonView_MultiPlay> room = SceneObject::FindFirst<PhotonView_MultiPlay>())
        room->StartRoutine(room->EnterRoutine(areaId, stageId, spawnId, dungeonID, floor));
}

void PhotonView_MultiPlay::GoDungeonFloor(int floor) {
    if (!s_dungeon || !s_dungeon->Info) return;
    if (floor > 0 && floor <= s_dungeon->MaxFloor()) return DungeonEnter(s_dungeon->ID, floor);
    ExitDungeon(Game_MA_GateManager::s_iLatestAreaId, Game_MA_GateManager::s_iLatestStageId,
                Game_MA_GateManager::s_iLatestSpawnId, IsMultiMode(), true);
}

void PhotonView_MultiPlay::ExitDungeon(int areaId, int stageId, int spawnId, bool multi, bool storeMulti) {
    NOT_BUILT();
    Game_MA_GateManager::SetMultiRequest(multi, storeMulti);
    if (const Handle<PhotonView_MultiPlay> room = SceneObject::FindFirst<PhotonView_MultiPlay>())
        room->StartRoutine(room->ExitRoutine(areaId, stageId, spawnId));
}

// Floors made of map stages: the server is told, and the field moves to the floor's stage.
Routine PhotonView_MultiPlay::EnterRoutine(int areaId, int stageId, int spawnId, int dungeonID, int floor) {
    const Ref<DungeonInfo> row = MasterData::DungeonInfo ? MasterData::DungeonInfo->Find(dungeonID) : nullptr;
    if (!row) co_return;
    const Ref<int> answer = MakeRef(-1);  // the reply's ERR
    if (!s_dungeon || s_dungeon->ID != dungeonID) {
        NetworkManager::DungeonCreate(dungeonID,
                                      {this, [answer](Ref<ResponseDataCommon> reply) { *answer = reply->ERR; }});
        co_await WaitUntil{[answer] { return *answer >= 0; }};
        if (*answer != 0) co_return;
        *answer = -1;
    }
    const Ref<Ref<DungeonFieldData>> floorData = MakeRef<Ref<DungeonFieldData>>();
    NetworkManager::DungeonFloorEnter(dungeonID, floor,
                                      {this, [answer, floorData](Ref<DungeonFieldDataResponse> reply) {
                                           *floorData = reply->API;
                                           *answer = reply->ERR;
                                       }});
    co_await WaitUntil{[answer] { return *answer >= 0; }};
    if (*answer != 0 || !*floorData) co_return;
    s_dungeon = MakeRef<MultiPlay_DungeonData>();
    s_dungeon->ID = dungeonID;
    s_dungeon->Info = row;
    s_floor = floor;
    KEL::DungeonManager::s_nowDifficulty = (*floorData)->DTY;
    KEL::DungeonManager::s_reachedMax = (*floorData)->REACH_FLR_MAX;
    Game_MA_GateManager::RequestJump(areaId, stageId, spawnId);
}

Routine PhotonView_MultiPlay::ExitRoutine(int areaId, int stageId, int spawnId) {
    if (s_dungeon) {
        const int dungeonID = s_dungeon->ID;
        const Ref<int> answer = MakeRef(-1);
        NetworkManager::DungeonFloorLeave(dungeonID, s_floor,
                                          {this, [answer](Ref<FieldDataResponse> reply) { *answer = reply->ERR; }});
        co_await WaitUntil{[answer] { return *answer >= 0; }};
        *answer = -1;
        NetworkManager::DungeonLeave(dungeonID,
                                     {this, [answer](Ref<ResponseDataCommon> reply) { *answer = reply->ERR; }});
        co_await WaitUntil{[answer] { return *answer >= 0; }};
        if (*answer != 0) co_return;
    }
    s_dungeon = nullptr;
    s_floor = 0;
    Game_MA_GateManager::RequestJump(areaId, stageId, spawnId);
}

Ref<MultiPlay_CharaData> PhotonView_MultiPlay::CurrentCharaData() {
    return SyncData_MultiPlay::m_charaList.At(SyncData_MultiPlay::m_playerID);
}

bool PhotonView_MultiPlay::IsMasterClient() {
    NOT_BUILT();
    return true;
}

void PhotonView_MultiPlay::Send_RainTime(float time) {
    NOT_BUILT();
}

bool PhotonView_MultiPlay::IsMultiMode() {
    NOT_BUILT();
    return false;
}

bool PhotonView_MultiPlay::IsDungeon() {
    return static_cast<bool>(s_dungeon);
}

void PhotonView_MultiPlay::EnemyInfoUpdate() {
    NOT_BUILT();
}

void PhotonView_MultiPlay::UpdateFieldName() {
    NOT_BUILT();
}
