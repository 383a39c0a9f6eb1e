// TakeoverCodeExecWindow: takes over an account with a transfer code.
#pragma once

#include "game/ui/ui_window_base.h"

class TakeoverCodeExecWindow : public UIWindowBase {
public:
    static Handle<TakeoverCodeExecWindow> Create();
    void Init();
};
