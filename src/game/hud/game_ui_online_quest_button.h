// Game_UI_OnlineQuest_Button: the field HUD's button for the quest that a room shares.
#pragma once

#include "engine/scene/component.h"

class Game_UI_OnlineQuest_Button : public Component {
public:
    void SetActive(bool active);
};
