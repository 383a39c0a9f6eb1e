/*
 * Places one object made from a prefab next to the spawner in the scene tree, and keeps handles to
 * it and to its radar marker so that Kill can take them down along with the spawner. Spawning
 * again while the object lives reuses it and only renews its parameters. The spawner can also
 * describe itself as one comma-separated line of text.
 */
#include "game/field/population/game_spawner_base.h"

#include <fmt/format.h>

#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/field/maps/game_rader_map_manager.h"

COMPONENT(Game_Spawner_Base, Component, FIELDS(m_spawnCtrlKind, m_spawnCtrlFlgIdList, m_spawnExecKind))

Handle<SceneObject> Game_Spawner_Base::GetSpawnPrefabObject() {
    return Resources::LoadTemplate(GetSpawnPrefabPath());
}

void Game_Spawner_Base::Spawn(SpawnCallback callback) {
    if (!m_spawnedObj) {
        const Handle<SceneObject> source = GetSpawnPrefabObject();
        // Without a prefab m_spawned stays as it was and the callback is not called.
        if (!source) return;
        const Handle<SceneObject> made = Instantiate(source, Object()->Parent());
        made->SetName(source->Name());
        made->SetPosition(GetCreatePos(Object()->Position()));
        made->SetEuler(GetCreateRot(Object()->Euler()));
        m_spawnedObj = made;
        const int marker = GetRaderMapMarkerKind();
        // A marker kind of 0 means that the object gets no marker.
        if (marker != 0)
            m_markerObj =
                Game_RaderMap_Manager::MakeRaderMarker(made, static_cast<Game_RaderMap_Marker::eMarkerKind>(marker), 0);
    }
    const std::string number = fmt::format("{:08}", m_pos);
    // A position of 1234 gives the prefix 00001234_, and the check keeps a repeated spawn from
    // adding it twice.
    if (!Strings::Contains(m_spawnedObj->Name(), number)) m_spawnedObj->SetName(number + "_" + m_spawnedObj->Name());
    SetSpawnObjectParam(m_pos, m_no, m_spawnedObj);
    m_spawned = true;
    if (callback) callback(m_spawnedObj);
}

void Game_Spawner_Base::Kill() {
    if (m_spawnedObj) Destroy(m_spawnedObj);
    if (m_markerObj) Destroy(m_markerObj);
    Destroy(Object());
}

// Before there is an object, the state is only noted in m_spawnObjActive.
void Game_Spawner_Base::SetActiveSpawnedObj(bool active) {
    if (m_spawnedObj)
        m_spawnedObj->SetActive(active);
    else
        m_spawnObjActive = active;
}

// Positions are written in tenths, so 1.5 becomes 15. The control entry joins its parts with
// backslashes: kinds 1 and 2 with flags 30 and 31 give 1\2\30\31.
std::string Game_Spawner_Base::GetSpawnerInfo() {
    const Vec3 position = Object()->Position() * 10.0f;
    const Vec3 euler = Object()->Euler();
    std::string control = fmt::format("{}\\{}", static_cast<int>(m_spawnCtrlKind), static_cast<int>(m_spawnExecKind));
    for (const int id : m_spawnCtrlFlgIdList) control += fmt::format("\\{}", id);
    std::vector<std::string> entries{std::to_string(static_cast<int>(GetSpawnerKind()))};
    for (const float value : {position.x, position.y, position.z, euler.x, euler.y, euler.z})
        entries.push_back(Format::Number(value, "0"));
    entries.push_back(control);
    std::erase_if(entries, [](const std::string& entry) { return entry.empty(); });
    return Strings::Join(entries, ",");
}
