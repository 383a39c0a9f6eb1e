// TreasurePartyEdit: where the characters of one expedition formation are chosen. Every change goes to the server at
// once, and its reply, with the success rates and the conditions met, becomes the panel's record.
#pragma once

#include "game/expeditions/treasure_panels.h"
#include "game/items/sort/sort_define.h"
#include "game/ui/widgets/ui_wrap_list_base.h"

class Button;
class SortFilterWindow;
class SortStateInfo;

// A slot of the formation.
class TreasurePartyEditMember : public TreasurePartyEditChara {
public:
    void Init(int index, Ref<FormationInfo> form) override;
    void Init(int index) override;

    Handle<SceneObject> m_sRemoveButton;
    Handle<SceneObject> m_goMemberMark;
};

// A candidate of the list.
class TreasurePartyEditMemberTarget : public TreasurePartyEditChara {
public:
    using TreasurePartyEditChara::Init;
    void Init(const Ref<PartyMember>& member);
    void SetMember(bool sw);

    Handle<SceneObject> m_goBattleMember;
    Handle<SceneObject> m_goOtherTreasure;
    Handle<SceneObject> m_goSelectMember;
    Handle<Button> m_sButton;
};

class TreasurePartyEdit : public UIWrapListBase {
public:
    static constexpr const char* SORT_PREFIX = "TREASURE_PARTY";

    void Init(Ref<HuntInfo> info, Callback<Ref<HuntInfo>> onResult);
    void OnClose();
    void OnCloseEnd();
    void OnRecommend();
    void OnSortButton();
    void OnFilterButton();
    void OnSelectTarget(Handle<TreasurePartyEditMemberTarget> target);
    void OnSelectMember(Handle<TreasurePartyEditMember> member);
    void OnRemove(Handle<TreasurePartyEditMember> member);
    void InitItem(int index, Handle<SceneObject> target) override;

    // The candidates as listed: free characters, then the battle party, then those away; never the avatar.
    static List<Ref<PartyMember>> MakeDispList(const List<Ref<PartyMember>>& members, ESortKind sort,
                                               EFilterKind filter, EOrder order, const List<List<int>>& bonus);
    const Ref<HuntInfo>& Info() const { return m_sInfo; }
    const List<Ref<PartyMember>>& Candidates() const { return m_vMember; }

    Handle<TreasureSuccessRate> m_sScuccessRate;
    Handle<SceneObject> m_sMemberGrid;
    Handle<SortStateInfo> m_sSortState;
    Handle<Label> m_sFilterName;
    Handle<SceneObject> m_trSortWindowRoot;
    TreasureTargetInfoBase::Condition m_sCondition;

private:
    void InitMember();
    void LoadSort();
    void BuildList();
    void UpdateTargetList();
    void UpdateMember();
    void DecideMember();
    void Apply(Ref<HuntInfo> hunt);
    void OnSortDecide(bool update);
    List<Ref<FormationInfo>>& Form();
    List<Handle<TreasurePartyEditMember>> Slots() const;

    Handle<SortFilterWindow> m_sSortFilterWindow;
    ESortKind m_eSortKind = ESortKind::eLEVEL;
    EFilterKind m_eFilterKind = EFilterKind::eALL;
    EOrder m_eOrderKind = EOrder::eDESC;
    List<Ref<PartyMember>> m_vMember;
    Ref<HuntInfo> m_sInfo;
    List<List<int>> m_vBonusChara;
    int m_iChooseChara = 0;
    Handle<TreasurePartyEditMember> m_sMember;
    Handle<SceneObject> m_goCollision;
    Callback<Ref<HuntInfo>> m_sOnResult;
    Ref<List<Ref<FormationInfo>>> m_sSavedForm;  // as the server last saved it
};
