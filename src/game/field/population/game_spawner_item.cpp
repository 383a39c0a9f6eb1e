/*
 * Reads a gathering point's option text, picks the pickup's template from it and sets up the
 * pickup once it has been made. kKinds drives this: its row for an item kind gives the template,
 * the pickup kind, the texture and, for creatures and the carriage, the object that carries the
 * pickup. SetSpawnerDataText must run before Spawn, because GetSpawnPrefabPath and
 * SetSpawnObjectParam both choose by m_spawnItemKind. The row's spot number then leads to the
 * server's spot, whose IsSpawnOK decides whether the pickup can be gathered and whether a carrier
 * is made.
 */
#include "game/field/population/game_spawner_item.h"

#include <fmt/format.h>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/field/population/game_animal_mover.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/messages/explore/spots.h"

COMPONENT(Game_Spawner_Item, Game_Spawner_Base, FIELDS(m_spawnItemKind, m_carriageTarget, m_carriageId))

namespace {

using I = eSpawnItemKind;
using P = ePickUpItemKind;

// GetSpawnPrefabPath completes prefab to a full path, and SetItemKind does so for texture.
// textured tells SetSpawnObjectParam whether the pickup receives that texture; carrier and
// carrierSuffix stay empty for a pickup that stands by itself.
struct KindRow {
    const char* prefab;
    P pickUp;
    const char* texture;
    bool textured;
    const char* carrier = "";
    const char* carrierSuffix = "";
};

// The row index is the number of the eSpawnItemKind value, so the order must follow that
// enumeration and a new kind needs its row at the same place. Kind 18, Mouse, reads the row at
// index 18: it is gathered as a Rabbit but carried by the hedgehog.
constexpr KindRow kKinds[] = {
    {"PickUp_Normal", P::Egg, "Item_PickUp001_Egg", true},
    {"PickUp_Normal", P::Kinoko, "Item_PickUp001_Kinoko", true},
    {"PickUp_Normal", P::Grass, "Item_PickUp001_Grass", true},
    {"PickUp_Normal", P::Stone, "Item_PickUp001_Stone", true},
    {"PickUp_Normal", P::Flower, "Item_PickUp001_Flower", true},
    {"PickUp_Fishing", P::Fishing, "Item_PickUp001_Fishing", false},
    {"PickUp_CatchNet", P::CatchNet, "Item_PickUp001_CatchNet", false},
    {"PickUp_Normal", P::Quest, "Item_PickUp001_Quest", true},
    {"PickUp_RainWater", P::RainWater, "Item_PickUp001_RainWater", false},
    {"Pickup_AppleTree", P::Tree, "Item_PickUp001_Tree", false},
    {"PickUp_RainWater", P::FrogOil, "Item_PickUp001_FrogOil", false, "Game/Animal/Animal_Frog", "_Srippy"},
    {"Pickup_Budou", P::Grape, "Item_PickUp001_Grape", true},
    {"PickUp_RainWater", P::Bird, "Item_PickUp001_Bird", false, "Game/Animal/Animal_Bird", "_Falko"},
    {"PickUp_RainWater", P::Rabbit, "Item_PickUp001_Rabbit", false, "Game/Animal/Animal_Rabbit", "_Pappy"},
    {"PickUp_RainWater", P::Carriage, "Item_PickUp001_Carriage", false, "Game/Field/Objects/carriage00", "_RandMaster"},
    {"PickUp_Normal_02", P::TreeS, "Item_PickUp002_Bush", true},
    {"PickUp_Normal", P::FlowerN, "Item_PickUp002_Flower", true},
    {"PickUp_Normal", P::StoneN, "Item_PickUp002_Stone", true},
    {"PickUp_RainWater", P::Rabbit, "Item_PickUp001_Rabbit", false, "Game/Animal/Animal_Hedgehog", "_Sonik"},
    {"PickUp_RainWater", P::Bird, "Item_PickUp001_Bird", false, "Game/Animal/Animal_Seagull", "_Falko"},
    {"PickUp_Fishing_1", P::Fishing, "Item_PickUp001_Fishing", true},
};

// The kind is cast from a number in the row's text and may lie outside the enumeration. For -1 or
// 21 (EnumMax) this gives null instead of a read past the table, so callers must test the result.
const KindRow* RowOf(I kind) {
    const int index = static_cast<int>(kind);
    return index >= 0 && index < static_cast<int>(std::size(kKinds)) ? &kKinds[index] : nullptr;
}

// Must name the same kinds as the rows that have a carrier: on the strength of this test
// SetSpawnObjectParam uses the row without a null check and takes the carrier's path from it.
bool IsCarried(I kind) {
    return kind == I::FrogOil || kind == I::Bird || kind == I::Rabbits || kind == I::Mouse || kind == I::Gull ||
           kind == I::Carriage;
}

}  // namespace

std::string Game_Spawner_Item::GetPrefabName(eSpawnItemKind kind) {
    const KindRow* row = RowOf(kind);
    return row ? row->prefab : "PickUp_Normal";
}

std::optional<ePickUpItemKind> Game_Spawner_Item::GetPickUpKind(eSpawnItemKind kind) {
    const KindRow* row = RowOf(kind);
    return row ? std::optional(row->pickUp) : std::nullopt;
}

std::string Game_Spawner_Item::GetTextureName(eSpawnItemKind kind) {
    const KindRow* row = RowOf(kind);
    return row ? row->texture : "";
}

// Leaves the pickup untouched when it is null or the kind has no row. For Egg the two textures
// loaded are Item_PickUp001_Egg and Item_PickUp001_Egg_N, both under m_filePath_Texture.
void Game_Spawner_Item::SetItemKind(Handle<Game_Item_PickUp_Base> gim, eSpawnItemKind kind, bool editor) {
    const KindRow* row = RowOf(kind);
    if (!gim || !row) return;
    const std::string path = std::string(m_filePath_Texture) + row->texture;
    gim->SetItemKind(row->pickUp, Resources::Load<Texture>(path), Resources::Load<Texture>(path + "_N"), editor);
}

void Game_Spawner_Item::SetSpawnerDataText(const std::string& optionData) {
    // The four added slashes let a short text be read up to fields[4]: "2" gives kind 2 (Grass),
    // target 0, 0, 0 and carriage id 0.
    const std::vector<std::string> fields = Strings::Split(optionData + "////", '/');
    const std::optional<int> kind = Parse::Int(fields[0]);
    if (!kind) Log::Problem(fmt::format("gathering point {}: item kind \"{}\" is no number", m_pos, fields[0]));
    // An unreadable kind becomes 0, the Egg. A number beyond the table is kept as it is and is
    // caught later by RowOf.
    m_spawnItemKind = static_cast<eSpawnItemKind>(kind.value_or(0));
    m_targetPos = Vec3(Parse::Float(fields[1]).value_or(0), Parse::Float(fields[2]).value_or(0),
                       Parse::Float(fields[3]).value_or(0));
    m_carriageId = Parse::Int(fields[4]).value_or(0);
}

std::string Game_Spawner_Item::GetSpawnerDataText() {
    // For a spawner placed in a dungeon, the manager takes its row's option from this text and
    // feeds it back through SetSpawnerDataText. That is how the position of m_carriageTarget ends
    // up in m_targetPos.
    const Vec3 target = m_carriageTarget ? m_carriageTarget->Position() : Vec3(0);
    return fmt::format("{},{}/{}/{}/{}/{},", GetSpawnerInfo(), static_cast<int>(m_spawnItemKind),
                       Format::Number(target.x), Format::Number(target.y), Format::Number(target.z), m_carriageId);
}

void Game_Spawner_Item::SetSpawnObjectParam(int pos, int no, Handle<SceneObject> spawned) {
    m_spawnedScr = spawned ? spawned->Get<Game_Item_PickUp_Base>() : nullptr;
    if (!m_spawnedScr) {
        Log::Problem(fmt::format("gathering point {}: its template has no pickup", pos));
        return;
    }
    m_spawnedScr->SetMarker(m_markerObj);
    m_spawnedScr->SetSpotPos(pos);
    m_spawnedScr->SetSpotNo(no);
    // A number without a stored spot counts as closed: the pickup is still made, but cannot be
    // gathered.
    const Ref<PickupSpot> spot = Game_Spawner_Manager::GetPickupSpot_No(no);
    const bool ok = spot && spot->IsSpawnOK();
    const KindRow* row = RowOf(m_spawnItemKind);
    if (IsCarried(m_spawnItemKind)) {
        m_spawnedScr->SetItemKind(row->pickUp, nullptr, nullptr, false);
        // A carried item is gatherable again once its spot allows it, and counts as gathered while it does not, so
        // that the spawn check brings its carrier back when the spot opens, and makes no second one before.
        m_spawnedScr->SetPickOK(ok);
        // Position 120 with kind Bird names the carrier "120_Falko".
        const std::string name = std::to_string(pos) + row->carrierSuffix;
        if (m_spawnItemKind == eSpawnItemKind::Carriage)
            SetCarriage(row->carrier, ok, name);
        else
            SetAnimal(row->carrier, ok, name);
        m_spawnedScr->SetActive(false);
    } else if (row && !row->textured) {
        // These templates receive a pickup kind but no textures; the branch below loads them
        // through SetItemKind.
        m_spawnedScr->SetItemKind(row->pickUp, nullptr, nullptr, false);
        m_spawnedScr->SetPickOK(ok);
    } else {
        SetItemKind(m_spawnedScr, m_spawnItemKind, false);
        m_spawnedScr->SetPickOK(ok);
    }
    m_spawnedScr->RotateModelRoot();
}

Handle<SceneObject> Game_Spawner_Item::MakeCarrier(const std::string& path, const std::string& objName) {
    // The carrier becomes a sibling of the spawner, not its child. GetCreateRot turns it 180
    // degrees from the spawner's own heading.
    const Handle<SceneObject> made = Resources::Instantiate(path, Object()->Parent());
    if (!made) return nullptr;
    made->SetPosition(GetCreatePos(Object()->Position()));
    made->SetEuler(GetCreateRot(Object()->Euler()));
    made->SetName(objName);
    return made;
}

void Game_Spawner_Item::SetAnimal(const std::string& path, bool isSpawnOK, const std::string& objName) {
    if (!isSpawnOK || !m_spawnedScr) return;
    const Handle<SceneObject> made = MakeCarrier(path, objName);
    const Handle<Game_Animal_ItemDrop> animal = made ? made->GetInChildren<Game_Animal_ItemDrop>() : nullptr;
    if (!animal) {
        // A carrier that cannot take the item would leave it hidden for ever: the item stands on its own instead.
        Log::Problem(fmt::format("gathering point {}: {} carries nothing", m_pos, path));
        if (made) Destroy(made);
        return;
    }
    // The link runs both ways: the animal is given the pickup and the pickup is given its animal.
    animal->SetItemBase(m_spawnedScr);
    m_spawnedScr->SetAnimal(animal);
}

void Game_Spawner_Item::SetCarriage(const std::string& path, bool isSpawnOK, const std::string& objName) {
    if (!isSpawnOK || !m_spawnedScr) return;
    const Handle<SceneObject> made = MakeCarrier(path, objName);
    const Handle<Game_Gimmick_Carriage> carriage = made ? made->GetInChildren<Game_Gimmick_Carriage>() : nullptr;
    if (!carriage) {
        Log::Problem(fmt::format("gathering point {}: {} is no carriage", m_pos, path));
        if (made) Destroy(made);
        return;
    }
    // Passes on the target position and the id that SetSpawnerDataText read from the option text.
    carriage->SetInfo(m_spawnedScr, m_targetPos, m_carriageId);
}

void Game_Spawner_Item::UpdateSpotInfo() {
    if (m_spawnedScr) m_spawnedScr->UpdateSpotInfo();
}

bool Game_Spawner_Item::IsRespawnOK() {
    // Beyond the base rule, a gathered pickup may spawn again while its object still exists.
    // Whether the spot allows it is a separate question, which the manager's CheckSpawn asks
    // through IsSpawnOK.
    return !m_spawned || !m_spawnedObj || (m_spawnedScr && m_spawnedScr->IsPicked());
}
