/*
 * Shows a long list through a small pool of row objects that are refilled as they move. CreateList
 * and UpdateList both run CreatePrefab, which finds the parts and tops up the pool, and then
 * Build, which names, fills and lays out the rows and hands OnLoopItem to the wrap content. From
 * then on OnLoopItem refills a row that gets a new index. OnLateUpdate rebuilds the list when the
 * view's size changes the row count, and works off the rows that FillRows put aside.
 */
#include "game/ui/widgets/ui_wrap_list_base.h"

#include "engine/base/time.h"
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

float UIWrapListBase::ViewLength() const {
    const Handle<Panel> view = m_sScroll->GetPanel();
    view->UpdateLayout();
    return m_sScroll->movement == ScrollMovement::Horizontal ? view->Width() : view->Height();
}

int UIWrapListBase::RowsInView() const {
    return std::max(Math::FloorToInt(ViewLength() / m_sWrapContent->itemSize), 1);
}

bool UIWrapListBase::CreatePrefab() {
    const bool first = m_vPrefabList.empty();
    // With a fixed count the first call made the whole pool; a list that follows its view goes on,
    // since it may need more rows now.
    if (!first && !m_bFollowView) return false;
    FindParts();
    // The next line overwrites the 0, so the flag has to remember that the count follows the view.
    if (m_iDispPrefabNum == 0) m_bFollowView = true;
    if (m_bFollowView) m_iDispPrefabNum = RowsInView();

    const Handle<SceneObject> root = m_sWrapContent->Object();
    if (first && m_bUseOrginalPrefab) {
        m_vPrefabList.Add(m_goPrefab);
        m_goPrefab->SetParent(root);
    }
    // A view 500 long with items of 120 shows 4 whole rows, so the pool grows to 6. It is not cut
    // back when the view shrinks.
    while (m_vPrefabList.Count() < m_iDispPrefabNum + kSpareRows)
        m_vPrefabList.Add(Util::InstantiateInChildren(m_goPrefab, root, false, false, true));
    return first;
}

void UIWrapListBase::OnLateUpdate() {
    // The flag is set after FindParts has run, so the view is not measured before the parts are
    // known.
    if (m_bFollowView && RowsInView() != m_iDispPrefabNum) CreateList();
    FillWaitingRows();
}

// A row that came into view is filled at once; the others one a frame, from the second frame after the list was built
// (it may have been built just before a frame or in one).
void UIWrapListBase::FillWaitingRows() {
    // For a list built in frame 10 this turns true in frame 12.
    bool oneMore = Time::FrameCount() > m_iBuiltInFrame + 1;
    for (int i = 0; i < m_vRowsToFill.Count();) {
        // Copied out of the list, because the entry is removed before InitItem uses both values.
        const auto [index, row] = m_vRowsToFill[i];
        const bool seen = IsSeen(row);
        if (!seen && !oneMore) {
            ++i;
            continue;
        }
        // A seen row leaves the frame's allowance untouched; the first unseen one uses it up.
        // After the removal the next entry stands at i, so i does not advance.
        oneMore = oneMore && seen;
        m_vRowsToFill.RemoveAt(i);
        InitItem(index, row);
    }
}

bool UIWrapListBase::IsSeen(Handle<SceneObject> row) const {
    const Rect view = m_sScroll->GetPanel()->ViewRect();
    const Vec3 at = m_sWrapContent->Object()->LocalPosition() + row->LocalPosition();
    const int axis = m_sScroll->movement == ScrollMovement::Horizontal ? 0 : 1;
    const float half = m_sWrapContent->itemSize / 2;
    // The position counts as the row's centre. With items of 100 and a view from -200 to 200, a
    // row at -250 only touches the edge and is not seen.
    return at[axis] + half > view.Min()[axis] && at[axis] - half < view.Max()[axis];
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
    // Cleared until the end of Build, so that laying out the rows cannot reach OnLoopItem and fill
    // them a second time.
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
    m_vRowsToFill.Clear();
    m_iBuiltInFrame = Time::FrameCount();
    // The rows begin at the start of the view, each at its item's place.
    const int seen =
        FillsHiddenRowsLater() ? Math::CeilToInt(ViewLength() / m_sWrapContent->itemSize) : m_vPrefabList.Count();
    for (int i = 0; i < m_vPrefabList.Count(); ++i) {
        const Handle<SceneObject> row = m_vPrefabList[i];
        // Padded with zeros, so that names compared as text keep the order of the indices: 00002
        // comes before 00010.
        row->SetName(fmt::format("{:05}", i));
        row->SetActive(i < m_iItemNum);
        if (i >= m_iItemNum) continue;
        // For a view of 500 and items of 120 that fill later, seen is 5: rows 0 to 4 are filled
        // now and row 5 waits.
        if (i < seen)
            InitItem(i, row);
        else
            m_vRowsToFill.Add({i, row});
    }
}

// Equal bounds would make the list endless, so a single item gets an index to spare.
void UIWrapListBase::SetIndexRange(bool horizontal) {
    // Ten items give -9 to 0 in a vertical list and 0 to 9 in a horizontal one.
    const int last = m_iItemNum - 1;
    const int spare = last == 0 ? 1 : 0;
    m_sWrapContent->minIndex = horizontal ? -spare : -last;
    m_sWrapContent->maxIndex = horizontal ? last : spare;
}

void UIWrapListBase::OnLoopItem(Handle<SceneObject> target, int wrapIndex, int realIndex) {
    Log::Info("wrapIndex:{} realIndex:{}", wrapIndex, realIndex);
    // Vertical lists count downwards, so real index -3 is item 3.
    const int index = std::abs(realIndex);
    // The row has a new item now. A waiting entry left behind would later fill it with the item it
    // was built for.
    m_vRowsToFill.RemoveAll([&](const auto& waiting) { return waiting.second == target; });
    InitItem(index, target);
    ShowMarks(index != 0, index + 1 != m_iItemNum);
}

void UIWrapListBase::ShowMarks(bool up, bool down) {
    if (!m_goUpArrow) return;
    m_goUpArrow->SetActive(up);
    if (m_goDownArrow) m_goDownArrow->SetActive(down);
}
