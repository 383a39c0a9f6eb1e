#include "game/hud/game_ui_field_launcher.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "game/alchemy/alter_manager.h"
#include "game/alchemy/composite_manager.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/system/system_input_manager.h"
#include "game/field/environment/map_music_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/hud/area_name_text.h"
#include "game/hud/auto_pick_ui.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_launcher_use_item.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/items/rucksack/inventory_list_manager.h"
#include "game/messages/social/friends.h"
#include "game/net/api/network_manager.h"
#include "game/party/party_top_manager.h"
#include "game/quests/mission_manager.h"
#include "game/social/friend_list_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/lock_mark.h"
#include "game/ui/system_sound.h"

COMPONENT(Game_UI_FieldLauncher, LauncherBase,
          FIELDS(m_sFriendWindow, m_sAutoPick, m_sButtonOpenClose, m_sButtonFriend, m_sButtonComposite,
                 m_sLockComposite),
          METHODS(OnOpenClose, Close, OnAlchemy, OnComposite, OnFriend, OnPartyMenu, OnOpenInventory, OnQuest,
                  OnUseItemMenu))

namespace {

using Tutorial::IsDone;

void StopPlayer() {
    if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst()) player->ForceAddPos(0);
}

void SetFieldMusic(bool enable) {
    if (const Handle<MapMusicManager> music = MapMusicManager::Instance()) music->SetEnable(enable);
}

bool IsShown(Handle<Component> window) {
    return window && window->Object()->IsActive();
}

void SetInteractable(Handle<Button> button, bool enable) {
    if (button) button->interactable = enable;
}

}  // namespace

bool Game_UI_FieldLauncher::IsAutoPick() const {
    return m_sAutoPick && m_sAutoPick->IsAutoPick();
}

void Game_UI_FieldLauncher::StopAutoPick() {
    if (m_sAutoPick) m_sAutoPick->StopPick();
}

void Game_UI_FieldLauncher::AutoPickUseBomb(bool bUse) {
    if (m_sAutoPick) m_sAutoPick->UseBomb(bUse);
}

void Game_UI_FieldLauncher::OnUseItemMenu() {
    if (!IsActivateOK()) return;
    const auto menu = GetSubMenu(ELauncherKind::eUSEITEM).As<Game_UI_Launcher_UseItem>();
    if (!menu) return;
    menu->UpdateItemList();
    const bool heal = menu->IsEnableMode(Game_UI_Launcher_UseItem::eItemMode::Heal);
    menu->Init(heal ? Game_UI_Launcher_UseItem::eItemMode::Heal : Game_UI_Launcher_UseItem::eItemMode::Recovery);
    OpenSubMenu(ELauncherKind::eUSEITEM);
}

void Game_UI_FieldLauncher::UpdateUseItemButton() {
    if (const auto menu = GetSubMenu(ELauncherKind::eUSEITEM).As<Game_UI_Launcher_UseItem>()) menu->UpdateItemList();
}

void Game_UI_FieldLauncher::OnStart() {
    InitSubMenu();
    UpdateUIActive();
}

void Game_UI_FieldLauncher::OnDestroy() {
    LauncherBase::OnDestroy();
    if (m_eMenuKind != EMenuKind::eNONE)
        if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->SetMoveOKFlag(true);
}

// --- Opening and closing

void Game_UI_FieldLauncher::OnOpenClose() {
    if (!IsActivateOK()) return;
    LauncherBase::OnOpenClose();
}

void Game_UI_FieldLauncher::Open() {
    if (!m_bOpen) {
        m_bOpen = true;
        m_sAnim->PlayInAnimation();
        SystemSound::Play(eSoundID::menu_000);
        SetFieldMusic(false);
    }
    m_goBlockCollision->SetActive(m_bOpen);
}

void Game_UI_FieldLauncher::Close() {
    if (m_bOpen && !CloseSubMenu()) {
        m_bOpen = false;
        m_sAnim->PlayOutAnimation();
        SystemSound::Play(eSoundID::menu_001);
        SetFieldMusic(true);
        OnCloseTutorial();
    }
    m_goBlockCollision->SetActive(m_bOpen);
}

void Game_UI_FieldLauncher::UpdateUIActive() {
    LauncherBase::UpdateUIActive();
    if (m_sButtonOpenClose) m_sButtonOpenClose->Object()->SetActive(IsDone(eTutorial::Main04_Battle011));
    if (m_sAutoPick) m_sAutoPick->SetActive(IsDone(eTutorial::Main04_Battle011));
    SetInteractable(m_sButtonFriend, IsDone(eTutorial::First_Unlock_MultiPlay));
    if (m_sLockComposite) {
        const bool unlocked = IsDone(eTutorial::First_Unlock_CompositeForge);
        SetInteractable(m_sButtonComposite, unlocked);
        m_sLockComposite->Init(!unlocked, true);
    }
}

// --- Which screens may open, and giving the field back

bool Game_UI_FieldLauncher::IsActivateOK() const {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (!field) return false;
    if (System_MenuManager::IsVillage()) return field->IsMoveOK();
    // A field without the input record walks the avatar straight to taps and keeps the player in its waiting step,
    // where no battle can start either; there the permission to move decides.
    if (!Game_InputManager::GetInst()) return field->IsMoveOK() || TutorialManager::Instance()->IsExec();
    return field->IsBattleOK(false) || TutorialManager::Instance()->IsExec();
}

bool Game_UI_FieldLauncher::IsOpenMenu() const {
    const Handle<PartyTopManager> party = Game_UI_Common::Party();
    const Handle<InventoryListManager> ruck = Game_UI_Common::Inventory();
    return (Game_UI_Common::Alter() && Game_UI_Common::Alter()->IsActive()) || IsShown(Game_UI_Common::Composite()) ||
           IsShown(party) || (ruck && ruck->IsActive()) ||
           (m_sMissionWindow && m_sMissionWindow->Object()->IsActive()) || NetworkManager::IsExec() ||
           static_cast<bool>(m_sCorotine) || static_cast<bool>(m_goQuestWnd);
}

void Game_UI_FieldLauncher::InitMenu(EMenuKind kind) {
    StopPlayer();
    if (const Handle<System_InputManager> input = System_InputManager::GetInst()) input->SetIgnoreAllTouch();
    m_eMenuKind = kind;
    CloseSubMenu();
    SystemSound::Play(eSoundID::system_000);
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->SetMoveOKFlag(false);
    StopPlayer();
}

void Game_UI_FieldLauncher::OnUpdate() {
    if (m_eMenuKind == EMenuKind::eNONE || IsOpenMenu()) return;
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (!field) return;
    field->SetMoveOKFlag(true);
    StopPlayer();
    m_eMenuKind = EMenuKind::eNONE;
}

// --- The buttons

void Game_UI_FieldLauncher::OnAlchemy() {
    if (!IsActivateOK()) return;
    InitMenu(EMenuKind::eALCHEMY);
    Game_UI_Common::Alter()->Disp(nullptr);
}

void Game_UI_FieldLauncher::OnComposite() {
    if (!IsActivateOK()) return;
    InitMenu(EMenuKind::eCOMPOSITE);
    Game_UI_Common::Composite()->Init(nullptr);
}

void Game_UI_FieldLauncher::OnFriend() {
    const auto onReply = [this](Ref<FriendInfoResponse> res) {
        if (res->ERR != 0 || !res->API) return;
        m_sFriendWindow.GetObject<FriendListManager>()->Init(res->API, nullptr);
        if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst())
            for (const Handle<AreaNameText>& banner : {hud->m_areaName, hud->m_dungeonName})
                if (banner) banner->SetDeactivate(AreaNameText::eUIKind::EnumMax);
    };
    NetworkManager::FriendList({this, onReply});
}

void Game_UI_FieldLauncher::OnPartyMenu() {
    if (!IsActivateOK()) return;
    InitMenu(EMenuKind::ePARTY_EDIT);
    Game_UI_Common::Party()->Init(nullptr, EPartyMode::eEDIT);
}

void Game_UI_FieldLauncher::OnOpenInventory() {
    if (!IsActivateOK()) return;
    InitMenu(EMenuKind::eRUCK);
    // A summary without its inventory opens nothing, as a refusal does.
    const auto onReply = [](Ref<ResponseDataCommon> res) {
        if (res->ERR == 0 && res->INV) Game_UI_Common::Inventory()->Init(res->INV, EInventoryEditKind::eLIST, true);
    };
    NetworkManager::InventorySummary({this, onReply});
}

void Game_UI_FieldLauncher::OnQuest() {
    if (!IsDone(eTutorial::Main13_ManualItem) || !IsActivateOK()) return;
    InitMenu(EMenuKind::eQUEST);
    LauncherBase::OnQuest();
}

Routine Game_UI_FieldLauncher::LoadQuest(Ref<QuestSummary> summary, Ref<BannerInfo>,
                                         List<Ref<DegreeMissionInfo>> degree, bool ev) {
    return LauncherBase::LoadQuest(summary, nullptr, degree, ev);
}
