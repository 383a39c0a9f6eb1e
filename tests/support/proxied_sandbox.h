// ProxiedSandbox: a second base for a game test that calls the server without going through the title. The game's
// requests go to a real sandbox, through a proxy that can answer in its place.
//
//     class PresentBox : public GameUiTest, protected ProxiedSandbox { ... };
#pragma once

#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "game/core/util/game_define.h"
#include "play/sandbox_process.h"
#include "support/fault_proxy.h"

class ProxiedSandbox {
    const std::filesystem::path m_sandboxFolder = Device::DataFolder() / "sandbox";

protected:
    ProxiedSandbox() {
        Settings::Set("ca_file", (m_sandboxFolder / "ca.pem").string());
        Settings::Set("api_url", m_proxy.ApiUrl());
        GameDefine::sAPI_URL = m_proxy.ApiUrl();
    }

    SandboxProcess m_sandbox{m_sandboxFolder};
    FaultProxy m_proxy{m_sandbox.Address(), m_sandboxFolder};
};
