#include "game/platform/orv_manager.h"

#include "engine/base/log.h"

Handle<ORVManager> ORVManager::GetInstance() {
    NOT_BUILT();
    return nullptr;
}

bool ORVManager::IsInitialized() {
    NOT_BUILT();
    return false;
}

void ORVManager::OnPauseChange(bool isPaused) {
    NOT_BUILT();
}
