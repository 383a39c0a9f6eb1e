#include "game/ui/widgets/ui_wrap_list_base.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/wrap_content.h"
#include "game/core/util/util.h"
#include "game/ui/widgets/ui_wrap_scroll_bar.h"

COMPONENT(UIWrapListBase, Component,
          FIELDS(m_goPrefab, m_bUseOrginalPrefab, m_iDispPrefabNum, m_sWrapContent, m_sScroll, m_sDragScroll,
                 m_sScrollBar, m_goUpArrow, m_goDownArrow, m_goNoneText, m_vPrefabList))

namespace {

constexpr int kSpareRows = 2;

}  // namespace

void UIWrapListBase::FindParts() {
    if (m_sWrapContent) return;
    m_sWrapContent = GetInChildren<WrapContent>(Inactive::Include);
    m_sScroll = m_sWrapContent->GetInParents<ScrollView>(Inactive::Include);
    m_sDragScroll = m_sScroll->GetInParents<ScrollDragArea>(Inactive::Include);
    m_sScrollBar = m_sScroll->GetInParents<UIWrapScrollBar>(Inactive::Include);
}

int UIWrapListBase::RowsInView() const {
    const Handle<Panel> view = m_sScroll->GetPanel();
    view->UpdateLayout();
    const float length = m_sScroll->movement == ScrollMovement::Horizontal ? view->Width() : view->Height();
    return std::max(Math::FloorToInt(length / m_sWrapContent->itemSize), 1);
}

bool UIWrapListBase::CreatePrefab() {
    const bool first = m_vPrefabList.empty();
    if (!first && !m_bFollowView) return false;
    FindParts();
    if (m_iDispPrefabNum == 0) m_bFollowView = true;
    if (m_bFollowView) m_iDispPrefabNum = RowsInView();

    const Handle<SceneObject> root = m_sWrapContent->Object();
    if (first && m_bUseOrginalPrefab) {
        m_vPrefabList.Add(m_goPrefab);
        m_goPrefab->SetParent(root);
    }
    while (m_vPrefabList.Count() < m_iDispPrefabNum + kSpareRows)
        m_vPrefabList.Add(Util::InstantiateInChildren(m_goPrefab, root, false, false, true));
    return first;
}

void UIWrapListBase::OnLateUpdate() {
    if (m_bFollowView && RowsInView() != m_iDispPrefabNum) CreateList();
}

void UIWrapListBase::CreateList() {
    CreatePrefab();
    Build(m_sScroll->movement == ScrollMovement::Horizontal);
}

void UIWrapListBase::UpdateList() {
    CreatePrefab();
    Build(false);
}

void UIWrapListBase::Build(bool horizontal) {
    m_sWrapContent->onInitializeItem = nullptr;
    m_sWrapContent->hideInactive = true;
    FillRows();
    SetIndexRange(horizontal);
    m_sWrapContent->LayOutByName();
    m_sScroll->ResetPosition();

    const bool overflows = m_iDispPrefabNum < m_iItemNum;
    m_sScroll->SetEnabled(overflows);
    ShowMarks(false, overflows);
    if (m_goNoneText) m_goNoneText->SetActive(m_iItemNum == 0);
    if (m_sScrollBar) m_sScrollBar->Init(m_iDispPrefabNum);
    m_sWrapContent->onInitializeItem = {this, &UIWrapListBase::OnLoopItem};
}

void UIWrapListBase::FillRows() {
    for (int i = 0; i < m_vPrefabList.Count(); ++i) {
        const Handle<SceneObject> row = m_vPrefabList[i];
        row->SetName(fmt::format("{:05}", i));
        row->SetActive(i < m_iItemNum);
        if (i < m_iItemNum) InitItem(i, row);
    }
}

// Equal bounds would make the list endless, so a single item gets an index to spare.
void UIWrapListBase::SetIndexRange(bool horizontal) {
    const int last = m_iItemNum - 1;
    const int spare = last == 0 ? 1 : 0;
    m_sWrapContent->minIndex = horizontal ? -spare : -last;
    m_sWrapContent->maxIndex = horizontal ? last : spare;
}

void UIWrapListBase::OnLoopItem(Handle<SceneObject> target, int wrapIndex, int realIndex) {
    Log::Info("wrapIndex:{} realIndex:{}", wrapIndex, realIndex);
    const int index = std::abs(realIndex);
    InitItem(index, target);
    ShowMarks(index != 0, index + 1 != m_iItemNum);
}

void UIWrapListBase::ShowMarks(bool up, bool down) {
    if (!m_goUpArrow) return;
    m_goUpArrow->SetActive(up);
    if (m_goDownArrow) m_goDownArrow->SetActive(down);
}
