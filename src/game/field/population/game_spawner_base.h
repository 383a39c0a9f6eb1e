// Game_Spawner_Base: stands where a spawn row places it and makes the row's visible object beside itself.
#pragma once

#include <functional>
#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "game/field/population/spawner_data.h"

class Game_Spawner_Base : public Component {
public:
    using SpawnCallback = std::function<void(Handle<SceneObject>)>;

    virtual void Spawn(SpawnCallback callback = nullptr);
    virtual void UpdateSpotInfo() {}
    // The made object, its marker and the spawner itself.
    virtual void Kill();
    virtual Vec3 GetCreatePos(Vec3 position) { return position; }
    virtual Vec3 GetCreateRot(Vec3 euler) { return euler; }
    virtual Handle<SceneObject> GetSpawnPrefabObject();
    virtual std::string GetSpawnPrefabPath() { return "Game/Item/Chest/Chest01"; }
    virtual void SetSpawnObjectParam(int pos, int no, Handle<SceneObject> spawned) {}
    virtual int GetRaderMapMarkerKind() { return 0; }
    virtual std::string GetSpawnerDataText() { return GetSpawnerInfo() + ","; }
    virtual eSpawnerKind GetSpawnerKind() { return eSpawnerKind::Ignore; }
    virtual void SetPos(int pos) { m_pos = pos; }
    virtual void SetNo(int no) { m_no = no; }
    virtual void SetSpawnerDataText(const std::string& optionData) {}
    virtual bool IsRespawnOK() { return !m_spawned || !m_spawnedObj; }

    void SetActiveSpawnedObj(bool active);
    // Kind, position times ten, rotation and the control text, joined by commas.
    std::string GetSpawnerInfo();
    Handle<SceneObject> GetSpawnedObj() const { return m_spawnedObj; }

    bool m_spawnObjActive = true;
    int m_pos = 0;
    int m_no = 0;
    bool m_spawned = false;
    Handle<SceneObject> m_spawnedObj;
    Handle<SceneObject> m_markerObj;
    eSpawnControlKind m_spawnCtrlKind = eSpawnControlKind::None;
    List<int> m_spawnCtrlFlgIdList = List<int>::Empty();
    eSpawnControlExec m_spawnExecKind = eSpawnControlExec::None;
};
