/*
 * Steps through a cycle of two fades that reads the notify flag only in the Init steps, so a flag
 * that flips during a fade takes effect once that fade has ended.
 */
#include "game/hud/game_ui_auto_move_icon.h"

#include "engine/scene/component_type.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_ma_manager.h"

COMPONENT(Game_UI_AutoMoveIcon, Component, FIELDS(m_drawOffset))
COMPONENT(Game_UI_BombMarkIcon, Game_UI_AutoMoveIcon)

void Game_UI_AutoMoveIcon::OnUpdate() {
    if (!Game_Chara_MA_Player::GetInst()) return;
    switch (m_eMainStep) {
        case eMainStep::FadeI_Init:
            if (m_notifyFlag) {
                m_nguiTween_Main.PlayTween(true);
                m_eMainStep = eMainStep::FadeI_Wait;
            }
            break;
        case eMainStep::FadeI_Wait:
            if (m_nguiTween_Main.IsTweenFinished()) m_eMainStep = eMainStep::FadeO_Init;
            break;
        case eMainStep::FadeO_Init:
            if (!m_notifyFlag) {
                m_nguiTween_Main.PlayTween(false);
                m_eMainStep = eMainStep::FadeO_Wait;
            }
            break;
        case eMainStep::FadeO_Wait:
            if (m_nguiTween_Main.IsTweenFinished()) m_eMainStep = eMainStep::FadeI_Init;
            break;
    }
    // Faded out and not wanted: the mark need not follow its point.
    if (m_eMainStep == eMainStep::FadeI_Init) return;
    // The offset must come second, since SetPosition overwrites the whole position. Starting from
    // the point each frame also keeps the offset from adding up.
    Object()->SetPosition(Game_UI_MA_Manager::WorldToUi(m_targetPos));
    Object()->SetLocalPosition(Object()->LocalPosition() + m_drawOffset);
}
