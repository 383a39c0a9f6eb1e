// Prologue: a screen of story text that rolls by itself; a long press speeds it up, and the next button closes it
// behind the loading curtain.
#pragma once

#include "engine/scene/component.h"

class Button;
class ClipPlayer;
class UILongTapButton;
class UITweenReset;

class Prologue : public Component {
public:
    static constexpr const char* kTemplate = "UI/UI_Prologue";

    static Handle<Prologue> Create(Handle<SceneObject> goParent);
    void Play();
    bool IsEnd() const { return m_bEnd; }
    void Kill();
    void Skip(bool bSkip);
    void Dismiss();
    static void ChangeLayer(Handle<SceneObject> trParent, int iLayer);

    void OnInAnimEnd();
    void OnOutAnimEnd();
    void OnLongTap();
    void OnRelease();
    void OnNext();

    Handle<UITweenReset> m_scrInOutAnim;
    Handle<ClipPlayer> m_scrTextAnim;
    Handle<UILongTapButton> m_scrLongTap;
    Handle<SceneObject> m_goBlack;
    Handle<Button> m_scrNextBtn;
    float m_fSkipSpeed = 10;

protected:
    void OnWake() override;

private:
    Routine LastFadeIn();

    bool m_bOutAnim = false;
    bool m_bEnd = false;
};
