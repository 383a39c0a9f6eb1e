// ORVManager: the game's side of the platform SDK: login, account mapping and purchases.
#pragma once

#include "engine/base/handle.h"

class ORVManager : public Tracked {
public:
    // Created on the first call; empty when the SDK cannot be started.
    static Handle<ORVManager> GetInstance();
    static bool IsInitialized();

    // Logs in again on resume.
    void OnPauseChange(bool isPaused);
};
