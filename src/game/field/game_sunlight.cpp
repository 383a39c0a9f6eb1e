#include "game/field/game_sunlight.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"

COMPONENT(Game_Sunlight_FilterManager, System_Mover_Base)

void Game_Sunlight_FilterManager::OnWake() {
    NOT_BUILT();
    m_inst = this;
}
