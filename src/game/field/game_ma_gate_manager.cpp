/*
 * Keeps one travel request and the wanted play mode in static state. RequestJump overwrites the
 * destination and opens the request; SetRequestEnd closes it and copies the area into
 * s_iPrevAreaId, which IsSameAreaRequest compares with the next destination. The destination
 * outlives the request, so it also tells where the player is.
 */
#include "game/field/game_ma_gate_manager.h"

#include "engine/base/log.h"
#include "engine/device/preferences.h"
#include "game/assets/master/master_world.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/tutorial/tutorial_manager.h"

void Game_MA_GateManager::Init() {
    if (Tutorial::IsDone(eTutorial::First_Unlock_MultiPlay)) {
        s_bMultiMode = s_bMultiModePrefs();
        s_ePrivateRoom = s_ePrivateRoomPrefs();
    } else {
        s_bMultiMode = false;
        s_ePrivateRoom = EPrivateRoom::All;
    }
}

void Game_MA_GateManager::RequestJump(int iAreaId, int iStageId, int iSpawnId, std::string strRoomName) {
    s_iLatestAreaId = iAreaId;
    s_iLatestStageId = iStageId;
    s_iLatestSpawnId = iSpawnId;
    // Read before the name is moved away on the next line. A jump without a room name also wipes
    // the name of an earlier request.
    s_bRoomNameRequest = !strRoomName.empty();
    s_strReqRoomName = std::move(strRoomName);
    s_bNewRequest = true;
}

bool Game_MA_GateManager::RequestGateJump(int iPortalId) {
    const Ref<GateInfo> gate = GetGateData(iPortalId);
    if (!gate) {
        Log::Warning("それはあなたの想像上のポータルではありませんか？\nポータルID : {}", iPortalId);
        return false;
    }
    RequestJump(gate->iArea, gate->iStage, gate->iSpawnNo);
    return true;
}

void Game_MA_GateManager::SetMultiRequest(bool bMulti, EPrivateRoom eRoom, bool bStore) {
    s_bMultiMode = bMulti;
    // Solo play resets the room kind to All, so that switching multiplayer on later without naming
    // a kind starts from All.
    s_ePrivateRoom = bMulti ? eRoom : EPrivateRoom::All;
    if (bStore) StoreMultiStatus(s_bMultiMode, s_ePrivateRoom);
}

void Game_MA_GateManager::StoreMultiStatus(bool bMulti, EPrivateRoom eRoom) {
    Preferences::SetInt(sr_strMultiModeKey, bMulti ? 1 : 0);
    Preferences::SetInt(sr_strPrivateRoomKey, bMulti ? static_cast<int>(eRoom) : 0);
    Preferences::Save();
}

bool Game_MA_GateManager::s_bMultiModePrefs() {
    // A player who never stored a choice reads as 1, which is multiplayer.
    return Preferences::GetInt(sr_strMultiModeKey, 1) > 0;
}

EPrivateRoom Game_MA_GateManager::s_ePrivateRoomPrefs() {
    return static_cast<EPrivateRoom>(Preferences::GetInt(sr_strPrivateRoomKey, 0));
}

bool Game_MA_GateManager::IsModeChange() {
    return PhotonView_MultiPlay::IsMultiMode() != s_bMultiMode;
}

void Game_MA_GateManager::SetRequestEnd() {
    s_bNewRequest = false;
    s_bRoomNameRequest = false;
    // In area 3, a jump to another stage of area 3 then counts as the same area, and a jump to
    // area 5 does not. The destination itself must stay, since Game_Manager::AreaID reads it
    // during play.
    s_iPrevAreaId = s_iLatestAreaId;
}

void Game_MA_GateManager::ForgetRequests() {
    s_bNewRequest = false;
    s_bRoomNameRequest = false;
    // Area 0 means no destination; Game_Manager::MakeFirstObject turns it into area 1, stage 1.
    // The stored preferences are not touched, and Init reads the mode back.
    s_iLatestAreaId = 0;
    s_iLatestStageId = 0;
    s_iLatestSpawnId = 0;
    s_strReqRoomName.clear();
    s_bMultiMode = false;
    s_ePrivateRoom = EPrivateRoom::All;
    s_iPrevAreaId = 0;
    s_clsGateList = nullptr;
}

Ref<UnlockGate> Game_MA_GateManager::GetUnlockGate(int iId) {
    if (!s_clsGateList) return nullptr;
    return s_clsGateList->LIST.Find([&](const Ref<UnlockGate>& gate) { return gate && gate->DF == iId; });
}

Ref<GateInfo> Game_MA_GateManager::GetGateData(int iPortalId) {
    return MasterData::GateInfo ? MasterData::GateInfo->Find(iPortalId) : nullptr;
}

Rows<GateInfo> Game_MA_GateManager::GetGateDataList(int iAreaId) {
    // Without the table the caller gets empty rows, which can be looped over like the others.
    return MasterData::GateInfo ? MasterData::GateInfo->FindArea(iAreaId, true) : Rows<GateInfo>::Empty();
}
