/*
 * Fills grids with toggle entries, one for each sort kind and one for each filter category, and
 * runs a window in which the player picks from them. EquipmentSort builds its entries at the first
 * opening and afterwards only resets their toggles to the values passed in. Taps change m_iSort
 * and m_viFilter, and the exit callback runs from OnCloseEnd, when Sort() and Filter() hold the
 * result. The two panel classes use the same builders but keep no choice of their own.
 */
#include "game/items/sort/equipment_sort.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/ui/system_sound.h"

COMPONENT(EquipmentSortListItem, Component, FIELDS(m_sToggle, m_sName))
COMPONENT(EquipmentFilterListItem, Component, FIELDS(m_sToggle, m_sCategoryIcon))
COMPONENT(EquipmentSort, UIWindowBase,
          FIELDS(m_goWeaponRoot, m_goArmorRoot, m_goWeaponSortRoot, m_goArmorSortRoot, m_sSortData, m_sFilterData),
          METHODS(OnSortSelect, OnFilterSelect))
COMPONENT(EquipmentSortArmor, Component, FIELDS(m_sSortData))
COMPONENT(EquipmentSortWeapon, Component, FIELDS(m_sFilterData, m_sSortData))

namespace {

// By kind.
constexpr std::array<const char*, static_cast<int>(EquipmentSort::ESortKind::eNUM)> kSortNames{
    "品質", "レベル", "攻撃力", "物理防御力", "魔法防御力", "すばやさ"};
// Both ends are included, so the filter gets 30011 - 30001 + 1 = 11 entries.
constexpr int kFirstCategory = 30001;
constexpr int kLastCategory = 30011;

template <class Entry>
Handle<Entry> AddEntry(const EquipmentSort::ObjectData& data) {
    data.sGrid->RequestLayOut();
    return Util::InstantiateInChildren<Entry>(data.goPrefab, data.sGrid->Object());
}

// The index in kSortNames becomes the entry's kind, so the names must stay in the order of
// ESortKind. With the suffix "順", kind 1 reads "レベル順".
void AddSortEntries(const EquipmentSort::ObjectData& data, const std::string& suffix) {
    for (int kind = 0; kind < std::ssize(kSortNames); ++kind)
        AddEntry<EquipmentSortListItem>(data)->Init(kind, kSortNames[kind] + suffix);
}

void AddFilterEntries(const EquipmentSort::ObjectData& data) {
    for (int category = kFirstCategory; category <= kLastCategory; ++category)
        AddEntry<EquipmentFilterListItem>(data)->Init(category);
}

}  // namespace

void EquipmentSortListItem::Init(int kind, std::string name) {
    m_iKind = kind;
    m_sName->text = std::move(name);
}

bool EquipmentSortListItem::IsOn() const {
    return m_sToggle->Value();
}

void EquipmentSortListItem::SetStatus(bool sw, bool notify) {
    m_sToggle->SetValue(sw, notify ? Notify::Yes : Notify::No);
}

void EquipmentFilterListItem::Init(int category) {
    m_iCategory = category;
    m_sCategoryIcon->sprite = UIDefine::GetCategoryIconName(category);
}

bool EquipmentFilterListItem::IsOn() const {
    return m_sToggle->Value();
}

void EquipmentFilterListItem::SetStatus(bool sw, bool notify) {
    m_sToggle->SetValue(sw, notify ? Notify::Yes : Notify::No);
}

void EquipmentSort::Init(int sort, Callback<> callback) {
    Open(sort, false, std::move(callback));
}

// Open has to come first, because it creates the filter entries that InitFilter then marks.
void EquipmentSort::Init(int sort, List<int> filter, Callback<> callback) {
    Open(sort, true, std::move(callback));
    m_viFilter = std::move(filter);
    InitFilter(m_viFilter);
}

void EquipmentSort::Open(int sort, bool weapon, Callback<> callback) {
    m_iSort = sort;
    m_sExitCallback = std::move(callback);
    Create();
    m_goWeaponRoot->SetActive(weapon);
    m_goArmorRoot->SetActive(!weapon);
    // Both forms share one sort grid, which moves under the root of the form being shown.
    m_sSortData.sGrid->Object()->SetParent(weapon ? m_goWeaponSortRoot : m_goArmorSortRoot);
    InitSort(sort);
    Bringin();
}

void EquipmentSort::Create() {
    // The entries outlive a closing, so a second build would double them.
    if (std::exchange(m_bCreate, true)) return;
    AddSortEntries(m_sSortData, "順");
    AddFilterEntries(m_sFilterData);
}

// Turns on the entry of the given kind and turns off the others, without notifying, so that
// showing a choice is not taken for a tap.
void EquipmentSort::InitSort(int sort) {
    for (const auto entry : m_sSortData.sGrid->GetAllInChildren<EquipmentSortListItem>(Inactive::Include))
        entry->SetStatus(entry->Kind() == sort, false);
}

void EquipmentSort::InitFilter(const List<int>& list) {
    for (const auto entry : m_sFilterData.sGrid->GetAllInChildren<EquipmentFilterListItem>(Inactive::Include))
        entry->SetStatus(list.Contains(entry->Category()), false);
}

void EquipmentSort::OnSortSelect(Handle<EquipmentSortListItem> item) {
    // The exchange yields the previous kind: a tap on the kind already chosen makes no sound but
    // still closes the window.
    if (std::exchange(m_iSort, item->Kind()) != item->Kind()) SystemSound::Play(SystemSound::kPress);
    // Closing disables the toggles, perhaps before the tapped one has heard of the tap.
    InitSort(m_iSort);
    OnClose();
}

// Does nothing when the toggle and the list already agree, so a repeated call neither adds a
// category twice nor plays the sound again.
void EquipmentSort::OnFilterSelect(Handle<EquipmentFilterListItem> item) {
    if (item->IsOn() == m_viFilter.Contains(item->Category())) return;
    if (item->IsOn())
        m_viFilter.Add(item->Category());
    else
        m_viFilter.Remove(item->Category());
    SystemSound::Play(SystemSound::kPress);
}

void EquipmentSort::OnCloseEnd() {
    UIWindowBase::OnCloseEnd();
    // Runs after the base class has finished its own closing.
    m_sExitCallback();
}

// Both the owner and OnWake may call this, in either order; the flag lets only the first call
// build.
void EquipmentSortArmor::Init() {
    if (!std::exchange(m_bInit, true)) AddSortEntries(m_sSortData, "");
}

void EquipmentSortWeapon::Init() {
    if (std::exchange(m_bInit, true)) return;
    AddSortEntries(m_sSortData, "");
    AddFilterEntries(m_sFilterData);
}
