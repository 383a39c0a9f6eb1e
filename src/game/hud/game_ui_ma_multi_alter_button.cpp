/*
 * Shows the join button only while the given player hosts a synthesis, and opens that synthesis on
 * a tap. SetEnable keeps the player's data, which OnDecide reads later.
 */
#include "game/hud/game_ui_ma_multi_alter_button.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "game/alchemy/free_alter_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(Game_UI_MA_MultiAlterButton, Component, FIELDS(m_sButton, m_sBringinAnim), METHODS(OnDecide))

void Game_UI_MA_MultiAlterButton::SetEnable(Ref<MultiPlay_CharaData> chara) {
    m_sCharaData = chara;
    const bool shown = chara && chara->IsAlchemy();
    if (m_sButton) m_sButton->SetEnabled(shown);
    // The bring-in plays when the button appears, not on every refresh.
    if (shown && !m_bShown && m_sBringinAnim) m_sBringinAnim->ResetTweenForward();
    m_bShown = shown;
    Object()->SetActive(shown);
}

void Game_UI_MA_MultiAlterButton::OnDecide() {
    // The synthesis may have ended since the last SetEnable, so the player's state is asked again
    // at the tap.
    if (!m_sCharaData || !m_sCharaData->IsAlchemy()) return;
    Log::Info("{}さんの錬金に参加", std::string(m_sCharaData->DispName()));
    FreeAlterManager::Open(m_sCharaData->ID());
}
