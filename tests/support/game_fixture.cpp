#include "support/game_fixture.h"

#include "engine/scene/component_type.h"
#include "engine/scene/scenes.h"
#include "game/assets/master/master_data.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_common.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/api/network_request.h"
#include "game/platform/orv_manager.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/quests/quest_list_window.h"
#include "sandbox/platform/local_platform.h"

namespace {

// As the root's template would.
void SetSwitcherField(std::string_view name, eSystemMenuKind kind) {
    System_MenuManager& switcher = *System_MenuManager::GetInst();
    *static_cast<eSystemMenuKind*>(ComponentType::Of(switcher)->FindField(name)->in(&switcher)) = kind;
}

}  // namespace

GameTest::GameTest() {
    // What the game holds for the whole process starts as a new process finds it.
    MasterData::Unload();
    NetworkRequest::SessionID = 0;
    NetworkRequest::SessionCount = 0;
    QuestAcheiveManager::Reset();
    QuestListWindow::ForgetLastBoard();
    Game_MA_GateManager::ForgetRequests();
    SyncData_MultiPlay::Clear();
    SyncData_MultiPlay::ClearMemberState();
    SyncData_MultiPlay::m_playerID = 0;
    ORVManager::DestroyInstance();
    Game_Chara_MA_Player::SetOnBoat(false);
    NativeHalf::Install(std::make_unique<sandbox::LocalPlatform>());
    Scenes::Load("Boot");
    SetSwitcherField("m_eSystemMenuKind_Req", eSystemMenuKind::None);
    EXPECT_TRUE(StepUntil([] { return System_MenuManager::GetInst()->IsDone; }));
    EXPECT_TRUE(StepUntil([] { return static_cast<bool>(Game_UI_Common::Alter()); }));
    AssumeScene(eSystemMenuKind::Academy);
}

void GameTest::AssumeScene(eSystemMenuKind kind) {
    SetSwitcherField("m_eSystemMenuKind_Now", kind);
}
