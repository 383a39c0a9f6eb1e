// SandboxHomeTest: a screen test whose player has just entered the home, as a new account of a real sandbox behind a
// proxy that can answer in its place. The sample tables are loaded and every tutorial counts as done.
#pragma once

#include "game/assets/asset_version_checker.h"
#include "game/assets/master/master_data.h"
#include "game/net/api/home_api.h"
#include "game/net/api/network_manager.h"
#include "game/net/api/title_api.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_ui_fixture.h"
#include "support/login_ticket.h"
#include "support/proxied_sandbox.h"

class SandboxHomeTest : public GameUiTest, protected ProxiedSandbox {
protected:
    SandboxHomeTest() {
        NetworkManager::ServerStatus(nullptr);
        NetworkManager::Regist(MakeAPI<APIAuthOrv>(nullptr, {"1", TestTicket("1")}));
        NetworkManager::UserCreate("ミラ", eRaceKind::Human_Female, nullptr);
        NetworkManager::Login(nullptr);
        EXPECT_TRUE(StepUntil([] { return !NetworkManager::IsExec(); }));
        AssetVersionChecker::Request();
        EXPECT_TRUE(StepUntil(AssetVersionChecker::IsEnd));
        MasterData::LoadFromFolder();
        NetworkManager::HomeEnter(nullptr);
        EXPECT_TRUE(StepUntil([] { return !NetworkManager::IsExec(); }));
        TutorialManager::Instance()->SetAllFlag(true);
    }
};
