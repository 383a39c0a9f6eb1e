/*
 * Runs the screen for a co-op synthesis as a small state machine over the room's shared record.
 * Init either joins the host's record in eWAIT or goes to eSELECT_KEYWORD, from where StartAlchemy
 * asks the room for a record and waits until it appears. Claiming a slot moves eWAIT to
 * eSELECT_MATERIAL and the picker's answer moves it back. Room records are written after the
 * server's reply for puts and for the result, with m_bWaitServer set in between. Close sets
 * eDISMISS before it takes anything down, and callbacks that arrive late test that state.
 */
#include "game/alchemy/free_alter_manager.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/component_type.h"
#include "game/alchemy/alter_execute_window.h"
#include "game/alchemy/alter_keyword_define.h"
#include "game/alchemy/alter_keyword_select.h"
#include "game/alchemy/free_alter_execute.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/system/system_input_manager.h"
#include "game/core/util/util.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_status.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/picker/dialog_fav_warning.h"
#include "game/items/picker/item_select_window.h"
#include "game/multiplayer/fieldsync/multi_play_alchemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/alchemy_api.h"
#include "game/net/api/network_manager.h"
#include "game/quests/guide_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/dialog_common.h"

// Close hands "OnClose" to the animation controller by name, so that method has to stay registered
// here under the same spelling.
COMPONENT(FreeAlterManager, Component,
          FIELDS(m_sAnim, m_goPlayerStatusPrefab, m_trPlayerStatusRoot, m_sExecuteWindow, m_sKeywordSelect,
                 m_trDetailRoot, m_sSelectDecide, m_trSelectWindowRoot, m_goSelectWindowPrefab),
          METHODS(OnSelectMaterial, OnExecute, OnDecideMaterial, OnDetail, OnCloseButton, OnClose))

namespace {

constexpr int kPickerDepth = 7;

void Play(eSoundID sound) {
    if (const Handle<Sound_Manager> manager = Sound_Manager::GetInst()) manager->PlaySound(sound);
}

}  // namespace

// Draws by position, so an item that stands twice in a row of eight comes up two times in eight.
// The upper bound is the row's size because the range leaves it out: eight entries give positions
// 0 to 7. A keyword without a row gives 0.
int FreeAlterManager::DrawResultItem(int keyword3) {
    const std::vector<int>& row = AlterKeywordDefine::ResultRow(keyword3);
    if (row.empty()) return 0;
    return row[static_cast<size_t>(Random::Range(0, static_cast<int>(row.size())))];
}

bool FreeAlterManager::Open(int host) {
    if (!Game_UI_Common::IsExist()) return false;
    // Made on first use, beside the other windows that a scene change hides.
    if (!s_screen)
        if (const Handle<SceneObject> made = Game_UI_Common::Instance()->AddUI(kPath, false)) {
            // Made shown, it would read as already open.
            made->SetActive(false);
            s_screen = made->Get<FreeAlterManager>();
        }
    // The conditions are tested before the field is touched, so a false return leaves the player
    // free to move. An open screen refuses a second opening, which would otherwise reset its state
    // in the middle of a synthesis.
    const Handle<FreeAlterManager> screen = s_screen;
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (!screen || screen->IsActive() || !field || !field->IsMoveOK() || NetworkManager::IsExec()) return false;
    field->SetMoveOKFlag(false);
    if (const Handle<System_InputManager> input = System_InputManager::GetInst()) input->SetIgnoreAllTouch();
    if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst()) player->ForceAddPos(0);
    screen->Init(host);
    // Records that this opening took the field's move permission, so that OnClose knows to give it
    // back.
    screen->m_bMoveLocked = true;
    return true;
}

// m_iRoomID is the host's character ID, and 0 stands for no room. Without the test for 0, a player
// ID of 0 would pass as host.
bool FreeAlterManager::IsHost() const {
    return m_iRoomID != 0 && m_iRoomID == PhotonView_MultiPlay::PlayerID();
}

void FreeAlterManager::Init(int host) {
    m_iRoomID = 0;
    m_iSelectIndex = -1;
    Object()->SetActive(true);
    if (m_sExecuteWindow) m_sExecuteWindow->Object()->SetActive(false);
    if (m_sKeywordSelect) m_sKeywordSelect->Object()->SetActive(false);
    if (!m_sPlayerStatus && m_goPlayerStatusPrefab) {
        const Handle<SceneObject> made = Instantiate(m_goPlayerStatusPrefab, m_trPlayerStatusRoot);
        m_sPlayerStatus = made ? made->Get<Game_UI_Status>() : nullptr;
    }
    if (m_sPlayerStatus) m_sPlayerStatus->Init(false, false, true, true);
    if (m_sAnim) {
        // A previous Close left OnClose registered as the end of the out motion. It is cleared
        // before the screen plays in again.
        m_sAnim->ClearOutEndMethod();
        m_sAnim->PlayInAnimation();
    }
    m_iRoomID = host;
    m_sMultiplayData = PhotonView_MultiPlay::GetAlchemyDataFromCharaID(host);
    // An enabled record means the host already has a synthesis running and the screen joins it.
    // Otherwise the player chooses keywords, and the record stays null until StartAlchemy finds
    // one.
    if (m_sMultiplayData && m_sMultiplayData->IsEnabled()) {
        m_eState = EState::eWAIT;
        m_sExecuteWindow->Init(m_sMultiplayData, {this, &FreeAlterManager::OnCloseButton});
    } else {
        m_sMultiplayData = nullptr;
        m_eState = EState::eSELECT_KEYWORD;
        m_sKeywordSelect->Init({this, &FreeAlterManager::OnSelectKeyword});
    }
    NetworkManager::InventorySummary(nullptr);
}

void FreeAlterManager::OnSelectKeyword() {
    // Closed without a decision, the window leaves the screen rather than start a synthesis of unchosen keywords.
    if (!m_sKeywordSelect->IsDecided() || !m_sKeywordSelect->IsDecideEnabled()) {
        Close();
        return;
    }
    StartRoutine(StartAlchemy());
}

// Sends the three keywords and then looks once a frame for the player's own record, because the
// room's answer isn't returned by the call. Close changes the state, which ends the loop, so a
// late record cannot open the execute window on a closing screen.
Routine FreeAlterManager::StartAlchemy() {
    const int own = PhotonView_MultiPlay::PlayerID();
    const auto keywords = m_sKeywordSelect->Keywords();
    PhotonView_MultiPlay::StartAlchemy(own, keywords[0], keywords[1], keywords[2]);
    m_sMultiplayData = nullptr;
    while (m_eState == EState::eSELECT_KEYWORD) {
        if (const Ref<MultiPlay_AlchemyData> data = PhotonView_MultiPlay::GetAlchemyDataFromCharaID(own);
            data && data->IsEnabled()) {
            m_sMultiplayData = data;
            m_eState = EState::eWAIT;
            // Replaces the host that Init was given: the synthesis is now the player's own, and
            // IsHost compares against this ID.
            m_iRoomID = data->CharaID();
            m_sExecuteWindow->Init(data, {this, &FreeAlterManager::OnCloseButton});
            co_return;
        }
        co_await NextFrame{};
    }
}

void FreeAlterManager::OnSelectMaterial(Handle<FreeAlterMaterialInfo> cell) {
    // Lets one claim run at a time: no picker open, no claim under way and nothing out with the
    // server. m_sSelecting covers the frames between the tap and the opening of the picker, when
    // m_iSelectIndex is still -1.
    if (m_eState != EState::eWAIT || m_iSelectIndex >= 0 || m_sSelecting || m_bWaitServer || !cell ||
        !m_sMultiplayData || !m_sMultiplayData->IsEnabled())
        return;
    m_sSelecting = StartRoutine(SelectMaterial(cell->Index()));
}

// Asks the room for the slot and waits until its record exists. Two members may ask for the same
// slot, so the record's character ID, not the request, decides who may open the picker. The wait
// ends without a claim when the synthesis is no longer enabled or the screen leaves eWAIT.
Routine FreeAlterManager::SelectMaterial(int index) {
    const int own = PhotonView_MultiPlay::PlayerID();
    PhotonView_MultiPlay::StartAlchemyMaterialSelect(m_sMultiplayData->CharaID(), index, own);
    Ref<MultiPlay_AlchemyMaterialData> slot;
    while (!(slot = m_sMultiplayData->GetAlchemyMaterialDataFromIndex(index))) {
        if (!m_sMultiplayData->IsEnabled() || m_eState != EState::eWAIT) co_return;
        co_await NextFrame{};
    }
    // The slot went to someone else first.
    if (slot->CharaID() != own) co_return;
    if (!m_sSelectWindow && m_goSelectWindowPrefab) {
        const Handle<SceneObject> made = Instantiate(m_goSelectWindowPrefab, m_trSelectWindowRoot);
        m_sSelectWindow = made ? made->Get<ItemSelectWindow>() : nullptr;
        // Done once, when the picker is made. The instance is kept for later slots, so doing it at
        // each opening would add to the depth again and again.
        if (made) Util::AddUIDepth(made, kPickerDepth);
    }
    if (!m_sSelectWindow) co_return;
    if (m_trSelectWindowRoot) m_trSelectWindowRoot->SetActive(true);
    m_sSelectWindow->SetDetailRoot(m_trDetailRoot);
    // The slot's index also picks its row of subcategories, so slot 2 offers what entry 2 of the
    // list allows. The answer comes back through OnDecideMaterials.
    m_sSelectWindow->Init(true, nullptr, 1, AlterKeywordDefine::caiSubcategoryList[static_cast<size_t>(index)],
                          {this, &FreeAlterManager::OnDecideMaterials});
    if (m_sSelectDecide) m_sSelectDecide->Init(m_sSelectWindow);
    m_iSelectIndex = index;
    // The slot is claimed but holds nothing yet, so its item fields start at 0 and are filled once
    // the server has accepted a put.
    slot->SetInventoryID(0);
    slot->SetItemID(0);
    slot->SetQuality(0);
    m_eState = EState::eSELECT_MATERIAL;
    // The execute window stops following the record while the picker is open; OnDecideMaterials
    // turns it on again.
    if (m_sExecuteWindow) m_sExecuteWindow->SetUpdate(false);
    Play(eSoundID::system_000);
}

void FreeAlterManager::OnDecideMaterial() {
    if (!m_sSelectWindow) return;
    // What goes into a slot is used up with the host's synthesis, so a favourite asks first, as every other use of
    // one does; a no leaves the picker open.
    DialogFavWarning::Guard(Object(), m_sSelectWindow->Selection(), {this, &FreeAlterManager::DecideMaterial});
}

void FreeAlterManager::DecideMaterial() {
    // The favourite dialog can be answered after the screen has closed or the picker has gone, so
    // the state is tested again here.
    if (!m_sSelectWindow || m_eState != EState::eSELECT_MATERIAL) return;
    m_sSelectWindow->Dismiss();
    Play(eSoundID::system_001);
}

void FreeAlterManager::OnDecideMaterials(InventoryList::Items selection) {
    // Close sets eDISMISS before it dismisses the picker, so an answer caused by that closing
    // writes nothing and doesn't bring the state back to eWAIT.
    if (m_eState == EState::eDISMISS) return;
    m_eState = EState::eWAIT;
    if (m_trSelectWindowRoot) m_trSelectWindowRoot->SetActive(false);
    if (m_sExecuteWindow) m_sExecuteWindow->SetUpdate(true);
    // Cleared before the early returns below, since a value left at 0 or above would make
    // OnSelectMaterial refuse further slots.
    const int index = std::exchange(m_iSelectIndex, -1);
    // The result is tested before the enabled flag, so a synthesis that finished while the picker
    // was open isn't announced as cancelled.
    if (!m_sMultiplayData || m_sMultiplayData->IsResult()) return;
    if (!m_sMultiplayData->IsEnabled()) return NoticeCancelled();
    // A slot that went while the picker was open is claimed no more: nothing is written.
    const Ref<MultiPlay_AlchemyMaterialData> slot = m_sMultiplayData->GetAlchemyMaterialDataFromIndex(index);
    if (!slot || slot->CharaID() != PhotonView_MultiPlay::PlayerID()) return;
    const Ref<InventoryInfo> item = selection.IsNull() || selection.empty() ? nullptr : selection[0];
    const Ref<MultiPlay_CharaData> host = m_sMultiplayData->CharaData();
    if (!item || !host) {
        // With nothing chosen, or the host's record gone, the claim is given up rather than left
        // as a slot that never fills.
        slot->SetIsCancel(true);
        return;
    }
    // The server keeps the item for the host's synthesis; only then does the slot show it as put in.
    m_bWaitServer = true;
    NetworkManager::FreeAlterPut(host->UserID(), index, item->ID,
                                 {this, [this, slot, item](Ref<ResponseDataCommon> reply) {
                                      m_bWaitServer = false;
                                      // The record may have changed while the request was out. The
                                      // slot must still belong to the current synthesis and be
                                      // enabled, or the reply is dropped without writing.
                                      const bool sameSynthesis = m_sMultiplayData && m_sMultiplayData->IsEnabled() &&
                                                                 m_sMultiplayData->MaterialList.Values().Contains(slot);
                                      if (!sameSynthesis || !slot->IsEnabled()) return;
                                      if (!reply || reply->ERR != 0) {
                                          slot->SetIsCancel(true);
                                          return;
                                      }
                                      slot->SetInventoryID(item->ID);
                                      slot->SetItemID(item->DF);
                                      slot->SetQuality(item->QTY);
                                  }});
}

// The host draws the item and works out the quality once, then sends both to the server and puts
// the same values in the room's record, so that members are shown what was booked. A pending put
// blocks it, since that slot's item isn't in the record yet.
void FreeAlterManager::OnExecute() {
    if (!m_sMultiplayData || !m_sMultiplayData->IsEnabled() || !IsHost() || m_bWaitServer) return;
    const Ref<MultiPlay_AlchemyData> data = m_sMultiplayData;
    const int item = DrawResultItem(data->Keyword03());
    const int quality = FreeAlterExecute::ResultQuality(*data);
    List<Ref<FreeAlterSlot>> slots = List<Ref<FreeAlterSlot>>::Empty();
    // Slots without a member are left out, so SLOT carries the slot's own number: members in slots
    // 0 and 3 give two entries, numbered 0 and 3.
    for (int i = 0; i < FreeAlterExecute::kSlotCount; ++i) {
        const Ref<MultiPlay_AlchemyMaterialData> slot = data->GetAlchemyMaterialDataFromIndex(i);
        const Ref<MultiPlay_CharaData> member = slot ? slot->CharaData() : nullptr;
        if (member) slots.Add(MakeRef(FreeAlterSlot{.SLOT = i, .USR = member->UserID(), .ID = slot->InventoryID()}));
    }
    // The server uses up what was put in and gives the host the result; the room hears of it only once it is booked.
    m_bWaitServer = true;
    NetworkManager::FreeAlterExecute(data->Keyword01(), data->Keyword02(), data->Keyword03(), item, quality, slots,
                                     {this, [this, data, item, quality](Ref<ResponseDataCommon> reply) {
                                          m_bWaitServer = false;
                                          // A failed reply leaves the record as it was, and with
                                          // m_bWaitServer cleared the host can execute again.
                                          if (!reply || reply->ERR != 0 || data->IsResult()) return;
                                          // The result goes in before the flag is set, so whoever
                                          // sees IsResult also finds the item to show.
                                          data->ResultList[MultiPlay_AlchemyData::kResultKey] =
                                              MakeRef<MultiPlay_AlchemyResultData>(item, quality, 1);
                                          data->SetIsResult(true);
                                      }});
}

void FreeAlterManager::OnDetail(Ref<InventoryInfo> item) {
    if (!item) return;
    if (!m_sDetailWindow) m_sDetailWindow = ItemDetailWindow::Create(m_trDetailRoot ? m_trDetailRoot : Object());
    if (m_sDetailWindow) m_sDetailWindow->Init(item, nullptr, false);
}

void FreeAlterManager::OnCloseButton() {
    // What the server is booking decides whether there is anything to leave.
    if (m_eState == EState::eDISMISS || m_bWaitServer) return;
    if (m_sMultiplayData && m_sMultiplayData->IsEnabled()) {
        DialogCommon::CreateYesNODialog("錬金をキャンセルしますか？", {this, &FreeAlterManager::OnCloseConfirm});
        return;
    }
    Close();
}

void FreeAlterManager::OnCloseConfirm(EButtonKind result) {
    // The synthesis may have been cancelled, and the screen closed, while the question was open.
    if (result != EButtonKind::eDECIDE || m_eState == EState::eDISMISS) return;
    if (m_sMultiplayData && m_sMultiplayData->IsEnabled()) {
        const int own = PhotonView_MultiPlay::PlayerID();
        for (const auto& [key, slot] : m_sMultiplayData->MaterialList)
            if (slot && slot->IsEnabled() && slot->CharaID() == own) slot->SetIsCancel(true);
        // Must come before Close, which sets m_iRoomID to 0 and so makes IsHost false. A host who
        // leaves cancels the synthesis itself, a guest just the slots claimed.
        if (IsHost()) m_sMultiplayData->SetIsCancel(true);
    }
    Close();
}

void FreeAlterManager::NoticeCancelled() {
    if (Game_UI_Common::IsExist() && Game_UI_Common::Guide())
        Game_UI_Common::Guide()->Init(kCancelled, eSoundID::system_011);
    Close();
}

void FreeAlterManager::Close() {
    if (m_eState == EState::eDISMISS) return;
    m_eState = EState::eDISMISS;
    m_iRoomID = 0;
    // Stops a claim still waiting for its slot, which could otherwise open the picker on a closing
    // screen.
    StopRoutine(m_sSelecting);
    if (m_sSelectWindow && m_trSelectWindowRoot && m_trSelectWindowRoot->IsActive()) m_sSelectWindow->Dismiss();
    if (m_sKeywordSelect) m_sKeywordSelect->Object()->SetActive(false);
    if (m_sExecuteWindow) m_sExecuteWindow->Dismiss();
    // Without a controller no motion would ever call OnClose, so it is called directly.
    if (!m_sAnim) return OnClose();
    m_sAnim->SetOnEndMethod(Object(), "OnClose");
    m_sAnim->PlayOutAnimation();
}

void FreeAlterManager::OnClose() {
    // Ignores an end of motion that arrives after the screen has been opened again.
    if (m_eState != EState::eDISMISS) return;
    Object()->SetActive(false);
    // Gives the move permission back once, and just when Open took it; a screen started through
    // Init alone leaves the field's flag as it is.
    if (const Handle<Game_Manager> field = Game_Manager::GetInst(); field && std::exchange(m_bMoveLocked, false))
        field->SetMoveOKFlag(true);
}

void FreeAlterManager::OnUpdate() {
    if (m_eState != EState::eWAIT || !m_sMultiplayData) return;
    // Looked for in eWAIT alone; while the picker is open, OnDecideMaterials makes the same test
    // when it returns. A synthesis that has its result is left on screen even if it is no longer
    // enabled.
    if (!m_sMultiplayData->IsResult() && !m_sMultiplayData->IsEnabled()) NoticeCancelled();
}
