/*
 * Runs a three-page item picker as a small state machine: a start page, a page that gathers trait
 * categories, and a page that lists items. Page changes go through SetStatus, which shows the new
 * page, remembers the one before it and uses that to decide how the new page is filled. Cells and
 * rows find the list or category page above them through their parents and report taps to it. The
 * item list holds its own pick until OnDecide takes it into the window. The result goes to the
 * caller in OnCloseEnd, which also drops the callback, so Init has to run before each showing.
 */
#include "game/alchemy/skill_search_window.h"

#include <algorithm>
#include <ranges>

#include "engine/base/format.h"
#include "engine/device/preferences.h"
#include "engine/render/box_collider.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/toggle.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_bar.h"
#include "game/items/row/item_look.h"
#include "game/items/row/item_marks.h"
#include "game/items/sort/sort_bar.h"
#include "game/items/sort/sort_filter_window.h"
#include "game/items/sort/sort_util.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_long_tap_button.h"

COMPONENT(SkillSearchInventoryItem, Component,
          FIELDS(m_sName, m_sSkillName, m_sSkillMark, m_goSelectMark, m_goBlackFilter, m_sCost, m_goDisableMark,
                 m_trItemBarRoot, m_sButton),
          METHODS(OnTap, OnLongTap))
COMPONENT(SkillSearchInventoryGridItem, Component, FIELDS(m_sGrid))
COMPONENT(SkillSearchSubCategoryTab, TabItemBase, FIELDS(m_eKind))
COMPONENT(SkillSearchLineupItem, Component, FIELDS(m_sName, m_sToggle), METHODS(OnToggle))
COMPONENT(SkillSearchSelectSkillItem, Component, FIELDS(m_sCategoryName, m_sName), METHODS(OnRemove))
COMPONENT(SkillSearchCategoryList, Component, FIELDS(m_sCategoryList, m_sSkillList, m_sSelectList, m_sDecideButton),
          METHODS(OnAllSelect, OnAllRemove))
COMPONENT(SkillSearchInventoryList, UIWrapListBase,
          FIELDS(m_goEquipTab, m_EquipTab, m_goFilterButton, m_sSortState, m_sFilterName),
          METHODS(OnChangeTab, OnSortButton, OnFilterButton))
COMPONENT(SkillSearchWindow, UIWindowBase,
          FIELDS(m_sSpoonNum, m_agoWindow, m_goMenu, m_sMenuTitle, m_sCategoryList, m_sInventoryList,
                 m_goSelectedPrefab, m_trSelectedItemRoot, m_goSelectedItemRoot),
          METHODS(OnSkillFromEquip, OnSkillFromMaterial, OnSelectFromEquip, OnSelectFromMaterial, OnSelectCategory,
                  OnDecide, OnRemoveNow, OnBack))

namespace {

using Items = InventoryList::Items;

Ref<ActiveSkill> TraitOf(const InventoryInfo& item) {
    return FindSkill(item.TRT);
}

// Level times rarity, so a trait of level 3 and rarity 4 costs 12. An item without a trait costs
// 0.
int StandardCost(const InventoryInfo& item) {
    const Ref<ActiveSkill> skill = TraitOf(item);
    return skill ? skill->skillLV * skill->rarity : 0;
}

// The match is on the enum's number, so reordering ESkillSearchInventoryKind would pick other
// master rows. Without skill master data the result is empty, and the category page opens without
// rows.
List<Ref<SkillCategRecord>> CategoriesOf(ESkillSearchInventoryKind kind) {
    if (!MasterData::Skill) return List<Ref<SkillCategRecord>>::Empty();
    return MasterData::Skill->CategoryList.FindAll(
        [kind](const auto& row) { return row->iInventoryKind == static_cast<int>(kind); });
}

// An unknown id, or master data that is not there, gives an empty text, so callers can put the
// result on a label without a test.
Text LargeCategoryName(int id) {
    if (!MasterData::Skill) return {};
    const auto row = std::ranges::find_if(MasterData::Skill->LargeCategoryName,
                                          [id](const auto& large) { return large->iID == id; });
    return row == MasterData::Skill->LargeCategoryName.end() ? Text() : (*row)->sName;
}

}  // namespace

// --- A cell

void SkillSearchInventoryItem::Init(Ref<InventoryInfo> inv) {
    m_sInventory = std::move(inv);
    m_sName->text = ItemLook::Master(m_sInventory->DF)->NAME;
    const Ref<ActiveSkill> trait = TraitOf(*m_sInventory);
    m_sSkillMark->Init(trait);
    m_sSkillName->text = trait ? std::string(trait->name) : "";

    // Inactive parents count as well, so a cell filled while its page is hidden still finds the
    // list and its prices. A cell with no list above it falls back to the standard cost.
    const Handle<SkillSearchInventoryList> list = GetInParents<SkillSearchInventoryList>(Inactive::Include);
    const int external = list ? list->GetExternalCost(m_sInventory->ID) : -1;
    // Zero is a valid listed price; only a negative answer means that there is none. An item
    // listed at 0 is free even if its trait would make it 12.
    const int cost = external >= 0 ? external : StandardCost(*m_sInventory);
    m_sCost->text = std::to_string(cost);
    // Holding exactly the price is enough: with 12 spoons a cost of 12 stays enabled and 13 is
    // disabled. The test is made only here, so a changed spoon count shows once the cell is filled
    // again.
    m_bDisable = GameStateManager::Instance()->Spoon() < cost;
    m_goDisableMark->SetActive(m_bDisable);
    m_sButton->IsClickEnabled = !m_bDisable;
    m_sButton->IsLongTapEnabled = !m_bDisable;

    // The bar is made at the first fill and reused after that. Its own taps are off, which leaves
    // them to the cell's button.
    if (!m_sItemBar) {
        m_sItemBar = ItemBar::Create(m_trItemBarRoot);
        m_sItemBar->SetEnableClick(false);
        m_sItemBar->SetEnableLongTap(false);
    }
    m_sItemBar->InitDisplayStorage(m_sInventory);
    // The select mark stays as it was, but the black filter also depends on m_bDisable, which may
    // just have changed. Without this call, a cell that held an unaffordable item would stay dark
    // for an affordable one.
    SetSelect(Select());
}

bool SkillSearchInventoryItem::Select() const {
    return m_goSelectMark->IsActive();
}

void SkillSearchInventoryItem::SetSelect(bool select) {
    m_goSelectMark->SetActive(select);
    m_goBlackFilter->SetActive(select || m_bDisable);
}

void SkillSearchInventoryItem::OnTap() {
    if (const auto list = GetInParents<SkillSearchInventoryList>(); list && !m_bDisable) list->OnSelect(this);
}

void SkillSearchInventoryItem::OnLongTap() {
    if (const auto list = GetInParents<SkillSearchInventoryList>(); list && !m_bDisable) list->OnDetail(this);
}

// --- A line of cells

void SkillSearchInventoryGridItem::OnWake() {
    // Needs at least one cell below the grid, hidden or not, because the first one is the template
    // for those that are missing.
    m_vList = m_sGrid->GetAllInChildren<SkillSearchInventoryItem>(Inactive::Include);
    while (m_vList.Count() < ciGRID_NUM)
        m_vList.Add(::Instantiate(m_vList.front()->Object(), m_sGrid->Object())->Get<SkillSearchInventoryItem>());
    // Each by its place, so that a cell can be told apart in its line.
    for (int i = 0; i < m_vList.Count(); ++i) m_vList[i]->Object()->SetName(fmt::format("Cell{}", i));
}

void SkillSearchInventoryGridItem::Init(const Items& items, const Ref<InventoryInfo>& select) {
    // All cells are hidden first, so that a last line with a single item does not show what its
    // second cell held before.
    for (const auto& cell : m_vList) cell->Object()->SetActive(false);
    for (int i = 0; i < items.Count() && i < m_vList.Count(); ++i) {
        m_vList[i]->Object()->SetActive(true);
        // The mark goes before Init, which reads it back and combines it with the new price to set
        // the black filter. Items are matched by ID, so another object for the same item still
        // counts as the pick.
        m_vList[i]->SetSelect(select && select->ID == items[i]->ID);
        m_vList[i]->Init(items[i]);
    }
    m_sGrid->LayOut();
}

// --- The category page

void SkillSearchLineupItem::Init(const std::string& name, int id, bool select) {
    m_sName->text = name;
    m_iID = id;
    SetSelect(select);
}

bool SkillSearchLineupItem::Select() const {
    return m_sToggle->Value();
}

void SkillSearchLineupItem::SetSelect(bool select) {
    // Set without notice: otherwise OnAllSelect would come back through OnSelectSkill row by row
    // and drop the very categories it had just added.
    m_sToggle->SetValue(select, Notify::No);
    if (const Handle<ToggledObjects> objects = Get<ToggledObjects>()) objects->Apply(select);
}

void SkillSearchLineupItem::OnToggle() {
    if (const auto list = GetInParents<SkillSearchCategoryList>()) list->OnToggled(this);
}

void SkillSearchSelectSkillItem::Init(const SkillCategRecord& record) {
    m_iID = record.iID;
    m_sName->text = record.sName;
    m_sCategoryName->text = LargeCategoryName(record.iLargeCategory);
}

void SkillSearchSelectSkillItem::OnRemove() {
    if (const auto list = GetInParents<SkillSearchCategoryList>()) list->OnRemoveSkill(this);
}

void SkillSearchCategoryList::ListData::Init() const {
    // Rows are hidden, not destroyed, so that Row can hand them out again. With skipInactive the
    // grid leaves no gaps for the unused ones.
    for (const Handle<SceneObject>& row : sGrid->Object()->Children()) row->SetActive(false);
    sGrid->skipInactive = true;
    if (sScrollView) sScrollView->ResetPosition();
}

// Asking for index 4 in a grid of two children makes three more, all hidden until they are asked
// for themselves. A reused row still shows its former content, so the caller has to fill it.
Handle<SceneObject> SkillSearchCategoryList::ListData::Row(int index) const {
    const Handle<SceneObject> grid = sGrid->Object();
    while (grid->ChildCount() <= index) ::Instantiate(goPrefab, grid)->SetActive(false);
    const Handle<SceneObject> row = grid->Child(index);
    row->SetActive(true);
    return row;
}

void SkillSearchCategoryList::ListData::Done() const {
    sGrid->LayOut();
    if (sScrollView) sScrollView->ResetPosition();
}

void SkillSearchCategoryList::Init(ESkillSearchInventoryKind kind) {
    m_vSelectList = List<int>::Empty();
    m_sSelectList.Init();
    m_vCategoryList = CategoriesOf(kind);

    m_sCategoryList.Init();
    // Collects each large category once, in order of first appearance: rows with 3, 3 and 1 give 3
    // and 1. The first starts switched on and decides which categories are listed; with no rows at
    // all the current id is 0.
    List<int> large = List<int>::Empty();
    for (const auto& row : m_vCategoryList)
        if (!large.Contains(row->iLargeCategory)) large.Add(row->iLargeCategory);
    for (int i = 0; i < large.Count(); ++i)
        m_sCategoryList.Row(i)->Get<SkillSearchLineupItem>()->Init(LargeCategoryName(large[i]), large[i], i == 0);
    m_iLargeCategory = large.empty() ? 0 : large[0];
    m_sCategoryList.Done();
    ShowCategories();
    UpdateDecide();
}

// Lists the categories of the current large category alone. The ticks come from m_vSelectList,
// which spans all large categories, so choices made under one survive a look at another.
void SkillSearchCategoryList::ShowCategories() {
    m_sSkillList.Init();
    int index = 0;
    for (const auto& row : m_vCategoryList)
        if (row->iLargeCategory == m_iLargeCategory)
            m_sSkillList.Row(index++)->Get<SkillSearchLineupItem>()->Init(row->sName, row->iID,
                                                                          m_vSelectList.Contains(row->iID));
    m_sSkillList.Done();
}

void SkillSearchCategoryList::OnToggled(Handle<SkillSearchLineupItem> row) {
    // Both grids use the same row type, so the parent tells them apart. A large category that goes
    // off is ignored; only the one that goes on rebuilds the list below.
    if (row->Object()->Parent() == m_sCategoryList.sGrid->Object()) {
        if (row->Select()) OnSelectCategory(row);
    } else {
        OnSelectSkill(row);
    }
}

void SkillSearchCategoryList::OnSelectCategory(Handle<SkillSearchLineupItem> row) {
    m_iLargeCategory = row->ID();
    ShowCategories();
}

void SkillSearchCategoryList::OnSelectSkill(Handle<SkillSearchLineupItem> row) {
    // The id is added or dropped by whether it is in the list, not by the toggle's value. The two
    // stay in step because rows take their ticks from this list whenever they are filled.
    if (m_vSelectList.Contains(row->ID()))
        m_vSelectList.Remove(row->ID());
    else
        m_vSelectList.Add(row->ID());
    CreateSelectList();
}

void SkillSearchCategoryList::OnRemoveSkill(Handle<SkillSearchSelectSkillItem> chip) {
    m_vSelectList.Remove(chip->ID());
    // Must come before the chips are rebuilt, since that refills them by place and can change this
    // chip's id: with 5 and 7 chosen, removing 5 leaves the first chip holding 7. Hidden rows may
    // match by an old id, which does no harm, as they are filled again before they show.
    for (const Handle<SceneObject>& shown : m_sSkillList.sGrid->Object()->Children())
        if (const auto row = shown->Get<SkillSearchLineupItem>(); row && row->ID() == chip->ID()) row->SetSelect(false);
    CreateSelectList();
}

void SkillSearchCategoryList::OnAllSelect() {
    // Takes every category of this kind, also those under large categories that are not on show.
    // Only visible rows need a tick now; the others get theirs from ShowCategories.
    m_vSelectList = m_vCategoryList.Map([](const auto& row) { return row->iID; });
    for (const Handle<SceneObject>& shown : m_sSkillList.sGrid->Object()->Children())
        if (shown->IsActive()) shown->Get<SkillSearchLineupItem>()->SetSelect(true);
    CreateSelectList();
}

void SkillSearchCategoryList::OnAllRemove() {
    m_vSelectList = List<int>::Empty();
    for (const Handle<SceneObject>& shown : m_sSkillList.sGrid->Object()->Children())
        shown->Get<SkillSearchLineupItem>()->SetSelect(false);
    CreateSelectList();
}

// Chips follow the order of m_vSelectList and are refilled from the first one each time. The
// handlers that change the selection all end here, which keeps the decide button in step with it.
void SkillSearchCategoryList::CreateSelectList() {
    m_sSelectList.Init();
    for (int i = 0; i < m_vSelectList.Count(); ++i) {
        const Ref<SkillCategRecord> record =
            m_vCategoryList.Find([&](const auto& row) { return row->iID == m_vSelectList[i]; });
        const Handle<SceneObject> chip = m_sSelectList.Row(i);
        chip->SetName(Format::Number(i, "D3"));
        if (record) chip->Get<SkillSearchSelectSkillItem>()->Init(*record);
    }
    m_sSelectList.Done();
    UpdateDecide();
}

void SkillSearchCategoryList::UpdateDecide() {
    // With no category chosen, the item page would filter out every item.
    m_sDecideButton->interactable = !m_vSelectList.empty();
}

// --- The item page

void SkillSearchInventoryList::Init(ESkillSearchInventoryKind kind, Items inventory, Ref<InventoryInfo> select,
                                    Handle<SceneObject> sortRoot, const SpoonCosts* costs) {
    // Reset before Fill reads them, or a list last opened by trait category would be filtered that
    // way again.
    m_bBySkill = false;
    m_viSkillList = List<int>::Empty();
    m_eInventoryKind = kind;
    m_vInventoryList = std::move(inventory);
    m_sSelect = std::move(select);
    m_trSortWindowRoot = sortRoot;
    // Only the pointer is kept, so the map has to live as long as cells ask for prices. The window
    // passes the address of its own member.
    m_mExternalCostInfo = costs;
    m_eCategory = ECategory::eNONE;
    Fill();
}

void SkillSearchInventoryList::Init(ESkillSearchInventoryKind kind, List<int> skills, Items inventory,
                                    Ref<InventoryInfo> select, Handle<SceneObject> sortRoot, const SpoonCosts* costs) {
    // The other Init clears m_bBySkill and m_viSkillList, so both are set after it and the list is
    // filled a second time.
    Init(kind, std::move(inventory), std::move(select), sortRoot, costs);
    m_bBySkill = true;
    m_viSkillList = std::move(skills);
    Fill();
}

// Narrows m_vInventoryList in place, first by kind and then by trait category, so a wider set can
// only come from a new Init. Running it twice is harmless, as the same filter keeps the same
// items. The equipment tabs belong to the plain equipment list alone.
void SkillSearchInventoryList::Fill() {
    using enum ESkillSearchInventoryKind;
    m_goEquipTab->SetActive(m_eInventoryKind == eEQUIP && !m_bBySkill);
    if (m_eInventoryKind != eALL) {
        const bool equipment = m_eInventoryKind == eEQUIP;
        m_vInventoryList = m_vInventoryList.FindAll(
            [&](const auto& item) { return GameUtil::IsEquip(static_cast<ECategory>(item->CATEG)) == equipment; });
    }
    if (m_bBySkill) {
        m_vInventoryList = m_vInventoryList.FindAll([&](const auto& item) {
            const Ref<ActiveSkill> trait = TraitOf(*item);
            return trait && m_viSkillList.Contains(trait->category);
        });
    } else {
        for (const auto& tab : m_EquipTab) tab->Init(true, tab->Kind() == m_eCategory);
    }
    LoadSort();
    MakeList();
}

// Each pair of category and kind has its own keys, so every tab remembers its own sorting. The
// names of the enum values are part of the key: renaming one loses the choices stored under it.
std::string SkillSearchInventoryList::PrefKey(const char* what) const {
    return std::string(SORT_PREFIX) + EnumName(m_eCategory) + EnumName(m_eInventoryKind) + what;
}

// Reads the choices for the current category and kind, so both must be set before the call. They
// are stored as plain numbers, and reordering these enums would change what a stored one means.
void SkillSearchInventoryList::LoadSort() {
    m_eSortKind = static_cast<ESortKind>(Preferences::GetInt(PrefKey("SORT"), 0));
    m_eFilterKind = static_cast<EFilterKind>(Preferences::GetInt(PrefKey("FILTER"), 0));
    m_eOrderKind = static_cast<EOrder>(Preferences::GetInt(PrefKey("ORDER"), 1));
    // Equipment without a tab category has no filter but eALL to offer, so the button is hidden
    // there.
    m_goFilterButton->SetActive(
        !(m_eCategory == ECategory::eNONE && m_eInventoryKind == ESkillSearchInventoryKind::eEQUIP));
    m_sFilterName->text = SortDefine::GetFilterName(m_eFilterKind);
    m_sSortState->Init(m_eOrderKind, m_eSortKind);
}

void SkillSearchInventoryList::MakeList() {
    Items list = Items::Empty();
    const auto ofCategory = [&](ECategory category) {
        return m_vInventoryList.FindAll([&](const auto& item) { return item->CATEG == static_cast<int>(category); });
    };
    // The armor tab gathers four categories and the weapon tab one. Any other category, and the
    // list by trait, shows all that Fill left. The pick is not touched, so it survives a tab that
    // does not show it.
    if (m_bBySkill || (m_eCategory != ECategory::eARMOR && m_eCategory != ECategory::eWEAPON))
        list = m_vInventoryList;
    else if (m_eCategory == ECategory::eARMOR)
        for (const ECategory part : {ECategory::eARMOR, ECategory::eSHIELD, ECategory::eHELM, ECategory::eACCESSORY})
            list.AddRange(ofCategory(part));
    else
        list = ofCategory(ECategory::eWEAPON);
    list = SortUtil::GetFilteringItemList(m_eFilterKind, list);
    m_vDispInventoryList = SortUtil::GetSortingConsumableItemList(m_eSortKind, list, m_eOrderKind);
    // Counts lines, not items, rounded up: 5 items at 2 a line give (5 + 1) / 2 = 3. It has to be
    // set before CreateList.
    m_iItemNum = (m_vDispInventoryList.Count() + SkillSearchInventoryGridItem::ciGRID_NUM - 1) /
                 SkillSearchInventoryGridItem::ciGRID_NUM;
    CreateList();
}

void SkillSearchInventoryList::InitItem(int index, Handle<SceneObject> target) {
    constexpr int kCells = SkillSearchInventoryGridItem::ciGRID_NUM;
    const int first = index * kCells;
    const int last = std::min(first + kCells, m_vDispInventoryList.Count());
    Items items = Items::Empty();
    for (int i = first; i < last; ++i) items.Add(m_vDispInventoryList[i]);
    target->Get<SkillSearchInventoryGridItem>()->Init(items, m_sSelect);
}

// Gives -1 both when there is no price table and when the table lacks the item; the cell then
// works out the standard cost.
int SkillSearchInventoryList::GetExternalCost(int64_t id) const {
    if (!m_mExternalCostInfo) return -1;
    const auto found = m_mExternalCostInfo->find(id);
    return found == m_mExternalCostInfo->end() ? -1 : found->second;
}

void SkillSearchInventoryList::OnChangeTab(ECategory category) {
    m_eCategory = category;
    LoadSort();
    MakeList();
    SystemSound::Play(SystemSound::kSwitch);
}

void SkillSearchInventoryList::OnSelect(Handle<SkillSearchInventoryItem> cell) {
    // A tap on the picked item takes the pick away again, so SelectItem can be null afterwards.
    if (m_sSelect && cell->Inventory() && m_sSelect->ID == cell->Inventory()->ID) {
        m_sSelect = nullptr;
        SystemSound::Play(SystemSound::kClose);
    } else {
        m_sSelect = cell->Inventory();
        SystemSound::Play(SystemSound::kPress);
    }
    // Going over the cells keeps the pick single. Lines filled later get their mark from m_sSelect
    // in InitItem.
    for (const auto& shown : GetAllInChildren<SkillSearchInventoryItem>())
        shown->SetSelect(m_sSelect && shown->Inventory() && shown->Inventory()->ID == m_sSelect->ID);
}

void SkillSearchInventoryList::OnDetail(Handle<SkillSearchInventoryItem> cell) {
    // A detail window already below the root is used before a new one is made, and the handle is
    // kept for the next time.
    if (!m_sDetailWindow) m_sDetailWindow = m_trSortWindowRoot->GetInChildren<ItemDetailWindow>();
    if (!m_sDetailWindow) m_sDetailWindow = ItemDetailWindow::Create(m_trSortWindowRoot);
    m_sSelectDetail = cell;
    // Fills the cell again once the detail window closes, so that its name, trait and price match
    // the item as it then stands.
    const auto onClose = [this](Ref<InventoryList>, int, int) {
        if (m_sSelectDetail) m_sSelectDetail->Init(m_sSelectDetail->Inventory());
    };
    m_sDetailWindow->Init(cell->Inventory(), {this, onClose}, false);
}

// Made on first use and shared by the sort button, the filter button and OnSortDecide, which reads
// the choices back from it.
Handle<SortFilterWindow> SkillSearchInventoryList::SortWindow() {
    if (!m_sSortFilterWindow) m_sSortFilterWindow = SortFilterWindow::Create(m_trSortWindowRoot);
    return m_sSortFilterWindow;
}

void SkillSearchInventoryList::OnSortButton() {
    using enum ESortKind;
    // The sort kinds on offer depend on the tab: defence values for armor, attack values for
    // weapons, and eHAVE for everything else.
    List<ESortKind> sorts{eNO, eNAME, eQUALITY};
    if (m_eCategory == ECategory::eARMOR)
        sorts.AddRange(List<ESortKind>{eLEVEL, eDEF, eDEF_M});
    else if (m_eCategory == ECategory::eWEAPON)
        sorts.AddRange(List<ESortKind>{eLEVEL, eATK, eATK_M});
    else
        sorts.Add(eHAVE);
    sorts.Add(eSPECIAL_SKILL_LV);
    SortWindow()->Setup(sorts, List<EFilterKind>::Empty());
    SortWindow()->Init(m_eSortKind, m_eOrderKind, m_eFilterKind, {this, &SkillSearchInventoryList::OnSortDecide});
}

void SkillSearchInventoryList::OnFilterButton() {
    using enum EFilterKind;
    // Starts from eALL and adds the kinds that fit the list; a list of eALL kind, or equipment
    // without a tab category, gets nothing more.
    List<EFilterKind> filters{eALL};
    if (m_eInventoryKind == ESkillSearchInventoryKind::eMATERIAL)
        filters.AddRange(List<EFilterKind>{eRECOV, eSUPPORT, eBOMB, eTOOLS, eMATERIAL});
    else if (m_eInventoryKind == ESkillSearchInventoryKind::eEQUIP && m_eCategory == ECategory::eARMOR)
        filters.AddRange(List<EFilterKind>{eSHIELD, eHELM, eARMOR, eACC});
    else if (m_eInventoryKind == ESkillSearchInventoryKind::eEQUIP && m_eCategory == ECategory::eWEAPON)
        filters.AddRange(List<EFilterKind>{eMACE, eSWORD, eROD, eBOW, eLANCE});
    SortWindow()->Setup(filters);
    SortWindow()->Init(m_eSortKind, m_eOrderKind, m_eFilterKind, {this, &SkillSearchInventoryList::OnSortDecide});
}

void SkillSearchInventoryList::OnSortDecide(bool changed) {
    if (!changed) return;
    const Handle<SortFilterWindow> window = SortWindow();
    // Saved under the keys of the current category and kind, then read back by LoadSort, so the
    // stored values and the ones in use cannot differ.
    Preferences::SetInt(PrefKey("SORT"), static_cast<int>(window->Sort()));
    Preferences::SetInt(PrefKey("FILTER"), static_cast<int>(window->Filter()));
    Preferences::SetInt(PrefKey("ORDER"), static_cast<int>(window->Order()));
    Preferences::Save();
    LoadSort();
    MakeList();
}

// --- The window

void SkillSearchWindow::Init(Items trait, Ref<InventoryInfo> select, Callback<Ref<InventoryInfo>> onClose,
                             Handle<SceneObject> sortRoot, std::optional<SpoonCosts> costs) {
    if (GameStateManager::Instance()) m_sSpoonNum->text = Format::Number(GameStateManager::Instance()->Spoon(), "N0");
    m_sOnClose = std::move(onClose);
    m_vTraitList = std::move(trait);
    m_sSelectItem = std::move(select);
    m_trSortRoot = sortRoot;
    m_mExternalCostInfo = std::move(costs);

    if (m_sSelectItem) {
        // The row is made once and refilled on later calls. Its colliders are off, so it only
        // displays the current item and takes no taps.
        if (!m_sSelectedInfo) {
            const Handle<SceneObject> row = ::Instantiate(m_goSelectedPrefab, m_trSelectedItemRoot);
            row->SetActive(true);
            for (const auto& collider : row->GetAllInChildren<BoxCollider>(Inactive::Include))
                collider->SetEnabled(false);
            m_sSelectedInfo = row->Get<SkillSearchInventoryItem>();
        }
        // Clears the mark first, because Init keeps whatever mark it finds.
        m_sSelectedInfo->SetSelect(false);
        m_sSelectedInfo->Init(m_sSelectItem);
    }
    m_goSelectedItemRoot->SetActive(static_cast<bool>(m_sSelectItem));
    m_veStatusLog = List<EStatus>::Empty();
    // Forced, since the status may already be eSELECT while the pages have yet to be switched. It
    // also keeps the change silent. With the log empty, a step back from here does nothing.
    SetStatus(EStatus::eSELECT, true);
    Bringin();
}

void SkillSearchWindow::SetStatus(EStatus stat, bool force) {
    if (stat == m_eStatus && !force) return;
    // m_agoWindow is indexed by EStatus, so its pages have to stand in the order eSELECT,
    // eSKILLLIST, eITEMLIST.
    for (int i = 0; i < m_agoWindow.Count(); ++i) m_agoWindow[i]->SetActive(i == static_cast<int>(stat));
    m_ePrevStatus = m_eStatus;
    m_eStatus = stat;
    m_goMenu->SetActive(stat != EStatus::eSELECT);
    const SpoonCosts* costs = m_mExternalCostInfo ? &*m_mExternalCostInfo : nullptr;
    if (stat == EStatus::eITEMLIST) {
        // Coming from the categories, the list takes items of any kind whose trait falls in a
        // chosen category; coming from the start page, it takes one kind. Either way it starts
        // from m_sSelectItem, so a pick left behind without OnDecide is forgotten.
        if (m_ePrevStatus == EStatus::eSKILLLIST)
            m_sInventoryList->Init(EInventoryKind::eALL, m_sCategoryList->Select(), m_vTraitList, m_sSelectItem,
                                   m_trSortRoot, costs);
        else
            m_sInventoryList->Init(m_eInventoryKind, m_vTraitList, m_sSelectItem, m_trSortRoot, costs);
    } else if (stat == EStatus::eSKILLLIST && m_ePrevStatus != EStatus::eITEMLIST) {
        // Skipped on the way back from the item page, so the chosen categories are still there.
        m_sCategoryList->Init(m_eInventoryKind);
    }
    if (!force) SystemSound::Play(SystemSound::kPress);
}

// Logs the page being left, so going through the categories to the items leaves eSELECT and
// eSKILLLIST in the log.
void SkillSearchWindow::NextStatus(EStatus stat) {
    m_veStatusLog.Add(m_eStatus);
    SetStatus(stat, false);
}

// Uses SetStatus and not NextStatus, or the step back would itself be logged and the next one
// would return to the page just left.
void SkillSearchWindow::BackStatus() {
    if (m_veStatusLog.empty()) return;
    const EStatus previous = m_veStatusLog.back();
    m_veStatusLog.RemoveAt(m_veStatusLog.Count() - 1);
    SetStatus(previous, false);
}

void SkillSearchWindow::OnBack() {
    BackStatus();
    SystemSound::Play(SystemSound::kClose);
}

void SkillSearchWindow::Enter(const char* title, EInventoryKind kind, EStatus next) {
    m_sMenuTitle->text = title;
    // Must be set before NextStatus, because SetStatus fills the next page from it.
    m_eInventoryKind = kind;
    NextStatus(next);
}

void SkillSearchWindow::OnSkillFromEquip() {
    Enter("装備特性", EInventoryKind::eEQUIP, EStatus::eSKILLLIST);
}

void SkillSearchWindow::OnSkillFromMaterial() {
    Enter("アイテム/材料特性", EInventoryKind::eMATERIAL, EStatus::eSKILLLIST);
}

void SkillSearchWindow::OnSelectFromEquip() {
    Enter("装備品", EInventoryKind::eEQUIP, EStatus::eITEMLIST);
}

void SkillSearchWindow::OnSelectFromMaterial() {
    Enter("アイテム/材料", EInventoryKind::eMATERIAL, EStatus::eITEMLIST);
}

void SkillSearchWindow::OnSelectCategory() {
    NextStatus(EStatus::eITEMLIST);
}

void SkillSearchWindow::OnDecide() {
    // May be null when the player has taken the pick away; the caller then gets none. It is read
    // before closing, as OnCloseEnd passes on m_sSelectItem.
    m_sSelectItem = m_sInventoryList->SelectItem();
    SystemSound::Play(SystemSound::kDecide);
    OnClose();
}

void SkillSearchWindow::OnRemoveNow() {
    m_sSelectItem = nullptr;
    OnClose();
}

void SkillSearchWindow::OnCloseEnd() {
    // The callback is taken out and cleared before it is called, so it runs once, and a new one
    // set by an Init from inside it is not wiped. If the window closes without OnDecide or
    // OnRemoveNow, the caller gets back the item it passed to Init.
    const Callback<Ref<InventoryInfo>> onClose = m_sOnClose;
    m_sOnClose = nullptr;
    if (onClose) onClose(m_sSelectItem);
    UIWindowBase::OnCloseEnd();
}
