// Game_UI_AreaChangeButton: a HUD button that asks the field to show another of its areas: the map area, the battle
// area or the town.
#pragma once

#include "game/ui/widgets/ngui_click_button.h"

enum class eAreaKind;

class Game_UI_AreaChangeButton : public NGUI_ClickButton {
public:
    void DecideButton() override;

    eAreaKind m_areaKind{};  // the map area
};
