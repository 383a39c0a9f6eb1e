/*
 * Copies the player's alchemy record out of the game state, draws its level and bar, and compares
 * the copies from before and after a refresh to decide whether to announce a rise.
 */
#include "game/hud/game_ui_alchemy_info.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "game/alchemy/alter_result_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/net/schema/progress.h"

COMPONENT(Game_UI_AlchemyInfo, Component, FIELDS(m_sLevel, m_sSlider, m_LvUpWindow))

// A copy, because the player state's record is changed in place by the next reply.
void Game_UI_AlchemyInfo::UpdateStatus() {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    if (state && state->sAlchemyInfo) {
        const AlchemyUserInfo& now = *state->sAlchemyInfo;
        m_sNow = MakeRef(AlchemyUserInfo{.LV = now.LV, .EXP = now.EXP, .EXN = now.EXN, .EXB = now.EXB});
    }
    if (!m_sNow) return;
    m_sLevel->text = std::to_string(m_sNow->LV);
    // EXB and EXN bound the current level: with EXB 100, EXN 300 and EXP 150 the bar stands at 50
    // / 200 = 0.25. A span of zero or less shows a full bar.
    const int span = m_sNow->EXN - m_sNow->EXB;
    m_sSlider->SetValue(span > 0 ? static_cast<float>(m_sNow->EXP - m_sNow->EXB) / static_cast<float>(span) : 1.0f,
                        Notify::No);
}

void Game_UI_AlchemyInfo::StartUpdateStatus(Callback<> onClose) {
    // This stays the old record because UpdateStatus puts a new object into m_sNow instead of
    // writing into it.
    const Ref<AlchemyUserInfo> before = m_sNow;
    UpdateStatus();
    if (before && m_sNow && m_sNow->LV > before->LV) {
        m_LvUpWindow->Init(before->LV, m_sNow->LV, std::move(onClose));
        return;
    }
    if (onClose) onClose();
}

void Game_UI_AlchemyInfo::OnDisable() {
    if (m_LvUpWindow) m_LvUpWindow->Object()->SetActive(false);
}
