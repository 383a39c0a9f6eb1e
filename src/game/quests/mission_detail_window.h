// MissionDetailWindow: one title mission as a single bar, with a button to the side quests of the chapter that the
// title's next step is tied to. The quest board opens it from a title that a locked quest asks for.
#pragma once

#include "engine/base/callback.h"
#include "game/ui/ui_window_base.h"

class MissionBar;
struct DegreeMissionInfo;

class MissionDetailWindow : public UIWindowBase {
public:
    // `jumpQuestTabEvent` receives the side quest chapter; it may be empty.
    void Init(Ref<DegreeMissionInfo> info, Callback<int> jumpQuestTabEvent);
    void OnJumpSideQuestTab();

private:
    // The side quest chapter of the shown mission's next step; 0 for none.
    int SideQuestChapter() const;
    // Ends the window under the button, or under the bar when the button is hidden.
    void FitFrame(bool button);

    Handle<MissionBar> m_sInfo;
    Handle<SceneObject> m_sGotoQuestButton;
    Callback<int> m_sJumpQuestTabEvent;
    Ref<DegreeMissionInfo> m_sData;
    // The frame's height as the template gives it, with the button.
    float m_fFullHeight = 0;
};
