// TutorialButton: a button that a tutorial step can ask for, and point at with an arrow.
#pragma once

#include "game/ui/widgets/ngui_click_button.h"

class TutorialButton : public NGUI_ClickButton {
public:
    // Does nothing while there is no arrow.
    void SetArrowPanelDepth(int depth);
};
