/*
 * Turns the rucksack's entries into the tiles on screen. Init() is the rebuild that a change of
 * tab, sorting or entries leads to: it takes the tab's entries, drops those without a yield when
 * breaking down, lets the sort bar filter and order the rest, and shows them in one of two grids.
 * Tiles are set up through InitItemBar, which reads the mode and the selection, so both must be
 * right before a rebuild.
 */
#include "game/items/rucksack/inventory_list_view.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "game/items/list/storage.h"
#include "game/items/rucksack/inventory_restore.h"
#include "game/items/sort/sort_bar.h"
#include "game/items/sort/sort_util.h"

COMPONENT(InventoryListView, Component, FIELDS(m_sNormalList, m_sRestore, m_sSortBar, m_sCount))
COMPONENT(InventoryNormalListView, ItemWrapList, FIELDS(m_sView))

namespace {

using Item = Ref<InventoryInfo>;
using Items = InventoryList::Items;
using Tab = EInventoryMainTabKind;

// The tab's enum name is appended, so that each tab keeps its sorting under its own key.
constexpr const char* SORT_PREFIX = "INVENTORY_";

List<EFilterKind> FiltersOf(Tab tab) {
    using enum EFilterKind;
    List<EFilterKind> filters;
    if (tab == Tab::eWEAPON) filters = {eMACE, eSWORD, eROD, eBOW, eLANCE};
    if (tab == Tab::eARMOR) filters = {eSHIELD, eHELM, eARMOR, eACC};
    if (tab == Tab::eITEM) filters = {eMATERIAL, eBOMB, eHEAL, eSUPPORT, eFOOD};
    if (tab == Tab::eGROW) filters = {eGROW_WEAPON, eGROW_ARMOR, eGROW_CHARA};
    // eALL and eTOOL match none of the lines above and offer just these three.
    filters.AddRange({eALL, eSPECIAL_SKILL, eSPECIAL_SKILL_NONE});
    return filters;
}

Items ItemsOfTab(Tab tab, const Items& all) {
    switch (tab) {
        case Tab::eALL: return all;
        case Tab::eWEAPON: return SortUtil::GetFilteringItemList(EFilterKind::eEQUIP_WEAPON, all);
        case Tab::eARMOR: return SortUtil::GetFilteringItemList(EFilterKind::eEQUIP_ARMOR, all);
        case Tab::eITEM: return SortUtil::GetFilteringItemList(EFilterKind::eITEM, all);
        case Tab::eGROW: return SortUtil::GetFilteringItemList(EFilterKind::eGROW, all);
        case Tab::eTOOL: return SortUtil::GetFilteringItemList(EFilterKind::eTOOLS, all);
        default: return Items::Empty();
    }
}

// What the bulk button may take: nothing that the player could miss.
bool IsPlainMaterial(const Item& item) {
    return !item->IsEquip() && item->CATEG == static_cast<int>(ECategory::eMATERIAL) && item->TRT <= 0 &&
           item->HLD == 0;
}

}  // namespace

void InventoryListView::Init(EInventoryEditKind editKind, Tab kind, int limit, Items inventories) {
    // Stored first, because UpdateInventory rebuilds the list from these fields.
    m_eEditMode = editKind;
    m_eFilterGroup = kind;
    m_iLimitNum = limit;
    UpdateInventory(std::move(inventories));
}

void InventoryListView::Init(Tab kind) {
    m_eFilterGroup = kind;
    Init();
}

void InventoryListView::Init() {
    // The bar gets Init() as its callback, so a changed sort or filter rebuilds the list. It must
    // be set to the tab before Apply below uses it.
    m_sSortBar->Init(SORT_PREFIX + EnumName(m_eFilterGroup), Storage::kSorts, FiltersOf(m_eFilterGroup),
                     {this, [this] { Init(); }});

    const bool restore = m_eEditMode == EInventoryEditKind::eRESTORE;
    Items items = ItemsOfTab(m_eFilterGroup, m_vInventories);
    if (restore) items.RemoveAll([](const Item& item) { return RestoreYield(item).empty(); });
    m_vDispInventories = m_sSortBar->Apply(items);

    m_sNormalList->Object()->SetActive(!restore);
    m_sRestore->Object()->SetActive(restore);
    (restore ? Handle<ItemWrapList>(m_sRestore) : m_sNormalList)->Show(m_vDispInventories);
}

void InventoryListView::UpdateInventory(Items inventories) {
    m_vInventories = std::move(inventories);
    // Worn items take no room: of 30 entries with 4 worn, 26 count, whatever tab is open.
    m_iHaveNum =
        static_cast<int>(std::ranges::count_if(m_vInventories, [](const Item& item) { return item->EC <= 0; }));
    // Cleared before the rebuild, because the tiles take their marks from the selection.
    ResetSelect();
    Init();
}

void InventoryListView::UpdateLimit(int limit) {
    m_iLimitNum = limit;
    ShowCount();
}

void InventoryListView::ShowCount() {
    if (m_vInventories.IsNull()) return;
    // 26 of 25 gives "[ff0000]26[F4D6AAFF]/25"; 25 of 25 is not over the limit and gets no warning
    // colour.
    const char* warning = m_iHaveNum > m_iLimitNum ? "[ff0000]" : "";
    m_sCount->text = fmt::format("{}{}[F4D6AAFF]/{}", warning, m_iHaveNum, m_iLimitNum);
}

void InventoryListView::InitEvent(ItemBarEvent selectEvent, ItemBarEvent detailEvent) {
    m_sSelectEvent = std::move(selectEvent);
    m_sDetailEvent = std::move(detailEvent);
}

void InventoryListView::InitItemBar(Handle<ItemBar> target, const Item& inv) const {
    target->InitDetail(inv, m_eEditMode == EInventoryEditKind::eDISPOSE);
    target->SetEnableSelect(true);
    // Equipment can be clicked only while browsing, other items in every mode.
    target->SetEnableClick(!inv->IsEquip() || m_eEditMode == EInventoryEditKind::eLIST);
    target->SetSelect(m_vSelectList.Contains(inv));
    target->InitSelectEvent(m_sSelectEvent);
    target->InitDetailEvent(m_sDetailEvent);
}

bool InventoryListView::SelectAll() {
    const Items plain = m_vDispInventories.FindAll(IsPlainMaterial);
    // With 5 plain materials shown and 2 of them selected, 2 < 5 selects the rest; the next call
    // finds 5 < 5 false and releases. With none shown, 0 < 0 is false and releases too.
    const bool select = m_vSelectList.CountAmong(plain) < plain.Count();
    if (select)
        m_vSelectList.Add(plain);
    else
        m_vSelectList.Remove(m_vDispInventories);
    GetInChildren<ItemWrapList>()->MarkSelected(m_vSelectList);
    return select;
}

void InventoryListView::ResetSelect() {
    m_vSelectList.Clear();
    ShowCount();
}

void InventoryNormalListView::InitItemBar(Handle<ItemBar> target, const Item& inv) {
    m_sView->InitItemBar(target, inv);
}
