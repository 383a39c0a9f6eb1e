// Game_UI_Pad: draws the on-screen stick of the pad control: a base, a knob that follows the drag, a trailing knob
// that lags behind it and a direction mark in eighth turns. It only shows the input; the avatar reads the same drag.
#pragma once

#include "engine/scene/component.h"
#include "game/field/player/game_input_manager.h"

class Widget;

class Game_UI_Pad : public Component {
public:
    static constexpr float m_padColorAlpha_Min = 0;
    static constexpr float m_padColorAlpha_Max = 1.0f;
    static constexpr float m_padPressSec_Action = 0.2f;

    // The indicator's turn, in degrees, for a knob offset.
    static float IndicatorAngle(Vec3 knob);

    void SetDrawFlag(bool flag);
    void Touch(bool pressed);
    void PadRotate();
    bool IsShown() const { return m_padActiveFlag; }
    Vec3 KnobOffset() const { return m_padObjectPos_Now; }

    Game_InputManager::eControlKind m_targetControlKind = Game_InputManager::eControlKind::CharaMove;
    Handle<SceneObject> m_worldPosObject;
    Handle<SceneObject> m_localPosObject;
    float m_padMove_Start = 0.2f;
    float m_padMove_PercentScale = 20;
    float m_padMove_PosScale = 50;
    Handle<SceneObject> m_localRotObject;
    Handle<SceneObject> m_delayPosObject;
    Handle<SceneObject> m_houkouObj;
    float m_houkouActiveMg = 100;

protected:
    void OnWake() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    Color m_padObjectColor_Now = Color::White();
    Vec3 m_padObjectPos_Now{0};
    Vec3 m_padObjectPos_Delay{0};
    float m_padActivePercent = 0;
    bool m_padActiveFlag = false;
    float m_padPressSec_Now = 0;
    List<Handle<Widget>> m_padUIWidget = List<Handle<Widget>>::Empty();
};
