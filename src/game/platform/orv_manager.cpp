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

std::string ORVManager::GetMemberNo() const {
    NOT_BUILT();
    return {};
}

std::string ORVManager::GetTicket() const {
    NOT_BUILT();
    return {};
}

ORVOAuthProviderType ORVManager::AuthType() const {
    NOT_BUILT();
    return ORVOAuthProviderType::GUEST;
}
