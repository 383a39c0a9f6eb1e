// SortBar: a list's sort button and filter button. It shows the choice, opens the dialog and keeps the choice in the
// preferences, so that a screen only has to rebuild its list.
//
//   - {use: UI/Item/SortBar, name: SortBar}          400×48; children Sort and Filter, 194 wide each
//
//   m_sSortBar->Init("FRIEND", {eLOGIN, eLEVEL}, {eALL, eMAN, eWOMAN}, {this, &FriendList::Rebuild}, eLOGIN);
#pragma once

#include "engine/scene/component.h"
#include "game/items/sort/sort_param.h"

class Label;
class SortFilterWindow;
class Sprite;
struct InventoryInfo;

// The current sort's name, and an arrow for the order.
class SortStateInfo : public Component {
public:
    void Init(EOrder order, ESortKind sort);

private:
    Handle<Label> m_sName;
    Handle<Sprite> m_sOrder;
};

class SortBar : public Component {
public:
    // Loads the choice kept under `key`. `onChange` runs when the player has made another.
    void Init(std::string key, List<ESortKind> sorts, List<EFilterKind> filters, Callback<> onChange,
              ESortKind sortDefault = ESortKind::eGET, EOrder orderDefault = EOrder::eDESC);

    ESortKind Sort() const { return m_sParam.eSort; }
    EFilterKind Filter() const { return m_sParam.eFilter; }
    EOrder Order() const { return m_sParam.eOrder; }
    // The items that the choice shows, in its order.
    List<Ref<InventoryInfo>> Apply(const List<Ref<InventoryInfo>>& items) const;

    void OnSortButton();
    void OnFilterButton();

private:
    Handle<SortFilterWindow> Window();
    void OpenWindow();
    void OnSortDecide(bool changed);
    void ShowChoice();

    Handle<SortStateInfo> m_sSortState;
    Handle<Label> m_sFilterName;
    // The dialog's parent; the bar's screen when unset.
    Handle<SceneObject> m_trSortWindowRoot;

    SortParam m_sParam;
    List<ESortKind> m_vSorts;
    List<EFilterKind> m_vFilters;
    Callback<> m_sOnChange;
    Handle<SortFilterWindow> m_sWindow;
};
