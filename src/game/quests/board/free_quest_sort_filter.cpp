/*
 * Holds the player's sort and filter choice for the free quests and keeps the toggles and button
 * labels in step with it. Sort order and sort kind are single choices stored as a toggle's index,
 * while the three filters are bit fields with one bit for each toggle. ResetInfo sets the values
 * without touching the toggles; Init brings the toggles into line before the dialog comes in.
 * Closing runs the callback, which can read the choice through the getters.
 */
#include "game/quests/board/free_quest_sort_filter.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "game/core/rules/game_util.h"
#include "game/ui/system_sound.h"

COMPONENT(FreeQuestListSortFilterDialog, UIWindowBase,
          FIELDS(m_vOrderToggle, m_vSortToggle, m_vRewardFilterToggle, m_vQuestTypeFilterToggle,
                 m_vConditionFilterToggle, m_sRewardFilterAllButton, m_sQuestTypeFilterAllButton,
                 m_sConditionFilterAllButton),
          METHODS(OnClose, OnChangeSortOrder, OnChangeSortKind, OnChangeRewardFilterKind, OnChangeQuestTypeFilterKind,
                  OnChangeConditionFilterKind, OnClickRewarFilterKindAll, OnClickQuestTypeFilterKindAll,
                  OnClickConditionFilterKind))

namespace {

// The ALL values serve as bit masks here: a filter is full when it holds every bit of its mask.
constexpr int kRewardAll = static_cast<int>(ERewardTypeKind::eFREE_QUEST_ALL);
constexpr int kTypeAll = static_cast<int>(EQuestTypeFilterKind::eFREE_QUEST_ALL);
constexpr int kConditionAll = static_cast<int>(EQuestConditionKind::eFREE_QUEST_ALL);

bool HasAll(int value, int mask) {
    // Bits outside the mask are ignored. With a mask of 7, a value of 5 is not full, since 5 & 7
    // gives 5.
    return (value & mask) == mask;
}

const char* AllText(int value, int mask) {
    // The text names what the next tap does, by the same test that SelectAll uses, so the two
    // agree.
    return HasAll(value, mask) ? "全解除" : "全選択";
}

// Flips the tapped toggle's bit.
template <class Kind>
void Flip(Kind& kind, const List<Handle<Toggle>>& toggles, Handle<Toggle> toggle) {
    const int index = GameUtil::SearchToggleOrder(toggles, toggle);
    // A toggle outside the list gives a negative index and changes nothing. The third toggle has
    // index 2 and flips 4, so 7 becomes 3. The toggles must therefore lie in the bit order of the
    // enum.
    if (index >= 0) kind = static_cast<Kind>(static_cast<int>(kind) ^ (1 << index));
}

// All off when all are on, else all on.
template <class Kind>
void SelectAll(Kind& kind, int mask, const List<Handle<Toggle>>& toggles) {
    // A partly set filter is filled first: with a mask of 7, a value of 5 becomes 7, and the next
    // tap gives 0.
    kind = static_cast<Kind>(HasAll(static_cast<int>(kind), mask) ? 0 : mask);
    GameUtil::InitBitFieldToggle(toggles, static_cast<int>(kind));
}

}  // namespace

void FreeQuestListSortFilterDialog::ResetInfo() {
    m_eOrderKind = EOrder::eASC;
    m_eSortKind = EFreeQuestSort::eRWD_ETHER;
    m_eRewardFilterKind = ERewardTypeKind::eFREE_QUEST_ALL;
    m_eQuestTypeFilterKind = EQuestTypeFilterKind::eFREE_QUEST_ALL;
    m_eConditionFilterKind = EQuestConditionKind::eFREE_QUEST_ALL;
    UpdateAllButtunState();
}

void FreeQuestListSortFilterDialog::Init(Callback<> onCloseEvent) {
    m_sOnCloseEvent = std::move(onCloseEvent);
    // ResetInfo may have changed the values since the last showing, so the toggles are set from
    // them again.
    InitAllToggle();
    UpdateAllButtunState();
    Bringin();
}

void FreeQuestListSortFilterDialog::OnClose() {
    // Runs before the base class closes the window, while the choice is final.
    if (m_sOnCloseEvent) m_sOnCloseEvent();
    UIWindowBase::OnClose();
}

void FreeQuestListSortFilterDialog::InitAllToggle() {
    GameUtil::InitToggle(m_vOrderToggle, static_cast<int>(m_eOrderKind));
    GameUtil::InitToggle(m_vSortToggle, static_cast<int>(m_eSortKind));
    GameUtil::InitBitFieldToggle(m_vRewardFilterToggle, static_cast<int>(m_eRewardFilterKind));
    GameUtil::InitBitFieldToggle(m_vQuestTypeFilterToggle, static_cast<int>(m_eQuestTypeFilterKind));
    GameUtil::InitBitFieldToggle(m_vConditionFilterToggle, static_cast<int>(m_eConditionFilterKind));
}

void FreeQuestListSortFilterDialog::UpdateAllButtunState() {
    if (m_sRewardFilterAllButton)
        m_sRewardFilterAllButton->text = AllText(static_cast<int>(m_eRewardFilterKind), kRewardAll);
    if (m_sQuestTypeFilterAllButton)
        m_sQuestTypeFilterAllButton->text = AllText(static_cast<int>(m_eQuestTypeFilterKind), kTypeAll);
    if (m_sConditionFilterAllButton)
        m_sConditionFilterAllButton->text = AllText(static_cast<int>(m_eConditionFilterKind), kConditionAll);
}

void FreeQuestListSortFilterDialog::OnChangeSortOrder(Handle<Toggle> toggle) {
    SystemSound::Play(SystemSound::kSwitch);
    const int index = GameUtil::SearchToggleOrder(m_vOrderToggle, toggle);
    // The index becomes the enum value directly, so the toggles must lie in the order of EOrder. A
    // toggle that is not found keeps the old choice.
    if (index >= 0) m_eOrderKind = static_cast<EOrder>(index);
}

void FreeQuestListSortFilterDialog::OnChangeSortKind(Handle<Toggle> toggle) {
    SystemSound::Play(SystemSound::kSwitch);
    const int index = GameUtil::SearchToggleOrder(m_vSortToggle, toggle);
    if (index >= 0) m_eSortKind = static_cast<EFreeQuestSort>(index);
}

void FreeQuestListSortFilterDialog::OnChangeRewardFilterKind(Handle<Toggle> toggle) {
    SystemSound::Play(SystemSound::kSwitch);
    Flip(m_eRewardFilterKind, m_vRewardFilterToggle, toggle);
    UpdateAllButtunState();
}

void FreeQuestListSortFilterDialog::OnChangeQuestTypeFilterKind(Handle<Toggle> toggle) {
    SystemSound::Play(SystemSound::kSwitch);
    Flip(m_eQuestTypeFilterKind, m_vQuestTypeFilterToggle, toggle);
    UpdateAllButtunState();
}

void FreeQuestListSortFilterDialog::OnChangeConditionFilterKind(Handle<Toggle> toggle) {
    SystemSound::Play(SystemSound::kSwitch);
    Flip(m_eConditionFilterKind, m_vConditionFilterToggle, toggle);
    UpdateAllButtunState();
}

void FreeQuestListSortFilterDialog::OnClickRewarFilterKindAll() {
    SystemSound::Play(SystemSound::kSwitch);
    SelectAll(m_eRewardFilterKind, kRewardAll, m_vRewardFilterToggle);
    UpdateAllButtunState();
}

void FreeQuestListSortFilterDialog::OnClickQuestTypeFilterKindAll() {
    SystemSound::Play(SystemSound::kSwitch);
    SelectAll(m_eQuestTypeFilterKind, kTypeAll, m_vQuestTypeFilterToggle);
    UpdateAllButtunState();
}

void FreeQuestListSortFilterDialog::OnClickConditionFilterKind() {
    SystemSound::Play(SystemSound::kSwitch);
    SelectAll(m_eConditionFilterKind, kConditionAll, m_vConditionFilterToggle);
    UpdateAllButtunState();
}
