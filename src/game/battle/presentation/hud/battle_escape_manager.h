// The escape button and, in an advent battle, the pause button in its place. The escape stays locked, and looks it,
// while its gauge empties, from the second turn on; once empty a tap reserves the local player's escape. The pause
// window freezes the battle's gauges and lists the score rules with the player's progress.
#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/ui/button_kind.h"

class MultiPlay_BattleData;
class ProgressBar;

class BattlePauseManager : public Component {
public:
    static constexpr const char* kWindow = "Game/UI/BattleArea/UI_Achieve_Wid";

    void Init();
    void ButtonClick();
    void Play();
    void Retire();
    void OnEndDialog(EButtonKind result);
    Handle<SceneObject> Window() const { return m_dialog; }

protected:
    void OnUpdate() override;

private:
    Ref<MultiPlay_BattleData> m_battleData;
    Handle<SceneObject> m_dialog;
};

class BattleEscapeManager : public Component {
public:
    static constexpr float kDrain = 0.2f;

    void SetDraw(bool flag);
    void IconSwitch(bool flag);
    void ButtonClick();
    // The button row: others first, then pause, escape and the speed button last.
    static bool Sort(Handle<SceneObject> a, Handle<SceneObject> b);
    float Gauge() const;

    Handle<SceneObject> m_pause;

protected:
    void OnUpdate() override;

private:
    void Relay();
    void ShowLock();

    Ref<MultiPlay_BattleData> m_battleData;
    Handle<SceneObject> m_IconReserve;
    Handle<ProgressBar> m_Slider;
};

// The early tutorial's escape: reserved at once.
class BattleEscape : public Component {
public:
    void ButtonClick();

protected:
    void OnWake() override;
};
