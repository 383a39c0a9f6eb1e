// SetDegreeWindow: the titles that the player holds, to choose the one worn on the profile. It belongs to the
// profile's template, and hides again when it closes.
#pragma once

#include "engine/base/callback.h"
#include "game/items/sort/sort_define.h"
#include "game/net/schema/chara.h"
#include "game/ui/widgets/ui_list_view_base.h"

class AnimationController;
class DegreeIcon;
class Label;
class SortFilterWindow;
class SortStateInfo;
class UIScrollListArrow;

// One held title; marked while it is worn.
class SetDegreeItem : public Component {
public:
    void Init(Ref<DegreeInfo> deg, bool set);
    const Ref<DegreeInfo>& Degree() const { return m_sDegree; }

private:
    Handle<SceneObject> m_goSetMark;
    Handle<SceneObject> m_trMarkRoot;
    Handle<DegreeIcon> m_sIcon;
    Ref<DegreeInfo> m_sDegree;
};

class SetDegreeWindow : public UIListViewBase<SetDegreeItem> {
public:
    static constexpr const char* SORT_PREFIX = "SET_DEGREE";
    // The list scrolls only beyond this many titles.
    static constexpr int kScrollFrom = 10;

    void Init(Ref<DegreeInfo> now, List<Ref<DegreeInfo>> enableTTL, Callback<Ref<DegreeInfo>> onCloseEvent);

    void OnSelect(Handle<SetDegreeItem> item);
    void OnSort();
    void OnFilter();
    virtual void Bringin();
    virtual void OnClose();
    void OnCloseEnd();

    // The titles shown for a filter, sort and order, from those held.
    static List<Ref<DegreeInfo>> Arrange(const List<Ref<DegreeInfo>>& held, EFilterKind filter, ESortKind sort,
                                         EOrder order);
    const List<Ref<DegreeInfo>>& Shown() const { return m_vDispList; }

private:
    void InitDegree(Ref<DegreeInfo> now);
    void LoadSort();
    void CreateList();
    void OpenSortWindow(const List<ESortKind>& sorts, const List<EFilterKind>& filters);
    void OnSortDecide(bool update);
    void ShowSortState();

    Handle<AnimationController> m_sAnim;
    Handle<Label> m_sHave;
    Handle<UIScrollListArrow> m_sArrow;
    Handle<SceneObject> m_trDegreeRoot;
    Handle<DegreeIcon> m_sDegreeIcon;
    Handle<SceneObject> m_trSortWindowRoot;
    Handle<SortStateInfo> m_sSortState;
    Handle<Label> m_sFilterName;
    Handle<SortFilterWindow> m_sSortWindow;
    ESortKind m_eSortKind = ESortKind::eNO;
    EFilterKind m_eFilterKind = EFilterKind::eALL;
    EOrder m_eOrderKind = EOrder::eASC;
    List<Ref<DegreeInfo>> m_vList;
    List<Ref<DegreeInfo>> m_vDispList;
    Ref<DegreeInfo> m_sNow;
    Callback<Ref<DegreeInfo>> m_sOnCloseEvent;
    bool m_bClosing = false;
};
