// UIInputReceiveCancel: reports that the text field on its object has lost the focus.
#pragma once

#include "engine/scene/component.h"
#include "engine/widgets/touch_listener.h"

class UIInputReceiveCancel : public Component, public TouchListener {
public:
    Callback<> m_sCancelEvent;

    void OnSelect(bool select) override;
};
