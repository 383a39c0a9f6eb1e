/*
 * Runs the rucksack screen, where one mode at a time decides which buttons show and what a tap on
 * an item does. Init stores the inventory and the mode and hands both to the list view, which
 * keeps the selection; the counters and buttons here are derived from it. Parting with items goes
 * through DialogFavWarning and then a request, with a yes/no question in between for selling and
 * throwing away. A successful reply ends in FinishParting, which removes the entries and rebuilds
 * the list.
 */
#include "game/items/rucksack/inventory_list_manager.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/alchemy/alter_manager.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/list/storage.h"
#include "game/items/picker/dialog_fav_warning.h"
#include "game/items/row/item_look.h"
#include "game/items/rucksack/inventory_icon.h"
#include "game/items/rucksack/inventory_list_view.h"
#include "game/items/rucksack/inventory_restore.h"
#include "game/messages/home/restore.h"
#include "game/net/api/network_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"

COMPONENT(InventoryListManager, UIWindowBase,
          FIELDS(m_sList, m_sTitle, m_sIcon, m_asMainTabList, m_sBackButton, m_goListButton, m_goRestoreModeButton,
                 m_goDisposeDropButton, m_goRestoreButton, m_trItemDetailRoot, m_asSelectNum, m_asDisposeValue,
                 m_asDisposeText, m_sDisposeInfoText, m_sDisposeButton, m_sRestoreListButton, m_sRestoreList),
          METHODS(OnChangeTab, OnChangeModeDisposeOrDrop, OnChangeModeRestore, OnSelectAll, OnDisposeOrDrop,
                  OnRestoreList, OnRestore, OnExpansion))

namespace {

using enum EInventoryEditKind;

// Summed in 64 bits, since the prices are ints and a long selection could pass their range.
// Entries that share a DF count separately.
int64_t SaleValue(const InventoryList::Items& items) {
    int64_t total = 0;
    for (const Ref<InventoryInfo>& item : items) total += ItemLook::Price(*ItemLook::Master(item->DF));
    return total;
}

// It comes last: a back button that appeared after it would take the back key from it.
void Report(const List<int64_t>& ids, const char* deed) {
    DialogCommon::CreateOKDialog(std::to_string(ids.Count()) + deed);
}

}  // namespace

void InventoryListManager::Init(Ref<InventoryList> inv, EInventoryEditKind kind, bool enableBack) {
    Object()->SetActive(true);
    Game_UI_Chat_Manager::SetActive(false, Game_UI_Chat_Manager::eActiveOrder::UI);

    m_bEnableBack = enableBack;
    m_eStartEditKind = m_eEditKind = kind;
    m_eDropKind = System_MenuManager::IsMapArea() ? eDROP : eDISPOSE;
    m_sInventories = std::move(inv);
    m_sInventories->Init();

    UpdateBackButton(m_bEnableBack);
    for (const Handle<InventoryMainTab> tab : m_asMainTabList)
        tab->Init(true, tab->Kind() == EInventoryMainTabKind::eALL);
    m_sRestoreList->Object()->SetActive(false);
    // Set before the list is built, because each tile receives these callbacks while it is filled.
    m_sList->InitEvent({this, &InventoryListManager::OnSelect}, {this, &InventoryListManager::OnDetail});
    m_sList->Init(kind, EInventoryMainTabKind::eALL, m_sInventories->INFO->RCK->SZ, m_sInventories->All());
    ShowMode();
    Bringin();
}

// Also called with the current mode, to refresh the screen. The list needs the mode before
// UpdateInventory, which rebuilds the tiles by it and clears the selection; ShowMode comes last,
// so that the counters read the cleared selection.
void InventoryListManager::SetMode(EInventoryEditKind kind) {
    m_eEditKind = kind;
    m_sList->SetMode(kind);
    m_sList->UpdateInventory(m_sInventories->All());
    ShowMode();
}

void InventoryListManager::ShowMode() {
    m_goListButton->SetActive(m_eEditKind == eLIST);
    // The server breaks items down only at home.
    m_goRestoreModeButton->SetActive(!System_MenuManager::IsField());
    m_goDisposeDropButton->SetActive(m_eEditKind == eDISPOSE || m_eEditKind == eDROP);
    m_goRestoreButton->SetActive(m_eEditKind == eRESTORE);

    // The wording follows what parting means in this place, not the current mode, so it is already
    // right before the player switches.
    const bool drop = m_eDropKind == eDROP;
    // Throwing away brings in no money, so the amount is hidden together with its parent object.
    for (const Handle<Label> value : m_asDisposeValue) value->Object()->Parent()->SetActive(!drop);
    for (const Handle<Label> verb : m_asDisposeText) verb->text = drop ? "捨てる" : "売却";
    m_sDisposeInfoText->text = drop ? "捨てるアイテムをタップしてください" : "売却するアイテムをタップしてください";
    m_sTitle->text = m_eEditKind == eDISPOSE ? "売却" : m_eEditKind == eDROP ? "捨てる" : "アイテム";
    m_sIcon->Change(EStorageKind::eRUCK, m_eEditKind);
    UpdateInfo();
    SystemSound::Play(SystemSound::kPress);
}

void InventoryListManager::UpdateInfo() {
    const ItemSelection& selection = m_sList->SelectList();
    for (const Handle<Label> count : m_asSelectNum) count->text = std::to_string(selection.Count());
    for (const Handle<Label> value : m_asDisposeValue) value->text = std::to_string(SaleValue(selection.Items()));
    // An empty selection disables both buttons, so that neither a sale nor a breakdown starts with
    // nothing picked.
    m_sDisposeButton->interactable = m_sRestoreListButton->interactable = selection.Count() > 0;
}

// The container does not count: nothing on this screen could make room in it.
void InventoryListManager::UpdateBackButton(bool always) {
    const InventoryList::Have& rucksack = *m_sInventories->INFO->RCK;
    // With 101 items in 100 places the button is hidden unless `always` is set; at exactly 100 it
    // shows.
    m_sBackButton->Object()->SetActive(always || rucksack.CNT <= rucksack.SZ);
}

void InventoryListManager::OnChangeTab(EInventoryMainTabKind categ) {
    SystemSound::Play(SystemSound::kSwitch);
    // The selection outlives the tab change: items picked under another tab still count and are
    // parted with.
    m_sList->Init(categ);
    UpdateInfo();
}

void InventoryListManager::OnSelect(Handle<ItemBar> item) {
    if (m_eEditKind == eLIST) return OnDetail(item);
    // The tile's mark flips first, because Select reads the new state from the tile.
    item->SetSelect(!item->Select());
    m_sList->Select(item);
    UpdateInfo();
    SystemSound::Play(item->Select() ? SystemSound::kPress : SystemSound::kClose);
}

void InventoryListManager::OnSelectAll() {
    SystemSound::Play(m_sList->SelectAll() ? SystemSound::kPress : SystemSound::kClose);
    UpdateInfo();
}

void InventoryListManager::OnDetail(Handle<ItemBar> item) {
    // Remembered for OnCloseDetail, which fills this tile again.
    m_sDetailTarget = item;
    if (!m_sItemDetailWindow) m_sItemDetailWindow = ItemDetailWindow::Create(m_trItemDetailRoot);
    const ItemDetailWindow::CloseEvent onClose{this, &InventoryListManager::OnCloseDetail};
    if (m_eEditKind == eLIST)
        m_sItemDetailWindow->InitAlterList(item->Info(), onClose);
    else
        m_sItemDetailWindow->Init(item->Info(), onClose, false);
    SystemSound::Play(SystemSound::kPress);
}

void InventoryListManager::OnCloseDetail(Ref<InventoryList>, int, int gotoAlter) {
    m_sList->InitItemBar(m_sDetailTarget, m_sDetailTarget->Info());
    // Below 1, no move to the alchemy screen was asked for.
    if (gotoAlter < 1) return;
    Game_UI_Common::Alter()->Disp(gotoAlter, {this, [this](bool execute, auto&&...) { OnAlterEnd(execute); }}, false);
}

void InventoryListManager::OnAlterEnd(bool execute) {
    if (!execute) return;
    // The alchemy screen may have fetched the inventory anew.
    m_sInventories = GameStateManager::Instance()->Inventory();
    m_sList->UpdateInventory(m_sInventories->All());
}

void InventoryListManager::OnDisposeOrDrop() {
    const auto confirm = [this] {
        if (m_eDropKind == eDROP)
            ConfirmParting("個のアイテムを捨てますか？", {this, &InventoryListManager::OnDrop});
        else
            ConfirmParting("個のアイテムを売却しますか？", {this, &InventoryListManager::OnDispose});
    };
    DialogFavWarning::Guard(Object(), m_sList->SelectList().Items(), {this, confirm});
}

void InventoryListManager::ConfirmParting(const char* question, Callback<> onYes) {
    const auto onAnswer = [this, onYes](EButtonKind answer) {
        if (answer != EButtonKind::eDECIDE) return;
        // The count is checked again when the answer arrives, so an empty selection sends no
        // request.
        if (m_sList->SelectList().Count() > 0) onYes();
        SystemSound::Play(SystemSound::kDecide);
    };
    DialogCommon::CreateForceYesNODialog(std::to_string(m_sList->SelectList().Count()) + question, {this, onAnswer});
}

void InventoryListManager::OnDrop() {
    // Copied by value: the reply must remove and report exactly the ids that were sent, whatever
    // is selected by then.
    const List<int64_t> ids = m_sList->SelectList().IDs();
    const auto onReply = [this, ids](Ref<ResponseDataCommon> res) {
        // A failed request leaves the entries and the selection as they were.
        if (res->ERR != 0) return;
        FinishParting(ids);
        // Whoever has begun to make room finishes, however the screen was opened.
        UpdateBackButton(false);
        Report(ids, "個のアイテムを捨てました");
    };
    NetworkManager::InventoryDrop(ids, {this, onReply});
}

void InventoryListManager::OnDispose() {
    const List<int64_t> ids = m_sList->SelectList().IDs();
    const auto onReply = [this, ids](Ref<ResponseDataCommon> res) {
        if (res->ERR != 0) return;
        FinishParting(ids);
        SystemSound::Play(eSoundID::menu_008);
        // If the screen was opened without a way back, the button appears only once the rucksack
        // fits its size.
        UpdateBackButton(m_bEnableBack);
        Report(ids, "個のアイテムを売却しました");
    };
    NetworkManager::InventoryDispose(ids, {this, onReply});
}

void InventoryListManager::OnRestoreList() {
    m_sRestoreList->Init(m_sList->SelectList().Items());
    SystemSound::Play(SystemSound::kPress);
}

void InventoryListManager::OnRestore() {
    DialogFavWarning::Guard(Object(), m_sList->SelectList().Items(), {this, &InventoryListManager::Restore});
}

void InventoryListManager::Restore() {
    const List<int64_t> ids = m_sList->SelectList().IDs();
    const auto onReply = [this, ids](Ref<RestoreResponse> res) {
        // On an error the list is rebuilt with nothing removed, which also clears the selection.
        if (res->ERR != 0) return SetMode(m_eEditKind);
        FinishParting(ids);
        Report(ids, "個のアイテムを還元しました");
    };
    if (!ids.empty()) NetworkManager::InventoryRestore(ids, {this, onReply});
    SystemSound::Play(SystemSound::kDecide);
}

void InventoryListManager::FinishParting(const List<int64_t>& ids) {
    // Removal comes first, since SetMode reads the entries anew. SetMode also drops the selection,
    // which would still name the items that are gone.
    m_sInventories->Remove(ids);
    SetMode(m_eEditKind);
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->UpdateHealItemCount();
}

void InventoryListManager::OnExpansion() {
    Storage::OfferExpansion(EBoxKind::eRUCK, {this, &InventoryListManager::OnExpansionFinish});
}

void InventoryListManager::OnExpansionFinish(int capacity) {
    // Written into the inventory before UpdateBackButton compares against it: 105 items in 100
    // places get the button back at 110.
    m_sInventories->INFO->RCK->SZ = capacity;
    m_sList->UpdateLimit(capacity);
    UpdateBackButton(m_bEnableBack);
}

void InventoryListManager::OnClose() {
    // Opened in eLIST and now in eDISPOSE, the first call returns to eLIST and the second closes.
    if (m_eEditKind != m_eStartEditKind) return SetMode(m_eStartEditKind);
    UIWindowBase::OnClose();
}

void InventoryListManager::OnCloseEnd() {
    // Brings back the chat that Init switched off, once the closing is over.
    Game_UI_Chat_Manager::SetActive(true, Game_UI_Chat_Manager::eActiveOrder::UI);
    UIWindowBase::OnCloseEnd();
}
