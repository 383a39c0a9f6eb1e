// FreeQuestListSortFilterDialog: how the free quests are ordered, and which rewards, kinds of goal and conditions the
// list keeps. The choice lasts while the free list stays shown; the list reads it when the dialog closes.
#pragma once

#include "engine/base/callback.h"
#include "game/items/sort/sort_define.h"
#include "game/net/schema/quest.h"
#include "game/ui/ui_window_base.h"

class Label;
class Toggle;

// The value is both the index of the dialog's sort toggle and the index of the list view's button
// text, so the three orders must change together.
enum class EFreeQuestSort { eRWD_ETHER, eRNK_PT, eQUEST_NAME };

class FreeQuestListSortFilterDialog : public UIWindowBase {
public:
    // The getters give the choice as it stands, also while the dialog is open, since a tap writes
    // it at once.
    EOrder OrderKind() const { return m_eOrderKind; }
    EFreeQuestSort SortKind() const { return m_eSortKind; }
    ERewardTypeKind RewardFilterKind() const { return m_eRewardFilterKind; }
    EQuestTypeFilterKind QuestTypeFilterKind() const { return m_eQuestTypeFilterKind; }
    EQuestConditionKind ConditionFilterKind() const { return m_eConditionFilterKind; }

    // Sets the same values as the member initialisers below, so that a reset dialog starts like a
    // new one.
    void ResetInfo();
    void Init(Callback<> onCloseEvent);
    void OnClose() override;

    void OnChangeSortOrder(Handle<Toggle> toggle);
    void OnChangeSortKind(Handle<Toggle> toggle);
    void OnChangeRewardFilterKind(Handle<Toggle> toggle);
    void OnChangeQuestTypeFilterKind(Handle<Toggle> toggle);
    void OnChangeConditionFilterKind(Handle<Toggle> toggle);
    void OnClickRewarFilterKindAll();
    void OnClickQuestTypeFilterKindAll();
    void OnClickConditionFilterKind();

private:
    void InitAllToggle();
    void UpdateAllButtunState();

    // In the two sort lists the toggle's index is the enum value itself.
    List<Handle<Toggle>> m_vOrderToggle;
    List<Handle<Toggle>> m_vSortToggle;
    // In the three filter lists the toggle's index is a bit position: index 2 stands for the bit
    // of value 4.
    List<Handle<Toggle>> m_vRewardFilterToggle;
    List<Handle<Toggle>> m_vQuestTypeFilterToggle;
    List<Handle<Toggle>> m_vConditionFilterToggle;
    Handle<Label> m_sRewardFilterAllButton;
    Handle<Label> m_sQuestTypeFilterAllButton;
    Handle<Label> m_sConditionFilterAllButton;

    EOrder m_eOrderKind = EOrder::eASC;
    EFreeQuestSort m_eSortKind = EFreeQuestSort::eRWD_ETHER;
    ERewardTypeKind m_eRewardFilterKind = ERewardTypeKind::eFREE_QUEST_ALL;
    EQuestTypeFilterKind m_eQuestTypeFilterKind = EQuestTypeFilterKind::eFREE_QUEST_ALL;
    EQuestConditionKind m_eConditionFilterKind = EQuestConditionKind::eFREE_QUEST_ALL;
    // Replaced at each Init; it may be empty.
    Callback<> m_sOnCloseEvent;
};
