#include "game/hud/game_ui_field_launcher.h"

#include "engine/scene/component_type.h"

COMPONENT(Game_UI_FieldLauncher, LauncherBase)

bool Game_UI_FieldLauncher::IsAutoPick() const {
    NOT_BUILT();
    return false;
}

void Game_UI_FieldLauncher::StopAutoPick() {
    NOT_BUILT();
}

void Game_UI_FieldLauncher::AutoPickUseBomb(bool bUse) {
    NOT_BUILT();
}
