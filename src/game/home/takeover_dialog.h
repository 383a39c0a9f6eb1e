// TakeoverDialog: links the account to a social login, or takes over the account that is linked to one.
#pragma once

#include "game/ui/ui_window_base.h"

class TakeoverDialog : public UIWindowBase {
public:
    static Handle<TakeoverDialog> Create();
    // `first`: no user is stored on this device.
    void Init(bool first);
};
