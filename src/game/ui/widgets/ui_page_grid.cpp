/*
 * Rebuilds the row of markers from one template and moves the highlight by recolouring the marker
 * left and the marker entered. A rebuild forgets the current marker, so that Change does not
 * recolour a destroyed one.
 */
#include "game/ui/widgets/ui_page_grid.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/sprite.h"
#include "game/core/util/util.h"

COMPONENT(UIPageGrid, Component,
          FIELDS(m_sGrid, m_goGridObject, m_sNormalColor, m_sEnableColor, m_vgoPageList, m_goCurrent))

void UIPageGrid::Init(int page) {
    for (const Handle<SceneObject>& marker : m_vgoPageList) Destroy(marker);
    m_vgoPageList.Clear();
    m_goCurrent = nullptr;
    for (int number = 1; number <= page; ++number) {
        const Handle<SceneObject> marker = Util::InstantiateInChildren(m_goGridObject, m_sGrid->Object());
        marker->SetName(fmt::format("{:04}", number));
        marker->Get<Sprite>()->color = m_sNormalColor;
        m_vgoPageList.Add(marker);
    }
    m_goGridObject->SetActive(false);
    m_sGrid->RequestLayOut();
    m_sGrid->SetEnabled(true);
    Change(0);
}

void UIPageGrid::Change(int pageIndex) {
    // Init(0) makes no markers, so its call with index 0 must end here.
    if (pageIndex < 0 || m_vgoPageList.empty()) return;
    // This comes first so that choosing the current page again leaves it highlighted.
    if (m_goCurrent) m_goCurrent->Get<Sprite>()->color = m_sNormalColor;
    m_goCurrent = m_vgoPageList[pageIndex];
    m_goCurrent->Get<Sprite>()->color = m_sEnableColor;
}
