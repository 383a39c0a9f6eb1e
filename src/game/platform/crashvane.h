// Crashvane: the maker's log-and-crash reporting library. The game only starts it.
#pragma once

#include <string>

#include "game/platform/bridge/native_half.h"

struct Crashvane {
    static void Initialize(const std::string& collector_url, const std::string& app_key, const std::string& version,
                           int port, bool enableSyncStart = false) {
        NativeHalf::Call("Crashvane", "initialize", {collector_url, app_key, version, port, enableSyncStart});
    }
};
