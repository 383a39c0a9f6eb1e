// AutoPickUI: the field menu's switch for gathering by itself. While it is on, the automatic gathering walks the avatar
// from one gathering point to the next until nothing is left or the switch goes off; a label with running dots says
// that it runs.
#pragma once

#include <string>

#include "engine/base/handler_list.h"
#include "engine/scene/component.h"

class Button;
class DebugAllPick;
class Label;
class Toggle;
class UITweenReset;

class AutoPickUI : public Component {
public:
    bool IsAutoPick() const { return m_bAutoPick; }
    void On();
    void Off();
    void StopPick() { Off(); }
    void UseBomb(bool bUse);
    void SetActive(bool bActive);
    void OnAutoPickEnd() { Off(); }
    void OnChange();
    void OnClick() {}

    Handle<SceneObject> m_goLabelRoot;
    Handle<Label> m_sLabel;
    Handle<Toggle> m_sToggle;
    Handle<Button> m_sButton;
    Handle<UITweenReset> m_sTween;

protected:
    void OnStart() override;
    void OnDestroy() override { SetAutoPick(false); }

private:
    void SetAutoPick(bool bStart);
    Routine TextAnim();

    std::string m_sOrgText;
    bool m_bAutoPick = false;
    Handle<DebugAllPick> m_sAutoPick;
    HandlerList<> m_dToggleDelList;
};
