/*
 * Fills one side of the container screen from a store and keeps its counters current. Init fixes
 * the store first, then prepares the sort bar, filters the items through it and builds the rows.
 * The source side adds a selection on top, which its rows, its counter and its select-all button
 * all read, so each change to it ends in UpdateSelectNum.
 */
#include "game/items/container/container_inventory_list.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/sort/sort_bar.h"
#include "game/ui/system_sound.h"

COMPONENT(ContainerInventoryList, ItemWrapList,
          FIELDS(m_goRuckMark, m_goContainerMark, m_sBoxName, m_sItemNum, m_sInfo, m_sSortBar, m_trSortWindowRoot),
          METHODS(OnExpansion))
COMPONENT(ContainerInventorySorceList, ContainerInventoryList, FIELDS(m_sSelectNum, m_sAllButton), METHODS(OnSelectAll))

namespace {

// Spelt as players' devices have it stored.
constexpr const char* kSortPrefix = "CONATINER";

List<EFilterKind> Filters() {
    using enum EFilterKind;
    return {eALL, eSPECIAL_SKILL, eSPECIAL_SKILL_NONE, eEQUIP_WEAPON, eEQUIP_ARMOR, eITEM, eGROW, eTOOLS};
}

}  // namespace

void ContainerInventoryList::Init(EBoxKind kind) {
    // Must come first, since the steps below read m_iBoxKind.
    SetKind(kind);
    UpdateItemNum();
    // The key ends in the store's number, so a store keeps its sort settings whichever side shows
    // it. OnSortDecide is virtual, so the source side's override answers here too.
    m_sSortBar->Init(kSortPrefix + std::to_string(static_cast<int>(kind)), Storage::kSorts, Filters(),
                     {this, &ContainerInventoryList::OnSortDecide});
    MakeDispList();
    CreateList();
}

void ContainerInventoryList::SetKind(EBoxKind kind) {
    const bool rucksack = kind == EBoxKind::eRUCK;
    m_iBoxKind = kind;
    m_goRuckMark->SetActive(rucksack);
    m_goContainerMark->SetActive(!rucksack);
    m_sBoxName->text = m_sInfo.sName->text = BoxName();
    m_sInfo.sIcon->sprite = rucksack ? "btn_icon_menu03_1" : "btn_icon_menu30";
}

void ContainerInventoryList::UpdateItemNum() {
    m_sItemNum->text = fmt::format("{}/{}", Storage::Items(m_iBoxKind).Count(), Storage::Capacity(m_iBoxKind)->SZ);
}

// A store of size 50 that holds 48 gives 2.
int ContainerInventoryList::BoxSelectLimit() const {
    const Ref<InventoryList::Have> have = Storage::Capacity(m_iBoxKind);
    return have->SZ - have->CNT;
}

void ContainerInventoryList::MakeDispList() {
    SetItems(m_sSortBar->Apply(Storage::Items(m_iBoxKind)));
}

void ContainerInventoryList::OnSortDecide() {
    MakeDispList();
    CreateList();
}

void ContainerInventoryList::InitItemBar(Handle<ItemBar> target, const Ref<InventoryInfo>& inv) {
    target->Init(inv);
    target->SetEnableSelect(true);
    // The source side's override turns clicks on again, to select.
    target->SetEnableClick(false);
    target->InitDetailEvent({this, &ContainerInventoryList::OnDetail});
}

void ContainerInventoryList::OnDetail(Handle<ItemBar> target) {
    const auto onClose = [this, target] {
        target->UpdateFav();
        // The item may have changed in the window, so the sorted and filtered list is made anew;
        // the rows are not rebuilt here.
        MakeDispList();
    };
    ItemDetailWindow::Create(m_trSortWindowRoot)->Init(target->Info(), {this, onClose}, false);
}

void ContainerInventoryList::OnExpansion() {
    Storage::OfferExpansion(m_iBoxKind, {this, &ContainerInventoryList::UpdateItemNum});
}

void ContainerInventorySorceList::Init(EBoxKind kind) {
    // Cleared before the base Init, whose new rows take their marks from the selection.
    m_vSelectList.Clear();
    ContainerInventoryList::Init(kind);
    UpdateSelectNum();
}

void ContainerInventorySorceList::OnSortDecide() {
    ContainerInventoryList::OnSortDecide();
    // The filter may have changed what is shown, so the button's caption can change although the
    // count does not.
    UpdateSelectNum();
}

void ContainerInventorySorceList::InitItemBar(Handle<ItemBar> target, const Ref<InventoryInfo>& inv) {
    ContainerInventoryList::InitItemBar(target, inv);
    target->SetEnableClick(true);
    target->InitSelectEvent({this, &ContainerInventorySorceList::OnSelect});
    target->SetSelect(m_vSelectList.Contains(inv));
}

bool ContainerInventorySorceList::IsAllSelected() const {
    // Also true for an empty list, 0 of 0, which is why UpdateSelectNum tests for that separately.
    return m_vSelectList.CountAmong(Shown()) == Shown().Count();
}

void ContainerInventorySorceList::UpdateSelectNum() {
    m_sSelectNum->text = std::to_string(m_vSelectList.Count());
    m_sAllButton->text = IsAllSelected() && !Shown().empty() ? "解除" : "一括";
}

void ContainerInventorySorceList::OnSelect(Handle<ItemBar> target) {
    const bool select = !m_vSelectList.Contains(target->Info());
    m_vSelectList.Set(target->Info(), select);
    target->SetSelect(select);
    SystemSound::Play(select ? SystemSound::kPress : SystemSound::kClose);
    UpdateSelectNum();
}

void ContainerInventorySorceList::OnSelectAll() {
    // With A and B selected and B and C shown, the first press selects just B and C, dropping the
    // hidden A. With all three selected, a press removes B and C and keeps A.
    if (IsAllSelected()) {
        m_vSelectList.Remove(Shown());
    } else {
        m_vSelectList.Clear();
        m_vSelectList.Add(Shown());
    }
    MarkSelected(m_vSelectList);
    UpdateSelectNum();
    SystemSound::Play(SystemSound::kSwitch);
}
