// TrainingAnimEvent: runs a callback at the first event of the clip that the ClipPlayer beside it plays.
#pragma once

#include "engine/scene/component.h"

class TrainingAnimEvent : public Component {
public:
    // Points that event at EventCallback.
    void Init();
    // It stays set after it has run.
    void SetEvent(Callback<> func) { m_sCallback = std::move(func); }
    void EventCallback() { m_sCallback(); }

private:
    Callback<> m_sCallback;
};
