/*
 * Switches the game between its top-level scenes and answers which kind is current. A request
 * starts a routine that can black out the screen, leaves any online room unless the field is next,
 * passes through the empty scene to free assets, loads the target and only then records it as
 * current. The very first request waits until IsDone is set. The field, map area and village tests
 * read the recorded kind, so they keep giving the old answer while a change runs.
 */
#include "game/core/boot/system_menu_manager.h"

#include "engine/scene/component_type.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/system_input_manager.h"
#include "game/core/system/system_time_manager.h"
#include "game/core/util/util.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_common.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/photon_matching.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/platform/fox_event_sender.h"
#include "game/platform/orv_manager.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/scripts/adv_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_error.h"
#include "game/ui/information_manager.h"
#include "game/ui/loading_manager.h"

COMPONENT(System_MenuManager, Component, FIELDS(m_eSystemMenuKind_Now, m_eSystemMenuKind_Req, m_goCoverFrontPrefab))

namespace {

constexpr int kFramesPerSecond = 30;
constexpr const char* kTransitScene = "Empty";

void ClearRoomState(eSystemMenuKind next) {
    // Field and Opening return here and keep the room's data, so what was synchronized before a
    // move to the field is still there afterwards.
    if (next != eSystemMenuKind::Title && next != eSystemMenuKind::Academy) return;
    SyncData_MultiPlay::ClearMemberState();
    SyncData_MultiPlay::Clear();
    // A boat ride does not survive leaving the field.
    Game_Chara_MA_Player::ResetBoat();
    if (next == eSystemMenuKind::Academy) PhotonMatching::ClearIgnoreRoom();
}

}  // namespace

void System_MenuManager::OnWake() {
    g_scrInst = this;
    IsDone = false;
    Frame::SetTargetRate(kFramesPerSecond);
    System_TimeManager::SetTimeScale_Default();
    System_InputManager::SetMultiTouch(false);
    FoxEventSender::Init();
    // ChangeScene runs as a routine of this component, so the object has to outlive the scenes
    // that the routine replaces.
    Object()->KeepAcrossScenes();
}

void System_MenuManager::OnStart() {
    StartRoutine(RequestFirstScene());
}

void System_MenuManager::OnAppPause(bool paused) {
    // A pause can arrive before ORVManager is initialized; it is then dropped, not stored for
    // later.
    if (ORVManager::IsInitialized()) ORVManager::GetInstance()->OnPauseChange(paused);
}

bool System_MenuManager::IsField() {
    if (!g_scrInst) return false;
    const eSystemMenuKind now = g_scrInst->GetNowMenu();
    return now == eSystemMenuKind::Field || now == eSystemMenuKind::None;
}

bool System_MenuManager::IsMapArea() {
    // IsVillage() is also false while there is no Game_Manager, so its negation alone would not
    // prove a map area. The manager is tested first for that reason.
    return IsField() && Game_Manager::GetInst() && !IsVillage();
}

bool System_MenuManager::IsVillage() {
    return IsField() && Game_Manager::GetInst() && Game_Manager::GetInst()->GetAreaKind() == eAreaKind::TownMap;
}

float System_MenuManager::GetDeltaTime() const {
    return System_TimeManager::GetDeltaTime();
}

void System_MenuManager::SetMenuRequest(eSystemMenuKind eKind, bool force, bool fadein, bool fadeout) {
    Log::Info("{}", EnumName(eKind));
    if (eKind == eSystemMenuKind::None) return;
    if (eKind == m_eSystemMenuKind_Req && !force) return;
    StartRoutine(ChangeScene(eKind, fadein, fadeout));
}

void System_MenuManager::SetCover(bool bFlag) {
    if (m_goCoverFrontPrefab) m_goCoverFrontPrefab->SetActive(bFlag);
}

void System_MenuManager::ReceivedLog(std::string_view condition, std::string_view stackTrace, LogType type) {
    if (type != LogType::Error && type != LogType::Exception) return;
    const std::string text = fmt::format("{} {}\r\n\r\n{}", condition, EnumName(type), stackTrace);
    // While a dialog is still there, further errors are added to it, so a burst of errors does not
    // stack up dialogs.
    if (m_sErrorDialog) {
        m_sErrorDialog->Add(text);
    } else {
        m_sErrorDialog = DialogError::Create();
        m_sErrorDialog->Init(text);
    }
}

Routine System_MenuManager::RequestFirstScene() {
    co_await WaitUntil{[this] { return IsDone; }};
    // Force is needed here: the kind passed is the stored request itself, which SetMenuRequest
    // would otherwise turn down as a repeat.
    SetMenuRequest(m_eSystemMenuKind_Req, true, true, true);
}

Routine System_MenuManager::ChangeScene(eSystemMenuKind next, bool fadein, bool fadeout) {
    if (fadeout) {
        LoadingManager::Enable(kFadeSeconds);
        // Nothing is torn down before the screen is black. Without `fadeout` the change goes
        // straight on.
        co_await WaitUntil{LoadingManager::IsBlackOut};
    }
    // The exit from the room is awaited before ClearRoomState, so the member data is still in
    // place while the room is being left.
    if (next != eSystemMenuKind::Field) co_await LeaveRoom();
    ClearRoomState(next);

    // The empty scene takes the old one's place first, so that the unloads below can free assets
    // which the old scene's objects were holding.
    Scenes::Load(kTransitScene);
    System_TimeManager::SetTimeScale_Default();
    Game_UI_Common::Instance()->DispDisable();
    InformationManager::Instance()->Clear(true);
    if (next == eSystemMenuKind::Title) TitleInit();
    co_await AssetBundleManager::UnloadForce();
    co_await Util::UnusedAssets();

    // The enumerator's name is the scene's name, so Field loads "Field". Renaming one means
    // renaming the other.
    co_await Scenes::LoadAsync(EnumName(next));
    if (fadein) {
        LoadingManager::Disable(kFadeSeconds);
        co_await WaitUntil{LoadingManager::IsEnd};
    }
    m_eSystemMenuKind_Req = eSystemMenuKind::None;
    // With `fadein` this is reached only after the curtain has lifted, so the new scene can
    // already be running while GetNowMenu still gives the old kind.
    m_eSystemMenuKind_Now = next;
}

Routine System_MenuManager::LeaveRoom() {
    const Handle<PhotonManager> rooms = PhotonManager::Instance();
    if (!rooms || !rooms->IsInRoom()) co_return;
    // The flag is shared between the callback and this routine, so both see the same value across
    // frames.
    const Ref<bool> left = MakeRef(false);
    rooms->LeaveRoom({this, [left] { *left = true; }}, nullptr);
    co_await WaitUntil{[left] { return *left; }};
}

void System_MenuManager::TitleInit() {
    GameStateManager::Instance()->Init();
    TutorialManager::Instance()->ForceEnd();
    ADVManager::Instance()->SetEnd();

    PhotonManager::SetIsTimeOut(false);
    PhotonManager::SetIsTimeOut_Log(false);
    // The manager may not exist, in which case there is nothing to repair or disconnect. The two
    // flags above are static and are cleared either way.
    if (const Handle<PhotonManager> rooms = PhotonManager::Instance()) {
        rooms->EndRepair();
        rooms->Disconnect(nullptr);
    }
    SyncData_MultiPlay::Clear();

    Sound_Manager::GetInst()->StopSoundAll();
    Sound_Manager::GetInst()->StopMusic(true);
    Game_UI_Common::Instance()->CreateInstance();
    QuestAcheiveManager::ResetExec();
}
