// The simple spawner kinds: a group of creatures, a wandering townsperson, a field enemy, a notice board, a portal and
// a quest's target area. Each reads its row's option text, names the template it makes and hands the row to what it
// made.
#pragma once

#include "game/field/population/game_enemy_base.h"
#include "game/field/population/game_spawner_base.h"

// The option text is a single number, the creature's kind, which chooses the template; the base
// class does the rest apart from the gull's setup.
class Game_Spawner_Animal : public Game_Spawner_Base {
public:
    // These numbers are stored in the option text and index the table of file names, so a new kind
    // goes just before EnumMax and needs a file name at the same place.
    enum class eSpawnAnimalKind { Rabbit, Butterfly, Frog, Wolf, Bird, Bee, Gull, EnumMax };

    static constexpr const char* m_filePath = "Game/Animal/";
    static std::string GetFileName(eSpawnAnimalKind kind);

    void SetSpawnerDataText(const std::string& optionData) override;
    std::string GetSpawnerDataText() override;
    std::string GetSpawnPrefabPath() override { return m_filePath + GetFileName(m_spawnObjKind); }
    void SetSpawnObjectParam(int pos, int no, Handle<SceneObject> spawned) override;
    eSpawnerKind GetSpawnerKind() override { return eSpawnerKind::Animal; }

    eSpawnAnimalKind m_spawnObjKind = eSpawnAnimalKind::Rabbit;
};

class Game_Animal_GimmickFader;

// Makes two objects: the balloon is the base class's spawned object, and the board, if the type
// has one, is made and destroyed by this class.
class Game_Spawner_Kanban : public Game_Spawner_Base {
public:
    // The enumerator names are part of the board's template path and their numbers are stored in
    // the option text, so renaming or reordering them changes which board existing rows get.
    enum class eKanbanType { None, Kanban_101, Kanban_102, Kanban_001, Kanban_002, Kanban_003, Kanban_004, EnumMax };
    static constexpr float kDefaultDistance = 4;
    // How high over the spawner the balloon floats, by the board's type.
    static float BalloonHeight(eKanbanType type);

    void SetSpawnerDataText(const std::string& optionData) override;
    std::string GetSpawnerDataText() override;
    std::string GetSpawnPrefabPath() override { return "Game/UI/MapArea/UI_MA_Kanban"; }
    void SetSpawnObjectParam(int pos, int no, Handle<SceneObject> spawned) override;
    eSpawnerKind GetSpawnerKind() override { return eSpawnerKind::Kanban; }
    void Kill() override;

    std::string m_kanbanText;
    float m_visibleDistance = kDefaultDistance;
    eKanbanType m_kanbanType = eKanbanType::None;
    // Owned by this spawner. It is replaced on a new spawn and destroyed in Kill; null when the
    // type has no board.
    Handle<SceneObject> m_kanbanObj;
};

class Game_Spawner_Portal : public Game_Spawner_Base {
public:
    // Stored by number in the option text; the kind picks one of two templates.
    enum class ePortalKind { Field, DungeonWayPoint };

    void SetSpawnerDataText(const std::string& optionData) override;
    std::string GetSpawnerDataText() override;
    std::string GetSpawnPrefabPath() override;
    void SetSpawnObjectParam(int pos, int no, Handle<SceneObject> spawned) override;
    eSpawnerKind GetSpawnerKind() override { return eSpawnerKind::Portal; }

    int m_portalId = 0;
    ePortalKind m_portalKind = ePortalKind::Field;
};

// Reads no option text of its own. Its display window comes from SetDispArray or from the gimmick
// spot.
class Game_Spawner_QuestArea : public Game_Spawner_Base {
public:
    std::string GetSpawnPrefabPath() override { return "Game/Gimmick/Gimmick_QuestArea"; }
    void SetSpawnObjectParam(int pos, int no, Handle<SceneObject> spawned) override;
    void UpdateSpotInfo() override;
    eSpawnerKind GetSpawnerKind() override { return eSpawnerKind::QuestArea; }
    void SetDispArray(bool use, List<bool> dispTimeArray, List<bool> dispWeatherArray);

    bool m_useFader = false;
    List<bool> m_dispTimeArray;
    List<bool> m_dispWeatherArray;
    // Lives on the made object; once set, further spawns reuse it.
    Handle<Game_Animal_GimmickFader> m_dispFader;
};

// The template alone makes the townsperson: the option text and the made object go to the base
// class's empty methods.
class Game_Spawner_Chara_Mob : public Game_Spawner_Base {
public:
    std::string GetSpawnPrefabPath() override { return "Game/Chara/Chara_MA_Mob"; }
    eSpawnerKind GetSpawnerKind() override { return eSpawnerKind::CharaMob; }
};

// Enemies share one template whatever their kind. The kind and variant reach the made enemy
// through the master row that SetSpawnObjectParam looks up.
class Game_Spawner_Enemy : public Game_Spawner_Base {
public:
    // The option's random-encounter chance is in percent.
    static constexpr int sc_encountPerMag = 100;
    // The place of each setting in the option text, counted from 0: the chance in percent is field
    // 8. Both the reader and the writer depend on this order.
    enum class eOption {
        EnemyKind,
        SubId,
        AIType,
        MoveTime,
        MoveWeather,
        IsLocal,
        FakeKind,
        REncount,
        REncountPer,
        IsBoss,
        AuraSize,
        EnumMax
    };

    // The bundle of the model that an enemy option names; empty when its kind or variant is no number.
    static std::string GetAssetPath(const std::string& optionData);

    void SetSpawnerDataText(const std::string& optionData) override;
    std::string GetSpawnerDataText() override;
    std::string GetSpawnPrefabPath() override { return "Game/Enemy/Enemy_MA"; }
    int GetRaderMapMarkerKind() override { return 3; }
    void SetSpawnObjectParam(int pos, int no, Handle<SceneObject> spawned) override;
    eSpawnerKind GetSpawnerKind() override { return eSpawnerKind::Enemy; }

    eEnemyKind m_spawnEnemyKind = eEnemyKind::Ooze;
    int m_spawnEnemySubId = 1;
    eFEnemyAIType m_aiType = eFEnemyAIType::Chaser;
    // Twelve time slots and five weathers, with no flag set until an option text is read.
    List<bool> m_moveTime = List<bool>::Filled(12, false);
    List<bool> m_moveWeather = List<bool>::Filled(5, false);
    bool m_isLocal = true;
    eFakeEnemy m_fakeKind = eFakeEnemy::EnumMax;
    bool m_isRandomEncount = false;
    // A fraction from 0 to 1, so the default is 50 percent.
    float m_randomEncountPer = 0.5f;
    bool m_isBoss = false;
    eEnemyAuraSize m_auraSize = eEnemyAuraSize::None;
};

// The lists repeat the enumerators in their order of declaration and must be changed along with
// them, as EnumName supplies the board's template name.
ENUM_NAMES(Game_Spawner_Animal::eSpawnAnimalKind, Rabbit, Butterfly, Frog, Wolf, Bird, Bee, Gull, EnumMax)
ENUM_NAMES(Game_Spawner_Kanban::eKanbanType, None, Kanban_101, Kanban_102, Kanban_001, Kanban_002, Kanban_003,
           Kanban_004, EnumMax)
ENUM_NAMES(Game_Spawner_Portal::ePortalKind, Field, DungeonWayPoint)
