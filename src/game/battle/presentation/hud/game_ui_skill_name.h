// The skill-name banner that comes in with the name of the skill in use and goes out again, and the captions that show
// a fixed text with their animation.
#pragma once

#include <string>

#include "engine/scene/component.h"

class Label;
class Sprite;
class UITweenReset;

class Game_UI_SkillName : public Component {
public:
    enum class ETweenKind { eBRINGIN = 1, eDISMISS = 2 };

    Handle<Label> m_sName;
    Handle<Sprite> m_sElementIcon;
    Handle<UITweenReset> m_sTween;

    void SetInfo(const std::string& skillName);
    void Bringin();
    void Dismiss();
    void StartTween(ETweenKind kind);
    void OnFinished();
    bool IsFinished() const { return m_bFinish; }
    // From its coming in until its going out has ended.
    bool IsShown() const;

protected:
    void OnWake() override;

private:
    bool m_bFinish = false;
    bool m_bShowing = false;
};

class Game_UI_Pursuit : public Component {
public:
    void SetEnable(bool sw);

protected:
    void OnWake() override;

private:
    Handle<UITweenReset> m_sTween;
};
