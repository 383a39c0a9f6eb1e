#include "game/field/population/game_enemy_base.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/scene/component_type.h"

COMPONENT(Game_Enemy_Base, System_Mover_Base)

void Game_Enemy_Base::SetFace(int eye, int mouth, int frame, bool loop) {
    NOT_BUILT();
}

void Game_Enemy_Base::SetFace(const std::string& name, int frame) {
    NOT_BUILT();
}

std::string Game_Enemy_Base::GetAssetPath(int kind, int category) {
    return fmt::format("Game/Enemy/Body/Enemy{:03}_{:02}", kind, category);
}
