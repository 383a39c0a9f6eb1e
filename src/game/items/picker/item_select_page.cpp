/*
 * Fills one page of the item picker, either with a row for each single item or with a tile for
 * each kind. Both sorts of entry sit under one grid and are kept for reuse: ShowEntries makes the
 * lacking ones and hides the surplus, and the page's Init methods then fill those in view. Rows
 * are matched to the selection by item id and tiles by DF, and the marks can be refreshed without
 * filling the page again.
 */
#include "game/items/picker/item_select_page.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/util.h"
#include "game/items/row/item_look.h"
#include "game/tutorial/tutorial_button.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/widgets/ui_long_tap_button.h"

COMPONENT(ItemSelectPageKindItem, Component,
          FIELDS(m_goSelectMark, m_txItemPicture, m_goQualityRoot, m_agoQuality, m_sCount, m_sSelectButton))
COMPONENT(ItemSelectPage, Component, FIELDS(m_goKindPrefab, m_sGrid))
COMPONENT(ItemSelectItemBase, Component,
          FIELDS(m_trItemBarRoot, m_sSelectMark, m_sBackground, m_goNewIcon, m_sDetailButton))

namespace {

using Item = Ref<InventoryInfo>;

// The item that the tutorial has the player put into a slot.
constexpr int kTutorialItem = 10350001;

// Compares ids, so another InventoryInfo object for the same item still counts.
bool Holds(const InventoryList::Items& selection, const Item& item) {
    return selection.Exists([&](const Item& selected) { return selected->ID == item->ID; });
}

}  // namespace

void ItemSelectPageKindItem::Init(int df, const InventoryList::Items& list) {
    m_iDF = df;
    // Tiles are reused, so one that carried the tutorial's name for another kind has it cleared
    // here.
    if (df == kTutorialItem && !Tutorial::IsDone(eTutorial::Main13_ManualItem))
        m_sSelectButton->Object()->GetOrAdd<TutorialButton>()->SetDummyName("Jellyball_Btn");
    else if (const Handle<TutorialButton> recycled = m_sSelectButton->Get<TutorialButton>())
        recycled->SetDummyName("");

    SetSelect(false);
    m_goQualityRoot->SetActive(true);
    for (const Handle<SceneObject> marker : m_agoQuality) marker->SetActive(false);
    for (const Item& item : list) {
        const int grade = static_cast<int>(GameUtil::GetQualityRank(item->QTY));
        // Rank 3 lights the marker at index 2; a rank without a marker lights none, and several
        // items of one rank share theirs.
        if (const Handle<SceneObject> marker = m_agoQuality.At(grade - 1)) marker->SetActive(true);
    }
    m_sCount->Object()->SetActive(true);
    m_sCount->text = std::to_string(list.Count());
    ItemLook::ShowIcon(df, m_txItemPicture);
}

Ref<MasterItem> ItemSelectPageKindItem::Master() const {
    return MasterData::Item->Load(m_iDF);
}

void ItemSelectPage::ShowEntries(int rows, int tiles) {
    while (m_vInventoryList.Count() < rows) m_vInventoryList.Add(ItemBar::Create(m_sGrid->Object()));
    while (m_vKindList.Count() < tiles)
        m_vKindList.Add(Util::InstantiateInChildren<ItemSelectPageKindItem>(m_goKindPrefab, m_sGrid->Object()));
    // Going from 20 rows to 5 keeps all 20 and hides 15.
    for (int i = 0; i < m_vInventoryList.Count(); ++i) m_vInventoryList[i]->Object()->SetActive(i < rows);
    for (int i = 0; i < m_vKindList.Count(); ++i) m_vKindList[i]->Object()->SetActive(i < tiles);
    m_sGrid->LayOut();
}

void ItemSelectPage::InitInventory(const Items& list, const Items& selection, ItemBarEvent selectEvent,
                                   ItemBarEvent detailEvent) {
    ShowEntries(list.Count(), 0);
    for (int i = 0; i < list.Count(); ++i) {
        const Handle<ItemBar> row = m_vInventoryList[i];
        row->Object()->SetName(fmt::format("ID{}", list[i]->ID));
        row->InitDetailDisplayStorage(list[i], false);
        row->InitDetailEvent(detailEvent);
        row->InitSelectEvent(selectEvent);
        // An equipped item stays listed but can't be chosen.
        row->SetEnableSelect(!list[i]->IsEquip());
        row->SetSelect(Holds(selection, list[i]));
    }
}

void ItemSelectPage::InitKind(const List<int>& kinds, const Items& list, const List<int>& selected) {
    ShowEntries(0, kinds.Count());
    for (int i = 0; i < kinds.Count(); ++i) {
        m_vKindList[i]->Object()->SetName(fmt::format("Kind{}", kinds[i]));
        // A kind with no item in the list gets a count of 0 and no quality marker.
        m_vKindList[i]->Init(kinds[i], list.FindAll([&](const Item& item) { return item->DF == kinds[i]; }));
    }
    // Must follow the loop, because each tile's Init clears its mark.
    UpdateSelectKind(selected);
}

void ItemSelectPage::UpdateSelect(const Items& selection) {
    for (const Handle<ItemBar> row : m_vInventoryList) row->SetSelect(Holds(selection, row->Info()));
    // Picking one item marks the tile of its kind, even if others of that kind are not picked.
    UpdateSelectKind(selection.Map([](const Item& item) { return item->DF; }));
}

void ItemSelectPage::UpdateSelectKind(const List<int>& ids) {
    // Tiles whose kind is not in `ids` lose their mark, so the list has to be the complete
    // selection.
    for (const Handle<ItemSelectPageKindItem> tile : m_vKindList) tile->SetSelect(ids.Contains(tile->DF()));
}

void ItemSelectItemBase::SetSelect(bool select) {
    m_bSelect = select;
    m_sSelectMark->color = Color::FromRgb(select ? 0x04ffc0 : 0xa1726b);
    m_sBackground->color = select ? Color::FromRgb(0xbcfff9) : Color::White();
}
