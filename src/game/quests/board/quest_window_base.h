// QuestWindowBase: a window of the quest board. Its close ends with the board's root.
#pragma once

#include "game/ui/ui_window_base.h"

class QuestWindowBase : public UIWindowBase {
public:
    void OnCloseEnd() override;

protected:
    Handle<SceneObject> m_goRoot;
    // Where the detail pane opens its item and enemy popups.
    Handle<SceneObject> m_trTargetDetailRoot;
};
