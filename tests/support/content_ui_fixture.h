// ContentUiTest: a test for screens that show items or characters but need no login. The sample tables are loaded, and
// a sandbox serves the pictures.
#pragma once

#include "engine/device/settings.h"
#include "game/assets/asset_version_checker.h"
#include "game/assets/master/master_data.h"
#include "game/core/util/game_define.h"
#include "play/sandbox_process.h"
#include "sandbox/server/host.h"
#include "support/game_ui_fixture.h"

class ContentUiTest : public GameUiTest {
protected:
    ContentUiTest() {
        MasterData::LoadFromFolder();
        Settings::Set("ca_file", (m_sandboxFolder.Path() / "ca.pem").string());
        GameDefine::sASSET_URL = m_sandbox.Address() + sandbox::kAssetPath;
        AssetVersionChecker::Request();
        EXPECT_TRUE(StepUntil(AssetVersionChecker::IsEnd));
    }

private:
    TemporaryFolder m_sandboxFolder;
    SandboxProcess m_sandbox{m_sandboxFolder.Path()};
};
