#include "game/hud/game_ui_pad.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/widget.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/tutorial/tutorial_manager.h"

COMPONENT(Game_UI_Pad, Component,
          FIELDS(m_targetControlKind, m_worldPosObject, m_localPosObject, m_padMove_Start, m_padMove_PercentScale,
                 m_padMove_PosScale, m_localRotObject, m_delayPosObject, m_houkouObj, m_houkouActiveMg))

namespace {

// Beyond this drag (times the percent scale) the trailing knob heads for full travel.
constexpr float kDelayDrag = 5;
constexpr float kHideBelow = 0.1f;
constexpr float kFade = 0.9f;
constexpr float kDrift = 0.99f;

Vec3 Normalise(Vec3 v) {
    const float length = glm::length(v);
    return length > 0 ? v / length : Vec3(0);
}

// The pad eases at the game's rate of 30 frames a second: a slow frame eases as far as the frames it stands for, so
// that on a busy machine the ring fades in the same time rather than lingering where the finger has lifted.
float Eased(float share) {
    return std::pow(share, Time::UnscaledDelta() * 30);
}

}  // namespace

float Game_UI_Pad::IndicatorAngle(Vec3 knob) {
    const float theta = std::atan2(-knob.x, knob.y) * 57.29578f;
    const int sum = static_cast<int>(theta + 360 + 90 + 22);
    return static_cast<float>(45 * (sum / 45));
}

void Game_UI_Pad::OnWake() {
    for (const Handle<SceneObject>& obj : {m_worldPosObject, m_localPosObject})
        if (obj)
            if (const Handle<Widget> widget = obj->Get<Widget>()) m_padUIWidget.Add(widget);
    SetDrawFlag(false);
    if (m_houkouObj) m_houkouObj->SetActive(false);
}

// Hidden with the HUD, as over a village's picture, it lets go of the drag it showed: back in the field it comes again
// only with a new touch, rather than as the old ring fading where the finger no longer is.
void Game_UI_Pad::OnDisable() {
    SetDrawFlag(false);
    m_padActivePercent = 0;
    m_padPressSec_Now = 0;
    m_padObjectPos_Now = m_padObjectPos_Delay = Vec3(0);
    m_padObjectColor_Now.a = 0;
}

void Game_UI_Pad::SetDrawFlag(bool flag) {
    m_padActiveFlag = flag;
    for (const Handle<SceneObject>& child : Object()->Children()) child->SetActive(flag);
}

void Game_UI_Pad::OnUpdate() {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    if (state && state->ControlType() == EControler::OnlyTouch) return;
    if (!Game_InputManager::GetInst() || !Game_Chara_MA_Player::GetInst()) return;
    const Handle<TutorialManager> tutorials = TutorialManager::IsExist() ? TutorialManager::Instance() : nullptr;
    const bool tutorial = tutorials && tutorials->IsExec();
    if (!tutorial || tutorials->IsTouchOK() || tutorials->IsMoveOK()) {
        const bool pressed = Game_Chara_MA_Player::GetInst()->IsEnableAction_Move() &&
                             Game_InputManager::GetInst()->IsPress(m_targetControlKind);
        Touch(pressed);
        const float target = m_padColorAlpha_Min + m_padActivePercent * (m_padColorAlpha_Max - m_padColorAlpha_Min);
        m_padObjectColor_Now.a = target + (m_padObjectColor_Now.a - target) * Eased(0.5f);
        const float alpha = m_padObjectColor_Now.a;
        for (const Handle<Widget>& widget : m_padUIWidget)
            if (widget) widget->color = m_padObjectColor_Now * alpha;
        if (m_padActiveFlag) {
            if (m_localPosObject) m_localPosObject->SetLocalPosition(m_padObjectPos_Now);
            if (m_delayPosObject) m_delayPosObject->SetLocalPosition(m_padObjectPos_Delay);
            PadRotate();
        }
    } else if (m_padActiveFlag && !tutorials->IsPrevTouch()) {
        SetDrawFlag(false);
    }
}

void Game_UI_Pad::Touch(bool pressed) {
    if (!pressed) {
        if (!m_padActiveFlag) return;
        if (m_padActivePercent < kHideBelow) SetDrawFlag(false);
        m_padActivePercent *= Eased(kFade);
        m_padObjectPos_Now *= Eased(kDrift);
        m_padObjectPos_Delay *= Eased(kDrift);
        m_padPressSec_Now = 0;
        return;
    }
    m_padPressSec_Now += Time::Delta();
    if (m_padPressSec_Now > m_padPressSec_Action) {
        m_padActivePercent = m_padColorAlpha_Max;
        if (!m_padActiveFlag) SetDrawFlag(true);
    }
    const Handle<TutorialManager> tutorials = TutorialManager::IsExist() ? TutorialManager::Instance() : nullptr;
    if (tutorials && tutorials->IsExec() && tutorials->IsTouchOK()) return;
    const Handle<Game_InputManager> input = Game_InputManager::GetInst();
    Vec3 drag = input ? input->GetTouchPos_Moved(m_targetControlKind) : Vec3(0);
    drag.z = 0;
    const float share = std::clamp(glm::length(drag) * m_padMove_PercentScale, 0.0f, 1.0f);
    if (share > m_padMove_Start) {
        m_padActivePercent = m_padColorAlpha_Max;
        if (!m_padActiveFlag) SetDrawFlag(true);
    }
    m_padObjectPos_Now = Normalise(drag) * m_padMove_PosScale * share;
    const Vec3 trailing =
        glm::length(drag) * m_padMove_PercentScale >= kDelayDrag ? Normalise(drag) * m_padMove_PosScale : Vec3(0);
    m_padObjectPos_Delay = trailing + (m_padObjectPos_Delay - trailing) * Eased(0.5f);
}

void Game_UI_Pad::PadRotate() {
    const Vec3 knob = m_padObjectPos_Now;
    if (glm::dot(knob, knob) < m_houkouActiveMg && m_houkouObj && m_houkouObj->IsActive())
        m_houkouObj->SetActive(false);
    if (m_localRotObject) m_localRotObject->SetLocalEuler({0, 0, IndicatorAngle(knob)});
}
