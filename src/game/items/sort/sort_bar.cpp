/*
 * Connects the two buttons to one shared dialog and keeps the outcome in m_sParam. A tap runs
 * Window(), which creates the dialog if there is none yet, then Setup with the columns to show,
 * then OpenWindow, which relies on m_sWindow being set. When the dialog closes with a change,
 * OnSortDecide saves the choice and redraws the labels before it calls the owner, so a rebuild
 * that calls Apply already gets the new choice.
 */
#include "game/items/sort/sort_bar.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_root.h"
#include "game/items/sort/sort_filter_window.h"
#include "game/items/sort/sort_util.h"

COMPONENT(SortStateInfo, Component, FIELDS(m_sName, m_sOrder))
COMPONENT(SortBar, Component, FIELDS(m_sSortState, m_sFilterName, m_trSortWindowRoot),
          METHODS(OnSortButton, OnFilterButton))

void SortStateInfo::Init(EOrder order, ESortKind sort) {
    m_sName->text = SortDefine::GetSortName(sort);
    // The sprite is unrotated for eDESC and turned half round for eASC.
    m_sOrder->Object()->SetLocalEuler({0, 0, order == EOrder::eASC ? 180 : 0});
}

void SortBar::Init(std::string key, List<ESortKind> sorts, List<EFilterKind> filters, Callback<> onChange,
                   ESortKind sortDefault, EOrder orderDefault) {
    m_vSorts = std::move(sorts);
    m_vFilters = std::move(filters);
    m_sOnChange = std::move(onChange);
    // This also puts the filter back to eALL; Load then keeps `sortDefault` and eALL wherever it
    // finds no usable value.
    m_sParam = {std::move(key), sortDefault};
    m_sParam.Load(orderDefault);
    ShowChoice();
}

SortUtil::Items SortBar::Apply(const SortUtil::Items& items) const {
    return SortUtil::GetSortingItemList(Sort(), SortUtil::GetFilteringItemList(Filter(), items), Order());
}

void SortBar::OnSortButton() {
    Window()->Setup(m_vSorts, nullptr);
    OpenWindow();
}

void SortBar::OnFilterButton() {
    Window()->Setup(m_vFilters);
    OpenWindow();
}

Handle<SortFilterWindow> SortBar::Window() {
    if (!m_sWindow)
        m_sWindow =
            SortFilterWindow::Create(m_trSortWindowRoot ? m_trSortWindowRoot : GetInParents<UiScreen>()->Object());
    return m_sWindow;
}

void SortBar::OpenWindow() {
    m_sWindow->Init(Sort(), Order(), Filter(), {this, &SortBar::OnSortDecide});
}

void SortBar::OnSortDecide(bool changed) {
    if (!changed) return;
    m_sParam.Save(m_sWindow->Sort(), m_sWindow->Filter(), m_sWindow->Order());
    ShowChoice();
    m_sOnChange();
}

void SortBar::ShowChoice() {
    m_sSortState->Init(Order(), Sort());
    m_sFilterName->text = SortDefine::GetFilterName(Filter());
}
