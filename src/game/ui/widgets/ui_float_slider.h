// UIFloatSlider: a jog control. Held away from its middle it repeats an action, the faster the farther; let go, it
// snaps back. UIFloatSliderManager lends one of two such sliders to the screen that asked last.
#pragma once

#include "game/core/boot/singleton_base.h"

class Slider;

enum class ESliderDirection { eVERTICAL, eHORIZONTAL };

class UIFloatSlider : public Component {
public:
    // The shortest and the longest time between two actions.
    void SetSpeed(float min, float max);
    // `up` runs while the value is below the middle.
    void SetCallback(Callback<> up, Callback<> down);
    void Reset();

    void OnChange();
    void OnDragFinished() { Reset(); }

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    Handle<Slider> m_sSlider;
    float m_fMin = 0.1f;
    float m_fMax = 0.8f;
    Callback<> m_sUp;
    Callback<> m_sDown;

    float m_fTimer = 0;
    float m_fSpan = 0;
    bool m_bUp = false;
    bool m_bMove = false;
};

class UIFloatSliderManager : public SingletonBase<UIFloatSliderManager> {
public:
    struct CallbackData {
        ESliderDirection eDirection;
        Callback<> sUp;
        Callback<> sDown;
        float fMinSpeed;
        float fMaxSpeed;
        bool bDisp;
    };

    void Push(ESliderDirection direction, Callback<> up, Callback<> down, float min, float max);
    // The last request stays in force after it is popped, with both sliders hidden.
    void Pop();
    void Suspend() { SetDisp(false); }
    void Resume() { SetDisp(true); }
    bool IsDisp() const { return m_sCurrent && m_sCurrent->bDisp; }

protected:
    void OnWake() override;

private:
    void SetDisp(bool disp);
    void Apply();
    void Hide();

    Handle<UIFloatSlider> m_sVertical;
    Handle<UIFloatSlider> m_sHorizontal;
    Ref<CallbackData> m_sCurrent;
    List<Ref<CallbackData>> m_vCallbackList;
};
