#include "game/field/game_ma_gate_manager.h"

#include "engine/base/log.h"

void Game_MA_GateManager::Init() {
    NOT_BUILT();
}

void Game_MA_GateManager::RequestJump(int iAreaId, int iStageId, int iSpawnId) {
    NOT_BUILT();
}
