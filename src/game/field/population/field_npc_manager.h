// FieldNPCManager: finds NPCs by their number and by who placed them.
#pragma once

#include "engine/base/handle.h"

class Game_Gimmick_NPCBase;

namespace FieldNPCManager {

enum class eNPCKind { Spawner, ADV };

Handle<Game_Gimmick_NPCBase> GetNPC(int iNO, eNPCKind eKind);

}  // namespace FieldNPCManager
