/*
 * Keeps the chosen order, sort key and reward filter, and lets the player change them in one
 * window with two roots. InitSort and InitFilter each show one root and set its toggles from the
 * current choice before opening. The toggle handlers change the stored choice at once, so closing
 * does not undo anything; the close callback only tells that the choice can be read. Refresh
 * restores the defaults without touching the toggles, which the next InitSort or InitFilter brings
 * into line.
 */
#include "game/shop/ether_shop_sort_filter_dialog.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "game/core/rules/game_util.h"
#include "game/ui/system_sound.h"

COMPONENT(EtherShopSortFilterDialog, UIWindowBase,
          FIELDS(m_vSortToggle, m_vOrderToggle, m_vRewardFilterToggle, m_goSortRoot, m_goFilterRoot, m_sTitle,
                 m_sRewardFilterAllButtonLabel),
          METHODS(OnClose, OnChangeSortKind, OnChangeOrderKind, OnChangeRewardFilterKind, OnClickRewardFilterKindAll))

namespace {

constexpr int kAll = static_cast<int>(ERewardTypeKind::eETHER_SHOP_ALL);

// The mask drops bits outside kAll, and the comparison asks for each bit inside it. If kAll were
// 7, a kind of 5 would give 5 and fail, while 15 would give 7 and pass.
bool HasAll(ERewardTypeKind kind) {
    return (static_cast<int>(kind) & kAll) == kAll;
}

}  // namespace

void EtherShopSortFilterDialog::OnWake() {
    Object()->SetLayerRecursively(kLayer);
}

void EtherShopSortFilterDialog::Refresh() {
    m_eOrderKind = EOrder::eASC;
    m_eSortKind = EEtherShopSort::eDF;
    m_eRewardFilterKind = ERewardTypeKind::eETHER_SHOP_ALL;
    UpdateAllButtonLabel();
}

void EtherShopSortFilterDialog::InitSort(Callback<> onClose) {
    m_sOnCloseEvent = std::move(onClose);
    // The list's own order is by id; the dialog offers only its other orders.
    if (m_eSortKind == EEtherShopSort::eDF) m_eSortKind = EEtherShopSort::ePRODUCT_NAME;
    GameUtil::InitToggle(m_vOrderToggle, static_cast<int>(m_eOrderKind));
    GameUtil::InitToggle(m_vSortToggle, static_cast<int>(m_eSortKind));
    m_sTitle->text = "並べ替え";
    m_goSortRoot->SetActive(true);
    m_goFilterRoot->SetActive(false);
    Bringin();
}

void EtherShopSortFilterDialog::InitFilter(Callback<> onClose) {
    m_sOnCloseEvent = std::move(onClose);
    GameUtil::InitBitFieldToggle(m_vRewardFilterToggle, static_cast<int>(m_eRewardFilterKind));
    m_sTitle->text = "絞り込み";
    m_goSortRoot->SetActive(false);
    m_goFilterRoot->SetActive(true);
    UpdateAllButtonLabel();
    Bringin();
}

void EtherShopSortFilterDialog::OnClose() {
    // A call on a window that is already inactive must not run the callback again.
    if (!Object()->IsActive()) return;
    m_goSortRoot->SetActive(false);
    m_goFilterRoot->SetActive(false);
    if (m_sOnCloseEvent) m_sOnCloseEvent();
    UIWindowBase::OnClose();
}

void EtherShopSortFilterDialog::OnChangeSortKind(Handle<Toggle> toggle) {
    // The toggle's position in the list is the enum value, so the list must follow the enum:
    // position 0 is ePRODUCT_NAME and 1 is eETHER. A negative index leaves the choice as it was.
    const int index = GameUtil::SearchToggleOrder(m_vSortToggle, toggle);
    if (index >= 0) m_eSortKind = static_cast<EEtherShopSort>(index);
    SystemSound::Play(SystemSound::kSwitch);
}

void EtherShopSortFilterDialog::OnChangeOrderKind(Handle<Toggle> toggle) {
    const int index = GameUtil::SearchToggleOrder(m_vOrderToggle, toggle);
    if (index >= 0) m_eOrderKind = static_cast<EOrder>(index);
    SystemSound::Play(SystemSound::kSwitch);
}

void EtherShopSortFilterDialog::OnChangeRewardFilterKind(Handle<Toggle> toggle) {
    // Position n stands for bit n, and the xor flips it: position 2 turns 7 into 3, and the next
    // press turns 3 back into 7. The toggle's own state is not read, so this has to run exactly
    // once for each change.
    const int index = GameUtil::SearchToggleOrder(m_vRewardFilterToggle, toggle);
    if (index >= 0)
        m_eRewardFilterKind = static_cast<ERewardTypeKind>(static_cast<int>(m_eRewardFilterKind) ^ (1 << index));
    SystemSound::Play(SystemSound::kSwitch);
    UpdateAllButtonLabel();
}

void EtherShopSortFilterDialog::OnClickRewardFilterKindAll() {
    // A partial choice counts as not all, so the first press completes it and the second clears
    // it.
    m_eRewardFilterKind = HasAll(m_eRewardFilterKind) ? ERewardTypeKind::eNONE : ERewardTypeKind::eETHER_SHOP_ALL;
    GameUtil::InitBitFieldToggle(m_vRewardFilterToggle, static_cast<int>(m_eRewardFilterKind));
    SystemSound::Play(SystemSound::kSwitch);
    UpdateAllButtonLabel();
}

void EtherShopSortFilterDialog::UpdateAllButtonLabel() {
    // The label names what the next press will do: 全解除 clears the whole choice, 全選択 selects
    // everything.
    if (m_sRewardFilterAllButtonLabel)
        m_sRewardFilterAllButtonLabel->text = HasAll(m_eRewardFilterKind) ? "全解除" : "全選択";
}
