/*
 * Runs the enhancement menu: the player chooses a kind of work, the server sends the items it
 * applies to, and picking one opens a dialog on further server data. OnReceiveSummary fills
 * m_vInventory, from which the list functions derive kinds or items, and Lay sets the number of
 * lines that InitItem fills. m_eKind, m_bKind and m_eCategory decide which list and which saved
 * sort apply, so they have to be set before a rebuild. Screen changes are chained through
 * animation end methods given by name. OnBack merges a dialog's result into m_vInventory.
 */
#include "game/alchemy/composite_manager.h"

#include "engine/base/format.h"
#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "game/alchemy/composite_execute_dialog.h"
#include "game/alchemy/overwrite_skill_window.h"
#include "game/alchemy/recipe_list_window.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/sort/sort_bar.h"
#include "game/items/sort/sort_filter_window.h"
#include "game/items/sort/sort_util.h"
#include "game/messages/party/alchemy.h"
#include "game/messages/party/enhancement.h"
#include "game/net/api/network_manager.h"
#include "game/tutorial/tutorial_define.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/lock_mark.h"
#include "game/ui/system_sound.h"

COMPONENT(CompositeInventoryItem, Component, FIELDS(m_goLimitBreakMark))
COMPONENT(CompositeKindItem, ItemSelectPageKindItem)
COMPONENT(CompositeListItem, Component, FIELDS(m_goInventoryPrefab, m_goKindPrefab, m_sGrid))
COMPONENT(CompositeKindButton, Component, FIELDS(m_eKind, m_sLockMark, m_sButton))
COMPONENT(CompositeManager, UIWrapListBase,
          FIELDS(m_sAnim, m_sKindSelect, m_sItemSelectAnim, m_goItemSelectRoot, m_trItemDetailRoot, m_sSortState,
                 m_sFiltername, m_sTitle, m_sMessage, m_sTotalNum, m_goTabRoot, m_sTabs, m_sKindName,
                 m_sOverwriteDialog, m_sExecuteDialog, m_asCategoryButton),
          METHODS(OnSelectCompositeKind, OnSortButton, OnFilterButton, OnBackKindList, OnClose, OnSelectKind,
                  OnDetailKind, InitState, OnItemSelectInAnimEnd, InitSelectKind, OnCloseEnd))

namespace {

using Items = InventoryList::Items;
using EKind = CompositeManager::EKind;

// The one bomb that stays in the list for material enhancement; OnReceiveSummary drops the others.
constexpr int kAllowedBomb = 10200001;

struct ModeText {
    const char* name;
    const char* title;
    const char* message;
};
// TextOf indexes this with the EKind value, so the rows must stand in the order of the enum. The
// names are part of the saved sort keys: after a change of name, the player's stored settings are
// no longer found.
constexpr ModeText kModes[] = {
    {"eRESPIRE", "材料強化", "品質を底上げしたい材料を選択してください"},
    {"eFORGE", "装備強化", "強化するアイテムを選択してください"},
    {"eOVERWRITE", "特性変更", "特性を変更するアイテムを選択してください"},
};

const ModeText& TextOf(EKind kind) {
    return kModes[static_cast<int>(kind)];
}

// Turns a feed into an inventory record, so that an item bar can show it. BRK isn't carried over;
// the cell reads it from the feed. Without master data the category keeps its default.
Ref<InventoryInfo> RecordOf(const CompositeMaterial& mat) {
    const auto item = MakeRef<InventoryInfo>();
    item->ID = mat.ID;
    item->DF = mat.DF;
    item->QTY = mat.QTY;
    if (mat.STT) item->STT = mat.STT;
    item->TRT = mat.TRT;
    item->HLD = mat.HLD;
    item->PLC = mat.PLC;
    if (const Ref<MasterItem> row = MasterData::Item->Load(mat.DF)) item->CATEG = static_cast<int>(row->CATEG);
    return item;
}

Items Category(const Items& items, std::initializer_list<ECategory> kinds) {
    Items pool;
    for (const ECategory kind : kinds)
        pool.AddRange(items.FindAll([kind](const auto& item) { return item->CATEG == static_cast<int>(kind); }));
    return pool;
}

// Stops at the end of the list, so the last line may get fewer than `count`.
template <class T>
List<T> Slice(const List<T>& list, int first, int count) {
    List<T> part = List<T>::Empty();
    for (int i = first; i < first + count && i < list.Count(); ++i) part.Add(list[i]);
    return part;
}

// Rounds up, so that a partly filled line counts: were ciITEM_MAX 6, 13 items would give (13 + 5)
// / 6 = 3 lines. No items give 0.
int LinesFor(int count) {
    return (count + CompositeListItem::ciITEM_MAX - 1) / CompositeListItem::ciITEM_MAX;
}

}  // namespace

// Cells and lines.

void CompositeInventoryItem::Init(Ref<InventoryInfo> inventory, ItemBarEvent selectEvent, ItemBarEvent detailEvent) {
    m_sMaterial = std::move(inventory);
    // Cells are reused, so the mark of an earlier feed is cleared here. The overload for feeds
    // sets it after this call, and the two steps can't be swapped.
    if (m_goLimitBreakMark) m_goLimitBreakMark->SetActive(false);
    if (!m_sItemBar) m_sItemBar = ItemBar::Create(Object());
    m_sItemBar->InitDetailDisplayStorage(m_sMaterial, false);
    m_sItemBar->SetEnableSelect(true);
    m_sItemBar->InitSelectEvent(std::move(selectEvent));
    m_sItemBar->InitDetailEvent(std::move(detailEvent));
}

void CompositeInventoryItem::Init(const Ref<CompositeMaterial>& mat, ItemBarEvent selectEvent,
                                  ItemBarEvent detailEvent) {
    Init(RecordOf(*mat), std::move(selectEvent), std::move(detailEvent));
    if (m_goLimitBreakMark) m_goLimitBreakMark->SetActive(mat->BRK > 0);
}

// Makes the cells on the first call and afterwards just hides them, so a line can be refilled as
// often as needed. Fillers activate what they use; without the hiding, a short line would keep
// cells of its former content. A line without a kind prefab gets no tiles.
void CompositeListItem::Reset() {
    if (m_vInventoryList.empty()) {
        for (int i = 0; i < ciITEM_MAX; ++i) {
            m_vInventoryList.Add(
                Util::InstantiateInChildren<CompositeInventoryItem>(m_goInventoryPrefab, m_sGrid->Object()));
            m_vInventoryList.back()->Object()->SetName("Item" + std::to_string(i));
            if (!m_goKindPrefab) continue;
            m_vKindList.Add(Util::InstantiateInChildren<CompositeKindItem>(m_goKindPrefab, m_sGrid->Object()));
            m_vKindList.back()->Object()->SetName("Kind" + std::to_string(i));
        }
    }
    for (const auto& cell : m_vInventoryList) cell->Object()->SetActive(false);
    for (const auto& tile : m_vKindList) tile->Object()->SetActive(false);
}

void CompositeListItem::InitKind(const List<int>& kindList, const Items& list) {
    Reset();
    for (int i = 0; i < kindList.Count() && i < m_vKindList.Count(); ++i) {
        m_vKindList[i]->Object()->SetActive(true);
        const int df = kindList[i];
        m_vKindList[i]->Init(df, list.FindAll([df](const auto& item) { return item->DF == df; }));
    }
    m_sGrid->LayOut();
}

void CompositeListItem::InitInventory(const Items& list, ItemBarEvent selectEvent, ItemBarEvent detailEvent) {
    Reset();
    for (int i = 0; i < list.Count() && i < ciITEM_MAX; ++i) {
        m_vInventoryList[i]->Object()->SetActive(true);
        m_vInventoryList[i]->Init(list[i], selectEvent, detailEvent);
    }
    m_sGrid->LayOut();
}

// The cell's own Init enables selection, so for feeds it is switched off afterwards.
// SetEnableTouch can allow it again.
void CompositeListItem::InitInventory(const List<Ref<CompositeMaterial>>& list, ItemBarEvent selectEvent,
                                      ItemBarEvent detailEvent) {
    Reset();
    for (int i = 0; i < list.Count() && i < ciITEM_MAX; ++i) {
        m_vInventoryList[i]->Object()->SetActive(true);
        m_vInventoryList[i]->Init(list[i], selectEvent, detailEvent);
        m_vInventoryList[i]->Item()->SetSelect(false);
        m_vInventoryList[i]->Item()->SetEnableSelect(false);
    }
    m_sGrid->LayOut();
}

// Compares by ID, so the marks can be restored after the lines were filled anew. Hidden cells are
// skipped, as they may still hold the item of a former line.
void CompositeListItem::UpdateSelect(const List<int64_t>& selection) {
    for (const auto& cell : m_vInventoryList)
        if (cell->Object()->IsActive() && cell->Material())
            cell->Item()->SetSelect(selection.Contains(cell->Material()->ID));
}

void CompositeListItem::SetEnableTouch(bool enable) {
    for (const auto& cell : m_vInventoryList)
        if (cell->Item()) cell->Item()->SetEnableSelect(enable);
}

void CompositeKindButton::SetEnable(bool enable) {
    m_sButton->interactable = enable;
    if (m_sLockMark) m_sLockMark->Init(!enable, true);
}

// The menu.

void CompositeManager::Init(Callback<> onExit) {
    m_sExecuteDialog->Object()->SetActive(false);
    m_sOverwriteDialog->Object()->SetActive(false);
    Object()->SetActive(true);
    m_sOnExit = std::move(onExit);
    m_sAnim->PlayInAnimation();
    InitSelectKind();
}

// Entered from Init and, by name, when the item list has moved out. It clears m_bCloseNow, without
// which OnClose would stay blocked, and enables the buttons that OnReceiveSummary switched off.
void CompositeManager::InitSelectKind() {
    m_sTitle->text = "強化メニュー";
    m_bCloseNow = false;
    m_goItemSelectRoot->SetActive(false);
    m_sKindSelect->Object()->SetActive(true);
    m_sKindSelect->PlayInAnimation();
    Util::SetEnableButton(m_sKindSelect->Object(), true);
    // A button becomes usable once its unlock tutorial is done. One whose kind is outside the enum
    // is left as it is.
    for (const Handle<CompositeKindButton>& button : m_asCategoryButton) {
        eTutorial flag;
        switch (static_cast<EKind>(button->Kind())) {
            case EKind::eRESPIRE: flag = eTutorial::First_Unlock_CompositeItem; break;
            case EKind::eFORGE: flag = eTutorial::First_Unlock_CompositeForge; break;
            case EKind::eOVERWRITE: flag = eTutorial::First_Unlock_ChangeSPSkill; break;
            default: continue;
        }
        button->SetEnable(Tutorial::IsDone(flag));
    }
    SystemSound::Play(SystemSound::kOpen);
}

// Asks the server for the items; the screen changes when the reply arrives. The three requests
// share one handler, which tells them apart by m_eKind, so that is set first.
void CompositeManager::OnSelectCompositeKind(int kind) {
    m_eKind = static_cast<EKind>(kind);
    m_bKind = false;
    // A kind chosen in an earlier visit to the materials names nothing here: its plate would stand over the tabs.
    m_sSelectInventory = nullptr;
    SystemSound::Play(SystemSound::kPress);
    const Response reply{this, &CompositeManager::OnReceiveSummary};
    switch (m_eKind) {
        case EKind::eRESPIRE: NetworkManager::RespireSummary(reply); break;
        case EKind::eFORGE: NetworkManager::ForgeSummary(reply); break;
        case EKind::eOVERWRITE: NetworkManager::OverwriteSummary(reply); break;
    }
}

void CompositeManager::OnReceiveSummary(Ref<ResponseDataCommon> res) {
    // After an error nothing has moved yet, so the kind menu stays usable.
    if (res->ERR != 0) return;
    m_vInventory = res->INV ? res->INV->AllAndContainerConditional() : Items::Empty();
    if (m_eKind == EKind::eRESPIRE)
        m_vInventory.RemoveAll([](const Ref<InventoryInfo>& item) {
            // An item without master data can't be judged and stays in the list.
            const Ref<MasterItem> row = MasterData::Item->Load(item->DF);
            return row && row->CATEG == ECategory::eBOMB && item->DF != kAllowedBomb;
        });
    m_sTotalNum->text = std::to_string(m_vInventory.Count());
    SystemSound::Play(SystemSound::kClose);
    // The animation is given its end method by name, so InitState must stay in the METHODS list of
    // this class. The buttons are off while it plays, so that a second press can't send another
    // request.
    m_sKindSelect->SetOnEndMethod(Object(), "InitState");
    m_sKindSelect->PlayOutAnimation();
    Util::SetEnableButton(m_sKindSelect->Object(), false);
}

// Sets up the item screen once the kind menu has gone. Materials start with the list of kinds,
// without tabs or filter plate; the other two modes start with the full item list, for which eNONE
// stands.
void CompositeManager::InitState() {
    m_eCategory = ECategory::eNONE;
    m_sKindSelect->Object()->SetActive(false);
    m_goItemSelectRoot->SetActive(true);
    m_sFiltername->Object()->Parent()->SetActive(m_eKind != EKind::eRESPIRE);
    m_sTitle->text = TextOf(m_eKind).title;
    m_sMessage->text = TextOf(m_eKind).message;
    if (m_eKind == EKind::eRESPIRE) {
        m_goTabRoot->SetActive(false);
        CreateKindList();
    } else {
        m_goTabRoot->SetActive(true);
        m_sTabs->Init(m_eCategory, {this, &CompositeManager::OnChangeCategory}, -1);
        CreateAllList();
    }
    SystemSound::Play(SystemSound::kOpen);
    m_sItemSelectAnim->SetInEndMethod(Object(), "OnItemSelectInAnimEnd");
    m_sItemSelectAnim->PlayInAnimation();
}

void CompositeManager::OnItemSelectInAnimEnd() {
    if (m_eKind == EKind::eOVERWRITE) TutorialManager::Instance()->ExecTutorial(eTutorial::First_ChangeSPSkill);
    if (m_eKind == EKind::eFORGE) TutorialManager::Instance()->ExecTutorial(eTutorial::First_CompositeForge);
}

ESortKind CompositeManager::GetDefaultSortKind() const {
    return m_eKind == EKind::eRESPIRE && !m_bKind ? ESortKind::eQUALITY : ESortKind::eNO;
}

// Mode, view and category are all part of the key, so the lists remember their settings
// separately. Forging puts eFORGE and False after the prefix, then the name of the category.
std::string CompositeManager::SortKey() const {
    return std::string(SORT_PREFIX) + TextOf(m_eKind).name + (m_bKind ? "True" : "False") +
           NamesOf(m_eCategory).Name(static_cast<int>(m_eCategory));
}

void CompositeManager::LoadSort() {
    SortUtil::Load(SortKey(), m_eSortKind, m_eFilterKind, m_eOrderKind, GetDefaultSortKind());
    m_sFiltername->text = SortDefine::GetFilterName(m_eFilterKind);
    m_sSortState->Init(m_eOrderKind, m_eSortKind);
}

// Takes lines, not items, since InitItem fills a whole line per call. Scrolling is on only if
// there are more lines than ciDISP_ITEM_MAX. The plate with the kind's name shows just in the item
// list of a chosen material.
void CompositeManager::Lay(int lines) {
    m_iItemNum = lines;
    if (m_goNoneText) m_goNoneText->SetActive(lines == 0);
    if (m_sKindName) m_sKindName->Object()->Parent()->SetActive(!m_bKind && m_sSelectInventory);
    CreateList();
    m_sScroll->SetEnabled(lines > ciDISP_ITEM_MAX);
}

// The kinds of the candidates, in the order of their sort. The kind list is what is being sorted, so its own keys are
// read: the view is marked before the keys are formed.
void CompositeManager::CreateKindList() {
    m_bKind = true;
    m_sSelectInventory = nullptr;
    LoadSort();
    // Kinds take the place of their first item in the sorted inventory: items of DF 7, 3 and 7
    // give the kinds 7 and 3. The new order is kept in m_vInventory itself.
    m_vInventory = SortUtil::GetSortingItemList(m_eSortKind, m_vInventory, m_eOrderKind);
    m_vKindList.Clear();
    for (const Ref<InventoryInfo>& item : m_vInventory)
        if (!m_vKindList.Contains(item->DF)) m_vKindList.Add(item->DF);
    m_sTotalNum->text = std::to_string(m_vKindList.Count());
    Lay(LinesFor(m_vKindList.Count()));
}

void CompositeManager::CreateAllList() {
    LoadSort();
    Items pool;
    // The armour tab covers four categories. Without a tab category the whole inventory is shown.
    if (m_eCategory == ECategory::eARMOR)
        pool = Category(m_vInventory, {ECategory::eARMOR, ECategory::eSHIELD, ECategory::eHELM, ECategory::eACCESSORY});
    else if (m_eCategory == ECategory::eWEAPON)
        pool = Category(m_vInventory, {ECategory::eWEAPON});
    else
        pool = m_vInventory;
    const auto arrange = [this](Items part) {
        return SortUtil::GetSortingItemList(m_eSortKind, SortUtil::GetFilteringItemList(m_eFilterKind, part),
                                            m_eOrderKind);
    };
    // Sorted in two parts, so that items with EC above 0 stay ahead of those with 0 whatever the
    // sort and its direction.
    m_vDispList = arrange(pool.FindAll([](const auto& item) { return item->EC > 0; }));
    m_vDispList.AddRange(arrange(pool.FindAll([](const auto& item) { return item->EC == 0; })));
    Lay(LinesFor(m_vDispList.Count()));
}

// Lists the items of the chosen kind. m_bKind and m_sSelectInventory must be set first, since the
// saved sort and the match by DF rely on them. Without a chosen kind the name is empty and DF 0 is
// looked for.
void CompositeManager::CreateInventoryList() {
    LoadSort();
    m_sKindName->text = m_sSelectInventory ? std::string(m_sSelectInventory->NAME) : std::string();
    const int df = m_sSelectInventory ? m_sSelectInventory->DF : 0;
    const Items all = m_vInventory.FindAll([df](const auto& item) { return item->DF == df; });
    const auto arrange = [this](Items part) {
        return SortUtil::GetSortingItemList(m_eSortKind, SortUtil::GetFilteringItemList(m_eFilterKind, part),
                                            m_eOrderKind);
    };
    m_vDispList = arrange(all.FindAll([](const auto& item) { return item->IsEquip() || item->IsSubEquip(); }));
    m_vDispList.AddRange(arrange(all.FindAll([](const auto& item) { return !item->IsEquip(); })));
    m_sTotalNum->text = std::to_string(m_vDispList.Count());
    Lay(LinesFor(m_vDispList.Count()));
}

// Fills one line of whichever list is current. The index may be negative, so its absolute value
// counts: with 6 cells to a line, index -2 begins at item 12. A line past the end is just cleared.
void CompositeManager::InitItem(int index, Handle<SceneObject> target) {
    const Handle<CompositeListItem> line = target->Get<CompositeListItem>();
    const int first = std::abs(index) * CompositeListItem::ciITEM_MAX;
    target->SetName(Format::Number(std::abs(index), "D3"));
    if (m_eKind == EKind::eRESPIRE && m_bKind) {
        if (first >= m_vKindList.Count()) return line->Reset();
        line->InitKind(Slice(m_vKindList, first, CompositeListItem::ciITEM_MAX), m_vInventory);
        return;
    }
    if (first >= m_vDispList.Count()) return line->Reset();
    line->InitInventory(Slice(m_vDispList, first, CompositeListItem::ciITEM_MAX),
                        {this, &CompositeManager::OnSelectInventory}, {this, &CompositeManager::OnDetail});
}

void CompositeManager::Rebuild() {
    if (m_eKind != EKind::eRESPIRE)
        CreateAllList();
    else if (m_bKind)
        CreateKindList();
    else
        CreateInventoryList();
}

void CompositeManager::OnChangeCategory(ECategory categ) {
    m_eCategory = categ;
    CreateAllList();
    SystemSound::Play(SystemSound::kSwitch);
}

// The keys on offer depend on mode and view, and on the tab for attack and defence values. The
// window is created on first use and then kept for both sorting and filtering.
void CompositeManager::OnSortButton() {
    if (!m_sSortFilterWindow) m_sSortFilterWindow = SortFilterWindow::Create(m_trItemDetailRoot);
    using enum ESortKind;
    List<ESortKind> sorts;
    if (m_eKind == EKind::eRESPIRE)
        sorts = m_bKind ? List<ESortKind>{eNO, eNAME, eQUALITY, eHAVE} : List<ESortKind>{eQUALITY};
    else {
        sorts = m_eKind == EKind::eFORGE ? List<ESortKind>{eNO, eNAME, eQUALITY, eLEVEL}
                                         : List<ESortKind>{eNO, eNAME, eQUALITY, eSPECIAL_SKILL, eSPECIAL_SKILL_LV};
        if (m_eCategory == ECategory::eARMOR) sorts.AddRange({eDEF, eDEF_M});
        if (m_eCategory == ECategory::eWEAPON) sorts.AddRange({eATK, eATK_M});
    }
    m_sSortFilterWindow->Setup(sorts, {});
    m_sSortFilterWindow->Init(m_eSortKind, m_eOrderKind, m_eFilterKind, {this, &CompositeManager::OnSortDecide});
}

void CompositeManager::OnFilterButton() {
    // The list of kinds has no filters to offer.
    if (m_eKind == EKind::eRESPIRE && m_bKind) return;
    if (!m_sSortFilterWindow) m_sSortFilterWindow = SortFilterWindow::Create(m_trItemDetailRoot);
    using enum EFilterKind;
    List<EFilterKind> filters{eALL, eSPECIAL_SKILL, eSPECIAL_SKILL_NONE};
    if (m_eKind != EKind::eRESPIRE && m_eCategory == ECategory::eARMOR)
        filters.AddRange({eSHIELD, eHELM, eARMOR, eACC});
    if (m_eKind != EKind::eRESPIRE && m_eCategory == ECategory::eWEAPON)
        filters.AddRange({eMACE, eSWORD, eROD, eBOW, eLANCE});
    m_sSortFilterWindow->Setup(filters);
    m_sSortFilterWindow->Init(m_eSortKind, m_eOrderKind, m_eFilterKind, {this, &CompositeManager::OnSortDecide});
}

// The choice is saved before Rebuild, because the list functions load their sort from the saved
// settings and would otherwise return to the old one. A false `update` changes nothing.
void CompositeManager::OnSortDecide(bool update) {
    if (!update) return;
    m_eSortKind = m_sSortFilterWindow->Sort();
    m_eFilterKind = m_sSortFilterWindow->Filter();
    m_eOrderKind = m_sSortFilterWindow->Order();
    SortUtil::Save(SortKey(), m_eSortKind, m_eFilterKind, m_eOrderKind);
    m_sSortState->Init(m_eOrderKind, m_eSortKind);
    Rebuild();
}

void CompositeManager::OnBackKindList() {
    m_bKind = true;
    CreateKindList();
    SystemSound::Play(SystemSound::kClose);
}

void CompositeManager::OnSelectKind(Handle<CompositeKindItem> item) {
    m_bKind = false;
    m_sSelectInventory = item->Master();
    CreateInventoryList();
    SystemSound::Play(SystemSound::kPress);
}

void CompositeManager::OnDetailKind(Handle<CompositeKindItem>) {
    SystemSound::Play(SystemSound::kPress);
}

// Requests the item's details and opens the fitting dialog when the reply arrives; after an error
// nothing opens. Target and onBack are captured by value, as this function has returned by then.
// The dialogs share OnBack, so their results are merged in one place.
void CompositeManager::OnSelectInventory(Handle<ItemBar> item) {
    const Ref<InventoryInfo> target = item->Info();
    if (!target) return;
    SystemSound::Play(SystemSound::kPress);
    const Callback<Ref<InventoryInfo>, List<int64_t>> onBack{this, &CompositeManager::OnBack};
    switch (m_eKind) {
        case EKind::eOVERWRITE:
            NetworkManager::OverwritePickTrait(
                target->ID, {this, [this, target, onBack](Ref<PickTraitResponse> res) {
                                 if (res->ERR != 0) return;
                                 m_sOverwriteDialog->Init(res, target, onBack, {this, &CompositeManager::OnDetailItem});
                             }});
            break;
        case EKind::eFORGE:
            NetworkManager::ForgeInfo(target->ID, {this, [this, onBack](Ref<ForgeInfoResponse> res) {
                                                       if (res->ERR != 0 || !res->API) return;
                                                       m_sExecuteDialog->Init(EKind::eFORGE, res->API, onBack,
                                                                              {this, &CompositeManager::OnDetail});
                                                   }});
            break;
        case EKind::eRESPIRE:
            NetworkManager::RespireInfo(target->ID, {this, [this, onBack](Ref<RespireInfoResponse> res) {
                                                         if (res->ERR != 0 || !res->API) return;
                                                         m_sExecuteDialog->Init(EKind::eRESPIRE, res->API, onBack,
                                                                                {this, &CompositeManager::OnDetail});
                                                     }});
            break;
    }
}

Handle<ItemDetailWindow> CompositeManager::DetailWindow() {
    if (!m_sItemDetailWindow) m_sItemDetailWindow = ItemDetailWindow::Create(m_trItemDetailRoot);
    return m_sItemDetailWindow;
}

// The callback is bound to the bar rather than to the manager, and has the bar refresh its
// favourite mark when the window reports back.
void CompositeManager::OnDetail(Handle<ItemBar> inv) {
    if (!inv->Info()) return;
    DetailWindow()->Init(inv->Info(), {inv, [inv](Ref<InventoryList>, int, int) { inv->UpdateFav(); }}, false);
    SystemSound::Play(SystemSound::kPress);
}

void CompositeManager::OnDetailItem(Ref<InventoryInfo> inv) {
    DetailWindow()->Init(std::move(inv), nullptr, false);
    SystemSound::Play(SystemSound::kPress);
}

// Takes over a dialog's result without a new summary request. If feeds 5 and 6 went into item 9,
// their records are removed and that of 9 is replaced where it stands. With a null target just the
// removal happens, and a target that isn't in the list isn't added.
void CompositeManager::OnBack(Ref<InventoryInfo> target, List<int64_t> removeList) {
    m_vInventory.RemoveAll([&](const Ref<InventoryInfo>& item) { return removeList.Contains(item->ID); });
    if (target) {
        const int index = m_vInventory.FindIndex([&](const auto& item) { return item->ID == target->ID; });
        if (index >= 0) m_vInventory[index] = target;
    }
    // Needed for the full item list, which doesn't write a total; the two material lists overwrite
    // it in Rebuild.
    m_sTotalNum->text = std::to_string(m_vInventory.Count());
    Rebuild();
}

// Goes back one screen: from the items to the kind menu, and from there out of the whole menu.
// m_bCloseNow swallows further presses until InitSelectKind or OnCloseEnd clears it.
void CompositeManager::OnClose() {
    if (m_bCloseNow) return;
    m_bCloseNow = true;
    SystemSound::Play(SystemSound::kClose);
    if (m_goItemSelectRoot->IsActive()) {
        m_sItemSelectAnim->SetOnEndMethod(Object(), "InitSelectKind");
        m_sItemSelectAnim->PlayOutAnimation();
        return;
    }
    Util::SetEnableButton(Object(), false);
    m_sAnim->SetOnEndMethod(Object(), "OnCloseEnd");
    m_sAnim->PlayOutAnimation();
    m_sKindSelect->PlayOutAnimation();
}

// Runs when the out animation ends. Flag and buttons are restored before the object is switched
// off, so that the next Init finds a menu that can be used and closed.
void CompositeManager::OnCloseEnd() {
    m_sOnExit();
    m_bCloseNow = false;
    Util::SetEnableButton(Object(), true);
    Object()->SetActive(false);
}
