/*
 * Reset sorts the active rows along the scroll direction and keeps the two at the ends; each late
 * update then shows or hides an arrow by whether its row is visible. With fewer than two rows the
 * updates do nothing, and both arrows stay hidden.
 */
#include "game/ui/widgets/ui_scroll_list_arrow.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/widget.h"

COMPONENT(UIScrollListArrow, Component, FIELDS(m_sScrollView, m_trRoot, m_goAddArrow, m_goDecArrow))

namespace {

bool VerticalSort(const Handle<Widget>& x, const Handle<Widget>& y) {
    // Descending: rows at 100, 0 and -100 keep that order, and the one at 100 becomes
    // m_sMinObject.
    return x->Object()->Position().y > y->Object()->Position().y;
}

bool HorizontalSort(const Handle<Widget>& x, const Handle<Widget>& y) {
    return x->Object()->Position().x > y->Object()->Position().x;
}

}  // namespace

void UIScrollListArrow::Reset() {
    Disable();
    // The sort reads positions, so pending layouts have to be carried out first.
    ChildLayout::FlushBelow(m_trRoot);
    List<Handle<Widget>> rows;
    for (const Handle<SceneObject>& child : m_trRoot->Children())
        if (const Handle<Widget> widget = child->GetInChildren<Widget>(); widget && child->IsActive()) rows.Add(widget);

    m_bUpdate = rows.Count() >= 2;
    if (!m_bUpdate) return;
    rows.Sort(m_sScrollView->movement == ScrollMovement::Vertical ? VerticalSort : HorizontalSort);
    m_sMinObject = rows.front();
    m_sMaxObject = rows.back();
}

void UIScrollListArrow::Disable() {
    m_goAddArrow->SetActive(false);
    m_goDecArrow->SetActive(false);
}

void UIScrollListArrow::OnLateUpdate() {
    if (!m_bUpdate) return;
    if (m_sMinObject) m_goDecArrow->SetActive(!m_sMinObject->IsVisible());
    if (m_sMaxObject) m_goAddArrow->SetActive(!m_sMaxObject->IsVisible());
}
