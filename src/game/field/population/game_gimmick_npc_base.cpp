#include "game/field/population/game_gimmick_npc_base.h"

#include "engine/scene/component_type.h"

COMPONENT(Game_Gimmick_NPCBase, System_Mover_Base)

Handle<Game_Chara_Base> Game_Gimmick_NPCBase::GetNPC() const {
    NOT_BUILT();
    return nullptr;
}

void Game_Gimmick_NPCBase::Kill() {
    NOT_BUILT();
}
