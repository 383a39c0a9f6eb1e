#include "game/field/game_ma_gate_manager.h"

#include "engine/base/log.h"

void Game_MA_GateManager::Init() {
    NOT_BUILT();
}

void Game_MA_GateManager::RequestJump(int iAreaId, int iStageId, int iSpawnId) {
    s_iLatestAreaId = iAreaId;
    s_iLatestStageId = iStageId;
    s_iLatestSpawnId = iSpawnId;
    s_bNewRequest = true;
}

void Game_MA_GateManager::SetRequestEnd() {
    s_bNewRequest = false;
    s_iPrevAreaId = s_iLatestAreaId;
}
