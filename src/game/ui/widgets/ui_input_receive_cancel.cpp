/*
 * Forwards only the loss of selection; gaining it is ignored.
 */
#include "game/ui/widgets/ui_input_receive_cancel.h"

#include "engine/scene/component_type.h"

COMPONENT(UIInputReceiveCancel, Component)

void UIInputReceiveCancel::OnSelect(bool select) {
    if (!select) m_sCancelEvent();
}
