// ORVManager: the game's side of the platform SDK: login, account mapping and purchases.
#pragma once

#include <string>

#include "engine/base/handle.h"

enum class ORVOAuthProviderType { FACEBOOK = 2, GOOGLE = 4, GUEST = 14, TWITTER = 24 };

class ORVManager : public Tracked {
public:
    // Created on the first call; empty when the SDK cannot be started.
    static Handle<ORVManager> GetInstance();
    static bool IsInitialized();

    // Both are empty unless the player is logged in. The ticket is a credential: never log it.
    std::string GetMemberNo() const;
    std::string GetTicket() const;
    ORVOAuthProviderType AuthType() const;

    // Logs in again on resume.
    void OnPauseChange(bool isPaused);
};
