// AlterManager: the alchemy screen.
#pragma once

#include "engine/scene/component.h"

struct InventoryInfo;

class AlterManager : public Component {
public:
    // Whether anything was synthesised, what was created and what was used up.
    using AlterCallback = Callback<bool, List<Ref<InventoryInfo>>, List<Ref<InventoryInfo>>>;

    void Disp(AlterCallback onExit);
    // Straight to the synthesis of one recipe, with an inventory that it fetches or with the one given.
    void Disp(int recipeID, AlterCallback onExit, bool onceQuit);
    void Disp(int recipeID, List<Ref<InventoryInfo>> inventory, List<Ref<InventoryInfo>> ignore, AlterCallback onExit,
              bool onceQuit);
    // Leaves the screen with all its windows.
    void AllClose();
    bool IsAllClose() const;
};
