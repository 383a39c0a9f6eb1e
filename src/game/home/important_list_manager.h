// ImportantListManager: the list of the currencies that the player holds.
#pragma once

#include "game/ui/ui_window_base.h"

class ImportantListManager : public UIWindowBase {
public:
    void Init();
};
