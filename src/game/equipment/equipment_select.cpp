/*
 * Lets the player try items on in one equipment slot and shows what each would change.
 * EquipmentSelect::Init keeps two clones of the character: m_sPrevData stays as it was on opening,
 * and m_sEditData carries the current try. A tap on a tile arrives through its ItemBar, and
 * TryMain or TrySub makes the edit, then refreshes the status panel, the visual switches and the
 * tile marks. EquipmentStatus needs its Init with the character before Change, because the
 * differences are measured from there.
 */
#include "game/equipment/equipment_select.h"

#include <fmt/format.h>

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/core/rules/game_util.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/equipment/equip_marks.h"
#include "game/equipment/equip_skill_list.h"
#include "game/equipment/equipment_model.h"
#include "game/equipment/equipment_param_list.h"
#include "game/equipment/equipment_skill_list.h"
#include "game/equipment/equipment_visual_setting.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_bar.h"
#include "game/items/row/item_marks.h"
#include "game/items/sort/sort_bar.h"
#include "game/ui/system_sound.h"

COMPONENT(EquipmentStatus, EquipmentBase,
          FIELDS(m_sLevel, m_sEnableWeapon, m_sParam, m_sElementParam, m_sSkillList, m_sStatusKind),
          METHODS(SwitchInfoKind))
COMPONENT(EquipmentSelectItem, Component, FIELDS(m_goNowEquip, m_goLevelLimitRoot, m_sLevelLimit, m_sItemBar))
COMPONENT(EquipmentSelectGrid, Component, FIELDS(m_sGrid, m_goPrefab))
COMPONENT(EquipmentSelectInfo, Component,
          FIELDS(m_sSkillList, m_sSpecialSkill, m_goSpecialSkillNone, m_sSpecialSkillMark))
COMPONENT(EquipmentSelect, UIWrapListBase, FIELDS(m_trDetailRoot, m_sStatus, m_sModel, m_sVisual, m_sSortBar))

namespace {

using Items = EquipmentSelect::Items;

Ref<InventoryInfo> FindIn(const Items& items, int64_t id) {
    // An id of 0 stands for an empty slot, so it gives null without a search.
    return id == 0 ? nullptr : items.Find([id](const Ref<InventoryInfo>& item) { return item->ID == id; });
}

Ref<MasterItem> RowOf(const Ref<InventoryInfo>& item) {
    return item ? FindRow(MasterData::Item, item->DF) : nullptr;
}

Items PlayerItems() {
    return GameStateManager::Instance()->Inventory()->All();
}

// The display switch that a visual item turns on.
EEquipVisualPart VisualPartOf(EEquipPart part, const Ref<MasterItem>& row) {
    // Comes before the slot, because a face or back piece can sit in any accessory slot and has a
    // display switch of its own. Accessories of other kinds fall through to eHEAD.
    if (row && row->GEN == ESubCategory::eFACE) return EEquipVisualPart::eACC_FACE;
    if (row && row->GEN == ESubCategory::eBACK) return EEquipVisualPart::eACC_BACK;
    switch (part) {
        case EEquipPart::eWEAPON: return EEquipVisualPart::eWEAPON;
        case EEquipPart::eSHILED: return EEquipVisualPart::eSHIELD;
        case EEquipPart::eHELM: return EEquipVisualPart::eHELM;
        case EEquipPart::eARMOR: return EEquipVisualPart::eBODY;
        default: return EEquipVisualPart::eHEAD;
    }
}

EFilterKind WeaponFilterOf(ESubCategory kind) {
    switch (kind) {
        case ESubCategory::eSWORD: return EFilterKind::eSWORD;
        case ESubCategory::eLANCE: return EFilterKind::eLANCE;
        case ESubCategory::eBOW: return EFilterKind::eBOW;
        case ESubCategory::eROD: return EFilterKind::eROD;
        case ESubCategory::eMACE: return EFilterKind::eMACE;
        // For Filters, eALL means that the kind has no single filter of its own.
        default: return EFilterKind::eALL;
    }
}

const List<EFilterKind> kElementFilters{EFilterKind::eELEMENT_FIRE,  EFilterKind::eELEMENT_WATER,
                                        EFilterKind::eELEMENT_EARTH, EFilterKind::eELEMENT_WIND,
                                        EFilterKind::eELEMENT_LIGHT, EFilterKind::eELEMENT_DARK};

}  // namespace

// --- Status panel

void EquipmentStatus::Init() {
    // Back to the stats page and a reset skill list, without touching the character on show.
    m_eInfoKind = EInfoKind::eNORMAL;
    m_sSkillList->Reset();
    InitDisp();
}

void EquipmentStatus::Init(const Ref<CharaDetail>& chara) {
    // The panel keeps its own copy, so later edits to the caller's character do not reach the
    // skill list behind its back.
    m_sDetail = chara->Clone();
    m_sLevel->text = std::to_string(chara->STT->LV);
    const Items items = PlayerItems();
    m_sParam->Init(chara, items);
    m_sElementParam->Init(chara, items);
    const Ref<MasterChara> master = FindRow(MasterData::Chara, chara->DF);
    // Without a master row the weapon marks get an empty list instead of a null one.
    m_sEnableWeapon->Init(master ? master->WEAPON : List<Ref<MasterChara::Wpn>>::Empty());
    m_sSkillList->Init(m_sDetail);
    InitDisp();
}

void EquipmentStatus::Change(const Ref<CharaDetail>& equip, const Ref<InventoryInfo>& select) {
    const Items items = PlayerItems();
    // Measured against the character of the last Init, so trying several items in turn does not
    // add up their differences.
    m_sParam->InitDiff(equip, items);
    m_sElementParam->InitDiff(equip, items);
    // The list reads its character from this field, so it is set before the tab is filled again.
    m_sSkillList->m_sChara = equip;
    m_sSkillList->InitTab();
    // Id 0 stands for no item, as after one has been taken off.
    m_sSkillList->SelectEquip(select ? select->ID : 0);
}

void EquipmentStatus::InitDisp() {
    m_sParam->Object()->SetActive(m_eInfoKind == EInfoKind::eNORMAL);
    m_sElementParam->Object()->SetActive(m_eInfoKind == EInfoKind::eELEMENT);
    m_sStatusKind->text = m_eInfoKind == EInfoKind::eNORMAL ? "ステータス" : "属性";
}

void EquipmentStatus::SwitchInfoKind() {
    // Flips between the two pages. The 2 is the number of kinds, and InitDisp labels everything
    // but eNORMAL as elements, so a third kind needs a change in both.
    m_eInfoKind = static_cast<EInfoKind>((static_cast<int>(m_eInfoKind) + 1) % 2);
    InitDisp();
    SystemSound::Play(SystemSound::kSwitch);
}

// --- Cells and rows

void EquipmentSelectItem::Init() {
    // Tries the bound field first, then a bar among the children, even an inactive one, and makes
    // a new bar only when both fail. Later calls find the field set and do nothing.
    if (!m_sItemBar) m_sItemBar = GetInChildren<ItemBar>(Inactive::Include);
    if (!m_sItemBar) m_sItemBar = ItemBar::Create(Object());
}

void EquipmentSelectItem::Init(const Ref<InventoryInfo>& inv, bool now, int charaLevel) {
    Init();
    m_sInventory = inv;
    m_sItemBar->InitDetail(inv, false);
    SetNowEquip(now);
    // The server refuses a piece whose level the member has not reached, so the tile says so before it is chosen.
    const Ref<MasterItem> master = inv && MasterData::Item ? MasterData::Item->Find(inv->DF) : nullptr;
    const int needed = master ? master->EQU_BRD : 0;
    // A level of 0 switches the check off. With a required level of 30, a member at 25 gets the
    // notice and a member at 30 does not. An item without a master row needs 0 and is never
    // marked.
    const bool tooHigh = charaLevel > 0 && needed > charaLevel;
    if (m_goLevelLimitRoot) m_goLevelLimitRoot->SetActive(tooHigh);
    if (tooHigh && m_sLevelLimit) m_sLevelLimit->text = fmt::format("必要Lv{}", needed);
}

void EquipmentSelectItem::SetNowEquip(bool now) {
    m_goNowEquip->SetActive(now);
    if (now) m_sItemBar->SetDisableEquipMark();
}

void EquipmentSelectItem::SetSelect(bool select) {
    m_sItemBar->SetSelect(select);
}

int64_t EquipmentSelectItem::ItemID() const {
    return m_sInventory ? m_sInventory->ID : 0;
}

void EquipmentSelectGrid::CreateList() {
    m_goPrefab->SetActive(false);
    // Counts the cells that exist already, so a second call adds none.
    while (m_vList.Count() < ciITEM_NUM) {
        const auto cell = Util::InstantiateInChildren<EquipmentSelectItem>(m_goPrefab, m_sGrid->Object());
        cell->Object()->SetName(fmt::format("{:02}", m_vList.Count()));
        cell->Init();
        m_vList.Add(cell);
    }
    m_sGrid->LayOut();
}

void EquipmentSelectGrid::Init(const Items& items, int64_t nowID, int charaLevel) {
    for (int i = 0; i < m_vList.Count(); ++i) {
        const bool shown = i < items.Count();
        // The last row is often only partly filled, and rows are reused, so surplus cells are
        // hidden instead of being left with old items.
        m_vList[i]->Object()->SetActive(shown);
        if (shown) m_vList[i]->Init(items[i], items[i]->ID == nowID, charaLevel);
    }
}

void EquipmentSelectGrid::InitSelect(int64_t selectID, int64_t prevID) {
    for (const Handle<EquipmentSelectItem>& cell : m_vList) {
        // A hidden cell still holds the item of an earlier use and could match by mistake.
        if (!cell->Object()->IsActive()) continue;
        // Two different marks: `selectID` is the current try, `prevID` what the slot held when the
        // list was opened. After a tap they usually sit on different tiles.
        cell->SetSelect(cell->ItemID() == selectID);
        cell->SetNowEquip(cell->ItemID() == prevID);
    }
}

// --- The list

ECategory EquipmentSelect::GetSelectCategory(int part) {
    switch (static_cast<EEquipPart>(part)) {
        case EEquipPart::eSHILED: return ECategory::eSHIELD;
        case EEquipPart::eHELM: return ECategory::eHELM;
        case EEquipPart::eARMOR: return ECategory::eARMOR;
        case EEquipPart::eACC1:
        case EEquipPart::eACC2:
        case EEquipPart::eACC3: return ECategory::eACCESSORY;
        // Sub slots pass their index through here as well, but GetSortPrefix ignores the resulting
        // category for them.
        default: return ECategory::eWEAPON;
    }
}

Ref<EquipData> EquipmentSelect::GetEquipData() const {
    // Reads m_sEditData anew at each call. TryMain replaces that object, so a set fetched before
    // the replacement would belong to the old copy.
    return m_bVisualMode ? m_sEditData->CD_EQU : m_sEditData->EQU;
}

int64_t EquipmentSelect::SlotID() const {
    // Sub slots have their own numbering, so the kind has to be checked before m_iPart may be read
    // as an EEquipPart.
    if (m_eKind == EEquipKind::eSUB) return m_sEditData->GetSubEquip(m_iPart);
    return GetEquipData()->Get(static_cast<EEquipPart>(m_iPart));
}

void EquipmentSelect::Init(EEquipKind kind, int part, const Ref<CharaDetail>& chara, const Ref<InventoryInfo>& select,
                           const Items& enableList, const Items& equiped, bool visualMode) {
    m_bVisualMode = visualMode;
    m_sEditData = chara->Clone();
    m_sPrevData = chara->Clone();
    // GetEquipData returns this set in visual mode and its callers use it unchecked, so a
    // character without one gets an empty set in both copies.
    if (!m_sEditData->CD_EQU) m_sEditData->CD_EQU = m_sPrevData->CD_EQU = MakeRef<EquipData>();
    m_sNowItem = select;
    m_eKind = kind;
    m_iPart = part;
    m_sWeaponMaster = nullptr;
    m_eWeaponKind = ESubCategory::eWEAPON_START;

    // Taken from the worn set even in visual mode, because the real weapon decides which looks are
    // possible.
    const int64_t mainWeapon = chara->EQU->GetArray()[0];
    if (const Ref<InventoryInfo> weapon = FindIn(enableList, mainWeapon)) {
        m_sWeaponMaster = RowOf(weapon);
        if (m_sWeaponMaster) m_eWeaponKind = m_sWeaponMaster->GEN;
    }
    m_vEnableList = enableList;
    if (kind == EEquipKind::eMAIN && part == static_cast<int>(EEquipPart::eWEAPON) && visualMode) {
        // A weapon's look must be of the same kind as the worn weapon and must not be that weapon
        // itself. With a sword worn, only other swords remain; with no weapon, or one that is not
        // in `enableList`, the list is empty.
        m_vEnableList = !m_sWeaponMaster ? Items::Empty() : m_vEnableList.FindAll([&](const Ref<InventoryInfo>& item) {
            const Ref<MasterItem> row = RowOf(item);
            return row && row->GEN == m_eWeaponKind && item->ID != mainWeapon;
        });
    }
    // Keeps items that no character holds (EC 0) and those of this one. For a character with DF 7,
    // items with EC 0 or 7 stay and one with EC 9 is dropped.
    m_vEnableList =
        m_vEnableList.FindAll([&](const Ref<InventoryInfo>& item) { return item->EC == 0 || item->EC == chara->DF; });
    m_vEquiped = equiped;
    // The model and the equip check look items up in this list. It needs the worn pieces of the
    // other slots as well as the candidates, since a try combines both.
    m_vEquiped.AddRange(m_vEnableList);
    m_eNowCategory = GetSelectCategory(part);
    // Noted before any try. From here on it marks what the slot held on opening, while SlotID
    // follows the edits.
    m_iPrevInventoryID = SlotID();

    // The order matters: MakeDispList sorts through the bar that LoadSort sets up, and MarkRows
    // reaches only rows that CreateList has made active.
    LoadSort();
    MakeDispList();
    CreateList();
    MarkRows(select ? select->ID : 0);
    m_sStatus->SkillList()->SelectEquip(m_iPrevInventoryID);
}

ESortKind EquipmentSelect::GetDefaultSortKind() const {
    if (m_eKind == EEquipKind::eSUB || m_iPart == static_cast<int>(EEquipPart::eWEAPON)) return ESortKind::eATK;
    return ESortKind::eDEF;
}

std::string EquipmentSelect::GetSortPrefix() const {
    const std::string name =
        m_eKind == EEquipKind::eSUB ? std::string(EnumName(EEquipKind::eSUB)) : std::string(EnumName(m_eNowCategory));
    // Character and category are both in the key, so each pair has its own sort setting. The three
    // accessory slots share one category and therefore one setting.
    return fmt::format("{}{}{}", SORT_PREFIX, name, m_sPrevData->DF);
}

List<ESortKind> EquipmentSelect::Sorts() const {
    using enum ESortKind;
    // A sub slot takes every category, so attack and defence are both offered; a main slot gets
    // only the pair that suits it.
    if (m_eKind == EEquipKind::eSUB) return {eNO, eNAME, eATK, eATK_M, eDEF, eDEF_M, eSPD, eQUALITY, eLEVEL};
    const bool weapon = m_iPart == static_cast<int>(EEquipPart::eWEAPON);
    return {eNO,
            eNAME,
            weapon ? eATK : eDEF,
            weapon ? eATK_M : eDEF_M,
            eQUALITY,
            eLEVEL,
            eELEMENT_FIRE,
            eELEMENT_WATER,
            eELEMENT_EARTH,
            eELEMENT_WIND,
            eELEMENT_LIGHT,
            eELEMENT_DARK};
}

List<EFilterKind> EquipmentSelect::Filters() const {
    List<EFilterKind> filters{EFilterKind::eALL, EFilterKind::eSPECIAL_SKILL, EFilterKind::eSPECIAL_SKILL_NONE};
    if (m_eKind == EEquipKind::eSUB) return filters;
    if (m_iPart == static_cast<int>(EEquipPart::eWEAPON)) {
        const Ref<MasterChara> master = FindRow(MasterData::Chara, m_sPrevData->DF);
        const auto add = [&](EFilterKind kind) {
            // A character may list several weapon entries that lead to the same filter, and each
            // filter should be offered once.
            if (!filters.Contains(kind)) filters.Add(kind);
        };
        for (const Ref<MasterChara::Wpn>& weapon : master ? master->WEAPON : List<Ref<MasterChara::Wpn>>::Empty()) {
            const EFilterKind kind = WeaponFilterOf(weapon->GEN);
            // A kind without a filter of its own opens all five weapon filters. A character with
            // sword and bow gets just those two, after the three general ones and before the six
            // elements.
            if (kind != EFilterKind::eALL) {
                add(kind);
                continue;
            }
            for (const EFilterKind each :
                 {EFilterKind::eSWORD, EFilterKind::eMACE, EFilterKind::eROD, EFilterKind::eBOW, EFilterKind::eLANCE})
                add(each);
        }
    }
    // Relies on weapon and shield having the lowest EEquipPart values; only these two get the
    // element filters.
    if (m_iPart <= static_cast<int>(EEquipPart::eSHILED)) filters.AddRange(kElementFilters);
    return filters;
}

void EquipmentSelect::LoadSort() {
    m_sSortBar->Init(GetSortPrefix(), Sorts(), Filters(), {this, &EquipmentSelect::OnSortDecide}, GetDefaultSortKind(),
                     EOrder::eDESC);
}

void EquipmentSelect::MakeDispList() {
    // Splits the sorted list in two: free items first, then those worn in a main or sub set, each
    // group still in sorted order. The item in the slot then moves to the front. Sorted as A
    // (worn), B, C (worn, in this slot), D, the list becomes B, D, A, C and finally C, B, D, A.
    const Items sorted = m_sSortBar->Apply(m_vEnableList);
    const auto isWorn = [](const Ref<InventoryInfo>& item) { return item->EC > 0 || item->SUB() > 0; };
    m_vDispList = sorted.FindAll([&](const auto& item) { return !isWorn(item); });
    m_vDispList.AddRange(sorted.FindAll(isWorn));
    const int64_t now = SlotID();
    if (const int index = m_vDispList.FindIndex([now](const auto& item) { return now > 0 && item->ID == now; });
        index > 0) {
        const Ref<InventoryInfo> first = m_vDispList[index];
        m_vDispList.RemoveAt(index);
        m_vDispList.Insert(0, first);
    }
    // Rounds up, so a partly filled row counts too: with 5 cells a row, 11 items give (11 + 4) / 5
    // = 3 rows, and no items give 0.
    m_iItemNum = (m_vDispList.Count() + EquipmentSelectGrid::ciITEM_NUM - 1) / EquipmentSelectGrid::ciITEM_NUM;
}

bool EquipmentSelect::CreatePrefab() {
    if (!UIWrapListBase::CreatePrefab()) return false;
    for (const Handle<SceneObject>& row : m_vPrefabList) {
        const Handle<EquipmentSelectGrid> grid = row->Get<EquipmentSelectGrid>();
        grid->CreateList();
        for (const Handle<EquipmentSelectItem>& cell : grid->Cells()) {
            // Bound once per cell, although the cells show changing items while scrolling. The
            // handlers therefore ask the bar for its present item.
            cell->Bar()->InitSelectEvent({this, &EquipmentSelect::OnSelectEquip});
            cell->Bar()->InitDetailEvent({this, &EquipmentSelect::OnDetailItem});
        }
    }
    return true;
}

void EquipmentSelect::InitItem(int index, Handle<SceneObject> target) {
    const int first = index * EquipmentSelectGrid::ciITEM_NUM;
    // Clipped to the list, as the last row may be short. With 5 cells a row and 12 items, row 2
    // runs from 10 up to, but not including, 12.
    const int last = std::min(first + EquipmentSelectGrid::ciITEM_NUM, m_vDispList.Count());
    Items cells = Items::Empty();
    for (int i = first; i < last; ++i) cells.Add(m_vDispList[i]);
    const Handle<EquipmentSelectGrid> grid = target->Get<EquipmentSelectGrid>();
    const int64_t now = SlotID();
    // The looks may wear anything; the main and sub sets only what the member's level allows.
    const int level = !m_bVisualMode && m_sEditData && m_sEditData->STT ? m_sEditData->STT->LV : 0;
    grid->Init(cells, now, level);
    // Has to follow the grid's Init, which sets the items and the active cells that it reads. It
    // also moves the "now" mark from the edited item, set just before, to the one from the
    // opening.
    grid->InitSelect(now, m_iPrevInventoryID);
}

void EquipmentSelect::MarkRows(int64_t selectID) {
    // Reaches only the rows in use at the moment; a row that scrolls in later gets its marks from
    // InitItem.
    for (const Handle<SceneObject>& row : m_vPrefabList)
        if (row->IsActive()) row->Get<EquipmentSelectGrid>()->InitSelect(selectID, m_iPrevInventoryID);
}

void EquipmentSelect::OnSelectEquip(Handle<ItemBar> bar) {
    InitEquipStatus(bar->Info());
}

void EquipmentSelect::InitEquipStatus(const Ref<InventoryInfo>& item) {
    if (!item) return;
    if (m_eKind == EEquipKind::eSUB)
        TrySub(item);
    else
        TryMain(item);
}

void EquipmentSelect::TrySub(const Ref<InventoryInfo>& item) {
    const int slot = m_iPart;
    const bool inSlot = m_sEditData->GetSubEquip(slot) == item->ID;
    Ref<InventoryInfo> selected;
    if (inSlot) {
        // Choosing an item of the main set took it out of there. Taking it off the sub slot
        // restores the saved copy first, so the main set gets it back.
        if (m_sPrevData->EQU->IsEquiped(item->ID)) m_sEditData = m_sPrevData->Clone();
        m_sEditData->SetSubEquip(slot, nullptr);
        SystemSound::Play(SystemSound::kClose);
    } else {
        // Each choice starts from the saved copy, so whatever the previous try moved out of its
        // place is put back.
        m_sEditData = m_sPrevData->Clone();
        const bool inOtherSub =
            m_sEditData->SUB.Exists([&](const Ref<SubEquip>& sub) { return sub && sub->ID == item->ID; });
        // An item can be in one place only, so it leaves its old one before it enters this slot.
        // The search goes through the other sub slots, the main set and the looks, and stops at
        // the first hit.
        if (inOtherSub)
            m_sEditData->RemoveSubEquip(item->ID);
        else if (m_sPrevData->EQU->IsEquiped(item->ID))
            m_sEditData->RemoveMainEquip(item->ID);
        else if (m_sPrevData->CD_EQU && m_sPrevData->CD_EQU->IsEquiped(item->ID))
            m_sEditData->RemoveVisualEquip(item->ID);
        m_sEditData->SetSubEquip(slot, item);
        selected = item;
        SystemSound::Play(SystemSound::kPress);
    }
    m_sStatus->Change(m_sEditData, selected);
    m_sVisual->Init(m_sEditData);
    // Read back from the edited copy: the chosen item's id, or 0 after a removal, which clears the
    // selection.
    MarkRows(m_sEditData->GetSubEquip(slot));
}

void EquipmentSelect::TryMain(const Ref<InventoryInfo>& item) {
    const auto part = static_cast<EEquipPart>(m_iPart);
    Ref<InventoryInfo> selected;
    // A tap on the item already in the slot takes it off.
    if (GetEquipData()->Get(part) == item->ID) {
        GetEquipData()->Set(part, 0);
        // Choosing an item had turned its display switch on; the switches return to their state on
        // opening.
        if (m_bVisualMode) m_sEditData->CD_V = m_sPrevData->CD_V;
        SystemSound::Play(SystemSound::kClose);
    } else {
        m_sEditData = m_sPrevData->Clone();
        if (!m_sEditData->CD_EQU) m_sEditData->CD_EQU = MakeRef<EquipData>();
        // Fetched only now, after m_sEditData has been replaced; an earlier reference would edit
        // the discarded copy.
        const Ref<EquipData> set = GetEquipData();
        // Frees any other slot of this set that has the item. An accessory in eACC1 that is chosen
        // for eACC3 leaves eACC1 at 0 and does not count twice.
        for (int slot = 0; slot < static_cast<int>(EEquipPart::eNUM); ++slot)
            if (set->Get(static_cast<EEquipPart>(slot)) == item->ID) set->Set(static_cast<EEquipPart>(slot), 0);
        set->Set(part, item->ID);
        if (m_bVisualMode) {
            List<int>& flags = m_sEditData->CD_V;
            // The saved flags may be fewer than the visual parts. Padding with 0 makes the index
            // below valid and leaves the added parts switched off.
            if (flags.Count() < static_cast<int>(EEquipVisualPart::eNUM))
                flags.resize(static_cast<int>(EEquipVisualPart::eNUM), 0);
            flags[static_cast<int>(VisualPartOf(part, RowOf(item)))] = 1;
        }
        selected = item;
        SystemSound::Play(SystemSound::kPress);
    }
    bool cannot = false;
    // A new piece can rule out others in the set. This runs before the three displays are
    // refreshed, so model, status and switches all show the same corrected set.
    m_sEditData = GameUtil::RemoveCannotEquip(m_sEditData, m_vEquiped, cannot);
    // Without force, a try that does not alter the looks leaves the model as it is.
    m_sModel->Init(GameUtil::ConvertFromCharaDetail(m_sEditData, m_vEquiped), false);
    m_sStatus->Change(m_sEditData, selected);
    m_sVisual->Init(m_sEditData);
    // Asks the slot again instead of using the tapped item, because the check above may have
    // changed the set.
    MarkRows(GetEquipData()->Get(part));
}

void EquipmentSelect::OnDetailItem(Handle<ItemBar> bar) {
    if (bar->Info()) ItemDetailWindow::Create(m_trDetailRoot)->Init(bar->Info(), nullptr, false);
}

void EquipmentSelect::OnSortDecide() {
    MakeDispList();
    CreateList();
    // Marks the current try and not the item from the opening, so a new sort order keeps the
    // player's choice.
    MarkRows(SlotID());
}

// --- An item's skills

void EquipmentSelectInfo::Init(const Ref<InventoryInfo>& inv) {
    // Everything is cleared first, so an empty slot leaves a blank panel and nothing stays from
    // the item before.
    m_sSpecialSkill->Object()->SetActive(false);
    m_goSpecialSkillNone->SetActive(false);
    m_sSkillList->Object()->SetActive(false);
    m_sSpecialSkillMark->Init(nullptr);
    if (!inv) return;
    const Ref<MasterItem> row = RowOf(inv);
    m_sSkillList->Object()->SetActive(true);
    // The skills depend on the item's quality as well as on its master row; without a row the list
    // is empty.
    m_sSkillList->Init(row ? row->GetSkillList(inv->QTY) : List<Ref<ActiveSkill>>::Empty());
    const Ref<ActiveSkill> trait = inv->TRT > 0 ? FindSkill(inv->TRT) : nullptr;
    // Shown both when the item has no trait and when its trait id finds no skill.
    m_goSpecialSkillNone->SetActive(!trait);
    m_sSpecialSkillMark->Init(trait);
    if (trait) m_sSpecialSkill->Init(trait);
}
