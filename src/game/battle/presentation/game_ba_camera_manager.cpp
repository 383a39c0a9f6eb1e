#include "game/battle/presentation/game_ba_camera_manager.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"

COMPONENT(Game_BA_CameraManager, Component)

Handle<Game_BA_CameraManager> Game_BA_CameraManager::GetInst() {
    NOT_BUILT();
    return nullptr;
}

void Game_BA_CameraManager::SetCameraMode(eCameraMode mode) {
    NOT_BUILT();
}

void Game_BA_CameraManager::SetFieldOfView(float view) {
    NOT_BUILT();
}

void Game_BA_CameraManager::SetShake(Vec3 shakeDir, float magnitude, float dirSec) {
    NOT_BUILT();
}

void Game_BA_CameraManager::CameraUpdate(float scale) {
    NOT_BUILT();
}
