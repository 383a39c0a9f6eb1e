// LauncherBase: the base of the launcher menus.
#pragma once

#include "engine/scene/component.h"

class LauncherBase : public Component {
public:
    // Refreshes the flagged badges on every launcher.
    static void UpdateBadge(bool grow, bool mission, bool present, bool quest, bool alter);
};
