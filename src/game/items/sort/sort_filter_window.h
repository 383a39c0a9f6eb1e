// SortFilterWindow: the dialog in which the player chooses a list's sort, filter and order. Most screens need only a
// SortBar, which opens it.
#pragma once

#include "game/items/sort/sort_define.h"
#include "game/ui/ui_window_base.h"
#include "game/ui/widgets/ui_list_view_base.h"

class Grid;
class Label;
class Sprite;
class Toggle;
class Widget;

// One entry of a column.
class SortWindowItem : public Component {
public:
    void Init(const SortItemInfo& info, bool select) { Init(info.iID, info.sName, info.iIcon, select); }
    void Init(int id, const std::string& name, int icon, bool select);

    int ID() const { return m_iID; }
    bool Select() const;
    // Does not count as a tap.
    void SetSelect(bool select);

private:
    Handle<Label> m_sName;
    Handle<Sprite> m_sIcon;
    Handle<Toggle> m_sToggle;
    int m_iID = 0;
};

// One column.
class SortWindow : public UIListViewBase<SortWindowItem> {
public:
    void Setup(const List<SortItemInfo>& info);
    void Init(int select);
};

class SortFilterWindow : public UIWindowBase {
public:
    // It hides when it has closed; keep it for the next time.
    static Handle<SortFilterWindow> Create(Handle<SceneObject> root);

    // The kinds on offer, shown in table order. A null `sort` and an empty `filter` leave their column out.
    void Setup(const List<EFilterKind>& filter);
    void Setup(const List<ESortKind>& sort, const List<EFilterKind>& filter);
    // Opens it. `onClose` hears whether the choice has changed.
    void Init(ESortKind sort, EOrder order, EFilterKind filter, Callback<bool> onClose);

    ESortKind Sort() const { return m_iSort; }
    EFilterKind Filter() const { return m_iFilter; }
    EOrder Order() const { return m_iOrder; }

    void OnCloseEnd() override;

private:
    void LayOut(bool wide);
    void OnSelectSort(Handle<SortWindowItem> item);
    void OnSelectFilter(Handle<SortWindowItem> item);
    void OnSelectOrder(Handle<SortWindowItem> item);

    Handle<Grid> m_sGrid;
    Handle<SortWindow> m_sSort;
    Handle<SortWindow> m_sFilter;
    Handle<SortWindow> m_sOrder;
    List<Handle<Widget>> m_asBackGround;
    Callback<bool> m_sOnClose;

    ESortKind m_iSort{}, m_iPrevSort{};
    EFilterKind m_iFilter{}, m_iPrevFilter{};
    EOrder m_iOrder{}, m_iPrevOrder{};
};
