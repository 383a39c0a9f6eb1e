/*
 * Turns a spawner row's option text into a placed object over several updates. SetSpawnerDataText
 * takes the bundle path and the numbers from the text, Spawn only permits the creation, and
 * OnUpdate then loads the bundle if no template is at hand and calls Create. Create goes through
 * MakeObject, which places the copy and calls the virtual SetSpawnObjectParam, where the derived
 * spawners hand their parsed numbers to the component they find or add. The text must be set
 * before the object is made, since later changes to the numbers do not reach it.
 */
#include "game/field/population/game_spawner_prefab.h"

#include <fmt/format.h>

#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_type.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/field/map/game_ma_hit_coll_base.h"
#include "game/field/maps/game_rader_map_manager.h"
#include "game/field/population/game_animal_fader.h"
#include "game/field/population/game_enemy_base.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/messages/explore/spots.h"

COMPONENT(Game_Spawner_Prefab, Game_Spawner_Base, FIELDS(m_spawnObject))
COMPONENT(Game_Spawner_Gimmick, Game_Spawner_Prefab,
          FIELDS(m_hitCollSub, m_growHeight, m_growClimbDir, m_collCenter, m_collRadius, m_isLocal))
COMPONENT(Game_Spawner_WindObject, Game_Spawner_Prefab, FIELDS(m_checkCollAry))
COMPONENT(Game_Spawner_UtilityFairyCircle, Game_Spawner_Prefab,
          FIELDS(m_jumpAreaId, m_jumpStageId, m_jumpSpawnId, m_jumpDungeonId))

namespace {

std::vector<std::string> Parts(const std::string& optionData) {
    return Strings::Split(optionData, '\\');
}

// Trims first, so that blanks around a field do not spoil the number; a field that is still no
// number gives the fallback.
float FloatOr(const std::string& text, float otherwise) {
    return Parse::Float(Strings::Trim(text)).value_or(otherwise);
}

// The first asset of a loaded bundle when it is an object.
Handle<SceneObject> FirstObject(const std::string& path) {
    const List<BundleObject> objects = AssetBundleManager::Get(path);
    return objects.Count() > 0 ? objects[0].AsTemplate() : nullptr;
}

}  // namespace

// ---- The template spawner

std::string Game_Spawner_Prefab::GetAssetPath(const std::string& optionData) {
    const std::vector<std::string> parts = Parts(optionData);
    // The text 1\2\3\0.5\Some/Bundle gives Some/Bundle; a text without a backslash is the path as
    // a whole.
    return parts.empty() ? optionData : Strings::Trim(parts.back());
}

// The flags say whether a template already held outlasts a text that names no bundle, and one
// whose bundle is not loaded yet.
void Game_Spawner_Prefab::TakeTemplate(bool keepWhenEmpty, bool keepWhenNotLoaded) {
    if (m_spawnPath.empty()) {
        if (!keepWhenEmpty) m_spawnObject = nullptr;
        return;
    }
    // A loaded bundle replaces the template whatever the flags say, even with none when its first
    // asset is not an object.
    if (AssetBundleManager::IsLoad(m_spawnPath))
        m_spawnObject = FirstObject(m_spawnPath);
    else if (!keepWhenNotLoaded)
        m_spawnObject = nullptr;
}

void Game_Spawner_Prefab::SetSpawnerDataText(const std::string& optionData) {
    m_spawnPath = GetAssetPath(optionData);
    // An old template must go while the named bundle is not loaded: OnUpdate skips loading when it
    // finds one, and would make the old object instead.
    TakeTemplate(true, false);
}

// Makes nothing itself: OnUpdate sees the flag at its next Wait step. The callback runs only once
// an object exists, so a spawner that ends without a template never calls it.
void Game_Spawner_Prefab::Spawn(SpawnCallback callback) {
    m_isCreateOK = true;
    m_createCallBack = std::move(callback);
}

void Game_Spawner_Prefab::SetDispArray(bool use, List<bool> dispTimeArray, List<bool> dispWeatherArray) {
    m_useFader = use;
    m_dispTimeArray = std::move(dispTimeArray);
    m_dispWeatherArray = std::move(dispWeatherArray);
}

// Takes at most one step per update. With a template at hand the object is made on the second
// update after Spawn; with a bundle to load, on the fourth at the earliest. No step leads back to
// Wait.
void Game_Spawner_Prefab::OnUpdate() {
    switch (m_createStep) {
        case eCreateStep::Wait:
            if (m_isCreateOK) m_createStep = m_spawnObject ? eCreateStep::Create : eCreateStep::LoadAsset_Init;
            break;
        case eCreateStep::LoadAsset_Init:
            if (m_spawnPath.empty()) {
                // With neither a path nor a template there is nothing to wait for; Create is
                // passed over below and the spawner still reaches End.
                m_createStep = eCreateStep::Create;
                break;
            }
            AssetBundleManager::Load(m_spawnPath);
            m_createStep = eCreateStep::LoadAsset_Wait;
            break;
        case eCreateStep::LoadAsset_Wait:
            if (!AssetBundleManager::IsLoad(m_spawnPath)) break;
            m_spawnObject = FirstObject(m_spawnPath);
            m_createStep = eCreateStep::Create;
            break;
        case eCreateStep::Create:
            if (m_spawnObject) Create();
            m_createStep = eCreateStep::End;
            break;
        case eCreateStep::End: break;
    }
}

void Game_Spawner_Prefab::Create() {
    MakeObject();
}

void Game_Spawner_Prefab::MakeObject() {
    // An object already held is not made or placed again, but it still gets its name, parameters
    // and active state below.
    if (!m_spawnedObj) {
        const Handle<SceneObject> made = Instantiate(m_spawnObject, Object()->Parent());
        // The copy takes the template's plain name, so that the number below goes in front of just
        // that: position 12 and the name Rock give 00000012_Rock.
        made->SetName(m_spawnObject->Name());
        made->SetPosition(GetCreatePos(Object()->Position()));
        made->SetEuler(GetCreateRot(Object()->Euler()));
        m_spawnedObj = made;
        if (const int marker = GetRaderMapMarkerKind(); marker != 0)
            m_markerObj =
                Game_RaderMap_Manager::MakeRaderMarker(made, static_cast<Game_RaderMap_Marker::eMarkerKind>(marker), 0);
    }
    m_spawnedObj->SetName(fmt::format("{:08}_{}", m_pos, m_spawnedObj->Name()));
    // Runs before the callback, so that the receiver gets an object that already has its spot
    // numbers, fader and other parameters.
    SetSpawnObjectParam(m_pos, m_no, m_spawnedObj);
    m_spawnedObj->SetActive(m_spawnObjActive);
    m_spawned = true;
    if (m_createCallBack) m_createCallBack(m_spawnedObj);
}

void Game_Spawner_Prefab::SetSpawnObjectParam(int, int, Handle<SceneObject> spawned) {
    // Adds one fader at most: a second call finds m_dispFader set and leaves it alone.
    if (!m_useFader || m_dispFader) return;
    m_dispFader = spawned->Add<Game_Animal_GimmickFader>();
    // A null array leaves the fader's own slots as they are. Both arrays and the shadow flag are
    // set before InitializeAnimal runs.
    if (!m_dispTimeArray.IsNull()) m_dispFader->m_moveTimeArray = m_dispTimeArray;
    if (!m_dispWeatherArray.IsNull()) m_dispFader->m_moveWeatherArray = m_dispWeatherArray;
    m_dispFader->m_makeShadow = false;
    m_dispFader->InitializeAnimal();
}

int Game_Spawner_Prefab::GetRaderMapMarkerKind() {
    // Asks the template rather than the copy, and looks at inactive children too. Zero makes
    // MakeObject leave the marker out.
    return m_spawnObject && m_spawnObject->GetInChildren<Game_Enemy_Base>(Inactive::Include) ? 3 : 0;
}

// ---- Gimmicks

void Game_Spawner_Gimmick::SetSpawnerDataText(const std::string& optionData) {
    const std::vector<std::string> parts = Parts(optionData);
    m_spawnPath = GetAssetPath(optionData);
    TakeTemplate(true, true);
    const auto part = [&](size_t index, float otherwise) {
        return index < parts.size() ? FloatOr(parts[index], otherwise) : otherwise;
    };
    m_collCenter = {part(0, 0), part(1, 0), part(2, 0)};
    m_collRadius = part(3, 0);
    // Height and direction fall back on their present values, the sphere on zeros. From
    // 1\2\3\0.5\Bundle come the centre (1, 2, 3) and the radius 0.5; the fifth field is a name,
    // not a number, so the height stays, and so does the direction, which has no field.
    m_growHeight = part(4, m_growHeight);
    m_growClimbDir = part(5, m_growClimbDir);
}

std::string Game_Spawner_Gimmick::GetSpawnerDataText() {
    // Writes the sphere of the collider, not the parsed m_collCenter and m_collRadius. Without a
    // collider four zeros hold the places, so that height and direction stay fifth and sixth.
    const Vec3 center = m_hitCollSub ? m_hitCollSub->center : Vec3(0);
    const float radius = m_hitCollSub ? m_hitCollSub->radius : 0;
    std::vector<std::string> values;
    for (const float value : {center.x, center.y, center.z, radius, m_growHeight, m_growClimbDir})
        values.push_back(Format::Number(value));
    return GetSpawnerInfo() + "," + Strings::Join(values, "\\");
}

void Game_Spawner_Gimmick::Create() {
    // The spot's time and weather slots must be in place before MakeObject, because
    // SetSpawnObjectParam adds the fader only when SetDispArray has asked for it.
    if (const Ref<GimmickSpot> spot = Game_Spawner_Manager::GetGimmickSpot_No(m_no))
        SetDispArray(true, spot->GetTimeArray(), spot->GetWeatherArray());
    MakeObject();
}

void Game_Spawner_Gimmick::SetSpawnObjectParam(int pos, int no, Handle<SceneObject> spawned) {
    // The base goes first: it makes the fader that is handed to the gimmick below, which is null
    // when none was asked for.
    Game_Spawner_Prefab::SetSpawnObjectParam(pos, no, spawned);
    m_gimmick = spawned->GetInChildren<Game_Gimmick_Base>(Inactive::Include);
    if (!m_gimmick) return;
    m_gimmick->SetSpotPos(pos);
    m_gimmick->SetSpotNo(no);
    m_gimmick->SetFader(m_dispFader);
    if (m_gimmick.As<Game_Gimmick_FreezeObject>()) m_gimmick->SetColliderData(m_collCenter, m_collRadius);
    if (const Handle<Game_Gimmick_GrowObject> grow = m_gimmick.As<Game_Gimmick_GrowObject>())
        grow->SetData(m_growHeight, m_growClimbDir);
}

// ---- Wind objects

void Game_Spawner_WindObject::SetSpawnerDataText(const std::string& optionData) {
    const std::vector<std::string> parts = Parts(optionData);
    m_spawnPath = GetAssetPath(optionData);
    // A written text, as a placed wind object's, ends with a radius rather than a bundle: the object handed over
    // with it stays its template.
    const bool written = Parse::Float(m_spawnPath).has_value();
    if (written) {
        m_spawnPath.clear();
        // Remembered once, since a later text that names a bundle overwrites m_spawnObject; the
        // next written text then brings the placed object back.
        if (!m_placedObject) m_placedObject = m_spawnObject;
        m_spawnObject = m_placedObject;
    } else {
        TakeTemplate(false, false);
    }
    // Each sphere takes four fields: x, y, z and radius. Nine fields, two spheres and a bundle,
    // give i = 0 and 4; at 8 the test 11 < 9 fails, so the bundle is not read as a centre.
    if (parts.size() >= 4)
        for (size_t i = 0; i + 3 < parts.size() && i / 4 < parts.size() / 4; i += 4)
            m_collList.Add({.center = {FloatOr(parts[i], 0), FloatOr(parts[i + 1], 0), FloatOr(parts[i + 2], 0)},
                            .radius = FloatOr(parts[i + 3], 0)});
}

std::string Game_Spawner_WindObject::GetSpawnerDataText() {
    std::vector<std::string> spheres;
    for (const Handle<SphereCollider>& sphere : m_checkCollAry) {
        if (!sphere) continue;
        // The collider's offset is added to its object's local position, so one point stands for
        // both.
        const Vec3 at = sphere->Object()->LocalPosition() + sphere->center;
        spheres.push_back(fmt::format("{}\\{}\\{}\\{}", Format::Number(at.x, "F2"), Format::Number(at.y, "F2"),
                                      Format::Number(at.z, "F2"), Format::Number(sphere->radius)));
    }
    return GetSpawnerInfo() + "," + Strings::Join(spheres, "\\");
}

void Game_Spawner_WindObject::Create() {
    if (const Ref<GimmickSpot> spot = Game_Spawner_Manager::GetGimmickSpot_No(m_no))
        SetDispArray(true, spot->GetTimeArray(), spot->GetWeatherArray());
    MakeObject();
}

void Game_Spawner_WindObject::SetSpawnObjectParam(int pos, int no, Handle<SceneObject> spawned) {
    Game_Spawner_Prefab::SetSpawnObjectParam(pos, no, spawned);
    const Handle<Game_Gimmick_WindObject> wind = spawned->GetInChildren<Game_Gimmick_WindObject>(Inactive::Include);
    m_gimmick = wind;
    if (!wind) return;
    wind->SetSpotPos(pos);
    wind->SetSpotNo(no);
    wind->SetCollider(m_collList);
    wind->SetFader(m_dispFader);
}

// ---- Fairy circles

void Game_Spawner_UtilityFairyCircle::SetSpawnerDataText(const std::string& optionData) {
    const std::vector<std::string> parts = Parts(optionData);
    m_spawnPath = GetAssetPath(optionData);
    TakeTemplate(false, false);
    // The order matches the one GetSpawnerDataText writes. A field that is no number, such as the
    // bundle name in a short text, leaves its target unchanged.
    int* const targets[] = {&m_jumpAreaId, &m_jumpStageId, &m_jumpSpawnId, &m_jumpDungeonId};
    for (size_t i = 0; i < 4 && i < parts.size(); ++i)
        if (const std::optional<int> value = Parse::Int(Strings::Trim(parts[i]))) *targets[i] = *value;
}

std::string Game_Spawner_UtilityFairyCircle::GetSpawnerDataText() {
    return GetSpawnerInfo() + "," +
           fmt::format("{}\\{}\\{}\\{}", m_jumpAreaId, m_jumpStageId, m_jumpSpawnId, m_jumpDungeonId);
}

void Game_Spawner_UtilityFairyCircle::SetSpawnObjectParam(int pos, int no, Handle<SceneObject> spawned) {
    Game_Spawner_Prefab::SetSpawnObjectParam(pos, no, spawned);
    // Without a map row the mode falls to Field or Dungeon. With dungeon id 7, a row whose
    // iDungeonID is 7 gives FieldDungeon and any other gives Dungeon; with an id below 1 the row's
    // IsDungeon decides.
    const Ref<MapInfo> row = MasterData::MapInfo ? MasterData::MapInfo->Find(m_jumpAreaId, m_jumpStageId) : nullptr;
    if (m_jumpDungeonId < 1)
        m_eMode = row && row->IsDungeon() ? eMode::FieldDungeon : eMode::Field;
    else
        m_eMode = row && row->iDungeonID == m_jumpDungeonId ? eMode::FieldDungeon : eMode::Dungeon;
    Handle<Game_MA_AreaChanger_Warp> warp = spawned->Get<Game_MA_AreaChanger_Warp>();
    Handle<Game_MA_FieldDungeonEnter> fieldDungeon = spawned->Get<Game_MA_FieldDungeonEnter>();
    Handle<Game_Gimmick_DungeonEnter> dungeon = spawned->Get<Game_Gimmick_DungeonEnter>();
    // Takes the handle by reference and clears it. Each mode keeps or adds its own component and
    // drops the other two, so that a template carrying several ends up with one kind of entrance.
    const auto drop = [](auto& component) {
        if (component) Destroy(component);
        component = nullptr;
    };
    switch (m_eMode) {
        case eMode::Field:
            if (!warp) warp = spawned->Add<Game_MA_AreaChanger_Warp>();
            warp->m_jumpAreaID = m_jumpAreaId;
            warp->m_jumpStageID = m_jumpStageId;
            warp->m_jumpSpawnID = m_jumpSpawnId;
            drop(fieldDungeon);
            drop(dungeon);
            break;
        case eMode::Dungeon:
            if (!dungeon) dungeon = spawned->Add<Game_Gimmick_DungeonEnter>();
            dungeon->DungeonID = m_jumpDungeonId;
            drop(warp);
            drop(fieldDungeon);
            break;
        case eMode::FieldDungeon:
            if (!fieldDungeon) fieldDungeon = spawned->Add<Game_MA_FieldDungeonEnter>();
            fieldDungeon->iAreaID = m_jumpAreaId;
            fieldDungeon->iStageID = m_jumpStageId;
            fieldDungeon->iSpawnID = m_jumpSpawnId;
            drop(warp);
            drop(dungeon);
            break;
    }
}
