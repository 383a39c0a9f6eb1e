/*
 * Does the part of a pooled list that needs no row type. A pass starts by setting the count to
 * zero, and each row handed out then takes the next place and is named after it.
 */
#include "game/ui/widgets/ui_list_view_base.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/scroll_view.h"
#include "game/core/util/util.h"

COMPONENT(UIListView, Component, FIELDS(m_goObjectPrefab, m_trRoot, m_sScroll))

void UIListView::Init(Handle<SceneObject> prefab, Handle<SceneObject> root) {
    m_goObjectPrefab = prefab;
    m_trRoot = root;
}

bool UIListView::EnableScroll() const {
    return m_sScroll->IsEnabled();
}

void UIListView::SetEnableScroll(bool enable) {
    m_sScroll->SetEnabled(enable);
}

void UIListView::Reposition() {
    const Handle<ChildLayout> layout = m_trRoot->GetInChildren<ChildLayout>(Inactive::Include);
    if (!layout) return;
    layout->LayOut();
    layout->RequestLayOut();
}

Handle<SceneObject> UIListView::CloneRow() const {
    return Util::InstantiateInChildren(m_goObjectPrefab, m_trRoot, false, false, true);
}

void UIListView::HandOut(Handle<SceneObject> row) {
    row->SetActive(true);
    // Init may have changed the root since this row was cloned.
    if (row->Parent() != m_trRoot) row->SetParent(m_trRoot);
    row->SetLocalPosition(Vec3(0));
    // The padding keeps a sort by name in order up to 999: 010 comes after 002.
    row->SetName(fmt::format("{:03}", m_iUseCount++));
}

void UIListView::StartOver() {
    // A prefab that is an ordinary object would otherwise show as an extra row.
    if (m_goObjectPrefab && !m_goObjectPrefab->IsTemplate()) m_goObjectPrefab->SetActive(false);
    m_iUseCount = 0;
}
