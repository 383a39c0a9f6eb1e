/*
 * Numbers the pages found at the start, then renumbers them as the wrapping list hands them out
 * again. The manager turns the list's running index into a page number and passes it to the page's
 * Init, which shows that many icons from a pool the page owns. Centring is reported separately and
 * only updates the label and m_sCenterPage.
 */
#include "game/debug/scroll_panel_test.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/center_on_child.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/wrap_content.h"

COMPONENT(ScrollPanelTestIcon, Component)
COMPONENT(ScrollPanelTestPage, Component, FIELDS(m_iPage, m_sPage, m_goIconPrefab, m_sIconRoot))
COMPONENT(ScrollPanelTestManager, Component,
          FIELDS(m_iPageMax, m_iPageNum, m_sPageNum, m_sPageRoot, m_sCenterCheck, m_sWrap, m_goPagePrefab))

void ScrollPanelTestManager::OnStart() {
    if (m_sPageRoot) {
        int page = 0;
        for (const Handle<ScrollPanelTestPage> child :
             m_sPageRoot->Object()->GetAllInChildren<ScrollPanelTestPage>(Inactive::Include))
            child->Init(++page);
        m_sPageRoot->LayOut();
    }
    if (m_sCenterCheck) m_sCenterCheck->onCenter = {this, &ScrollPanelTestManager::OnCenterPage};
    if (m_sWrap) {
        // Set before LayOut, so that an item call made during the layout finds its handler.
        m_sWrap->onInitializeItem = {this, &ScrollPanelTestManager::OnInitializeItem};
        m_sWrap->LayOut();
    }
}

void ScrollPanelTestManager::OnCenterPage(Handle<SceneObject> obj) {
    if (!obj) return;
    // An object without a page component clears m_sCenterPage and leaves the label's text alone.
    m_sCenterPage = obj->Get<ScrollPanelTestPage>();
    if (m_sCenterPage && m_sPageNum) m_sPageNum->text = fmt::format("{}/{}", m_sCenterPage->m_iPage, m_iPageMax);
}

void ScrollPanelTestManager::OnInitializeItem(Handle<SceneObject> go, int wrapIndex, int realIndex) {
    // Without a positive page count the remainder below would divide by zero.
    if (!go || m_iPageMax <= 0) return;
    int n = realIndex % m_iPageMax;
    // A remainder takes the sign of the index, so scrolling backwards needs the correction: with
    // 30 pages, index -1 gives -1, then 29, and shows page 30.
    if (n < 0) n += m_iPageMax;
    Log::Info("{} {} {} {}", go->Name(), wrapIndex, realIndex, n);
    if (const Handle<ScrollPanelTestPage> page = go->Get<ScrollPanelTestPage>()) page->Init(n + 1);
}

void ScrollPanelTestPage::OnWake() {
    // Hidden icons are included so that they can be reused.
    m_vIconList = Object()->GetAllInChildren<ScrollPanelTestIcon>(Inactive::Include);
}

void ScrollPanelTestPage::Init(int page) {
    Object()->SetName(fmt::format("{:03}", page));
    m_iPage = page;
    if (m_sPage) m_sPage->text = fmt::format("{}page.", page);
    for (const Handle<ScrollPanelTestIcon> icon : m_vIconList)
        if (icon) icon->Object()->SetActive(false);
    // All icons were hidden just above, so each call takes the next one in list order. Going from
    // page 5 to page 3 leaves two hidden; going to page 7 creates two more.
    for (int j = 0; j < page; ++j) GetObject()->Object()->SetName(fmt::format("{:03}", j));
    if (m_sIconRoot) m_sIconRoot->RequestLayOut();
}

Handle<ScrollPanelTestIcon> ScrollPanelTestPage::GetObject() {
    for (const Handle<ScrollPanelTestIcon> icon : m_vIconList) {
        if (icon && !icon->Object()->IsActive()) {
            icon->Object()->SetActive(true);
            return icon;
        }
    }
    const Handle<SceneObject> parent = m_sIconRoot ? m_sIconRoot->Object() : Object();
    const Handle<SceneObject> copy = Instantiate(m_goIconPrefab, parent);
    Handle<ScrollPanelTestIcon> icon = copy->Get<ScrollPanelTestIcon>();
    // A prefab without the component gets one, since the pool tracks icons by it.
    if (!icon) icon = copy->Add<ScrollPanelTestIcon>();
    m_vIconList.Add(icon);
    // Left hidden, the new icon would be handed out again by the next call.
    copy->SetActive(true);
    return icon;
}
