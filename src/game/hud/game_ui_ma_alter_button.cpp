/*
 * Runs alchemy from a press to its end. DecideButton stops field movement, brings up the screen
 * and raises m_bOpen; OnUpdate then polls until the screen is gone and undoes both the stop and
 * the avatar's pose. Because only a press here raises m_bOpen, a stop made elsewhere is not lifted
 * by this button.
 */
#include "game/hud/game_ui_ma_alter_button.h"

#include "engine/scene/component_type.h"
#include "game/alchemy/alter_manager.h"
#include "game/field/game_manager.h"
#include "game/hud/game_ui_action_shortcut_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/ui/system_sound.h"

COMPONENT(Game_UI_MA_AlterButton, NGUI_ClickButton)

void Game_UI_MA_AlterButton::ShowAlchemy(bool working) {
    if (!PhotonView_MultiPlay::IsMultiMode()) return;
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    if (!own || !own->CharaMA) return;
    own->CharaMA->SetAnimationBool("IsAlchemy", working);
    PhotonView_MultiPlay::Send_CharaAnimation();
}

void Game_UI_MA_AlterButton::DecideButton() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    // Also turns away a second press, as the first has already cleared the move flag.
    if (!field || !field->IsMoveOK()) return;
    field->SetMoveOKFlag(false);
    if (!m_alterManager) m_alterManager = Game_UI_Common::Alter();
    m_alterManager->Disp(nullptr);
    m_bOpen = true;
    if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst(); hud && hud->m_actionShortcutManager)
        hud->m_actionShortcutManager->SetNotify(false, nullptr, false);
    SystemSound::Play(SystemSound::kPress);
    ShowAlchemy(true);
}

// Once the screen opened here has closed, or its recipes never came, the field goes on.
void Game_UI_MA_AlterButton::OnUpdate() {
    // The screen may still be inactive while its request runs; without the IsExec test the field
    // would be released too early.
    if (!m_bOpen || (m_alterManager && m_alterManager->IsActive()) || NetworkManager::IsExec()) return;
    m_bOpen = false;
    // m_bOpen is already down, so the release happens once per press.
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->SetMoveOKFlag(true);
    ShowAlchemy(false);
}
