// AlterManager: the alchemy screen.
#pragma once

#include "engine/scene/component.h"

struct InventoryInfo;

class AlterManager : public Component {
public:
    // Whether anything was synthesised, what was created and what was used up.
    using AlterCallback = Callback<bool, List<Ref<InventoryInfo>>, List<Ref<InventoryInfo>>>;

    void Disp(AlterCallback onExit);
    // Leaves the screen with all its windows.
    void AllClose();
    bool IsAllClose() const;
};
