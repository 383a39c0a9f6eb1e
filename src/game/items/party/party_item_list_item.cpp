/*
 * Fills one slot of the battle items, either numbered for use by hand or labelled with a category
 * for automatic use. InitManual and InitAuto switch between the two headers and then share Init,
 * which shows the item or the empty mark. A row can be filled again: Init replaces the data and
 * reuses the tile that it made the first time.
 */
#include "game/items/party/party_item_list_item.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_item.h"
#include "game/items/row/item_look.h"
#include "game/net/schema/party.h"
#include "game/tutorial/tutorial_button.h"
#include "game/tutorial/tutorial_manager.h"

COMPONENT(PartyItemListItem, Component,
          FIELDS(m_goNone, m_trItemBarRoot, m_sItemName, m_sHaveCount, m_sAlterButton, m_goEnableAlterMark,
                 m_sSelectButton, m_trManualInfoRoot, m_sIndex, m_trAutoInfoRoot, m_sCategoryIcon, m_sCategoryName))

namespace {

struct AutoKind {
    const char* name = "";
    int icon = 0;
    ECategory category = ECategory::eNONE;
};

AutoKind AutoKindOf(int kind) {
    static const List<AutoKind> kKinds{
        {"攻撃", 2, ECategory::eBOMB}, {"回復", 1, ECategory::eRECOVERY}, {"補助", 3, ECategory::eSUPPORT}};
    // Kinds count from 1, so kind 2 reads index 1, recovery with icon 1. Outside 1 to 3 the
    // defaults of AutoKind come back: no name, icon 0 and eNONE.
    return kKinds.At(kind - 1);
}

}  // namespace

ECategory PartyItemListItem::GetCategory(int kind) {
    return AutoKindOf(kind).category;
}

std::string PartyItemListItem::GetCategoryIcon(int kind) {
    const int icon = AutoKindOf(kind).icon;
    // Kind 1 has icon 2 and gives icon_item_category2_0002; icon 0 stands for an unknown kind and
    // gives no sprite name.
    return icon == 0 ? "" : fmt::format("icon_item_category2_{:04}", icon);
}

std::string PartyItemListItem::GetCategoryName(int kind) {
    return AutoKindOf(kind).name;
}

int PartyItemListItem::Count() const {
    return m_sData ? m_sData->CNT : 0;
}

void PartyItemListItem::InitManual(int no, Ref<PartyItemData> data, int have, EAlterState state,
                                   ItemBarEvent detailEvent) {
    // Just the first slot is a target of the tutorial, and only until that step is done.
    if (no == 1 && !Tutorial::IsDone(eTutorial::Main13_ManualItem))
        m_sSelectButton->Object()->GetOrAdd<TutorialButton>()->SetDummyName("ManualItem_Btn");
    m_iNO = no;
    m_trManualInfoRoot->SetActive(true);
    m_trAutoInfoRoot->SetActive(false);
    m_sIndex->text = std::to_string(no);
    Init(std::move(data), have, state, std::move(detailEvent));
}

void PartyItemListItem::InitAuto(int kind, Ref<PartyItemData> data, int have, EAlterState state,
                                 ItemBarEvent detailEvent) {
    m_iNO = kind;
    m_trManualInfoRoot->SetActive(false);
    m_trAutoInfoRoot->SetActive(true);
    m_sCategoryIcon->sprite = GetCategoryIcon(kind);
    m_sCategoryName->text = GetCategoryName(kind);
    Init(std::move(data), have, state, std::move(detailEvent));
}

void PartyItemListItem::Init(Ref<PartyItemData> data, int have, EAlterState state, ItemBarEvent detailEvent) {
    m_sData = std::move(data);
    // Null data and a DF of 0 both count as an empty slot.
    m_iItemID = m_sData ? m_sData->DF : 0;
    const bool filled = m_iItemID != 0;

    if (!m_sDetail) m_sDetail = ItemBar::Create(m_trItemBarRoot);
    m_sDetail->Object()->SetActive(filled);
    m_goNone->SetActive(!filled);
    if (filled) {
        m_sDetail->Init(m_iItemID, 0);
        // A slot is set to a kind: battle takes the lowest quality held when it comes, which may differ from battle to
        // battle, so the tile shows none of its own.
        m_sDetail->HideQuality();
    }
    m_sDetail->SetEnableLongTap(true);
    m_sDetail->InitDetailEvent(std::move(detailEvent));
    // The tile lies on the slot's button.
    m_sDetail->InitSelectEvent({m_sSelectButton, &Button::Click});

    // An empty slot asks for no master data, and its text is cleared so that a refilled row
    // doesn't keep the last name.
    m_sItemName->text = filled ? ItemLook::Master(m_iItemID)->NAME : Text();
    m_sHaveCount->text = std::to_string(have);
    m_goEnableAlterMark->SetActive(state == EAlterState::eDISABLE);
    m_sAlterButton->Object()->SetActive(false);
}
