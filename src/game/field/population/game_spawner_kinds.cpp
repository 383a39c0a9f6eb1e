/*
 * Turns the option text of a spawn row into typed settings for several spawner kinds, writes those
 * settings back as text, and hands them to the object that was made. SetSpawnerDataText comes
 * first, since the template path of some kinds depends on what it read; SetSpawnObjectParam then
 * receives the made object and looks up in it the component that takes the settings. An object
 * that is null or lacks that component is passed over. The notice board owns a second object
 * besides the one it is handed, and the quest area draws its display times from the server's
 * gimmick spot when there is one.
 */
#include "game/field/population/game_spawner_kinds.h"

#include <fmt/format.h>

#include <array>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/field/population/game_animal_bird.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/field/population/spawner_option.h"
#include "game/hud/game_ui_kanban.h"
#include "game/messages/explore/spots.h"

COMPONENT(Game_Spawner_Animal, Game_Spawner_Base, FIELDS(m_spawnObjKind))
COMPONENT(Game_Spawner_Chara_Mob, Game_Spawner_Base)
COMPONENT(Game_Spawner_Kanban, Game_Spawner_Base, FIELDS(m_kanbanText, m_visibleDistance, m_kanbanType))
COMPONENT(Game_Spawner_Portal, Game_Spawner_Base, FIELDS(m_portalId, m_portalKind))
COMPONENT(Game_Spawner_QuestArea, Game_Spawner_Base, FIELDS(m_useFader, m_dispTimeArray, m_dispWeatherArray))
COMPONENT(Game_Spawner_Enemy, Game_Spawner_Base,
          FIELDS(m_spawnEnemyKind, m_spawnEnemySubId, m_aiType, m_moveTime, m_moveWeather, m_isLocal, m_fakeKind,
                 m_isRandomEncount, m_randomEncountPer, m_isBoss, m_auraSize))

namespace {

// Indexed by eSpawnAnimalKind, so the order must follow that enumeration: 6, Gull, gives
// Animal_Seagull.
constexpr std::array<const char*, 7> kAnimalFiles{"Animal_Rabbit", "Animal_Butterfly", "Animal_Frog",   "Animal_Wolf",
                                                  "Animal_Bird",   "Animal_Bee",       "Animal_Seagull"};

// A field that is missing or is no number reads as 0, so a short option text still yields a value
// for each setting.
int Field(const std::vector<std::string>& fields, int index) {
    return index < static_cast<int>(fields.size()) ? SpawnerOption::Int(fields[index]).value_or(0) : 0;
}

}  // namespace

// --- Creatures -------------------------------------------------------------------------------------------------

std::string Game_Spawner_Animal::GetFileName(eSpawnAnimalKind kind) {
    // EnumMax is 7, the size of the table, so it and other values out of range fall back to the
    // rabbit.
    const int index = static_cast<int>(kind);
    return index >= 0 && index < static_cast<int>(kAnimalFiles.size()) ? kAnimalFiles[index] : kAnimalFiles[0];
}

void Game_Spawner_Animal::SetSpawnerDataText(const std::string& optionData) {
    // The spawn list refuses a kind that is no number or none of the seven.
    m_spawnObjKind = static_cast<eSpawnAnimalKind>(SpawnerOption::Int(optionData).value_or(0));
    // The frog is still made. The message only points to the item spawner's FrogOil kind, whose
    // frog carries a pickup.
    if (m_spawnObjKind == eSpawnAnimalKind::Frog)
        Log::Problem(fmt::format("{}\nアニマルスポナーのFrogは使わずアイテムスポナーでFrogOilを選択してください",
                                 Object()->Name()));
}

std::string Game_Spawner_Animal::GetSpawnerDataText() {
    return GetSpawnerInfo() + "," + std::to_string(static_cast<int>(m_spawnObjKind)) + ",";
}

// Only the gull needs setting up after it is made: its party is formed before the mode is set to
// Soar. The other kinds take nothing from the row here.
void Game_Spawner_Animal::SetSpawnObjectParam(int, int, Handle<SceneObject> spawned) {
    if (m_spawnObjKind != eSpawnAnimalKind::Gull || !spawned) return;
    if (const Handle<Game_Animal_Gull> gull = spawned->Get<Game_Animal_Gull>()) {
        gull->MakeParty();
        gull->SetMode(Game_Animal_Gull::eMode::Soar, true);
    }
}

// --- Enemies ---------------------------------------------------------------------------------------------------

std::string Game_Spawner_Enemy::GetAssetPath(const std::string& optionData) {
    // Unlike SetSpawnerDataText, this does not read a bad number as 0: if either of the first two
    // fields is unreadable the path is empty, so no model of kind 0 is named by mistake. "3/2/..."
    // asks for kind 3, variant 2.
    const std::vector<std::string> fields = SpawnerOption::Split(optionData);
    const std::optional<int> kind = SpawnerOption::Int(fields[0]);
    const std::optional<int> sub = SpawnerOption::Int(fields[1]);
    return kind && sub ? Game_Enemy_Base::GetAssetPath(*kind, *sub) : "";
}

void Game_Spawner_Enemy::SetSpawnerDataText(const std::string& optionData) {
    using O = eOption;
    // The fields are found by their eOption number. Since a missing one reads as 0, the member
    // defaults do not survive a short text: without the IsLocal field, m_isLocal becomes false
    // although it starts as true.
    const std::vector<std::string> fields = SpawnerOption::Split(optionData);
    const auto at = [&](O option) { return Field(fields, static_cast<int>(option)); };
    m_spawnEnemyKind = static_cast<eEnemyKind>(at(O::EnemyKind));
    m_spawnEnemySubId = at(O::SubId);
    m_aiType = static_cast<eFEnemyAIType>(at(O::AIType));
    m_isLocal = at(O::IsLocal) > 0;
    m_fakeKind = static_cast<eFakeEnemy>(at(O::FakeKind));
    m_isRandomEncount = at(O::REncount) > 0;
    // The text holds whole percent and the member a fraction: 35 becomes 0.35, and
    // GetSpawnerDataText multiplies by the same constant on the way back.
    m_randomEncountPer = static_cast<float>(at(O::REncountPer)) / sc_encountPerMag;
    m_isBoss = at(O::IsBoss) > 0;
    m_auraSize = static_cast<eEnemyAuraSize>(at(O::AuraSize));
    // The two windows are lists of flags packed into one field each, so they go through ReadWindow
    // instead of Field. They are indexed directly, which relies on Split giving at least five
    // fields.
    m_moveTime = SpawnerOption::ReadWindow(fields[static_cast<int>(O::MoveTime)], SpawnerOption::kTimeSlots);
    m_moveWeather = SpawnerOption::ReadWindow(fields[static_cast<int>(O::MoveWeather)], SpawnerOption::kWeathers);
}

std::string Game_Spawner_Enemy::GetSpawnerDataText() {
    // The order must match eOption entry by entry, because SetSpawnerDataText finds each value by
    // its place between the slashes.
    const std::vector<std::string> fields{
        std::to_string(static_cast<int>(m_spawnEnemyKind)),
        std::to_string(m_spawnEnemySubId),
        std::to_string(static_cast<int>(m_aiType)),
        SpawnerOption::WriteWindow(m_moveTime, SpawnerOption::kTimeSlots),
        SpawnerOption::WriteWindow(m_moveWeather, SpawnerOption::kWeathers),
        SpawnerOption::Flag(m_isLocal),
        std::to_string(static_cast<int>(m_fakeKind)),
        SpawnerOption::Flag(m_isRandomEncount),
        std::to_string(Math::ToInt(m_randomEncountPer * sc_encountPerMag)),
        SpawnerOption::Flag(m_isBoss),
        std::to_string(static_cast<int>(m_auraSize)),
    };
    return GetSpawnerInfo() + "," + Strings::Join(fields, "/") + ",";
}

void Game_Spawner_Enemy::SetSpawnObjectParam(int, int no, Handle<SceneObject> spawned) {
    // Inactive children are searched too, so an enemy that is switched off inside its template is
    // still found.
    const Handle<Game_Enemy_Base> enemy =
        spawned ? spawned->GetInChildren<Game_Enemy_Base>(Inactive::Include) : nullptr;
    if (!enemy) return;
    // The option names a kind and a variant, but SetData_F wants the master row's DF, so the row
    // is looked up first. Without master data or a matching row the enemy is left without its data
    // and the problem is logged.
    const Ref<EnemyInfo> row =
        MasterData::Enemy ? MasterData::Enemy->Find(static_cast<int>(m_spawnEnemyKind), m_spawnEnemySubId) : nullptr;
    if (!row) {
        Log::Problem(fmt::format("spawner {}: no enemy of kind {} and variant {}", Object()->Name(),
                                 static_cast<int>(m_spawnEnemyKind), m_spawnEnemySubId));
        return;
    }
    enemy->SetData_F(static_cast<int64_t>(no), row->DF, m_moveTime, m_moveWeather, m_aiType, m_fakeKind,
                     m_isRandomEncount, 1, m_auraSize, nullptr);
}

// --- Notice boards ---------------------------------------------------------------------------------------------

float Game_Spawner_Kanban::BalloonHeight(eKanbanType type) {
    // The last case also covers None, where no board stands and only the balloon is shown.
    switch (type) {
        case eKanbanType::Kanban_102: return 1.4f;
        case eKanbanType::Kanban_001: return 0.5f;
        case eKanbanType::Kanban_101:
        case eKanbanType::Kanban_002:
        case eKanbanType::Kanban_003:
        case eKanbanType::Kanban_004: return 1.3f;
        default: return 0.72f;
    }
}

void Game_Spawner_Kanban::SetSpawnerDataText(const std::string& optionData) {
    const std::vector<std::string> fields = SpawnerOption::Split(optionData);
    // The text is one field among slashes and keeps its line breaks as marks, which become real
    // newlines here; GetSpawnerDataText turns them back. A slash inside the text would end the
    // field early.
    m_kanbanText = Strings::Replace(fields[0], "<br>", "\n");
    m_visibleDistance = Parse::Float(fields[1]).value_or(kDefaultDistance);
    // An unreadable type keeps the current one, while an unreadable distance is reset to the
    // default of 4. A readable type is not range-checked here; SetSpawnObjectParam does that
    // before it uses it.
    if (const std::optional<int> type = SpawnerOption::Int(fields[2])) m_kanbanType = static_cast<eKanbanType>(*type);
}

std::string Game_Spawner_Kanban::GetSpawnerDataText() {
    return GetSpawnerInfo() + "," + Strings::Replace(m_kanbanText, "\n", "<br>") + "/" +
           Format::Number(m_visibleDistance) + "/" + std::to_string(static_cast<int>(m_kanbanType));
}

void Game_Spawner_Kanban::SetSpawnObjectParam(int pos, int, Handle<SceneObject> spawned) {
    if (!spawned) return;
    // The balloon drops the spawner's rotation, whereas the board made below takes it over.
    spawned->SetRotation(Math::kNoRotation);
    if (const Handle<Game_UI_Kanban> balloon = spawned->GetInChildren<Game_UI_Kanban>(Inactive::Include))
        balloon->SetKanbanText(Object()->Position(), m_kanbanText, m_visibleDistance,
                               Math::kUp * BalloonHeight(m_kanbanType));
    // The board of an earlier spawn goes first, so that spawning again does not leave two boards
    // in the same place.
    if (m_kanbanObj) Destroy(m_kanbanObj);
    m_kanbanObj = nullptr;
    const int type = static_cast<int>(m_kanbanType);
    // None means a balloon without a board. The range test must come before EnumName, whose result
    // becomes part of the template path: type 4 gives Gimmick_Kanban_002.
    if (m_kanbanType == eKanbanType::None || type < 0 || type >= static_cast<int>(eKanbanType::EnumMax)) return;
    const Handle<SceneObject> board =
        Resources::Instantiate(std::string("Game/Gimmick/Gimmick_") + EnumName(m_kanbanType), Object()->Parent());
    if (!board) return;
    board->SetPosition(Object()->Position());
    board->SetRotation(Object()->Rotation());
    // The position is padded to eight digits: 345 puts "00000345_" before the board's name.
    board->SetName(fmt::format("{:08}_{}", pos, board->Name()));
    m_kanbanObj = board;
}

void Game_Spawner_Kanban::Kill() {
    // The board is a sibling of the spawner and unknown to the base class, so it has to be
    // destroyed here, before the base Kill removes the spawner that holds the handle.
    if (m_kanbanObj) Destroy(m_kanbanObj);
    Game_Spawner_Base::Kill();
}

// --- Portals ---------------------------------------------------------------------------------------------------

void Game_Spawner_Portal::SetSpawnerDataText(const std::string& optionData) {
    const std::vector<std::string> fields = SpawnerOption::Split(optionData);
    m_portalId = SpawnerOption::Int(fields[0]).value_or(0);
    if (const std::optional<int> kind = SpawnerOption::Int(fields[1])) m_portalKind = static_cast<ePortalKind>(*kind);
}

std::string Game_Spawner_Portal::GetSpawnerDataText() {
    return GetSpawnerInfo() + "," + std::to_string(m_portalId) + "/" + std::string(EnumName(m_portalKind));
}

std::string Game_Spawner_Portal::GetSpawnPrefabPath() {
    // Depends on m_portalKind, so the option text must have been read before the template is asked
    // for.
    return m_portalKind == ePortalKind::DungeonWayPoint ? "Game/Gimmick/Gimmick_portal002"
                                                        : "Game/Gimmick/Gimmick_portal001";
}

void Game_Spawner_Portal::SetSpawnObjectParam(int pos, int, Handle<SceneObject> spawned) {
    // The portal component may sit on a child of the template. It learns its position on the map
    // and the id that the option text gave.
    const Handle<Game_Gimmick_Portal> portal = spawned ? spawned->GetInChildren<Game_Gimmick_Portal>() : nullptr;
    if (!portal) return;
    portal->SetSpotPos(pos);
    portal->SetPortalId(m_portalId);
}

// --- Quest areas -----------------------------------------------------------------------------------------------

void Game_Spawner_QuestArea::SetDispArray(bool use, List<bool> dispTimeArray, List<bool> dispWeatherArray) {
    // Has an effect only before the fader is made, because SetSpawnObjectParam copies the lists
    // into it once. A gimmick spot stored under the spawner's number replaces these values there.
    m_useFader = use;
    m_dispTimeArray = std::move(dispTimeArray);
    m_dispWeatherArray = std::move(dispWeatherArray);
}

void Game_Spawner_QuestArea::SetSpawnObjectParam(int pos, int no, Handle<SceneObject> spawned) {
    const Handle<Game_Gimmick_QuestArea> area = spawned ? spawned->GetInChildren<Game_Gimmick_QuestArea>() : nullptr;
    if (!area) return;
    area->SetSpotNo(no);
    area->SetSpotPos(pos);
    // The server's spot wins over what SetDispArray gave, and its presence alone switches the
    // fader on.
    if (const Ref<GimmickSpot> spot = Game_Spawner_Manager::GetGimmickSpot_No(m_no)) {
        m_useFader = true;
        m_dispTimeArray = spot->GetTimeArray();
        m_dispWeatherArray = spot->GetWeatherArray();
    }
    // The fader is added once and kept for later spawns. Its lists and shadow setting are filled
    // in before InitializeAnimal is called.
    if (m_useFader && !m_dispFader) {
        m_dispFader = spawned->Add<Game_Animal_GimmickFader>();
        m_dispFader->m_moveTimeArray = m_dispTimeArray;
        m_dispFader->m_moveWeatherArray = m_dispWeatherArray;
        m_dispFader->m_makeShadow = false;
        m_dispFader->InitializeAnimal();
    }
    // Without a display window the handle is null and the area is told so. The fader is passed on
    // before the quest state is refreshed.
    area->SetFader(m_dispFader);
    UpdateSpotInfo();
}

// Also called by the manager after it has rebuilt the quest targets, possibly before anything was
// made, hence the test of m_spawnedObj.
void Game_Spawner_QuestArea::UpdateSpotInfo() {
    Game_Spawner_Base::UpdateSpotInfo();
    if (!m_spawnedObj) return;
    if (const Handle<Game_Gimmick_QuestArea> area = m_spawnedObj->GetInChildren<Game_Gimmick_QuestArea>())
        area->UpdateSpotInfo();
}
