#include "game/hud/game_ui_ma_manager.h"

#include "engine/render/camera.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/picture.h"
#include "game/alchemy/free_alter_manager.h"
#include "game/audiofx/sound_manager.h"
#include "game/battle/presentation/hud/battle_join_dialog.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/core/util/util.h"
#include "game/field/game_manager.h"
#include "game/field/maps/game_rader_map_manager.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/hud/area_name_text.h"
#include "game/hud/game_ui_action_shortcut_manager.h"
#include "game/hud/game_ui_auto_move_icon.h"
#include "game/hud/game_ui_field_launcher.h"
#include "game/hud/game_ui_got_item_balloon.h"
#include "game/hud/game_ui_online_quest_button.h"
#include "game/hud/target_arrow_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/quests/quest_select_window.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"

COMPONENT(Game_UI_MA_Manager, Component,
          FIELDS(m_inoutAnim, m_raderCamera, m_clock, m_questButton, m_freeAlterButton, m_dungeonNamePreafab,
                 m_questSelectPrefab, m_areaNamePreafab, m_sDeliveryPrefab, m_gateButton, m_gotItemBaloon, m_launcher,
                 m_overHeadRoot, m_autoMoveIcon, m_bombMarkIcon, m_multiQuestButton, m_actionShortcutManager,
                 m_targetArrow, battleJoinDialog, m_raderMapTex, m_raderMapRing, m_allMapView, m_allMapArea),
          METHODS(OnFreeAlter, OnRaderMap, CloseRaderMap))

namespace {

Handle<Game_UI_FieldLauncher> FieldLauncher() {
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    return hud ? hud->m_launcher : nullptr;
}

void Show(Handle<SceneObject> piece, bool shown) {
    if (piece) piece->SetActive(shown);
}

}  // namespace

Vec3 Game_UI_MA_Manager::WorldToUi(Vec3 world) {
    if (const Handle<Game_MA_CameraManager> rig = Game_MA_CameraManager::GetInst()) return rig->GetNGUIScreenPos(world);
    // Without the rig, the field's own camera.
    Handle<Camera> field = System_CameraResizer_3D::GetCamera();
    if (!field) field = Camera::Main();
    const Handle<Camera> ui = System_CameraResizer_NGUI::GetCamera();
    if (!field || !ui) return Vec3(0);
    Vec3 point = ui->ScreenToWorld(field->WorldToScreen(world));
    point.z = 0;
    return point;
}

bool Game_UI_MA_Manager::IsAutoPick() {
    return FieldLauncher() && FieldLauncher()->IsAutoPick();
}

void Game_UI_MA_Manager::StopAutoPick() {
    if (const auto launcher = FieldLauncher()) launcher->StopAutoPick();
}

void Game_UI_MA_Manager::AutoPickUseBomb(bool bUse) {
    if (const auto launcher = FieldLauncher()) launcher->AutoPickUseBomb(bUse);
}

void Game_UI_MA_Manager::OnWake() {
    g_scrInst = this;
    UpdateUIActive();
    m_dungeonName = Util::InstantiateInChildren<AreaNameText>(m_dungeonNamePreafab, Object());
    m_questSelect = Util::InstantiateInChildren<QuestSelectWindow>(m_questSelectPrefab, Object());
    // It waits hidden until a quest area of several quests asks which.
    if (m_questSelect) m_questSelect->Object()->SetActive(false);
    m_areaName = Util::InstantiateInChildren<AreaNameText>(m_areaNamePreafab, Object());
}

void Game_UI_MA_Manager::UpdateUIActive() {
    Show(m_clock, Tutorial::IsDone(eTutorial::Main04_Battle011));
    Show(m_questButton, Tutorial::IsDone(eTutorial::Main11_Quest));
    UpdateFreeAlterButton();
    if (m_multiQuestButton) m_multiQuestButton->SetActive(false);
    if (m_launcher) m_launcher->UpdateUIActive();
}

// Co-op alchemy needs others to join it, so the button follows the room as it is joined and left.
void Game_UI_MA_Manager::UpdateFreeAlterButton() {
    if (!m_freeAlterButton) return;
    const bool shown =
        RoomClient::IsInRoom() && PhotonView_MultiPlay::IsMultiMode() && Tutorial::IsDone(eTutorial::Main04_Battle011);
    if (m_freeAlterButton->IsActive() != shown) m_freeAlterButton->SetActive(shown);
}

void Game_UI_MA_Manager::OnUpdate() {
    UpdateFreeAlterButton();
    if (!m_bFreeAlterPending) return;
    // The button may have gone with the room meanwhile; otherwise the tap is tried again until it opens the screen
    // or the field has moved on to something else.
    if (!m_freeAlterButton || !m_freeAlterButton->IsActiveInHierarchy())
        m_bFreeAlterPending = false;
    else
        OnFreeAlter();
}

bool Game_UI_MA_Manager::IsFreeAlterSoon() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (!field || field->GetAreaKind() != field->GetAreaKindReq()) return false;
    return field->GetAreaStep() < Game_Manager::eAreaStep::ControlWait_Wait ||
           (field->IsMoveOK() && NetworkManager::IsExec());
}

// Tapped as the field comes in, the screen opens as soon as the player may act.
void Game_UI_MA_Manager::OnFreeAlter() {
    m_bFreeAlterPending = false;
    if (!FreeAlterManager::Open(PhotonView_MultiPlay::PlayerID())) {
        m_bFreeAlterPending = IsFreeAlterSoon();
        return;
    }
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(eSoundID::system_000);
}

void Game_UI_MA_Manager::OnRaderMap() {
    if (!m_raderMapTex || !m_allMapView || !m_allMapArea || !m_raderMapRing) return;
    if (IsRaderMapOpen()) return CloseRaderMap();
    if (!Game_RaderMap_Manager::GetInst()) return;
    // The picture changes frames first, so that the radar places it within the view.
    m_allMapView->SetActive(true);
    m_raderMapTex->SetParent(m_allMapArea);
    if (const Handle<Picture> picture = m_raderMapTex->Get<Picture>()) picture->round = false;
    Game_RaderMap_Manager::SetAllMap(true);
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(eSoundID::system_000);
}

void Game_UI_MA_Manager::CloseRaderMap() {
    if (!m_raderMapTex || !m_allMapView || !m_raderMapRing || !IsRaderMapOpen()) return;
    m_raderMapTex->SetParent(m_raderMapRing);
    if (const Handle<Picture> picture = m_raderMapTex->Get<Picture>()) picture->round = true;
    Game_RaderMap_Manager::SetAllMap(false);
    m_allMapView->SetActive(false);
}

void Game_UI_MA_Manager::Bringin() {
    Object()->SetActive(true);
    Show(m_raderCamera, true);
    m_inoutAnim->PlayInAnimation();
    NoteAnimation();
}

void Game_UI_MA_Manager::Dismiss(bool Immediate) {
    // A battle or a town takes the field away; the radar is small again when the field returns.
    CloseRaderMap();
    Show(m_raderCamera, false);
    if (Immediate) return OnEndDismiss();
    m_inoutAnim->PlayOutAnimation();
    NoteAnimation();
}

// Noted ahead, because by the time this component hears of a deactivation the clip player may have stopped.
void Game_UI_MA_Manager::NoteAnimation() {
    m_suspendInAnim = m_inoutAnim->IsInAnimationPlay();
    m_suspendOutAnim = m_inoutAnim->IsOutAnimationPlay();
}

void Game_UI_MA_Manager::OnEnable() {
    if (m_suspendInAnim)
        m_inoutAnim->PlayInAnimation();
    else if (m_suspendOutAnim)
        m_inoutAnim->PlayOutAnimation();
}
