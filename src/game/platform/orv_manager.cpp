#include "game/platform/orv_manager.h"

Handle<ORVManager> ORVManager::GetInstance() {
    NOT_BUILT();
    static ORVManager instance;
    return &instance;
}

bool ORVManager::IsInitialized() {
    NOT_BUILT();
    return false;
}

std::string ORVManager::GetAuthTypeString(ORVOAuthProviderType) {
    NOT_BUILT();
    return "Guest";
}

ORVOAuthProviderType ORVManager::GetAuthTypeFromPrefs() {
    NOT_BUILT();
    return ORVOAuthProviderType::GUEST;
}

void ORVManager::SaveAuthTypeInPrefs(ORVOAuthProviderType) {
    NOT_BUILT();
}

void ORVManager::Login() {
    NOT_BUILT();
}

void ORVManager::OnPauseChange(bool) {
    NOT_BUILT();
}

bool ORVManager::IS_LOGIN() const {
    NOT_BUILT();
    return false;
}

bool ORVManager::isMainte() const {
    NOT_BUILT();
    return false;
}

std::string ORVManager::GetMemberNo() const {
    NOT_BUILT();
    return {};
}

std::string ORVManager::GetTicket() const {
    NOT_BUILT();
    return {};
}

void ORVManager::LoginIdp(ORVOAuthProviderType, OrvDelegate, OrvDelegate onCancel, OrvDelegate, OrvDelegate,
                          OrvDelegate) {
    NOT_BUILT();
    onCancel();
}

void ORVManager::Purchase(std::string, MsgPackResponse<ProductPurchaseResponse>) {
    NOT_BUILT();
}
