/*
 * Shows a text balloon over a point of the world while the player is near it. SetKanbanText stores
 * the point, the radius and the offset and sizes the balloon, and OnStart readies the tween and
 * moves the object under the HUD. OnUpdate then cycles through Wait, Fade_I, Visible and Fade_O,
 * playing one tween forward to appear and in reverse to vanish.
 */
#include "game/hud/game_ui_kanban.h"

#include <algorithm>

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/hud_text.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(Game_UI_Kanban, Component, FIELDS(m_targetChild, m_uiLabel_Kanban, m_uiSprite_Base))

namespace {

constexpr int kUiLayer = 21;

// Height is ignored, and the square is compared with a squared radius, which spares the root.
float HorizontalDistanceSq(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

}  // namespace

// A line of 5 full-width and 2 half-width characters gives 48 + 110 + 28 = 186; two lines give a
// height of 39 + 44 = 83. Even an empty text counts as one line.
Vec2 Game_UI_Kanban::BalloonSize(std::string_view text) {
    int width = 0;
    int lines = 0;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        // On the last line `end` is npos, and substr cuts the huge length down to the rest of the
        // text.
        const auto [em, half] = HudText::CountEmHalf(text.substr(start, end - start));
        width =
            std::max(width, c_baloonWidth_Origin + c_baloonWidth_PerChar_Em * em + c_baloonWidth_PerChar_Half * half);
        ++lines;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {static_cast<float>(width), static_cast<float>(c_baloonHeight_Origin + c_baloonHeight_PerChar * lines)};
}

void Game_UI_Kanban::SetKanbanText(Vec3 worldPos, std::string_view text, float distance, Vec3 offset) {
    m_visibleDistance = distance;
    m_originalWorldPos = worldPos;
    m_offsetPos = offset;
    if (m_uiLabel_Kanban) m_uiLabel_Kanban->text = std::string(text);
    if (m_uiSprite_Base) m_uiSprite_Base->size = BalloonSize(text);
}

void Game_UI_Kanban::OnWake() {
    Object()->SetLayerRecursively(kUiLayer);
}

void Game_UI_Kanban::OnStart() {
    if (m_targetChild) {
        m_uiTweenReset = m_targetChild->Add<UITweenReset>();
        m_uiTweenReset->m_inChildren = true;
    }
    // Under every bar and button of the HUD, as what else floats over the world lies: put last, the balloon of a board
    // beside the path was drawn over the quest button at the screen's edge.
    if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst()) {
        Object()->SetParent(hud->Object(), Keep::Local);
        Object()->SetSiblingIndex(0);
        Object()->SetLocalScale(Vec3(1));
    }
    if (m_targetChild) m_targetChild->SetActive(false);
}

void Game_UI_Kanban::OnUpdate() {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    if (!player || !m_targetChild || !m_uiTweenReset) return;
    const float d2 = HorizontalDistanceSq(player->Object()->Position(), m_originalWorldPos);
    // The bound is strict: with a radius of 4, a player at exactly 4 is outside.
    const bool near = d2 < m_visibleDistance * m_visibleDistance;
    if (m_mainStep == eMainStep::Wait) {
        if (!near) return;
        m_targetChild->SetActive(true);
        m_uiTweenReset->ResetTweenForward();
        m_mainStep = eMainStep::Fade_I;
        return;
    }
    // Set again each frame, fades included, so the balloon stays on its point as the view moves.
    m_targetChild->SetPosition(Game_UI_MA_Manager::WorldToUi(m_originalWorldPos + m_offsetPos));
    switch (m_mainStep) {
        // Distance is not looked at during a fade. A player who leaves while it fades in sees it
        // finish first, and one who returns during the fade-out waits until Wait shows it anew.
        case eMainStep::Fade_I:
            if (m_uiTweenReset->IsAnimEnd()) m_mainStep = eMainStep::Visible;
            break;
        case eMainStep::Visible:
            if (near) break;
            m_uiTweenReset->ResetTweenReverse();
            m_mainStep = eMainStep::Fade_O;
            break;
        case eMainStep::Fade_O:
            if (!m_uiTweenReset->IsAnimEnd()) break;
            m_targetChild->SetActive(false);
            m_mainStep = eMainStep::Wait;
            break;
        default: break;
    }
}
