// Game_UI_FieldLauncher: the main menu of the field and the towns, with the switch for automatic gathering.
#pragma once

#include "game/hud/launcher_base.h"

class Game_UI_FieldLauncher : public LauncherBase {
public:
    bool IsAutoPick() const;
    void StopAutoPick();
    void AutoPickUseBomb(bool bUse);
};
