// UIManagerBase: a base for the manager of a screen that can step aside for another one and come back.
#pragma once

#include "engine/base/fields.h"
#include "engine/scene/component.h"

NAMED_ENUM(ECommonUIKind, eNONE, eALTER, eQUEST)

class UIManagerBase : public Component {
public:
    bool IsActive() const { return Object()->IsActive(); }

    virtual void Bringin();
    virtual void Dismiss() {}
    virtual void Suspend() { Dismiss(); }
    virtual void Resume() { Bringin(); }
    virtual void OnClose();
    virtual void OnExit() {}

protected:
    ECommonUIKind m_eKind = ECommonUIKind::eNONE;
};
