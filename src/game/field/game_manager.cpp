#include "game/field/game_manager.h"

#include "engine/scene/component_type.h"

COMPONENT(Game_Manager, Menu_Base)

Handle<Game_Manager> Game_Manager::GetInst() {
    NOT_BUILT();
    return nullptr;
}

eAreaKind Game_Manager::GetAreaKind() const {
    NOT_BUILT();
    return eAreaKind::MapArea;
}

bool Game_Manager::IsAreaTitle() const {
    NOT_BUILT();
    return false;
}

void Game_Manager::SetMoveOKFlag(bool flag) {
    NOT_BUILT();
}

void Game_Manager::UpdateHealItemCount() {
    NOT_BUILT();
}
