// Game_UI_OnlineQuest_Button: the field HUD's button for the quests that a room takes on together. The field keeps it
// hidden; whenever it is shown, its badge starts again from nothing.
#pragma once

#include "game/ui/widgets/ngui_click_button.h"

class Label;

class Game_UI_OnlineQuest_Button : public NGUI_ClickButton {
public:
    void SetActive(bool active);
    static bool IsUpdateBadge() { return s_bUpdateBadge; }

    Handle<SceneObject> m_goButtonRoot;
    Handle<Label> m_scrLabel;

protected:
    void OnEnable_Sub() override { s_bUpdateBadge = true; }
    void OnUpdate() override;

private:
    static inline bool s_bUpdateBadge = true;
};
