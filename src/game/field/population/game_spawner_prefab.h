// The template spawners: their object is the first asset of the bundle named last in the row's option text. A
// template spawner waits for that bundle, makes the object once and hands it the row's numbers. The gimmick spawner
// also gives a freeze target its trigger and a growth target its vine; the wind-object spawner gives the wind target
// its spheres; the fairy circle becomes a warp or a dungeon entrance.
#pragma once

#include "engine/base/list.h"
#include "game/field/population/game_gimmick_use_bomb.h"
#include "game/field/population/game_spawner_base.h"

class Game_Gimmick_Base;
class Game_Animal_GimmickFader;
class SphereCollider;

class Game_Spawner_Prefab : public Game_Spawner_Base {
public:
    enum class eCreateStep { Wait, LoadAsset_Init, LoadAsset_Wait, Create, End };

    // The last backslash field of an option text: the bundle of the template.
    static std::string GetAssetPath(const std::string& optionData);

    void Spawn(SpawnCallback callback = nullptr) override;
    Handle<SceneObject> GetSpawnPrefabObject() override { return m_spawnObject; }
    void SetSpawnObjectParam(int pos, int no, Handle<SceneObject> spawned) override;
    int GetRaderMapMarkerKind() override;
    eSpawnerKind GetSpawnerKind() override { return eSpawnerKind::Prefab; }
    void SetSpawnerDataText(const std::string& optionData) override;
    bool IsRespawnOK() override { return !m_isCreateOK; }
    virtual void Create();

    bool IsCreateEnd() const { return m_createStep == eCreateStep::End; }
    void SetDispArray(bool use, List<bool> dispTimeArray, List<bool> dispWeatherArray);
    eCreateStep CreateStep() const { return m_createStep; }

    Handle<SceneObject> m_spawnObject;

protected:
    void OnUpdate() override;
    // The template object of a loaded bundle, or none; `keep` when the bundle is not loaded.
    void TakeTemplate(bool keepWhenEmpty, bool keepWhenNotLoaded);
    void MakeObject();

    eCreateStep m_createStep = eCreateStep::Wait;
    bool m_isCreateOK = false;
    std::string m_spawnPath;
    SpawnCallback m_createCallBack;
    bool m_useFader = false;
    List<bool> m_dispTimeArray;
    List<bool> m_dispWeatherArray;
    Handle<Game_Animal_GimmickFader> m_dispFader;
};

class Game_Spawner_Gimmick : public Game_Spawner_Prefab {
public:
    eSpawnerKind GetSpawnerKind() override { return m_isLocal ? eSpawnerKind::LocalGimmick : eSpawnerKind::Gimmick; }
    void SetSpawnerDataText(const std::string& optionData) override;
    std::string GetSpawnerDataText() override;
    void SetSpawnObjectParam(int pos, int no, Handle<SceneObject> spawned) override;
    void Create() override;
    Handle<Game_Gimmick_Base> GetGimmick() const { return m_gimmick; }

    Handle<SphereCollider> m_hitCollSub;
    float m_growHeight = 1;
    float m_growClimbDir = 0;
    Vec3 m_collCenter{0};
    float m_collRadius = 0;
    bool m_isLocal = false;

private:
    Handle<Game_Gimmick_Base> m_gimmick;
};

class Game_Spawner_WindObject : public Game_Spawner_Prefab {
public:
    enum class eCollText { CenterX, CenterY, CenterZ, Radius, EnumMax };
    static constexpr int sr_iCheckCollMax = 2;

    eSpawnerKind GetSpawnerKind() override { return eSpawnerKind::WindObject; }
    void SetSpawnerDataText(const std::string& optionData) override;
    std::string GetSpawnerDataText() override;
    void SetSpawnObjectParam(int pos, int no, Handle<SceneObject> spawned) override;
    void Create() override;
    Handle<Game_Gimmick_Base> GetGimmick() const { return m_gimmick; }
    const List<Game_Gimmick_WindObject::Sphere>& CollList() const { return m_collList; }

    List<Handle<SphereCollider>> m_checkCollAry = List<Handle<SphereCollider>>::Empty();

private:
    Handle<Game_Gimmick_Base> m_gimmick;
    List<Game_Gimmick_WindObject::Sphere> m_collList = List<Game_Gimmick_WindObject::Sphere>::Empty();
    // The template a placed wind object came with, kept while its written text names no bundle.
    Handle<SceneObject> m_placedObject;
};

class Game_Spawner_UtilityFairyCircle : public Game_Spawner_Prefab {
public:
    enum class eMode { Field, Dungeon, FieldDungeon };

    eSpawnerKind GetSpawnerKind() override { return eSpawnerKind::SuperFairyCircle; }
    void SetSpawnerDataText(const std::string& optionData) override;
    std::string GetSpawnerDataText() override;
    void SetSpawnObjectParam(int pos, int no, Handle<SceneObject> spawned) override;
    eMode GetMode() const { return m_eMode; }

    int m_jumpAreaId = 0;
    int m_jumpStageId = 0;
    int m_jumpSpawnId = 0;
    int m_jumpDungeonId = 0;

private:
    eMode m_eMode = eMode::Field;
};
