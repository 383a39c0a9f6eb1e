#include "game/tutorial/tutorial_button.h"

#include "engine/scene/component_type.h"

COMPONENT(TutorialButton, NGUI_ClickButton)

void TutorialButton::SetArrowPanelDepth(int depth) {
    NOT_BUILT();
}
