// Game_UI_AutoMoveIcon: the mark on the ground where the avatar walks to after a tap; Game_UI_BombMarkIcon is the same
// mark for a bomb's target. Each fades in when it is wanted and out when it no longer is, a fade always finishing
// before the next starts, and follows its point of the field on screen.
#pragma once

#include "engine/scene/component.h"
#include "game/ui/ngui_wrapper_tween.h"

class Game_UI_AutoMoveIcon : public Component {
public:
    enum class eMainStep { FadeI_Init, FadeI_Wait, FadeO_Init, FadeO_Wait };

    void SetNotify(bool flag, Vec3 vecPos) {
        m_notifyFlag = flag;
        m_targetPos = vecPos;
    }
    eMainStep Step() const { return m_eMainStep; }

    Vec3 m_drawOffset{0};

protected:
    void OnWake() override { m_nguiTween_Main.SetScript(Object(), false, NGUI_Wrapper_Tween::kAllGroups); }
    void OnUpdate() override;

private:
    NGUI_Wrapper_Tween m_nguiTween_Main;
    Vec3 m_targetPos{0};
    eMainStep m_eMainStep = eMainStep::FadeI_Init;
    bool m_notifyFlag = false;
};

class Game_UI_BombMarkIcon : public Game_UI_AutoMoveIcon {};
