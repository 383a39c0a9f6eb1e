/*
 * Runs one gathering as a step machine, one case per Update: confirm a locked tool, ask the
 * server, play the motion, show the items, check the rucksack, then end. The server is asked
 * before any motion starts. OnAPI_FieldPick leaves the outcome in the player's m_isEndAPI and
 * m_isErrorAPI and the items in this action, where the later steps read them. Pauses are counted
 * in m_fWaitSec_Now, which must fall below zero before a timed step goes on. If the pickup
 * vanishes midway, the machine goes straight to its closing steps.
 */
#include "game/field/player/actions/sub_pickup.h"

#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/hud/game_get_item_effect.h"
#include "game/hud/game_ui_action_shortcut_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_got_item_balloon.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/items/rucksack/inventory_list_manager.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/make_chara_data.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"

namespace {

// How long the camera shows the pick, and when the line of a fishing pick is heard.
constexpr float kPickViewSec = 1.8f;
constexpr float kFishingSoundDelay = 3.2f;
constexpr const char* kHoldItem = "保護設定されているアイテムを使用します\nよろしいですか？";

}  // namespace

// The pickup is looked up at each call and not cached. A null result means the gathering cannot go
// on, and Update then ends it.
Handle<Game_Item_PickUp_Base> Game_Chara_MA_Player::SubPickup::Pickup() const {
    return m_scrGimmick ? m_scrGimmick->Object()->Get<Game_Item_PickUp_Base>() : nullptr;
}

void Game_Chara_MA_Player::SubPickup::Update() {
    SubBase::Update();
    const Handle<Game_Item_PickUp_Base> item = Pickup();
    if (!m_scrPlayer) return;
    // Steps are compared by their order in the enum. Any step that uses item without a check has
    // to stand before Last, because this jump is what keeps item non-null there. Last and End do
    // not touch it, so they still run without a pickup.
    if (!item && m_eSubStep < eSubStep::Last) m_eSubStep = eSubStep::Last;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    switch (m_eSubStep) {
        case eSubStep::MakeSure_Init: {
            m_iSpotNo = item->GetItemSpotNo();
            // Set as the default first: a spot without a number and a tool that needs no question
            // both go on to API_Init, and only a locked tool replaces this with MakeSure_Wait.
            m_eSubStep = eSubStep::API_Init;
            if (m_iSpotNo <= 0) break;
            // The gathering tool chosen on the action button; a favourite-locked one is used only when the player
            // says so.
            const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
            m_clsUseItem = hud && hud->m_actionShortcutManager ? hud->m_actionShortcutManager->GetUseItem() : nullptr;
            if (m_clsUseItem && m_clsUseItem->HLD != 0) {
                player.CreateHoldItemDialog(kHoldItem);
                m_eSubStep = eSubStep::MakeSure_Wait;
            }
            break;
        }
        case eSubStep::MakeSure_Wait:
            if (!player.IsEndDialog()) break;
            // Any answer but the decide button ends the action before a request is sent.
            m_eSubStep = player.DialogResult() == EButtonKind::eDECIDE ? eSubStep::API_Init : eSubStep::Last;
            break;
        case eSubStep::API_Init:
            // Without a spot number there is no request, so the call is marked as ended at once;
            // otherwise API_Wait would wait for a reply that never comes.
            if (m_iSpotNo < 1) {
                player.m_isEndAPI = true;
            } else {
                // Cleared before the request goes out: a leftover end flag would let API_Wait pass
                // before the reply, and a leftover error would end the gathering.
                player.m_isEndAPI = false;
                player.m_isErrorAPI = false;
                // The callback holds its own reference to the flag, so it can test it even when
                // the action is over. The raw self pointer is used only while the flag is still
                // true.
                const Ref<bool> alive = m_alive;
                const Handle<Game_Chara_MA_Player> owner = m_scrPlayer;
                SubPickup* self = this;
                NetworkManager::SpotPick(m_iSpotNo, m_clsUseItem ? m_clsUseItem->ID : 0,
                                         {owner.Get(), [alive, self](Ref<APISpotPickResponse> res) {
                                              if (*alive) self->OnAPI_FieldPick(res);
                                          }});
            }
            m_eSubStep = eSubStep::API_Wait;
            break;
        case eSubStep::API_Wait:
            if (!player.m_isEndAPI) break;
            // A failed pick leaves here, before the camera, the tool's motion or the effect has
            // been started.
            m_eSubStep = player.m_isErrorAPI ? eSubStep::Last : eSubStep::Start;
            break;
        case eSubStep::Start:
            item->LoadEffect();
            item->StartCaputure();
            m_eSubStep = eSubStep::First;
            break;
        case eSubStep::First: First(); break;
        case eSubStep::Pick_Wait1:
            if (m_fWaitSec_Now >= 0) break;
            // The tool's own wait comes on top of the 0.3 seconds set in First. A tool with a wait
            // of 1.0 shows its items about 1.3 seconds after the motion starts, or later if the
            // effect is still loading in Pick_Init.
            m_fWaitSec_Now = Game_Item_PickUp_Base::GetToolWaitSec(item->GetPickUpToolKind());
            m_eSubStep = eSubStep::Pick_Init;
            break;
        case eSubStep::Pick_Init:
            if (m_fWaitSec_Now >= 0 || !item->IsLoadEffect()) break;
            // Only a pick with items sets a new wait. Without items the counter is still negative,
            // so Pick_Wait2 passes on the next call and just the 0.6 seconds remain; with items
            // the pause is 0.3 and then 0.6.
            if (m_iSpotNo > 0 && m_bGotItems) {
                const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
                if (hud && hud->m_gotItemBaloon) hud->m_gotItemBaloon->SetItemList(m_clsItemArray);
                Game_GetItemEffect::Play(item->GetRootPosition());
                item->SetCaptured_PickUp();
                m_fWaitSec_Now = 0.3f;
            }
            m_eSubStep = eSubStep::Pick_Wait2;
            break;
        case eSubStep::Pick_Wait2:
            if (m_fWaitSec_Now >= 0) break;
            m_fWaitSec_Now = 0.6f;
            m_eSubStep = eSubStep::Pick_Wait3;
            break;
        case eSubStep::Pick_Wait3:
            if (m_fWaitSec_Now >= 0) break;
            // Unlike SetCaptured_PickUp, this is called even when the pick gave nothing, so the
            // capture begun in First is closed either way.
            item->SetCaptured_Last();
            m_eSubStep = IsRarePick() ? eSubStep::Rare_Init : eSubStep::OverCheck_Init;
            break;
        case eSubStep::Rare_Init:
            player.SetAnimeTrigger_PickUp(ePickUpToolKind::RareItem, 1);
            m_fWaitSec_Now = 1.5f;
            m_eSubStep = eSubStep::Rare_Wait;
            break;
        case eSubStep::Rare_Wait:
            if (m_fWaitSec_Now >= 0) break;
            m_eSubStep = eSubStep::OverCheck_Init;
            break;
        case eSubStep::OverCheck_Init: OverCheck(); break;
        // Two things hold the action here: the capacity dialog, and the rucksack screen that
        // OnEndCheckDialog opens after it. When no dialog was needed, m_bEndCheckDialog is still
        // true and only an active screen can delay the step.
        case eSubStep::OverCheck_Wait: {
            const Handle<InventoryListManager> screen = Game_UI_Common::Inventory();
            if (!m_bEndCheckDialog || (screen && screen->IsActive())) break;
            if (const Handle<PhotonManager> photon = PhotonManager::Instance())
                photon->SetPriorityUI(false, nullptr, screen.Get());
            m_eSubStep = eSubStep::DispAcheive_Init;
            break;
        }
        case eSubStep::DispAcheive_Init:
            if (const Handle<GameStateManager> state = GameStateManager::Instance()) state->DispAnyQuestAcheive();
            m_eSubStep = eSubStep::DispAcheive_Wait;
            break;
        case eSubStep::DispAcheive_Wait:
            if (!QuestAcheiveManager::IsEnd()) break;
            if (const Handle<GameStateManager> state = GameStateManager::Instance()) state->DispAllNotice(false);
            m_eSubStep = eSubStep::Last;
            break;
        case eSubStep::Last: m_eSubStep = eSubStep::End; break;
        // The flag goes false before Finish, so a late reply or dialog answer no longer reaches
        // the action. The spot number is copied beforehand as well, so that nothing after Finish
        // reads a member.
        case eSubStep::End: {
            *m_alive = false;
            const int spot = m_iSpotNo;
            Finish();
            if (spot == 2 && !Tutorial::IsDone(eTutorial::Main12_QuestClear) && TutorialManager::IsExist())
                TutorialManager::Instance()->ExecTutorial(eTutorial::Main03_Pickup002);
            break;
        }
    }
}

bool Game_Chara_MA_Player::SubPickup::IsRarePick() const {
    if (m_iSpotNo <= 0 || !m_scrPlayer || m_scrPlayer->m_isErrorAPI || !m_bGotItems) return false;
    return IsRareFind(m_clsItemArray);
}

// One match is enough: in a list of one item below eB and one at eB, the second gives true. An
// item whose DF the master does not know is passed over whatever its quality, and an empty list
// gives false.
bool Game_Chara_MA_Player::SubPickup::IsRareFind(const List<Ref<InventoryInfo>>& items) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    if (!state || !state->RareItemAnim() || !MasterData::Item) return false;
    for (const Ref<InventoryInfo>& got : items)
        if (got && MasterData::Item->Load(got->DF) && GameUtil::GetQualityRank(got->QTY) >= EQuality::eB) return true;
    return false;
}

// A rucksack over its size asks the player to throw something away before the next action.
void Game_Chara_MA_Player::SubPickup::OverCheck() {
    // The step moves on before the checks, so each early return below still leads to
    // OverCheck_Wait and the action does not stall.
    m_eSubStep = eSubStep::OverCheck_Wait;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<InventoryList> inventory = state ? state->Inventory() : nullptr;
    if (!inventory || !inventory->INFO || !inventory->INFO->IsCapacityOver()) return;
    if (const Handle<PhotonManager> photon = PhotonManager::Instance()) photon->SetPriorityUI(true);
    // Cleared before the dialog is created, so that an answer from it cannot be overwritten
    // afterwards.
    m_bEndCheckDialog = false;
    const Ref<bool> alive = m_alive;
    SubPickup* self = this;
    DialogCommon::CreateCapacityOverDialog(inventory->INFO, {m_scrPlayer.Get(), [alive, self](EButtonKind) {
                                                                 if (*alive) self->OnEndCheckDialog();
                                                             }});
}

// The button pressed plays no part: however the dialog is closed, the rucksack opens for dropping
// items. The priority held for the dialog is given back first and then taken again for the screen.
void Game_Chara_MA_Player::SubPickup::OnEndCheckDialog() {
    m_bEndCheckDialog = true;
    const Handle<PhotonManager> photon = PhotonManager::Instance();
    if (photon) photon->SetPriorityUI(false);
    const Handle<InventoryListManager> screen = Game_UI_Common::Inventory();
    const Handle<GameStateManager> state = GameStateManager::Instance();
    if (const Ref<InventoryList> inventory = state ? state->Inventory() : nullptr; screen && inventory)
        screen->Init(inventory, EInventoryEditKind::eDROP, false);
    // The condition captures the screen's handle and not the action, so it can be evaluated after
    // the action has ended. A screen that is gone counts as finished.
    if (photon) photon->SetPriorityUI(true, [screen] { return !screen || screen->IsEnd(); }, screen.Get());
}

void Game_Chara_MA_Player::SubPickup::First() {
    const Handle<Game_Item_PickUp_Base> item = Pickup();
    if (const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst())
        camera->SetDirection(kPickViewSec, false);
    const ePickUpToolKind tool = item->GetPickUpToolKind();
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    // Without a HUD the motion falls back to the normal look of the tool.
    const int look = hud && hud->m_actionShortcutManager
                         ? static_cast<int>(hud->m_actionShortcutManager->GetUseItemLook())
                         : static_cast<int>(Game_UI_ActionShortcutManager::ePickupToolLook::Normal);
    m_scrPlayer->SetAnimeTrigger_PickUp(tool, look);
    // The delay is handed to the sound manager, so the line needs no step of its own in the
    // machine.
    if (tool == ePickUpToolKind::Fishing)
        if (const Handle<Sound_Manager> sounds = Sound_Manager::GetInst())
            sounds->PlaySound(eSoundID::field_017, kFishingSoundDelay);
    item->SetCaptured_First();
    m_scrPlayer->SetRotationY(item->GetRootPosition(), false);
    m_fWaitSec_Now = 0.3f;
    m_eSubStep = eSubStep::Pick_Wait1;
}

void Game_Chara_MA_Player::SubPickup::OnAPI_FieldPick(Ref<APISpotPickResponse> res) {
    if (!m_scrPlayer) return;
    // Set for a failure too, as API_Wait leaves only on this flag. A missing reply counts as an
    // error.
    m_scrPlayer->m_isEndAPI = true;
    m_scrPlayer->m_isErrorAPI = !res || res->ERR != 0;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    if (m_scrPlayer->m_isErrorAPI) {
        // The request shows no notices of its own: the refusal's message is shown here.
        if (state) {
            state->DispAllNotice(false);
            state->DispAnyQuestAcheive();
        }
        return;
    }
    // An accepted pick can still give nothing. The flag is then false, and the later steps skip
    // the popup, the item effect and the rare motion.
    m_bGotItems = res->INV_ADD && res->INV_ADD->All().Count() > 0;
    if (m_bGotItems) m_clsItemArray = res->INV_ADD->All();
    if (res->API && !res->API->SPT_UP.IsNull()) Game_Spawner_Manager::UpdatePK(res->API->SPT_UP);
    if (const Handle<Game_Manager> manager = Game_Manager::GetInst()) manager->UpdateHealItemCount();
}
