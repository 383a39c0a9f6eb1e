/*
 * Takes the player into a field, runs play there and takes the player out again, with two nested
 * step machines. MenuUpdate runs one main step per call: friends and quests, assets, the room, the
 * server's field data, the map, the spawners, the avatar and the fade-in. ControlWait_Wait then
 * drives the area machine, which moves between map, town and battle until a travel request ends
 * it. A jump within the area goes through the warp steps and rejoins the entry at
 * LoadSpawnerAsset_Init; any other way out leaves the room, clears the field and changes the menu.
 * Network answers arrive in callbacks that set m_isNetworkEnd or m_isAPIError, which the waiting
 * steps and MenuUpdate read.
 */
#include "game/field/game_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/log.h"
#include "engine/device/input.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/rooms/room_client.h"
#include "engine/rooms/room_wire.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_downloader.h"
#include "game/assets/master/master_world.h"
#include "game/audiofx/sound_manager.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/environment/map_music_manager.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_sunlight.h"
#include "game/field/map/game_ma_area_colls.h"
#include "game/field/map/game_map_area_base.h"
#include "game/field/maps/game_town_map_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/field/population/fairy_powder.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/hud/area_name_text.h"
#include "game/hud/area_title.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_field_launcher.h"
#include "game/hud/game_ui_gate_map.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/messages/explore/field_data.h"
#include "game/messages/explore/room.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/photon_matching.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/party.h"
#include "game/quests/field/quest_status_object.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/information_manager.h"
#include "game/ui/loading_manager.h"

COMPONENT(Game_Manager, Menu_Base, FIELDS(FilterRoot))

namespace {

using eMainStep = Game_Manager::eMainStep;
using eAreaStep = Game_Manager::eAreaStep;
using eAreaLoadProgress = Game_Manager::eAreaLoadProgress;
using eChangeStageProgress = Game_Manager::eChangeStageProgress;
using eBattleAfter = Game_Manager::eBattleAfter;

constexpr int kHealItemDF = 10490001;
constexpr int kPlayerDF = 1;
// Added to the height of a spawn point, and used alone as the height where there is no spawn
// point.
constexpr float kSpawnLift = 0.02f;
// The spots beside a spawn point for players who arrive after others, as the field's camera looks: a step to the
// right, to the left, two steps to either side, and a step beyond. Spots before or behind the spawn point as the
// camera sees it lay one player inside the other on the screen.
constexpr std::array<Vec3, 5> kArrivalSpots{{{1, 0, 0}, {-1, 0, 0}, {2, 0, 0}, {-2, 0, 0}, {0, 0, 1}}};
constexpr const char* kAreaChangeEffect = "AreaChangeEffect";
constexpr const char* kRescueText = "妖精たちに救助され、お礼としてエーテルを支払いました";

using Tutorial::IsDone;

// The room server names each player's user; one whose others all play no account of the game is nobody's room.
bool IsNobodysRoom() {
    bool others = false;
    // A room that holds only the local player is not nobody's room: `others` stays false. One
    // other player with an account is enough to settle the answer.
    for (const RoomPlayer& player : RoomClient::Players()) {
        if (player.isLocal) continue;
        if (player.userId != RoomWire::kNoAccount) return false;
        others = true;
    }
    return others;
}

int Kind(eAreaLoadProgress kind) {
    return static_cast<int>(kind);
}

int Kind(eChangeStageProgress kind) {
    return static_cast<int>(kind);
}

Handle<Game_UI_MA_Manager> Hud() {
    return Game_UI_MA_Manager::GetInst();
}

Handle<Game_Field_Manager> Field() {
    return Game_Field_Manager::GetInst();
}

// The banner that names the district the avatar walks into; it stands still while an area loads.
Handle<AreaNameText> AreaName() {
    const Handle<Game_UI_MA_Manager> hud = Hud();
    return hud ? hud->m_areaName : nullptr;
}

void SetAreaNameSpeed(float speed) {
    if (const Handle<AreaNameText> name = AreaName()) name->SetSpeed(speed, AreaNameText::eUIKind::EnumMax);
}

bool IsScreenTouched() {
    // Only a touch that began in this frame counts, so a finger that was already resting on the
    // screen does not skip anything.
    for (const Touch& touch : Input::Touches())
        if (touch.phase == TouchPhase::Began) return true;
    return false;
}

void SetPlayerAgent(bool enable) {
    if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst()) player->SetNavMeshAgent(enable);
}

}  // namespace

// --- Life and questions ------------------------------------------------------------------------------------------

void Game_Manager::OnWake() {
    m_inst = this;
}

void Game_Manager::OnDestroy() {
    // A newer instance that has already put itself here must not be wiped by the old one's end.
    if (m_inst == this) m_inst = nullptr;
}

// The destination of the latest request, open or closed. It changes as soon as a jump is
// requested, while the player still stands in the old area; AreaID_Log keeps the old one until the
// request is closed.
int Game_Manager::AreaID() {
    return Game_MA_GateManager::s_iLatestAreaId;
}

int Game_Manager::AreaID_Log() {
    return Game_MA_GateManager::s_iPrevAreaId;
}

int Game_Manager::StageID() {
    return Game_MA_GateManager::s_iLatestStageId;
}

int Game_Manager::SpawnID() {
    return Game_MA_GateManager::s_iLatestSpawnId;
}

bool Game_Manager::IsFairyArea() {
    return AreaID() == Game_MA_GateManager::sc_iFairyAreaId;
}

// False from SetRoomIndex_Init to Inventory_Init, both included, while the room index, the
// server's entry and the map are being settled. The comparison relies on the order of the
// enumerators, so a new step must be placed with this range in mind.
bool Game_Manager::IsRejoinOK() const {
    return m_eMainStep < eMainStep::SetRoomIndex_Init || m_eMainStep > eMainStep::Inventory_Init;
}

// Stops the main machine at the next MenuUpdate, whatever step it is in. With a message the way
// home starts when the dialog is answered, without one at once.
void Game_Manager::ForceReturnAcademy(std::string message) {
    m_isPauseStep = true;
    if (message.empty()) {
        m_isReturnAcademy = true;
        return;
    }
    DialogCommon::CreateOKDialog(std::move(message), {this, [this](EButtonKind) { m_isReturnAcademy = true; }});
}

Handle<SceneObject> Game_Manager::GetRootTransform() const {
    const Handle<Game_Field_Manager> field = Field();
    const Handle<Game_MapArea_Base> area = field ? field->GetCurrentMapArea() : nullptr;
    return area ? area->GetSpawnPos(SpawnID()) : nullptr;
}

// Players with a lower actor number count as having come earlier. Actor 4 in a room with actors 2,
// 3 and 7 has two before it and is given the second spot if that one can be reached.
Vec3 Game_Manager::ArrivalPosition() const {
    const Handle<SceneObject> spawn = GetRootTransform();
    if (!spawn) return Vec3{0, kSpawnLift, 0};
    const int self = RoomClient::LocalActorNumber();
    const auto earlier = std::ranges::count_if(RoomClient::Players(), [self](const RoomPlayer& player) {
        return !player.isLocal && player.actorNumber < self;
    });
    return ArrivalSpot(*spawn, static_cast<int>(earlier), ViewHeading());
}

std::optional<Quat> Game_Manager::ViewHeading() {
    // The rig only moves: its camera keeps the heading that the field scene gives it.
    if (const Handle<Game_MA_CameraManager> rig = Game_MA_CameraManager::GetInst())
        if (const Handle<Camera> camera = rig->m_cameraMain.At(0)) {
            const Vec3 ahead = camera->Object()->Forward();
            // The heading is flattened to the ground. A camera that looks straight down or up has
            // none, and ArrivalSpot then uses the rotation of the spawn point.
            if (std::abs(ahead.x) + std::abs(ahead.z) > 0) return Math::LookRotation(Vec3(ahead.x, 0, ahead.z));
        }
    return std::nullopt;
}

// The first player stands on the point itself. Each later one starts at its own entry of
// kArrivalSpots and tries the rest in a circle: with two earlier players the order is index 1, 2,
// 3, 4, 0. The sixth later player starts at index 0 again.
Vec3 Game_Manager::ArrivalSpot(const SceneObject& spawn, int earlierPlayers, std::optional<Quat> view) {
    const Vec3 at = spawn.Position() + Vec3{0, kSpawnLift, 0};
    if (earlierPlayers <= 0) return at;
    const Quat facing = view.value_or(spawn.Rotation());
    for (size_t tried = 0; tried < kArrivalSpots.size(); ++tried) {
        const Vec3 aside = kArrivalSpots[(static_cast<size_t>(earlierPlayers) - 1 + tried) % kArrivalSpots.size()];
        const Vec3 spot = at + facing * aside;
        NavMeshHit hit;
        std::string error;
        // A spot is taken only if the straight way to it from the spawn point meets no edge of the
        // navigation mesh and the query itself worked. If no spot passes, the player stands on the
        // point.
        if (!NavMesh::Raycast(at, spot, hit, {.agentTypeID = NavMesh::kHumanoid}, &error) && error.empty()) return spot;
    }
    return at;
}

Handle<Game_Sunlight_FilterManager> Game_Manager::Filter() const {
    return Game_Sunlight_FilterManager::GetInst();
}

void Game_Manager::SetIsFilter(bool enable) {
    if (const Handle<Game_Sunlight_FilterManager> filter = Filter()) filter->SetEnable(enable);
}

void Game_Manager::UseFairyPowder(const std::string& endTime) {
    // An end time that cannot be read becomes the default DateTime instead of stopping the entry.
    // FairyPowder is told to refresh in either case.
    m_sEndTime_FairyP = DateTime::Parse(endTime).value_or(DateTime{});
    FairyPowder::s_bUpdateFairy = true;
}

bool Game_Manager::IsFairyPowder() const {
    return !GameStateManager::Instance()->IsOverServerTime(m_sEndTime_FairyP);
}

void Game_Manager::UpdateHealItemCount() {
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    if (hud && hud->m_launcher) hud->m_launcher->UpdateUseItemButton();
}

void Game_Manager::MakeFirstObject(Ref<FieldData> data) {
    // Area 0 is what ForgetRequests leaves, so a player without a destination is sent to area 1,
    // stage 1, spawn 0.
    if (AreaID() == 0) Game_MA_GateManager::RequestJump(1, 1, 0);
    if (const Handle<Game_Spawner_Manager> spawner = Game_Spawner_Manager::GetInst()) spawner->SetServerData(data);
}

// --- Progress ----------------------------------------------------------------------------------------------------

void Game_Manager::SetProgress(int kind, float inside) {
    // The entry and the change of stage have a table of weights each. The warp shares the steps
    // from LoadSpawnerAsset_Wait on with the entry, so the step's place in the enumeration and
    // m_isChangeStage together choose the table. `kind` must be an index of the table chosen here,
    // and `inside` is the share done of that one part.
    const float value = m_isChangeStage && m_eMainStep >= eMainStep::LoadSpawnerAsset_Wait
                            ? GetLoadProgress(m_changeStageProgPer, kind, inside)
                            : GetLoadProgress(m_areaLoadProgPer, kind, inside);
    LoadingManager::SetProgress(value, "");
}

// --- The entry machine -------------------------------------------------------------------------------------------

void Game_Manager::MenuUpdate() {
    // An error is in one of three states. With its dialog ended the player goes home through the
    // fade-out; with m_isReEnter set, the entry starts over from Friend_Init; otherwise a dialog
    // is still open and no step runs. Callbacks only set these flags, and the step itself is
    // changed here.
    std::optional<eMainStep> chosen;
    if (m_isAPIError && m_isEndErrorDialog) {
        m_isAPIError = false;
        m_eNextMenuKind = eSystemMenuKind::Academy;
        chosen = eMainStep::FadeO_Init;
    } else if (m_isAPIError && m_isReEnter) {
        // Counts the rooms refused in a row. OnJoinLobby compares it with s_reEnterMax, and
        // OnAPI_FieldEnter sets it back to 0 once an entry succeeds.
        ++m_reEnterCount;
        m_isAPIError = false;
        m_isEndErrorDialog = true;  // a later error must not wait for a dialog that is not open
        m_isReEnter = false;
        PhotonManager::SetIsTimeOut(false);
        PhotonManager::SetIsTimeOut_Log(false);
        chosen = eMainStep::Friend_Init;
    } else if (m_isAPIError) {
        return;
    }

    // A pause holds the machine until ForceReturnAcademy's dialog is answered. The fade-out is
    // then begun here, and the machine goes on at its waiting step so that FadeO_Init does not run
    // twice.
    if (m_isPauseStep) {
        if (!m_isReturnAcademy) return;
        m_isPauseStep = false;
        m_isReturnAcademy = false;
        m_eNextMenuKind = eSystemMenuKind::Academy;
        FadeO_Init();
        m_eMainStep = eMainStep::FadeO_Wait;
        return;
    }
    if (chosen) m_eMainStep = *chosen;
    const eMainStep next = RunStep(m_eMainStep);
    if (next != m_eMainStep) m_eMainStep = next;
}

// Runs one step and returns the one to run next. Returning `step` itself means to wait and be
// called again; `after` is the normal successor, and the cases that branch name their target.
eMainStep Game_Manager::RunStep(eMainStep step) {
    const eMainStep after = NextStep(step);
    switch (step) {
        case eMainStep::Friend_Init: Friend_Init(); return after;
        case eMainStep::QuestSummary_Init: QuestSummary_Init(); return after;
        // These waits share one flag. It works because the Init step before each of them clears
        // m_isNetworkEnd ahead of its request, and the answer sets it.
        case eMainStep::Friend_Wait:
        case eMainStep::QuestSummary_Wait:
        case eMainStep::CreateRoom_Wait:
        case eMainStep::APIFieldEnter_Wait:
        case eMainStep::DisconnectPhoton_Wait:
        case eMainStep::LeaveRoom_Wait:
        case eMainStep::QuestSummary_Town_Wait: return m_isNetworkEnd ? after : step;
        case eMainStep::LoadFieldAsset_Init: LoadFieldAsset_Init(); return after;
        case eMainStep::LoadFieldAsset_Wait: return LoadFieldAsset_Wait() ? after : step;
        case eMainStep::DownloadLoadAsset_Init:
            // With nothing to download there is nothing to wait for, so the waiting step is passed
            // over.
            return DownloadLoadAsset_Init() ? after : eMainStep::DisconnectPhoton_Init;
        case eMainStep::DownloadLoadAsset_Wait: return DownloadLoadAsset_Wait() ? after : step;
        // False in multiplayer, where no disconnection was started and its wait would never see an
        // answer.
        case eMainStep::DisconnectPhoton_Init: return DisconnectPhoton_Init() ? after : eMainStep::ConnectPhoton_Init;
        case eMainStep::ConnectPhoton_Init: ConnectPhoton_Init(); return after;
        case eMainStep::ConnectPhoton_Wait: return ConnectPhoton_Wait() ? after : step;
        case eMainStep::First_Init: First_Init(); return after;
        case eMainStep::First_Wait:
            if (!First_Wait()) return step;
            // The master has to make the room known to the server first. A guest goes straight on
            // to ask for its index.
            return PhotonManager::IsMasterClient() ? eMainStep::CreateRoom_Init : eMainStep::SetRoomIndex_Init;
        case eMainStep::CreateRoom_Init: CreateRoom_Init(); return after;
        case eMainStep::SetRoomIndex_Init: SetRoomIndex_Init(); return after;
        case eMainStep::SetRoomIndex_Wait:
            if (SetRoomIndex_Wait()) return after;
            // SetRoomIndex_Wait has left the room and the search for another is under way, so the
            // machine goes back to wait for that room. The flag is consumed here, or the next wait
            // would go back as well.
            if (!std::exchange(m_isDecoyLeft, false)) return step;
            return eMainStep::First_Wait;
        case eMainStep::APIFieldEnter_Init: APIFieldEnter_Init(); return after;
        case eMainStep::MakeField_Init: Field()->CreateField_MapArea(AreaID(), StageID()); return after;
        case eMainStep::MakeField_Wait: return MakeField_Wait() ? after : step;
        case eMainStep::LoadSpawnerList_Init:
            if (const Handle<Game_Spawner_Manager> spawner = Game_Spawner_Manager::GetInst())
                spawner->StartLoadSpawner(AreaID(), StageID());
            return after;
        case eMainStep::LoadSpawnerList_Wait: return LoadSpawnerList_Wait() ? after : step;
        case eMainStep::LoadSpawnerAsset_Init: LoadSpawnerAsset_Init(); return after;
        case eMainStep::LoadSpawnerAsset_Wait: return LoadSpawnerAsset_Wait() ? after : step;
        case eMainStep::Inventory_Init: MakeStandInAvatar(); return after;
        case eMainStep::Inventory_Wait: return Inventory_Wait() ? after : step;
        // Without a title to show, the machine skips the title's wait and its blackout and fades
        // in directly.
        case eMainStep::AreaTitle_Init: return AreaTitle_Init() ? after : eMainStep::FadeI_Init;
        case eMainStep::AreaTitle_Wait: return AreaTitle_Wait() ? after : step;
        case eMainStep::AreaTitle_FadeO_Init: SetSystemBlackOut(eSystemMenuKind::Field); return after;
        case eMainStep::AreaTitle_FadeO_Wait: return AreaTitle_FadeO_Wait() ? after : step;
        case eMainStep::FadeI_Init: FadeI_Init(); return after;
        case eMainStep::FadeI_Wait: return FadeI_Wait() ? after : step;
        case eMainStep::ControlWait_Init: ControlWait_Init(); return after;
        case eMainStep::ControlWait_Wait:
            if (!ControlWait_Wait()) return step;
            // Play is over in this place: the cover goes up and, if the player has a record in the
            // room, the warp switch is sent as on. FadeI_Wait sends it as off after the next
            // fade-in.
            SetCover(true);
            if (PhotonView_MultiPlay::CurrentCharaData())
                PhotonView_MultiPlay::Send_CharaWarpSwitch(PhotonView_MultiPlay::PlayerID(), true);
            return after;
        case eMainStep::FadeO_Init: FadeO_Init(); return after;
        // FadeO_Wait resets music and objects and chooses the way out, so it must not run before
        // the screen is black.
        case eMainStep::FadeO_Wait: return IsSystemBlackOutEnd() ? FadeO_Wait() : step;
        case eMainStep::LeaveRoom_Init: LeaveRoom_Init(); return after;
        case eMainStep::ClearField_Init: ClearField_Init(); return after;
        case eMainStep::ClearField_Wait: return Field()->IsEndClearField() ? after : step;
        // The change of menu is requested once; End then does nothing until the menu goes.
        case eMainStep::ChangeMenu: ChangeMenu(); return eMainStep::End;
        case eMainStep::SameAreaWarp_Init_Init: return SameAreaWarp_Init_Init();
        case eMainStep::QuestSummary_Town_Init:
            m_isNetworkEnd = false;
            NetworkManager::QuestSummary({this, &Game_Manager::OnAPI_QuestSummary}, true, true);
            return after;
        case eMainStep::APIFieldReload_Init: APIFieldReload_Init(); return after;
        case eMainStep::APIFieldReload_Wait:
            if (!m_isNetworkEnd) return step;
            SetProgress(Kind(eChangeStageProgress::FieldReload), 1);
            return after;
        case eMainStep::SameAreaWarp_Init: Field()->CreateField_MapArea(AreaID(), StageID()); return after;
        case eMainStep::SameAreaWarp_Wait: return SameAreaWarp_Wait() ? after : step;
        case eMainStep::LoadSpawnerList_Warp_Init:
            if (const Handle<Game_Spawner_Manager> spawner = Game_Spawner_Manager::GetInst())
                spawner->StartLoadSpawner(AreaID(), StageID());
            return after;
        case eMainStep::LoadSpawnerList_Warp_Wait:
            // The warp joins the entry here, so the spawners' assets, the avatar, the title and
            // the fade-in are handled by the same steps for both.
            return LoadSpawnerList_Warp_Wait() ? eMainStep::LoadSpawnerAsset_Init : step;
        case eMainStep::End: return step;
    }
    return step;
}

// Also the point where a re-entry starts, so it first makes the screen black and silences the
// music of whatever came before. The last music is forgotten as well.
void Game_Manager::Friend_Init() {
    SetSystemBlackOut(eSystemMenuKind::Field);
    SetFieldBGM(false);
    if (const Handle<MapMusicManager> music = MapMusicManager::Instance()) {
        music->Request(eMusicID::None);
        music->ClearLog();
    }
    // Cleared before the request goes out, so that an answer that comes at once is not
    // overwritten.
    m_isNetworkEnd = false;
    NetworkManager::FriendList({this, [this](Ref<FriendInfoResponse> reply) { OnAPI_FriendList(reply); }});
}

void Game_Manager::OnAPI_FriendList(Ref<ResponseDataCommon>) {
    // The content of the reply is not looked at here: any answer lets the entry go on.
    m_isNetworkEnd = true;
}

void Game_Manager::QuestSummary_Init() {
    m_isNetworkEnd = false;
    NetworkManager::QuestSummary({this, [this](Ref<QuestSummaryResponse> reply) { OnAPI_QuestSummary(reply); }}, true,
                                 false);
}

void Game_Manager::OnAPI_QuestSummary(Ref<ResponseDataCommon>) {
    m_isNetworkEnd = true;
}

// Gathers the title and the music of the area and hands their versions to one downloader. The
// music is left out when the area has no row in the master table.
void Game_Manager::LoadFieldAsset_Init() {
    LoadingManager::SetDownload(true);
    LoadingManager::SetProgress(0, "");
    m_loadAssetPathList = Game_Field_Manager::GetAssetPathList(AreaID());
    if (const Ref<AreaInfo> area = MasterData::AreaInfo ? MasterData::AreaInfo->Find(AreaID()) : nullptr)
        m_loadAssetPathList.AddRange(area->GetMusicAssetNameList());
    const std::string title = Game_Field_Manager::GetAreaTitleAssetPath(AreaID());
    // The title can already be in the list from GetAssetPathList, which asks for a later tutorial
    // than this test does; the check on the list keeps it from being added twice.
    if (AssetBundleManager::IsExistAsset(title) && IsDone(eTutorial::Main04_Battle011) &&
        !m_loadAssetPathList.Contains(title))
        m_loadAssetPathList.Add(title);
    auto versions = List<Ref<VersionData>>::Empty();
    for (const std::string& path : m_loadAssetPathList)
        if (const Ref<VersionData> version = AssetBundleManager::GetVersionInfo(path)) versions.Add(version);
    m_assetDownloader = Object()->Add<AssetDownloader>();
    m_assetDownloader->Execute(versions, AssetDownloader::kConcurrency);
}

bool Game_Manager::LoadFieldAsset_Wait() {
    SetProgress(Kind(eAreaLoadProgress::FieldAsset), m_assetDownloader ? m_assetDownloader->Progress() : 1);
    // A downloader that is gone counts as finished, here and in DownloadLoadAsset_Wait, so the
    // entry does not wait for an object that no longer exists.
    if (m_assetDownloader && !m_assetDownloader->IsEnd()) return false;
    if (m_assetDownloader) Destroy(m_assetDownloader);
    m_assetDownloader = nullptr;
    SetProgress(Kind(eAreaLoadProgress::FieldAsset), 1);
    return true;
}

bool Game_Manager::DownloadLoadAsset_Init() {
    auto versions = List<Ref<VersionData>>::Empty();
    for (const Ref<VersionData>& version : AssetBundleManager::GetList(EAssetDownloadTiming::eBATTLE))
        if (version && !version->path.empty()) versions.Add(version);
    // Returns before a downloader is added, so that skipping the waiting step leaves no component
    // behind.
    if (versions.empty()) return false;
    m_loadAssetPathList = List<std::string>::Empty();
    for (const Ref<VersionData>& version : versions) m_loadAssetPathList.Add(version->path);
    m_assetDownloader = Object()->Add<AssetDownloader>();
    m_assetDownloader->Execute(versions, AssetDownloader::kConcurrency);
    return true;
}

bool Game_Manager::DownloadLoadAsset_Wait() {
    SetProgress(Kind(eAreaLoadProgress::BattleAsset), m_assetDownloader ? m_assetDownloader->Progress() : 1);
    if (m_assetDownloader && !m_assetDownloader->IsEnd()) return false;
    // The bundles are loaded only after the download has ended as a whole. m_loadAssetPathList
    // must therefore keep what DownloadLoadAsset_Init put there.
    for (const std::string& path : m_loadAssetPathList) AssetBundleManager::Load(path);
    if (m_assetDownloader) Destroy(m_assetDownloader);
    m_assetDownloader = nullptr;
    SetProgress(Kind(eAreaLoadProgress::BattleAsset), 1);
    return true;
}

// Solo play ends the present connection before it connects in its own mode. Multiplayer leaves the
// connection as it is and returns false, which sends RunStep to ConnectPhoton_Init.
bool Game_Manager::DisconnectPhoton_Init() {
    if (Game_MA_GateManager::s_bMultiMode) return false;
    m_isNetworkEnd = false;
    PhotonManager::SetIsTimeOut(false);
    // Success and failure end the wait alike.
    PhotonManager::Instance()->Disconnect({this, [this](bool, std::string) { m_isNetworkEnd = true; }});
    return true;
}

void Game_Manager::ConnectPhoton_Init() {
    m_isNetworkEnd = false;
    PhotonManager::Instance()->Connect(!Game_MA_GateManager::s_bMultiMode, {this, &Game_Manager::OnConnectPhoton});
}

bool Game_Manager::ConnectPhoton_Wait() {
    // The callback sets m_isNetworkEnd on failure too, so the connection itself is asked as well.
    // After a failure the step keeps waiting here while the dialog leads the player home.
    if (!m_isNetworkEnd || !PhotonManager::Instance()->IsConnected(true)) return false;
    SetProgress(Kind(eAreaLoadProgress::ConnectPhoton), 1);
    PhotonManager::SetIsTimeOut(true);
    return true;
}

void Game_Manager::OnConnectPhoton(bool success, std::string message) {
    m_isNetworkEnd = true;
    if (!success) ToAcademyAfterDialog(message);
}

// Requests the home menu directly once the dialog is closed, without the fade-out and clearing
// steps of the main machine.
void Game_Manager::ToAcademyAfterDialog(const std::string& message) {
    DialogCommon::CreateOKDialog(message, Unowned([](EButtonKind) {
                                     System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Academy, false,
                                                                                   false, false);
                                 }));
}

void Game_Manager::First_Init() {
    ResetSystemFunc(true);
    if (const Handle<SceneObject> effect = Object()->FindDescendant(kAreaChangeEffect)) {
        m_areaChangeFadeObj = effect;
        if (const Handle<MeshRenderer> renderer = effect->Get<MeshRenderer>())
            m_areaChangeFadeMaterial = renderer->OwnMaterial();
        // The scale is remembered because SetAreaChangeFade computes the effect's size from it
        // each time; reading it back from the effect would multiply the changes.
        m_areaChangeFadeScale = effect->LocalScale();
    }
    SetAreaChangeFade(true, 0);
    SetAreaNameSpeed(0);
    m_fRoomIdWait = 0;
    // A request that names a room joins it without the lobby. It has no substitute, which is why
    // the checks below never replace a named room by another one.
    if (Game_MA_GateManager::IsExistRoomRequest())
        PhotonManager::Instance()->JoinRoom(Game_MA_GateManager::s_strReqRoomName, {this, &Game_Manager::OnRoomEnter});
    else
        PhotonManager::Instance()->JoinLobby({this, &Game_Manager::OnJoinLobby});
}

void Game_Manager::OnJoinLobby(bool success, std::string) {
    if (!success) {
        ToAcademyAfterDialog("ロビーに入室できませんでした");
        return;
    }
    // Whether to host is left to PhotonManager on a normal search. After s_reEnterMax refused
    // rooms, or once an attempt to join or create has failed, `force` is true. AskReEnter's
    // wording for the last attempt matches this.
    const bool force = m_reEnterCount < s_reEnterMax && m_reCreateRoomCount == 0 ? PhotonManager::IsForceHost() : true;
    PhotonManager::Instance()->JoinOrCreateRoom(force, {this, &Game_Manager::OnRoomEnter});
}

// Ends each attempt to get into a room, named or found. Success leaves the machine to First_Wait;
// failure leaves and searches again until m_reCreateRoomCount has reached s_reEnterMax. First_Wait
// also calls it with false to treat a room it has entered as one that could not be entered.
void Game_Manager::OnRoomEnter(bool success, std::string) {
    if (success) {
        PhotonManager::SetIsTimeOut(true);
        m_reCreateRoomCount = 0;
        // Records the role held on entry. If the client is found to be master later while this is
        // still true, the role was handed over.
        m_isGuest = !PhotonManager::IsMasterClient();
        // Only the master creates the room's object; guests receive it and wait for it in
        // First_Wait.
        if (!m_isGuest) PhotonManager::Instance()->InstantiateRoomObject(sc_strMultiPlayPrefab);
        SyncData_MultiPlay::Init();
        return;
    }
    SyncData_MultiPlay::Init();
    PhotonManager::SetIsTimeOut(false);
    // A named room is not retried, since another one would not be the place that was asked for.
    if (m_reCreateRoomCount >= s_reEnterMax || Game_MA_GateManager::IsExistRoomRequest()) {
        ToAcademyAfterDialog("部屋に入室できませんでした。");
        return;
    }
    ++m_reCreateRoomCount;
    PhotonManager::Instance()->LeaveRoom({this, &Game_Manager::OnLeaveForRetry}, nullptr);
}

void Game_Manager::LeaveDecoyRoom() {
    // The name has to be read while still in the room. Once it is on the ignore list, the search
    // that follows the leave passes over it.
    if (const RoomInfo* room = RoomClient::CurrentRoom()) PhotonMatching::AddIgnoreRoomName(room->name);
    ++m_decoyCount;
    SyncData_MultiPlay::Init();
    // First_Wait does nothing while this is false. OnRoomEnter sets it again when the next room
    // has been entered.
    PhotonManager::SetIsTimeOut(false);
    PhotonManager::Instance()->LeaveRoom({this, &Game_Manager::OnLeaveForRetry}, nullptr);
}

// A room found in the lobby whose master hands this newcomer the master's role before giving it its index, as the room
// server does for a master silent from the newcomer's entry on, such as an outsider's that holds a copy of the room's
// object: nobody there serves the room, and as its master the newcomer would play alone under the copied room's id.
// It is passed over as a room without the object is.
bool Game_Manager::IsHandedAnUnservedRoom() const {
    // Being a guest at entry and master now means that the role changed hands since.
    // SetRoomIndex_Wait clears m_isGuest once the index is fixed, so a handover during later play
    // is not taken for this case.
    return m_isGuest && RoomClient::IsInRoom() && PhotonManager::IsMasterClient() &&
           !Game_MA_GateManager::IsExistRoomRequest() && m_decoyCount < sc_iDecoyLookMax;
}

void Game_Manager::OnLeaveForRetry(bool success, std::string) {
    if (!success) {
        ToAcademyAfterDialog("部屋に入室できませんでした。");
        return;
    }
    // Back to the lobby: OnJoinLobby then chooses or creates a room again, which closes the loop
    // of leaving and joining.
    PhotonManager::Instance()->JoinLobby({this, &Game_Manager::OnJoinLobby});
}

// Lets the entry go on only in a room that passes three checks: its list of users fits its
// players, its object has arrived, and the master's role was not handed to this client. Each
// failed check leaves the room and returns false, so the step keeps running and looks at the next
// room in the same way.
bool Game_Manager::First_Wait() {
    if (!PhotonManager::IsTimeOut()) return false;
    // A room whose list of users names none of its players holds another room's properties, copied to look like it,
    // as an outsider's may: it is passed over at once, whatever it holds, rather than after a wait and a question.
    if (RoomClient::IsInRoom() && !RoomClient::IsOffline() &&
        PhotonMatching::NamesNoneOfItsPlayers(RoomClient::RoomProperties(), RoomClient::Players())) {
        Log::Problem("a room whose list of users names none of its players: leaving the room");
        m_fRoomIdWait = 0;
        // A named room, or one too many rooms passed over, takes the path of a failed entry, which
        // ends at home or counts towards its limit. Otherwise the search goes on without this
        // room.
        if (Game_MA_GateManager::IsExistRoomRequest() || m_decoyCount >= sc_iDecoyLookMax) {
            OnRoomEnter(false, {});
        } else {
            LeaveDecoyRoom();
        }
        return false;
    }
    if (!PhotonView_MultiPlay::IsEnabled()) {
        // A room whose master never makes the room's object, such as one that an outsider made to look like a
        // player's, would hold the field on its loading screen: it counts as a room that could not be entered. So
        // does one that nobody who plays the game is in, at once.
        if (RoomClient::IsInRoom()) m_fRoomIdWait += GetDeltaTime();
        const bool nobodys = RoomClient::IsInRoom() && IsNobodysRoom();
        // The wait for the object grows only while in a room, so the time spent in the lobby is
        // not counted. A room that nobody plays in skips the wait.
        if (!nobodys && m_fRoomIdWait < sc_fRoomObjectWaitSec) return false;
        Log::Problem(nobodys ? "a room that no player of the game is in: leaving the room"
                             : "the room's object did not come: leaving the room");
        m_fRoomIdWait = 0;
        // Such rooms may stand beside the one where friends play: the lobby is searched again without this one.
        if (Game_MA_GateManager::IsExistRoomRequest() || m_decoyCount >= sc_iDecoyLookMax) {
            OnRoomEnter(false, {});
        } else {
            LeaveDecoyRoom();
        }
        return false;
    }
    // Checked after the object has come: its presence alone does not show that anyone gives out
    // the indexes.
    if (IsHandedAnUnservedRoom()) {
        Log::Problem("handed the master's role before a room index: leaving the room");
        LeaveDecoyRoom();
        return false;
    }
    SetProgress(Kind(eAreaLoadProgress::JoinRoom), 1);
    if (const Handle<Game_UI_MA_Manager> hud = Hud()) hud->Dismiss(false);
    return true;
}

void Game_Manager::CreateRoom_Init() {
    m_isNetworkEnd = false;
    NetworkManager::RoomCreate(PhotonManager::Instance()->GetLatestRoomName(), AreaID(),
                               {this, [this](Ref<ExploreRoomCreateResponse> reply) {
                                    // A reply that reports no error but carries no body has no
                                    // room id to use. It is passed on as error 1, so it takes the
                                    // error path.
                                    const bool empty = !reply->API && reply->ERR == 0;
                                    OnAPI_CreateRoom(empty ? 1 : reply->ERR, reply->API ? reply->API->RID : 0);
                                }});
}

void Game_Manager::OnAPI_CreateRoom(int err, int64_t roomId) {
    if (err != 0) {
        m_isAPIError = true;
        return;
    }
    m_isNetworkEnd = true;
    // The id goes into the room's properties, where the guests find it. On an error it is never
    // written, and the guests' wait in SetRoomIndex_Wait has to end in another way.
    PhotonManager::Instance()->SetRoomProperty(GameDefine::GetPhotonHashKey(EPhotonHashKey::eRoomID), roomId);
}

void Game_Manager::SetRoomIndex_Init() {
    m_fRoomIdWait = 0;
    PhotonView_MultiPlay::Send_SetRoomIndex();
}

// Waits for the index and the server's room id together, and ends in one of four ways: both are
// there and usable, the room is given up for another one, the player answers a question, or the
// wait goes on.
bool Game_Manager::SetRoomIndex_Wait() {
    // Checked first: once master, this client gives itself the index.
    const bool handed = IsHandedAnUnservedRoom();
    const bool fixed = !handed && PhotonView_MultiPlay::IsFixedRoomIndex() && PhotonView_MultiPlay::IsFixedRoomId();
    // An index that no seat has, or that another player of the room holds, was given by no game's master.
    const bool unusable = fixed && !IsUsableRoomIndex() && !PhotonManager::IsMasterClient() &&
                          !Game_MA_GateManager::IsExistRoomRequest() && m_decoyCount < sc_iDecoyLookMax;
    if (fixed && !unusable) {
        // The entry has succeeded, so the count of passed-over rooms starts anew, and a later
        // change of master counts as ordinary.
        m_decoyCount = 0;
        m_isGuest = false;
        PhotonView_MultiPlay::SetRoomInfoLocal();
        SetProgress(Kind(eAreaLoadProgress::SetRoomIndex), 1);
        return true;
    }
    // A master that failed to make the server's room never writes its id: ask whether to leave, rather than wait.
    m_fRoomIdWait += GetDeltaTime();
    // So does one whose master never answers, such as an outsider's that holds a copy of the room's object: found in
    // the lobby, it is passed over as a room without the object is, so that it keeps nobody from the friends' room.
    const bool unanswered = m_fRoomIdWait >= sc_fRoomIdWaitSec && !PhotonManager::IsMasterClient() &&
                            !Game_MA_GateManager::IsExistRoomRequest() && m_decoyCount < sc_iDecoyLookMax;
    if (handed || unanswered || unusable) {
        Log::Problem(handed     ? "handed the master's role before a room index: leaving the room"
                     : unusable ? "handed a room index that no seat has: leaving the room"
                                : "the room's master did not answer: leaving the room");
        m_fRoomIdWait = 0;
        // Tells RunStep to return to First_Wait. This step's own false would otherwise keep it
        // waiting for an index from a room that has been left.
        m_isDecoyLeft = true;
        LeaveDecoyRoom();
        return false;
    }
    // Reached by a master, in a named room, or after too many rooms were passed over.
    // m_isEndErrorDialog is false while the question is open, which keeps a second one from
    // opening on top of it.
    if (m_fRoomIdWait >= sc_fRoomIdWaitSec && m_isEndErrorDialog) {
        m_fRoomIdWait = 0;
        m_isEndErrorDialog = false;
        DialogCommon::CreateYesNODialog("部屋の準備が終わりません。\n待ち続けますか？",
                                        {this, [this](EButtonKind button) {
                                             // Waiting on starts a full new period, since the time
                                             // was set back to 0 when the question opened; after
                                             // that the question comes again.
                                             if (button == EButtonKind::eDECIDE) {
                                                 m_isEndErrorDialog = true;
                                                 return;
                                             }
                                             // Refusing sets both flags, the state that MenuUpdate
                                             // answers with the way home.
                                             m_isEndErrorDialog = true;
                                             m_isAPIError = true;
                                         }});
    }
    return false;
}

// The index must lie between 0 and iPLAYER_MAX - 1 and be held by no other player. The local
// player's own entry is skipped, or it would always clash with itself.
bool Game_Manager::IsUsableRoomIndex() {
    const int index = PhotonView_MultiPlay::CurrentRoomIndex();
    if (index < 0 || index >= GameDefine::iPLAYER_MAX) return false;
    return std::ranges::none_of(RoomClient::Players(), [&](const RoomPlayer& player) {
        return !player.isLocal && PhotonView_MultiPlay::GetRoomIndex(player.actorNumber) == index;
    });
}

void Game_Manager::APIFieldEnter_Init() {
    m_isNetworkEnd = false;
    m_fe2Response = nullptr;
    // The server counts seats from 1 and the room from 0, so index 0 is sent as 1.
    NetworkManager::FieldEnter2(
        PhotonView_MultiPlay::RoomID(), PhotonView_MultiPlay::CurrentRoomIndex() + 1,
        {this, [this](Ref<FieldEnter2Response> reply) { OnAPI_FieldEnter(reply->ERR, reply->API, reply); }});
}

// Success stores the field's record, which MakeField_Wait and LoadSpawnerList_Wait use later, and
// ends the wait. A refusal puts the room on the ignore list and lets the player choose between
// another room and home.
void Game_Manager::OnAPI_FieldEnter(int err, Ref<FieldData> data, Ref<ResponseDataCommon> reply) {
    // A success without the field's record cannot be played; it is treated as the server's refusal.
    if (err == 0 && !data) err = 1;
    if (err == 0) {
        m_reEnterCount = 0;
        if (IsDone(eTutorial::Main04_Battle011)) GameStateManager::Instance()->ModifyPartyInfo(reply);
        if (reply->GT) Game_MA_GateManager::UpdateFieldGateList(reply->GT);
        m_fe2Response = data;
        m_isNetworkEnd = true;
        GameStateManager::Instance()->UpdateFieldDate();
        UseFairyPowder(data->EXPR);
        return;
    }
    if (err < 0) return;
    PhotonMatching::AddIgnoreRoom(PhotonView_MultiPlay::RoomID());
    // Set before the answer is known, so that MenuUpdate holds the machine while a popup is open;
    // left true, the error would send the player home at once.
    m_isEndErrorDialog = false;
    m_isAPIError = true;
    // If the state manager has a popup to show, the question follows when that is closed;
    // otherwise it is asked directly.
    if (!GameStateManager::Instance()->DispAnyPopup({this, [this](EButtonKind) { AskReEnter(); }})) AskReEnter();
}

void Game_Manager::AskReEnter() {
    const char* question =
        m_reEnterCount + 1 < s_reEnterMax ? "違う部屋に入りなおしますか？" : "新しい部屋に入りますか？";
    DialogCommon::CreateYesNODialog(question, {this, [this](EButtonKind button) {
                                                   if (button != EButtonKind::eDECIDE) {
                                                       m_isEndErrorDialog = true;
                                                       return;
                                                   }
                                                   // The old room must be left before m_isReEnter
                                                   // restarts the entry, which will join another. The
                                                   // result of leaving is not examined.
                                                   PhotonManager::Instance()->LeaveRoom(
                                                       {this, [this](bool, std::string) { m_isReEnter = true; }},
                                                       nullptr);
                                               }});
}

bool Game_Manager::MakeField_Wait() {
    SetProgress(Kind(eAreaLoadProgress::CreateField), Field()->GetCreateFieldProgress());
    if (!Field()->IsEndCreateField()) return false;
    Sunlight_Init();
    SetProgress(Kind(eAreaLoadProgress::CreateField), 1);
    // The spawner gets the server's record here, before the next step makes it load its list.
    MakeFirstObject(m_fe2Response);
    return true;
}

// A scene without a spawner passes at once. The room's view gets the field's record only after the
// spawners are reached, and the map root is shown last.
bool Game_Manager::LoadSpawnerList_Wait() {
    const Handle<Game_Spawner_Manager> spawner = Game_Spawner_Manager::GetInst();
    if (spawner && !spawner->IsReachedSpawn()) return false;
    SetProgress(Kind(eAreaLoadProgress::SpawnerList), 1);
    PhotonView_MultiPlay::Init(m_fe2Response, m_isChangeStage);
    Field()->SetEnableField(eAreaKind::MapArea, 1);
    return true;
}

void Game_Manager::LoadSpawnerAsset_Init() {
    if (const Handle<Game_Spawner_Manager> spawner = Game_Spawner_Manager::GetInst()) spawner->LoadNeedAsset();
    PhotonManager::SetIsTimeOut_Log(false);
}

bool Game_Manager::LoadSpawnerAsset_Wait() {
    const Handle<Game_Spawner_Manager> spawner = Game_Spawner_Manager::GetInst();
    // This step serves both the entry and the change of stage, so it picks the entry of whichever
    // table SetProgress will use.
    const int kind = m_isChangeStage ? Kind(eChangeStageProgress::SpawnerAsset) : Kind(eAreaLoadProgress::SpawnerAsset);
    SetProgress(kind, spawner ? spawner->GetAssetProgress() : 1);
    if (!AssetBundleManager::IsLoadAll()) return false;
    if (spawner) spawner->ClearAssetPathList();
    SetProgress(kind, 1);
    return true;
}

// The room's record of the player makes the avatar; until it makes one, the field places a plain body.
void Game_Manager::MakeStandInAvatar() {
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    // Nothing is made if an avatar stands already or the player's record in the room has one.
    // Otherwise a second body would stand beside it.
    if (Game_Chara_MA_Player::GetInst() || (own && own->HasAvatar())) return;
    const Handle<SceneObject> root = Field()->GetFieldRootTransform(eAreaKind::MapArea);
    const Handle<SceneObject> body = Resources::Instantiate(sc_strStandInAvatar, root);
    if (!body) return;
    // Without a spawn point the body stays where it was instantiated.
    if (const Handle<SceneObject> spawn = GetRootTransform()) {
        body->SetPosition(ArrivalPosition());
        body->SetRotation(spawn->Rotation());
    }
}

bool Game_Manager::Inventory_Wait() {
    // Waits until an avatar exists, whether the room's record or MakeStandInAvatar brought it. The
    // steps after this one switch its navigation agent and fade in on it.
    if (!Game_Chara_MA_Player::GetInst()) return false;
    SetProgress(m_isChangeStage ? Kind(eChangeStageProgress::MakePlayer) : Kind(eAreaLoadProgress::MakePlayer), 1);
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData()) own->SetFloorID(StageID());
    // Kept apart from the room's record, so that SameAreaWarp_Init_Init can tell a change of stage
    // even when the player has no such record.
    m_iStageEntered = StageID();
    return true;
}

// True only for a first visit, with a title asset present and the battle tutorial done. False
// makes RunStep pass over the title, and FadeI_Init then does the fade-in that is done here
// otherwise.
bool Game_Manager::AreaTitle_Init() {
    SetPlayerAgent(true);
    const bool visited =
        GameStateManager::Instance()->GetFlag(EFlag::eVISIT_AREA, static_cast<uint8_t>(AreaID() & 0xff));
    if (visited || !AssetBundleManager::IsExistAsset(Game_Field_Manager::GetAreaTitleAssetPath(AreaID())) ||
        !IsDone(eTutorial::Main04_Battle011))
        return false;
    const Handle<AreaTitle> title = Game_UI_Common::AreaTitle();
    if (!title) return false;
    title->SetSpeed(1);
    // Remembered for Area_AreaNameText_Init, which puts the small banner away when the large title
    // has already named the area.
    m_isPlayAreaTitle = title->Load(AreaID(), true);
    SetSystemFadeIn();
    InformationManager::Instance()->Clear(true);
    Game_UI_Chat_Manager::SetActive_Screen(false);
    SetFieldBGM(true);
    return true;
}

bool Game_Manager::AreaTitle_Wait() {
    const Handle<AreaTitle> title = Game_UI_Common::AreaTitle();
    // Touches during the fade are ignored, so a tap left over from the loading screen does not cut
    // the title off.
    if (!IsSystemFadeInEnd()) return false;
    // A touch ends the title at once; so does a title that has nothing to play.
    if (title && !title->IsEnd() && !IsScreenTouched()) return false;
    // The visit is noted after the title and not before it: a player who drops out during the
    // title sees it again next time.
    GameStateManager::Instance()->SetFlag(EFlag::eVISIT_AREA, static_cast<uint8_t>(AreaID() & 0xff));
    Game_UI_Chat_Manager::SetActive_Screen(true);
    return true;
}

bool Game_Manager::AreaTitle_FadeO_Wait() {
    if (!IsSystemBlackOutEnd()) return false;
    // Removed only behind the black screen, so it is not seen to vanish.
    if (const Handle<AreaTitle> title = Game_UI_Common::AreaTitle()) title->Kill();
    return true;
}

void Game_Manager::FadeI_Init() {
    SetSystemFadeIn();
    if (!IsDone(eTutorial::Main11_Quest)) {
        // An unfinished opening is resumed: from the first battle if Main03_Pickup003 is done,
        // else from the first walk in the field.
        const eTutorial tutorial =
            IsDone(eTutorial::Main03_Pickup003) ? eTutorial::Main04_Battle001 : eTutorial::Main02_Field001;
        TutorialManager::Instance()->ExecTutorial(tutorial);
    }
    if (const Handle<Game_UI_MA_Manager> hud = Hud()) hud->Bringin();
    Game_UI_MA_Manager::StopAutoPick();
    m_areaKind_Now = m_areaKind_Req = eAreaKind::MapArea;
}

// The end of the fade brings the chat back and sends the warp switch as off, the counterpart of
// the switch sent when ControlWait_Wait ends.
bool Game_Manager::FadeI_Wait() {
    if (!IsSystemFadeInEnd()) return false;
    ChatFadeEnd();
    if (PhotonView_MultiPlay::CurrentCharaData())
        PhotonView_MultiPlay::Send_CharaWarpSwitch(PhotonView_MultiPlay::PlayerID(), false);
    return true;
}

// Starts the area machine from its first step with map shown and none requested, and takes the
// cover away.
void Game_Manager::ControlWait_Init() {
    m_areaKind_Now = m_areaKind_Req = eAreaKind::MapArea;
    m_areaStep = eAreaStep::First;
    m_waitSec_Now = 0;
    SetCover(false);
}

void Game_Manager::FadeO_Init() {
    SetPlayerAgent(false);
    if (const Handle<Game_UI_MA_Manager> hud = Hud()) hud->Dismiss(true);
    SetSystemBlackOut(eSystemMenuKind::Field);
    // A warp within the area stays in the room, so the timeout is switched off only when the room
    // is about to be left.
    if (!IsNextSameField()) PhotonManager::SetIsTimeOut(false);
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData()) own->SetInvisibleTime(1);
}

// Chooses the way out. A jump within the same area keeps the room and the music and goes to the
// warp steps; anything else stops the music and leaves the room.
eMainStep Game_Manager::FadeO_Wait() {
    // Set before the forced walk is ended and cleared in Area_ControlWait_Init, so it covers the
    // whole time in which the map is being changed.
    Game_MA_ForceWalkColl::s_bMapChangeNow = true;
    if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst()) player->ForceWalkEnd();
    if (const Handle<Game_Field_Manager> field = Field())
        if (const Handle<Game_MapArea_Base> area = field->GetCurrentMapArea()) area->m_isCameraLimitEx = false;
    if (IsNextSameField()) {
        ResetSystemFunc(false);
        return eMainStep::SameAreaWarp_Init_Init;
    }
    ResetSystemFunc(true);
    return eMainStep::LeaveRoom_Init;
}

// The server is told only after the room itself has been left, and even if that failed. The wait
// ends with the server's answer, not with the end of the room.
void Game_Manager::LeaveRoom_Init() {
    m_isNetworkEnd = false;
    PhotonManager::Instance()->LeaveRoom(
        {this, [this](bool, std::string) { NetworkManager::RoomLeave({this, &Game_Manager::OnAPI_RoomExit}); }},
        nullptr);
}

void Game_Manager::OnAPI_RoomExit(Ref<ResponseDataCommon> reply) {
    // The field is being left already: a refusal is shown by the request layer and the way home goes on, where
    // going back to the fade-out would ask the server to leave again and again.
    if (reply->ERR != 0) m_eNextMenuKind = eSystemMenuKind::Academy;
    m_isNetworkEnd = true;
}

void Game_Manager::ClearField_Init() {
    // The room's updates of characters and enemies stop before the field's objects are destroyed.
    PhotonView_MultiPlay::SetIsCharaUpdate(false);
    PhotonView_MultiPlay::SetIsEnemyUpdate(false);
    Field()->ClearField();
}

void Game_Manager::ChangeMenu() {
    System_MenuManager::GetInst()->SetMenuRequest(m_eNextMenuKind, true, false, false);
}

// The menu has to be asked too. On a forced return home no jump was requested, so area and mode
// still match, and only m_eNextMenuKind shows that the field is being left.
bool Game_Manager::IsNextSameField() const {
    return Game_MA_GateManager::IsSameAreaRequest() && !Game_MA_GateManager::IsModeChange() &&
           m_eNextMenuKind == eSystemMenuKind::Field;
}

void Game_Manager::ResetSystemFunc(bool bgmStop) {
    ClearDestroyObjList();
    if (bgmStop) {
        if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->StopMusic(true);
        SetFieldBGM(false);
    }
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->SetReverb(false);
}

void Game_Manager::SetFieldBGM(bool enable) {
    const Handle<MapMusicManager> music = MapMusicManager::Instance();
    if (!music) return;
    music->SetEnable(enable);
    if (!enable) return;
    const Ref<MultiPlay_DungeonData> dungeon = PhotonView_MultiPlay::CurrentDungeon();
    // A dungeon goes before the kind of area: its own music is asked for even while a battle or a
    // town is shown. A town is looked up by its town id, and everything else by the area id.
    if (dungeon && dungeon->Info)
        music->Request(m_areaKind_Now, dungeon->ID(), true, dungeon->Info->IsParts());
    else if (m_areaKind_Now == eAreaKind::TownMap)
        music->Request(m_areaKind_Now, Game_TownMap_Manager::GetTownId(), false, false);
    else
        music->Request(m_areaKind_Now, AreaID(), false, false);
}

void Game_Manager::Sunlight_Init() {
    if (const Handle<Game_Sunlight_FilterManager> filter = Filter())
        filter->ApplyArea(MasterData::AreaInfo ? MasterData::AreaInfo->Find(AreaID()) : nullptr);
}

// --- Same-area warp ----------------------------------------------------------------------------------------------

eMainStep Game_Manager::SameAreaWarp_Init_Init() {
    // The first step of the warp. It moves the avatar along y by m_warpTempY while the map below
    // is replaced; SameAreaWarp puts it in its final place. The forced light and any jamming of
    // the old stage are cleared.
    if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst())
        player->SetWarp_Add(Vec3{0, Game_Chara_MA_Player::m_warpTempY, 0});
    if (const Handle<Game_Sunlight_FilterManager> filter = Filter())
        filter->SetForceLightKind(Game_Sunlight_FilterManager::eLightKind::EnumMax, eWeather::EnumMax);
    Game_MA_JammingColl::RemoveJamming();
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    // Must be read before the new floor is written on the next line. Standing on stage 1 with a
    // jump to stage 2 gives true; a jump to another spawn point of stage 1 gives false.
    m_isChangeStage = (own ? own->FloorID() : m_iStageEntered) != StageID();
    if (own) own->SetFloorID(StageID());
    m_iStageEntered = StageID();
    // After a town the quests are fetched first, whether or not the stage changes. Otherwise the
    // server's record is needed only for another stage, and a warp on the same one goes straight
    // to the map.
    if (m_areaKind_Log == eAreaKind::TownMap) return eMainStep::QuestSummary_Town_Init;
    return m_isChangeStage ? eMainStep::APIFieldReload_Init : eMainStep::SameAreaWarp_Init;
}

void Game_Manager::APIFieldReload_Init() {
    if (m_isChangeStage) {
        LoadingManager::SetDownload(true);
        SetProgress(Kind(eChangeStageProgress::FieldReload), 0);
    }
    m_isNetworkEnd = false;
    m_fe2Response = nullptr;
    // Character and gimmick updates rest while the stage is replaced. SameAreaWarp switches both
    // on again.
    PhotonView_MultiPlay::SetIsCharaUpdate(false);
    PhotonView_MultiPlay::SetIsGimmickUpdate(false);
    // Fixed when the request is sent and captured by value, so the reply is handled according to
    // the state at that moment.
    const bool town = m_areaKind_Log == eAreaKind::TownMap && !m_isChangeStage;
    NetworkManager::FieldReload(PhotonView_MultiPlay::RoomID(),
                                {this,
                                 [this, town](Ref<FieldReloadResponse> reply) {
                                     if (town)
                                         OnAPI_FieldReload_Town(reply->ERR, reply->API);
                                     else
                                         OnAPI_FieldReload(reply->ERR, reply->API, reply);
                                 }},
                                true, true);
}

void Game_Manager::OnAPI_FieldReload(int err, Ref<FieldData> data, Ref<ResponseDataCommon> reply) {
    if (err == 0 && !data) err = 1;
    if (err != 0) {
        // No dialog is opened here. MenuUpdate sees the error and, unless a dialog is open, takes
        // the player home.
        m_isAPIError = true;
        return;
    }
    if (IsDone(eTutorial::Main04_Battle011)) GameStateManager::Instance()->ModifyPartyInfo(reply);
    if (reply->GT) Game_MA_GateManager::UpdateFieldGateList(reply->GT);
    // SameAreaWarp hands this record to the spawner, and LoadSpawnerList_Warp_Wait hands it to the
    // room's view.
    m_fe2Response = data;
    m_isNetworkEnd = true;
    GameStateManager::Instance()->UpdateFieldDate();
}

void Game_Manager::OnAPI_FieldReload_Town(int err, Ref<FieldData> data) {
    // The wait ends on an error as well; MenuUpdate looks at m_isAPIError before it runs the next
    // step. The record is not stored in m_fe2Response, as the stage stays and the spawner takes
    // the changes directly.
    m_isNetworkEnd = true;
    if (err == 0 && !data) err = 1;
    if (err != 0) {
        m_isAPIError = true;
        return;
    }
    // Back from a town on the same stage: what stands on it may have changed with the quests taken there.
    if (const Handle<Game_Spawner_Manager> spawner = Game_Spawner_Manager::GetInst()) spawner->ApplyReload(data);
    QuestStatusObjectManager::UpdateAll(false);
}

bool Game_Manager::SameAreaWarp_Wait() {
    SetProgress(Kind(eChangeStageProgress::CreateField), Field()->GetCreateFieldProgress());
    if (!Field()->IsEndCreateField()) return false;
    Sunlight_Init();
    SetProgress(Kind(eChangeStageProgress::CreateField), 1);
    // The warp needs the map to be there, since it looks up the spawn point in it. The timeout is
    // armed again after that.
    SameAreaWarp();
    PhotonManager::SetIsTimeOut(true);
    return true;
}

// Puts the avatar on its spot in the new map, or at the origin if there is no map area, and
// switches on again what the steps before had stopped.
void Game_Manager::SameAreaWarp() {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    const Handle<Game_Field_Manager> field = Field();
    const Handle<Game_MapArea_Base> area = field ? field->GetCurrentMapArea() : nullptr;
    if (player) {
        if (area) {
            const Handle<SceneObject> spawn = area->GetSpawnPos(SpawnID());
            player->SetWarp_Pos(ArrivalPosition());
            player->Object()->SetRotation(spawn->Rotation());
        } else {
            player->SetWarp_Pos(Vec3{0, kSpawnLift, 0});
            player->Object()->SetRotation(Quat{1, 0, 0, 0});
        }
        // An old tap would send the avatar towards a point of the former stage, so it is dropped.
        // The agent, switched off in FadeO_Init, comes back only after the avatar has been placed.
        player->StopTapMove();
        player->SetNavMeshAgent(true);
    }
    // Makes the area machine treat the next round as an arrival: it skips its own fade, which
    // FadeI_Init does, and asks for the tutorials of an arrival.
    m_subStep_FirstFlag = true;
    SetAreaNameSpeed(0);
    // A percentage of 0 hides the effect, which a lost battle has left covering the screen.
    if (m_battleAfter != eBattleAfter::None) SetAreaChangeFade(true, 0);
    // On the same stage the spawner keeps the data it has, and m_fe2Response may be empty.
    if (m_isChangeStage)
        if (const Handle<Game_Spawner_Manager> spawner = Game_Spawner_Manager::GetInst())
            spawner->SetServerData(m_fe2Response);
    PhotonView_MultiPlay::SetIsCharaUpdate(true);
    PhotonView_MultiPlay::SetIsGimmickUpdate(true);
}

bool Game_Manager::LoadSpawnerList_Warp_Wait() {
    const Handle<Game_Spawner_Manager> spawner = Game_Spawner_Manager::GetInst();
    if (spawner && !spawner->IsReachedSpawn()) return false;
    SetProgress(Kind(eChangeStageProgress::SpawnerList), 1);
    // As in SameAreaWarp, the record is used only if the stage changed.
    if (m_isChangeStage) PhotonView_MultiPlay::Init(m_fe2Response, true);
    Field()->SetEnableField(eAreaKind::MapArea, 1);
    return true;
}

// --- The area machine --------------------------------------------------------------------------------------------

bool Game_Manager::IsBattleNowOrWill() const {
    return m_areaKind_Now == eAreaKind::BattleArea || m_areaKind_Req == eAreaKind::BattleArea;
}

// The player may move only in the two waiting steps, with no change of area pending, the move flag
// set, and neither a window nor the gate map open. IsBattleOK and IsAutoPickOnOK build on this
// answer, so a new condition here also blocks battles and picking.
bool Game_Manager::IsMoveOK() const {
    if (m_areaStep != eAreaStep::Tutorial_Wait && m_areaStep != eAreaStep::ControlWait_Wait) return false;
    if (m_areaKind_Now != m_areaKind_Req || !m_mapArea_MoveOKFlag) return false;
    if (const Handle<Game_UI_MA_Manager> hud = Hud(); hud && hud->IsEnableCurrentUI()) return false;
    return !Game_UI_GateMap::IsExist() || !Game_UI_GateMap::Instance()->IsOpen();
}

bool Game_Manager::IsBattleOK(bool) const {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    return (!player || player->IsBattleOK()) && IsMoveOK();
}

bool Game_Manager::IsAutoPickOnOK() const {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    if (player && !player->IsAutoPickOnOK()) return false;
    // Inside a room the characters must also be updating, which is not so while a stage is being
    // replaced.
    if (PhotonView_MultiPlay::IsEnabled() && !PhotonView_MultiPlay::IsCharaUpdate()) return false;
    return IsMoveOK();
}

void Game_Manager::SetMoveOKFlag(bool flag) {
    Log::Info("SetMoveOKFlag\n{} → {}", m_mapArea_MoveOKFlag, flag);
    m_mapArea_MoveOKFlag = flag;
}

void Game_Manager::SetGameOver() {
    // An Advent result is kept and not replaced by a restart. Host and guest are told apart
    // because Area_ControlWait_Init shows the rescue notice for the host alone.
    if (m_battleAfter != eBattleAfter::Advent) m_battleAfter = eBattleAfter::Restart_Host;
}

void Game_Manager::SetGameOverJoin() {
    if (m_battleAfter != eBattleAfter::Advent) m_battleAfter = eBattleAfter::Restart_Guest;
}

void Game_Manager::ClearDestroyObjList() {
    for (const Handle<SceneObject>& object : m_areaChangeDestroyList)
        if (object) Destroy(object);
    m_areaChangeDestroyList.clear();
}

// Draws one moment of the swirl between map and battle. At 0.5 the ratio is 0.5, the turn 30
// degrees and the size 1.5 times the original; at 1 it is turned by 60 degrees at its original
// size. `forward` gives the direction of the turn.
void Game_Manager::SetAreaChangeFade(bool forward, float percent) {
    if (!m_areaChangeFadeObj) return;
    // Covers negative values too, which the last step of a countdown produces, so the effect is
    // gone when the count ends.
    if (percent < 0.01f) {
        m_areaChangeFadeObj->SetActive(false);
        return;
    }
    m_areaChangeFadeObj->SetActive(true);
    // Only the material's ratio is limited. A value a little above 1, as the last step of the
    // fade-out gives, still moves the turn and the size on.
    const float ratio = Math::Clamp01(percent);
    if (m_areaChangeFadeMaterial) m_areaChangeFadeMaterial->SetFloat("_Ratio", ratio);
    m_areaChangeFadeObj->SetLocalEuler(Vec3{0, 0, (forward ? 1 : -1) * percent * 60});
    m_areaChangeFadeObj->SetLocalScale(m_areaChangeFadeScale * (2 - percent));
}

// The order of the list is the order of preference, as Area_Tutorial_Init stops at the first one
// that starts. On arrival the tutorials about quests, items and multiplayer are offered; on later
// rounds, such as after a battle, the next one that the progress calls for. Outside the map area
// the list is empty.
List<eTutorial> Game_Manager::GetTutorialRequestList() const {
    auto list = List<eTutorial>::Empty();
    if (m_areaKind_Now != eAreaKind::MapArea) return list;
    if (m_subStep_FirstFlag) {
        if (!IsDone(eTutorial::Main11_Quest)) return list;
        list.Add(eTutorial::Main12_QuestClear);
        list.Add(eTutorial::Main13_ManualItem);
        const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory();
        if (inventory &&
            inventory->RCK.Exists([](const Ref<InventoryInfo>& item) { return item && item->DF == kHealItemDF; }))
            list.Add(eTutorial::First_HealItem);
        if (IsDone(eTutorial::First_Unlock_MultiPlay) && PhotonView_MultiPlay::IsMultiMode())
            list.Add(eTutorial::First_Field_MultiPlay);
        return list;
    }
    if (IsDone(eTutorial::Main12_QuestClear)) {
        const Ref<PartyInfo>& party = GameStateManager::Instance()->sParty;
        const Ref<PartyMember> avatar = party ? party->GetMember(kPlayerDF) : nullptr;
        // The training tutorial waits for the player's own character to reach level 2.
        if (avatar && avatar->LV >= 2) list.Add(eTutorial::First_Unlock_Training);
    } else if (IsDone(eTutorial::Main03_Pickup003) && !IsDone(eTutorial::Main04_Battle004)) {
        list.Add(eTutorial::Main04_Battle004);
    } else if (IsDone(eTutorial::Main04_Battle010_2) && !IsDone(eTutorial::Main04_Battle011)) {
        list.Add(eTutorial::Main04_Battle011);
    }
    return list;
}

// Runs one step of the area machine and returns true when the field itself has to be left, by a
// jump or by a restart outside a dungeon. The steps that can decide this return no next step; for
// the others false means to call again.
bool Game_Manager::ControlWait_Wait() {
    const eAreaStep step = m_areaStep;
    std::optional<eAreaStep> next;
    const auto after = [step] { return NextStep(step); };
    switch (step) {
        case eAreaStep::First: next = Area_First(); break;
        case eAreaStep::FadeI_Init:
            Area_FadeI_Init();
            next = after();
            break;
        case eAreaStep::FadeI_Wait: next = Area_FadeI_Wait() ? eAreaStep::DispAnyInfo_Init : step; break;
        case eAreaStep::FadeI_B_Init:
            Area_FadeI_B_Init();
            next = after();
            break;
        case eAreaStep::FadeI_B_Wait: next = Area_FadeI_B_Wait() ? eAreaStep::DispAnyInfo_Init : step; break;
        case eAreaStep::DispAnyInfo_Init:
            Area_DispAnyInfo_Init();
            next = after();
            break;
        case eAreaStep::DispAnyInfo_Wait: next = QuestAcheiveManager::IsEnd() ? after() : step; break;
        case eAreaStep::Tutorial_Init: next = Area_Tutorial_Init(); break;
        // Goes back to Tutorial_Init and not forward, so that several tutorials that are due run
        // one after the other until none starts.
        case eAreaStep::Tutorial_Wait: next = Area_Tutorial_Wait() ? eAreaStep::Tutorial_Init : step; break;
        case eAreaStep::AreaNameText_Init:
            Area_AreaNameText_Init();
            next = after();
            break;
        case eAreaStep::AreaNameText_Wait: next = after(); break;
        case eAreaStep::ControlWait_Init:
            Area_ControlWait_Init();
            next = after();
            break;
        case eAreaStep::ControlWait_Wait:
            next = Area_ControlWait_Wait();
            if (!next) return true;
            break;
        case eAreaStep::FadeO_Init:
            SetSystemBlackOut(eSystemMenuKind::Field);
            if (const Handle<Game_UI_MA_Manager> hud = Hud()) hud->Dismiss(true);
            next = after();
            break;
        case eAreaStep::FadeO_Wait: next = IsSystemBlackOutEnd() ? eAreaStep::End : step; break;
        case eAreaStep::FadeO_B_Init:
            m_waitSec_Now = 0;
            // A battle has put no map HUD up, so it is dismissed only when the map is what fades
            // out.
            if (m_areaKind_Now == eAreaKind::MapArea)
                if (const Handle<Game_UI_MA_Manager> hud = Hud()) hud->Dismiss(true);
            next = after();
            break;
        case eAreaStep::FadeO_B_Wait: next = Area_FadeO_B_Wait(); break;
        // These steps do nothing themselves and only lead on to RestartTalk_Wait.
        case eAreaStep::Restart_Init:
        case eAreaStep::Restart_Wait:
        case eAreaStep::RestartTalk_Init: next = after(); break;
        case eAreaStep::RestartTalk_Wait:
            next = Area_RestartTalk_Wait();
            if (!next) return true;
            break;
        case eAreaStep::End:
            // The round closes here: the areas are switched while the screen is covered, and First
            // opens the new one.
            Area_End();
            next = eAreaStep::First;
            break;
        default: next = step; break;
    }
    if (*next != m_areaStep) m_areaStep = *next;
    return false;
}

eAreaStep Game_Manager::Area_First() {
    if (m_areaKind_Now == eAreaKind::TownMap) {
        const Handle<Game_TownMap_Manager> town = Game_TownMap_Manager::GetInst();
        // Stays in First, with the screen still covered, until the town is ready to be shown.
        if (town && !town->IsReadyToFadeIn()) return eAreaStep::First;
    }
    SetFieldBGM(true);
    ChatModeOfArea();
    // Entering a battle and coming out of one both use the swirl; between map and town the plain
    // fade is used. m_areaKind_Log holds the area that was left.
    const bool battle = m_areaKind_Now == eAreaKind::BattleArea || m_areaKind_Log == eAreaKind::BattleArea;
    return battle ? eAreaStep::FadeI_B_Init : eAreaStep::FadeI_Init;
}

void Game_Manager::Area_FadeI_Init() {
    // On arrival FadeI_Init or the area title has already faded in and brought up the HUD.
    if (m_subStep_FirstFlag) return;
    SetSystemFadeIn();
    if (const Handle<Game_UI_MA_Manager> hud = Hud(); hud && m_areaKind_Now == eAreaKind::MapArea) hud->Bringin();
    // Automatic picking does not carry on after a town visit or a lost battle.
    if (m_areaKind_Now == eAreaKind::MapArea &&
        (m_areaKind_Log == eAreaKind::TownMap || m_battleAfter != eBattleAfter::None))
        Game_UI_MA_Manager::StopAutoPick();
}

bool Game_Manager::Area_FadeI_Wait() {
    if (!IsSystemFadeInEnd()) return false;
    ChatFadeEnd();
    return true;
}

// While chat is online, its lines are said in the mode of the area shown: a battle's too, whose way in has no fade.
void Game_Manager::ChatModeOfArea() const {
    const Handle<Game_UI_Chat_Manager> chat = Game_UI_Chat_Manager::GetInst();
    if (!chat || !chat->IsActive()) return;
    chat->SetMode(m_areaKind_Now == eAreaKind::BattleArea ? Game_UI_Chat_Manager::eMode::Battle
                  : m_areaKind_Now == eAreaKind::TownMap  ? Game_UI_Chat_Manager::eMode::Town
                                                          : Game_UI_Chat_Manager::eMode::Field);
}

// The chat window shows again once the screen has come up, in the mode of the area shown.
void Game_Manager::ChatFadeEnd() const {
    const Handle<Game_UI_Chat_Manager> chat = Game_UI_Chat_Manager::GetInst();
    if (!chat) return;
    ChatModeOfArea();
    chat->SetFade(false);
}

// Adds the chat to the blackout of the base class. ChatFadeEnd is the counterpart and must run
// after a fade-in, or the chat stays hidden.
void Game_Manager::SetSystemBlackOut(eSystemMenuKind eKind) {
    Menu_Base::SetSystemBlackOut(eKind);
    if (const Handle<Game_UI_Chat_Manager> chat = Game_UI_Chat_Manager::GetInst()) chat->SetFade(true);
}

void Game_Manager::Area_FadeI_B_Init() {
    if (m_subStep_FirstFlag) {
        // With the count at 0 the wait ends on its first pass and the swirl is hidden at once: an
        // arrival has had its own fade.
        m_waitSec_Now = 0;
        return;
    }
    // Counted down from the full time by Area_FadeI_B_Wait, so the swirl starts at 1, where the
    // fade-out left it, and opens towards 0.
    m_waitSec_Now = m_waitSec_Max;
    if (m_areaKind_Now != eAreaKind::MapArea) return;
    if (const Handle<Game_UI_MA_Manager> hud = Hud()) hud->Bringin();
    if (m_battleAfter != eBattleAfter::None) Game_UI_MA_Manager::StopAutoPick();
}

bool Game_Manager::Area_FadeI_B_Wait() {
    // A battle stage that never loads must not hold the player behind the effect for ever.
    if (m_areaKind_Now == eAreaKind::BattleArea)
        if (const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst();
            stage && !stage->IsLoadCinemaAssets())
            return false;
    // The countdown starts only when a battle's assets are loaded; until then the swirl stays
    // closed. If no stage exists, there is nothing to wait for and it opens.
    m_waitSec_Now -= GetDeltaTime();
    SetAreaChangeFade(true, m_waitSec_Now / m_waitSec_Max);
    return m_waitSec_Now <= 0;
}

void Game_Manager::Area_DispAnyInfo_Init() {
    if (m_areaKind_Now != eAreaKind::MapArea) return;
    // Quest achievements go first, and the general notices are shown only when there were none.
    if (!GameStateManager::Instance()->DispAnyQuestAcheive()) GameStateManager::Instance()->DispAllNotice(false);
}

eAreaStep Game_Manager::Area_Tutorial_Init() {
    // EnumMax stands for none, so that Area_Tutorial_Wait does not act on the tutorial of an
    // earlier round.
    m_execedTutorial = eTutorial::EnumMax;
    for (const eTutorial tutorial : GetTutorialRequestList())
        if (TutorialManager::Instance()->ExecTutorial(tutorial)) {
            m_execedTutorial = tutorial;
            return eAreaStep::Tutorial_Wait;
        }
    return eAreaStep::AreaNameText_Init;
}

// Some tutorials change what the player may use: after the training one the HUD's buttons are
// refreshed, after the item one the quest guide.
bool Game_Manager::Area_Tutorial_Wait() {
    if (!TutorialManager::Instance()->IsEnd()) return false;
    if (m_execedTutorial == eTutorial::First_Unlock_Training)
        if (const Handle<Game_UI_MA_Manager> hud = Hud()) hud->UpdateUIActive();
    if (m_execedTutorial == eTutorial::Main13_ManualItem) GameStateManager::Instance()->UpdateQuestGuide();
    return true;
}

void Game_Manager::Area_AreaNameText_Init() {
    // The banner is put away once, after the title has shown the same name; later rounds let it
    // appear as usual.
    if (m_isPlayAreaTitle) {
        if (const Handle<AreaNameText> name = AreaName()) name->SetDeactivate(AreaNameText::eUIKind::EnumMax);
        m_isPlayAreaTitle = false;
    }
    SetAreaNameSpeed(1);
}

// Gives the player control. It closes the travel request, ends the map change, and clears the
// battle's result and the arrival flag, so that the next round starts as an ordinary one.
void Game_Manager::Area_ControlWait_Init() {
    SetMoveOKFlag(true);
    Game_MA_ForceWalkColl::s_bMapChangeNow = false;
    Game_MA_GateManager::SetRequestEnd();
    if (m_areaKind_Now == eAreaKind::MapArea) SetPlayerAgent(true);
    // Must come before m_battleAfter is cleared on the next line.
    if (m_battleAfter == eBattleAfter::Restart_Host) InformationManager::Instance()->Init(kRescueText, 0);
    m_battleAfter = eBattleAfter::None;
    m_subStep_FirstFlag = false;
    // Between the battle tutorial and the quest tutorial the player is sent home at once. This has
    // to stay behind SetRequestEnd, which would close the new request again.
    if (!IsDone(eTutorial::Main11_Quest) && IsDone(eTutorial::Main04_Battle011)) Game_MA_GateManager::RequestAcademy();
    if (m_areaKind_Now == eAreaKind::MapArea) Game_TownMap_Manager::SetCurrentTownId(-1);
}

// The resting state of play. A travel request goes before a change of area and returns no step,
// which ends the area machine; a battle requested at the same moment is not begun.
std::optional<eAreaStep> Game_Manager::Area_ControlWait_Wait() {
    if (Game_MA_GateManager::IsExistRequest()) {
        // Academy ids are -1 and below, so the front of the academy, -2, leads home as well.
        if (Game_MA_GateManager::IsRequestAcademy()) {
            m_eNextMenuKind = eSystemMenuKind::Academy;
        } else {
            m_eNextMenuKind = eSystemMenuKind::Field;
            // SameAreaWarp_Init_Init reads this to know that the player comes out of a town, so it
            // is saved before the area is set to the map.
            m_areaKind_Log = m_areaKind_Now;
            m_areaKind_Now = eAreaKind::MapArea;
        }
        return std::nullopt;
    }
    if (m_areaKind_Req == m_areaKind_Now) return eAreaStep::ControlWait_Wait;
    if (m_areaKind_Req == eAreaKind::BattleArea) {
        if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(eSoundID::field_000);
        if (const Handle<AreaNameText> name = AreaName()) name->SetDeactivate(AreaNameText::eUIKind::EnumMax);
        // An open gate map is closed, since it would lie over the battle.
        if (Game_UI_GateMap::IsExist()) Game_UI_GateMap::Instance()->ForceExit();
    }
    // Either side being a battle is enough for the swirl, so the way in and the way out look
    // alike.
    const bool battle = m_areaKind_Req == eAreaKind::BattleArea || m_areaKind_Now == eAreaKind::BattleArea;
    return battle ? eAreaStep::FadeO_B_Init : eAreaStep::FadeO_Init;
}

eAreaStep Game_Manager::Area_FadeO_B_Wait() {
    if (m_waitSec_Now < m_waitSec_Max) {
        // Counts up from the 0 set in FadeO_B_Init to m_waitSec_Max: halfway, the swirl is at 0.5.
        // What follows runs once, on the pass after the time is full, with the screen covered.
        m_waitSec_Now += GetDeltaTime();
        SetAreaChangeFade(false, m_waitSec_Now / m_waitSec_Max);
        return eAreaStep::FadeO_B_Wait;
    }
    if (const Handle<Game_Field_Manager> field = Field())
        if (const Handle<Game_MapArea_Base> area = field->GetCurrentMapArea()) area->m_isCameraLimitEx = false;
    if (m_areaKind_Now == eAreaKind::BattleArea) {
        // Taken out first: a removal may reach a scenario that reserves the next one.
        const auto reserved = std::move(m_destroyReserveList);
        m_destroyReserveList.clear();
        for (const auto& [kind, id] : reserved) GameUtil::KillADVTarget(static_cast<int>(kind), id);
    }
    // A lost battle goes through the restart steps; any other change of area goes straight to the
    // switch in End.
    const bool restart = m_battleAfter != eBattleAfter::None;
    return restart ? eAreaStep::Restart_Init : eAreaStep::End;
}

// Outside a dungeon the restart is a jump to the area's restart stage and spawn point, and
// returning no step makes the main machine carry it out. In a dungeon the avatar is only moved to
// the restart position, and the area machine goes on.
std::optional<eAreaStep> Game_Manager::Area_RestartTalk_Wait() {
    if (!PhotonView_MultiPlay::IsDungeon()) {
        const Ref<AreaInfo> area = MasterData::AreaInfo ? MasterData::AreaInfo->Find(AreaID()) : nullptr;
        // Without a row for the area the player restarts on the present stage at spawn 0. The area
        // id stays the same, which lets the main machine treat it as a warp within the area.
        Game_MA_GateManager::RequestJump(AreaID(), area ? area->iRestartStage : StageID(),
                                         area ? area->iRestartSpawn : 0);
        // The map is shown again before the warp starts, because Area_End, which does it
        // otherwise, is not reached on this path.
        Field()->SetEnableField(eAreaKind::MapArea, 1);
        m_eNextMenuKind = eSystemMenuKind::Field;
        return std::nullopt;
    }
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    if (const Handle<KEL::DungeonManager> dungeon = KEL::DungeonManager::SharedInstance(); player && dungeon)
        player->SetWarp_Pos(dungeon->RestartPos());
    return eAreaStep::End;
}

// Makes the requested area the current one while the screen is covered. The former one must be
// saved first: Area_First and Area_FadeI_Init decide from it how to open the new area.
void Game_Manager::Area_End() {
    m_areaKind_Log = m_areaKind_Now;
    m_areaKind_Now = m_areaKind_Req;
    if (m_areaKind_Now != eAreaKind::BattleArea) {
        // Holds until Area_ControlWait_Init clears it, when the player has control again.
        Game_MA_ForceWalkColl::s_bMapChangeNow = true;
        if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst()) player->ForceWalkEnd();
        if (m_areaKind_Now == eAreaKind::TownMap)
            if (const Handle<Game_TownMap_Manager> town = Game_TownMap_Manager::GetInst()) town->Restart();
    }
    if (const Handle<Game_Field_Manager> field = Field()) field->SetEnableField(m_areaKind_Now, 1);
    // Objects put aside for this moment go last, when the area they belonged to is no longer
    // shown.
    ClearDestroyObjList();
}
