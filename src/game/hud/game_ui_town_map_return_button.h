// Game_UI_TownMap_ReturnButton: the button of a town's picture that asks for the town's way out.
#pragma once

#include "game/ui/widgets/ngui_click_button.h"

class Game_UI_TownMap_ReturnButton : public NGUI_ClickButton {
public:
    void DecideButton() override;
};
