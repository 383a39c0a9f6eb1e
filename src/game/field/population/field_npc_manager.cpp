#include "game/field/population/field_npc_manager.h"

#include "engine/base/log.h"

Handle<Game_Gimmick_NPCBase> FieldNPCManager::GetNPC(int iNO, eNPCKind eKind) {
    NOT_BUILT();
    return nullptr;
}
