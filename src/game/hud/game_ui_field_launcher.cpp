/*
 * Runs the field's menu: decides when it may open, plays it in and out, and starts the screens
 * behind its buttons. A handler that takes over the field first asks IsActivateOK and then calls
 * InitMenu, which records the kind of screen and withdraws the permission to move. No screen
 * reports its closing; OnUpdate polls IsOpenMenu and, once nothing is left open or pending, gives
 * movement back and clears the kind. For quests, LoadQuest keeps a copy of the list, and
 * QuestCheck compares it with the current one after the screen closes.
 */
#include "game/hud/game_ui_field_launcher.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "game/alchemy/alter_manager.h"
#include "game/alchemy/composite_manager.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/system_input_manager.h"
#include "game/field/environment/map_music_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/field/population/fairy_powder.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/hud/area_name_text.h"
#include "game/hud/auto_pick_ui.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/hud/game_ui_chat_window_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_launcher_use_item.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/items/rucksack/inventory_list_manager.h"
#include "game/messages/social/friends.h"
#include "game/messages/social/quest_replies.h"
#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/quest.h"
#include "game/party/party_top_manager.h"
#include "game/quests/field/quest_status_object.h"
#include "game/quests/mission_manager.h"
#include "game/quests/quest_kinds.h"
#include "game/social/friend_list_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/lock_mark.h"
#include "game/ui/system_sound.h"

COMPONENT(Game_UI_FieldLauncher, LauncherBase,
          FIELDS(m_sFriendWindow, m_sAutoPick, m_sButtonOpenClose, m_sButtonFriend, m_sButtonAlchemyCoop,
                 m_sButtonComposite, m_sLockComposite, m_sButtonHeal, m_sButtonCure, m_sButtonFairyP, m_sFairyP),
          METHODS(OnOpenClose, Close, OnAlchemy, OnAlchemyCoop, OnComposite, OnFriend, OnPartyMenu, OnOpenInventory,
                  OnQuest, OnSelectHealItem, OnSelectRecoveryItem, OnCancelHealItem, OnCancelRecoveryItem,
                  OnFairyPowderButton))

namespace {

using Tutorial::IsDone;

// How long a tap on the menu's button waits for the field to let the menu open.
constexpr float kOpenAskedSeconds = 1.5f;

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

// The own avatar's alchemy pose, and the room told of it.
void SetCoopPose(bool working) {
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    if (own && own->CharaMA) own->CharaMA->SetAnimationBool("IsAlchemy", working);
    // Sent after the flag is set, so that what goes out already has the new pose.
    PhotonView_MultiPlay::Send_CharaAnimation();
}

void SetChatMode(Game_UI_Chat_Manager::eMode mode) {
    if (const Handle<Game_UI_Chat_Manager> chat = Game_UI_Chat_Manager::GetInst()) chat->SetMode(mode);
}

// Under the menu's shade the chat's window, left open or opening, could be neither used nor closed by its button: it
// goes as the menu comes.
void CloseChatWindow() {
    const Handle<Game_UI_Chat_Manager> chat = Game_UI_Chat_Manager::GetInst();
    const Handle<Game_UI_Chat_Window_Manager> window = chat ? chat->Window() : nullptr;
    if (window && (window->IsOpen() || window->IsSliding())) window->CloseWindow(true);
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

void Game_UI_FieldLauncher::OnSelectHealItem() {
    OpenUseItem(static_cast<int>(Game_UI_Launcher_UseItem::eItemMode::Heal));
}

void Game_UI_FieldLauncher::OnSelectRecoveryItem() {
    OpenUseItem(static_cast<int>(Game_UI_Launcher_UseItem::eItemMode::Recovery));
}

// Refuses without a sound if the field is not ready or the submenu does not exist. The submenu is
// opened before Init gives it the mode, heal or recovery.
void Game_UI_FieldLauncher::OpenUseItem(int mode) {
    if (!IsActivateOK()) return;
    const auto menu = GetSubMenu(ELauncherKind::eUSEITEM).As<Game_UI_Launcher_UseItem>();
    if (!menu) return;
    SystemSound::Play(eSoundID::system_000);
    OpenSubMenu(ELauncherKind::eUSEITEM);
    menu->Init(static_cast<Game_UI_Launcher_UseItem::eItemMode>(mode));
}

void Game_UI_FieldLauncher::OnFairyPowderButton() {
    if (m_sFairyP) m_sFairyP->OnClickedButton();
}

// The item list is refreshed first, because the two buttons are then set from what the submenu
// says about each mode.
void Game_UI_FieldLauncher::UpdateUseItemButton() {
    const auto menu = GetSubMenu(ELauncherKind::eUSEITEM).As<Game_UI_Launcher_UseItem>();
    if (!menu) return;
    menu->UpdateItemList();
    SetInteractable(m_sButtonHeal, menu->IsEnableMode(Game_UI_Launcher_UseItem::eItemMode::Heal));
    SetInteractable(m_sButtonCure, menu->IsEnableMode(Game_UI_Launcher_UseItem::eItemMode::Recovery));
}

void Game_UI_FieldLauncher::UpdateHealButtonColor() {
    for (const Handle<Button>& button : {m_sButtonHeal, m_sButtonCure})
        if (button) button->SnapLook();
}

void Game_UI_FieldLauncher::OnStart() {
    InitSubMenu();
    UpdateUIActive();
}

void Game_UI_FieldLauncher::OnEnable() {
    LauncherBase::OnEnable();
    // As the HUD comes in, the button shows grey from its first frame if it cannot open the menu yet.
    ShowWhetherTheMenuOpens();
    if (m_sButtonOpenClose) m_sButtonOpenClose->SnapLook();
}

// The button is grey while a tap on it would open nothing, as from the moment the HUD comes in until the field hands
// the player control, so that a button that looks ready takes its tap. Late, once the field has moved on this frame.
void Game_UI_FieldLauncher::OnLateUpdate() {
    ShowWhetherTheMenuOpens();
}

void Game_UI_FieldLauncher::ShowWhetherTheMenuOpens() {
    // An open menu keeps the button live whatever the field allows at that moment.
    SetInteractable(m_sButtonOpenClose, m_bOpen || IsActivateOK());
}

void Game_UI_FieldLauncher::OnDestroy() {
    LauncherBase::OnDestroy();
    // A kind still recorded here means that InitMenu took the permission to move and OnUpdate has
    // not given it back. With the launcher gone nobody else would, and the player would stay
    // stuck.
    if (m_eMenuKind != EMenuKind::eNONE)
        if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->SetMoveOKFlag(true);
}

// --- Opening and closing

void Game_UI_FieldLauncher::OnOpenClose() {
    // A tap that comes too early is remembered by its time, and OnUpdate opens the menu if the
    // field allows it soon enough. With the menu already open there is nothing to remember.
    if (!IsActivateOK()) {
        // Only a tap in the frame in which the field took the menu away, before the button could turn grey.
        if (!m_bOpen) m_openAskedAt = Time::Unscaled();
        return;
    }
    // This tap settles the matter, so an earlier one that is still remembered must not open the
    // menu later.
    m_openAskedAt.reset();
    LauncherBase::OnOpenClose();
}

void Game_UI_FieldLauncher::Open() {
    // A repeated call skips the sound, the animation and the music, and only sets the blocking
    // object again.
    if (!m_bOpen) {
        m_bOpen = true;
        CloseChatWindow();
        UpdateUseItemButton();
        SetInteractable(m_sButtonAlchemyCoop, PhotonView_MultiPlay::IsMultiMode());
        m_sAnim->PlayInAnimation();
        SystemSound::Play(eSoundID::menu_000);
        SetFieldMusic(false);
        StartRoutine(HealButtonColorLater());
    }
    m_goBlockCollision->SetActive(m_bOpen);
}

void Game_UI_FieldLauncher::Close() {
    // A true from CloseSubMenu ends the attempt with the menu still open, so closing goes one
    // level at a time: the submenu first, the menu on the next call.
    if (m_bOpen && !CloseSubMenu()) {
        m_bOpen = false;
        m_sAnim->PlayOutAnimation();
        SystemSound::Play(eSoundID::menu_001);
        SetFieldMusic(true);
        OnCloseTutorial();
    }
    // Set on both paths from m_bOpen, so the block stays up when only a submenu was closed.
    m_goBlockCollision->SetActive(m_bOpen);
}

void Game_UI_FieldLauncher::UpdateUIActive() {
    LauncherBase::UpdateUIActive();
    if (m_sButtonOpenClose) m_sButtonOpenClose->Object()->SetActive(IsDone(eTutorial::Main04_Battle011));
    if (m_sAutoPick) m_sAutoPick->SetActive(IsDone(eTutorial::Main04_Battle011));
    SetInteractable(m_sButtonFriend, IsDone(eTutorial::First_Unlock_MultiPlay));
    // The button and its lock mark take the same answer, so they cannot disagree. If no lock mark
    // is assigned, the composite button is left as it is.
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
    // In a village the permission to move decides alone; a running tutorial does not override it,
    // as it does in the two cases below.
    if (System_MenuManager::IsVillage()) return field->IsMoveOK();
    // A field without the input record walks the avatar straight to taps and keeps the player in its waiting step,
    // where no battle can start either; there the permission to move decides.
    if (!Game_InputManager::GetInst()) return field->IsMoveOK() || TutorialManager::Instance()->IsExec();
    // With the input record present, the field must be ready for a battle. A running tutorial lets
    // the menu open even when it is not.
    return field->IsBattleOK(false) || TutorialManager::Instance()->IsExec();
}

// Counts more than visible screens. A running network request covers the gap between a tap and the
// reply that opens the screen, as in OnOpenInventory, and m_sCorotine covers the quest check after
// the quest window has closed. Without them OnUpdate would free the player too early. The friend
// list is not asked about, because OnFriend never goes through InitMenu.
bool Game_UI_FieldLauncher::IsOpenMenu() const {
    const Handle<PartyTopManager> party = Game_UI_Common::Party();
    const Handle<InventoryListManager> ruck = Game_UI_Common::Inventory();
    return (Game_UI_Common::Alter() && Game_UI_Common::Alter()->IsActive()) || IsShown(Game_UI_Common::Composite()) ||
           IsShown(party) || (ruck && ruck->IsActive()) ||
           (m_sMissionWindow && m_sMissionWindow->Object()->IsActive()) || NetworkManager::IsExec() ||
           static_cast<bool>(m_sCorotine) || static_cast<bool>(m_goQuestWnd);
}

// The caller must open its screen or start its request in the same call. Otherwise the next
// OnUpdate finds a kind with nothing open, takes the screen as closed and gives the field back.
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
    // Forgets the remembered tap once the menu is open or the time is up: a tap at 10.0 still
    // counts at 11.4 but is dropped at 11.6. This comes before the check below, so that a stale
    // tap cannot open the menu.
    if (m_openAskedAt && (m_bOpen || Time::Unscaled() - *m_openAskedAt > kOpenAskedSeconds)) m_openAskedAt.reset();
    if (m_openAskedAt && IsActivateOK()) {
        m_openAskedAt.reset();
        Open();
    }
    // Does nothing while no screen was started or while one is still open or pending. Past this
    // point the screen has just gone.
    if (m_eMenuKind == EMenuKind::eNONE || IsOpenMenu()) return;
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    // The kind stays recorded, so the field is given back on a later frame if it appears.
    if (!field) return;
    field->SetMoveOKFlag(true);
    StopPlayer();
    // Undoes what OnAlchemyCoop set up. The pose is reset only while still in multiplayer, but the
    // chat mode goes back either way, so leaving the room with the screen open does not leave the
    // chat in UI mode.
    if (m_eMenuKind == EMenuKind::eMULTI_ALCHEMY) {
        if (PhotonView_MultiPlay::IsMultiPlay()) SetCoopPose(false);
        SetChatMode(Game_UI_Chat_Manager::eMode::Field);
    }
    // Cleared last, so that the steps above run once for each screen.
    m_eMenuKind = EMenuKind::eNONE;
}

// --- The buttons

void Game_UI_FieldLauncher::OnAlchemy() {
    if (!IsActivateOK()) return;
    InitMenu(EMenuKind::eALCHEMY);
    Game_UI_Common::Alter()->Disp(nullptr);
}

// The alchemy screen, with the avatar at work in the others' view for as long as it is open: alone, the pose and the
// chat's mode lasted a single frame and the button seemed to do nothing.
void Game_UI_FieldLauncher::OnAlchemyCoop() {
    if (!IsActivateOK() || !PhotonView_MultiPlay::IsMultiPlay()) return;
    InitMenu(EMenuKind::eMULTI_ALCHEMY);
    SetCoopPose(true);
    SetChatMode(Game_UI_Chat_Manager::eMode::UI);
    Game_UI_Common::Alter()->Disp(nullptr);
}

void Game_UI_FieldLauncher::OnComposite() {
    if (!IsActivateOK()) return;
    InitMenu(EMenuKind::eCOMPOSITE);
    Game_UI_Common::Composite()->Init(nullptr);
}

// Does not pass through IsActivateOK or InitMenu, so the player keeps the permission to move and
// OnUpdate has nothing to undo.
void Game_UI_FieldLauncher::OnFriend() {
    const auto onReply = [this](Ref<FriendInfoResponse> res) {
        // A failed reply, or one without data, opens no window and leaves the area banners up.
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
    // The field is already held while this request runs. If the reply opens nothing, OnUpdate
    // finds no screen once the request ends and lets the player move again.
    NetworkManager::InventorySummary({this, onReply});
}

void Game_UI_FieldLauncher::OnQuest() {
    // Needs a finished tutorial step besides the usual gate, and both are tested before InitMenu
    // takes the field.
    if (!IsDone(eTutorial::Main13_ManualItem) || !IsActivateOK()) return;
    InitMenu(EMenuKind::eQUEST);
    LauncherBase::OnQuest();
}

// Remembers the quests as they stand when the quest screen loads. The banner is ignored, and the
// base class gets nullptr in its place.
Routine Game_UI_FieldLauncher::LoadQuest(Ref<QuestSummary> summary, Ref<BannerInfo>,
                                         List<Ref<DegreeMissionInfo>> degree, bool ev) {
    m_sQuestList = List<Ref<QuestDetail>>::Empty();
    if (summary)
        for (const Ref<QuestDetail>& quest : summary->LIST)
            if (quest) m_sQuestList.Add(MakeRef<QuestDetail>(*quest));
    return LauncherBase::LoadQuest(summary, nullptr, degree, ev);
}

void Game_UI_FieldLauncher::OnCloseQuest(bool update, int presentNum, bool gotoShop) {
    LauncherBase::OnCloseQuest(update, presentNum, gotoShop);
    // The handle is kept because IsOpenMenu reads it: the player stays held until the check is
    // over. Outside a map area no check runs.
    if (System_MenuManager::IsMapArea()) m_sCorotine = StartRoutine(QuestCheck());
}

// Tells whether the quests have changed in a way that matters to this area. The snapshot is taken
// by value because matched entries are removed from it, so that what remains at the end has no
// accepted counterpart in the new list.
bool Game_UI_FieldLauncher::IsQuestUpdate(List<Ref<QuestDetail>> snapshot, const List<Ref<QuestDetail>>& now,
                                          int areaId) {
    const auto is = [](int stt, EQuestSTT kind) { return stt == static_cast<int>(kind); };
    for (const Ref<QuestDetail>& quest : now) {
        // Quests not yet accepted are passed over without touching the snapshot. One that was
        // Ordering and has dropped below that therefore stays in it, and the last line reports it.
        if (!quest || quest->STT < static_cast<int>(EQuestSTT::Ordering)) continue;
        const int at = snapshot.FindIndex([&](const Ref<QuestDetail>& old) { return old && old->DF == quest->DF; });
        // An accepted quest that the snapshot does not know is a change in itself.
        if (at < 0) return true;
        const Ref<QuestDetail> old = snapshot[at];
        snapshot.RemoveAt(at);
        const Ref<MasterQuestInfo> row = MasterData::Quest ? MasterData::Quest->Find(quest->DF) : nullptr;
        // Without a master row neither type nor area is known, so the quest is not judged. It has
        // already left the snapshot and will not count at the end either.
        if (!row) continue;
        // A delivery quest that went straight from Orderable to Acheive does not count as a
        // change.
        if (row->TYPE == EQuestType::Delivery && is(old->STT, EQuestSTT::Orderable) &&
            is(quest->STT, EQuestSTT::Acheive))
            continue;
        const bool placeOrTalk = row->TYPE == EQuestType::Place || row->TYPE == EQuestType::TalkItem ||
                                 row->TYPE == EQuestType::Talk || row->TYPE == EQuestType::TalkDelivery;
        // Place and talk quests count only in their own area; other types are compared wherever
        // the player is.
        if (placeOrTalk && !row->IsArea(areaId)) continue;
        // A new step is enough even if the state is the same: a quest still Ordering that went
        // from step 1 to step 2 gives true.
        if (old->STT != quest->STT || old->STP != quest->STP) return true;
    }
    // An entry left over as Ordering was in progress before and is now gone or no longer accepted.
    return snapshot.Exists([&](const Ref<QuestDetail>& old) { return old && is(old->STT, EQuestSTT::Ordering); });
}

Routine Game_UI_FieldLauncher::QuestCheck() {
    // The flag is shared with the callback by reference count, so a reply that comes after this
    // routine was stopped still has a valid place to write.
    const auto waiting = MakeRef<bool>(true);
    // The reply's content is not read. A failed reply ends the wait just as a good one does, and
    // the comparison then uses whatever list GameStateManager holds.
    NetworkManager::QuestSummary(Unowned([waiting](Ref<QuestSummaryResponse>) { *waiting = false; }), true, true);
    co_await WaitUntil{[waiting] { return !*waiting; }};
    const bool update =
        IsQuestUpdate(m_sQuestList, GameStateManager::Instance()->sQuestStatusList, Game_Manager::AreaID());
    // The snapshot has served its purpose; the next LoadQuest fills it again.
    m_sQuestList = List<Ref<QuestDetail>>::Empty();
    // Asked once, before the spawner runs, because the answer steers both steps below. With quest
    // objects to update, the spawner is given false and UpdateAll follows; without them, it is
    // given true and UpdateAll is skipped.
    const bool objects = QuestStatusObjectManager::IsExistUpdate();
    // The spawner is awaited before the quest objects are updated, so the two never run side by
    // side. If there is no spawner, the check goes straight on.
    if (update)
        if (const Handle<Game_Spawner_Manager> spawner = Game_Spawner_Manager::GetInst())
            co_await System_MenuManager::GetInst()->StartRoutine(spawner->UpdateSpawener(!objects));
    if (objects) {
        QuestStatusObjectManager::UpdateAll(true);
        co_await WaitUntil{[] { return QuestStatusObjectManager::IsEndUpdate(); }};
    }
    // Must come last: clearing the handle lets IsOpenMenu turn false, after which OnUpdate frees
    // the player.
    m_sCorotine = {};
}

Routine Game_UI_FieldLauncher::HealButtonColorLater() {
    // Open starts this after setting the buttons' state, so their look is snapped a tenth of a
    // second into the opening animation and not at its first frame.
    co_await WaitSeconds{0.1f};
    UpdateHealButtonColor();
}
