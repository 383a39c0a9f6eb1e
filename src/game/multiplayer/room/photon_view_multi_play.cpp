#include "game/multiplayer/room/photon_view_multi_play.h"

#include "engine/scene/component_type.h"
#include "game/messages/explore/field_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"

COMPONENT(PhotonView_MultiPlay, Component,
          METHODS(Receive_BattleData, Receive_BattleData_Update, Receive_BattleJoin, Func_BattleTurn,
                  Func_BattleStrategy, Func_BattleInterruptSkill, Func_BattleInterruptSkillCancel,
                  Func_BattleInterruptItem, Func_BattleInterruptItemCancel, Func_BattleUseItem, Func_BattleStartSkill,
                  Func_ZoneChange, Func_BattleEscapeRemove))

bool PhotonView_MultiPlay::IsEnabled() {
    NOT_BUILT();
    return false;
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
    return false;
}

bool PhotonView_MultiPlay::IsFixedRoomId() {
    NOT_BUILT();
    return false;
}

void PhotonView_MultiPlay::SetRoomInfoLocal() {
    NOT_BUILT();
}

int PhotonView_MultiPlay::CurrentRoomIndex() {
    NOT_BUILT();
    return 0;
}

int64_t PhotonView_MultiPlay::RoomID() {
    NOT_BUILT();
    return 0;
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
    NOT_BUILT();
    return nullptr;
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
    NOT_BUILT();
    return false;
}

void PhotonView_MultiPlay::EnemyInfoUpdate() {
    NOT_BUILT();
}

void PhotonView_MultiPlay::UpdateFieldName() {
    NOT_BUILT();
}
