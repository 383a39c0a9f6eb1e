/*
 * On a tap, stops the player's movement, asks the server for the quest summary and opens the list
 * window with the reply. Movement stays off through the request and while the list is open;
 * OnClose gives it back, as does a reply that ends without a window.
 */
#include "game/hud/game_ui_ma_quest_button.h"

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/core/util/util.h"
#include "game/field/game_manager.h"
#include "game/hud/game_ui_action_shortcut_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/quest.h"
#include "game/quests/board/quest_order_list_window.h"
#include "game/ui/system_sound.h"

COMPONENT(Game_UI_MA_QuestButton, NGUI_ClickButton)

namespace {

constexpr const char* kOrderWindow = "UI/UI_Quest/UI_QuestRunning_Wid";

void AllowMove(bool allowed) {
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->SetMoveOKFlag(allowed);
}

}  // namespace

void Game_UI_MA_QuestButton::DecideButton() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    // Movement already off also means a request or an open list of this button, so a second tap
    // does not start another.
    if (!field || !field->IsMoveOK()) return;
    AllowMove(false);
    if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst(); hud && hud->m_actionShortcutManager)
        hud->m_actionShortcutManager->SetNotify(false, nullptr, false);
    SystemSound::Play(SystemSound::kPress);
    NetworkManager::QuestSummary(
        {this,
         [this](Ref<QuestSummaryResponse> res) {
             // No window will open after an error, so OnClose would never come to let the player
             // walk again.
             if (res->ERR != 0) return AllowMove(true);
             if (!m_OrderWindow)
                 m_OrderWindow = Util::InstantiateInChildren<QuestOrderListWindow>(
                     Resources::LoadTemplate(kOrderWindow), Game_UI_Common::Instance()->m_trCancelEnableRoot);
             if (!m_OrderWindow) return AllowMove(true);
             // A reply without a list has no quest under way.
             List<Ref<QuestDetail>> list = res->API ? res->API->LIST : nullptr;
             if (list.IsNull()) list = List<Ref<QuestDetail>>::Empty();
             m_OrderWindow->Init(List<Ref<QuestDetail>>(list), {this, &Game_UI_MA_QuestButton::OnClose}, false, true);
         }},
        true, true);
}

void Game_UI_MA_QuestButton::OnClose(List<Ref<QuestDetail>>) {
    if (m_OrderWindow) Destroy(m_OrderWindow->Object());
    // Cleared so that IsOpen turns false and the next tap makes a new window.
    m_OrderWindow = nullptr;
    AllowMove(true);
}

// The list stands under the shared windows' root, which outlives the field.
void Game_UI_MA_QuestButton::OnDestroy() {
    if (m_OrderWindow) Destroy(m_OrderWindow->Object());
    NGUI_ClickButton::OnDestroy();
}
