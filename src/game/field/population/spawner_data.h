// SpawnerData: one row of a map area's spawn list.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/fields.h"
#include "engine/base/handle.h"
#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/text.h"

class Game_Spawner_Base;
class SceneObject;
enum class EQuestSTT;

NAMED_ENUM(eSpawnerKind, Ignore, Animal, CharaMob, Enemy, Item, Kanban, Prefab, Talker, Portal, Gimmick, LocalGimmick,
           NPC, QuestArea, WindObject, SuperFairyCircle, EnumMax)
// What a row's visibility rule tests, and what it does with the answer.
NAMED_ENUM(eSpawnControlKind, None, AreaUnlock, QuestClear, QuestOrder)
NAMED_ENUM(eSpawnControlExec, None, Appear, Erase)

struct SpawnerData {
    int no = 0;   // the server's spot, once the row is bound to one
    int pos = 0;  // several rows may share a position number
    eSpawnerKind makeKind = eSpawnerKind::Ignore;
    Vec3 makePos{0};
    Vec3 makeRot{0};  // Euler angles in degrees
    eSpawnControlKind ctrlKind = eSpawnControlKind::None;
    eSpawnControlExec ctrlExec = eSpawnControlExec::None;
    List<int> ctrlFlag = List<int>::Empty();  // area or quest ids
    std::string optionData;
    bool isSearched = false;
    bool isUnlock = true;
    bool isUpdateControl = true;
    Handle<SceneObject> spawnDgnObj;
    bool spawned = false;
    Handle<Game_Spawner_Base> spawnScr;

    static std::string GetSpawnTextAssetPath(int areaId, int stageId, bool dungeon);
    // The rows of a spawn list in file order. A line that cannot be a row is reported with the list's name and its
    // line number, and left out.
    static List<Ref<SpawnerData>> Parse(std::string_view text, std::string_view listName);

    void UpdateControlFlag(bool flag) { isUpdateControl = flag; }
    bool IsUnlockArea();
    bool IsQuestStatus(EQuestSTT stt);
    // The result of the row's rule test, as the rule's kind asks it.
    bool TestControl();

    bool IsSyncGimmick() const;
    bool IsPrefabGimmick() const;
};
