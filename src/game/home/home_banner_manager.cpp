/*
 * Shows any number of banners on four plates that are used again and again. The wrap widget
 * reports which position a plate has moved to, and OnInitializeItem turns that into a banner.
 * OnCenter records the centred plate for the page marks and for GetNext, so the timed step in
 * OnUpdate carries on from wherever a drag ended.
 */
#include "game/home/home_banner_manager.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/center_on_child.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/wrap_content.h"
#include "game/core/rules/game_util.h"
#include "game/core/system/web_view_window.h"
#include "game/core/util/util.h"
#include "game/net/schema/banner.h"
#include "game/ui/widgets/ui_page_grid.h"

COMPONENT(HomeBannerPlate, Component, FIELDS(m_txBannerTexture), METHODS(OnTapBanner))
COMPONENT(HomeBannerManager, Component, FIELDS(m_goPrefab, m_sCenter, m_sWrap, m_sPage), METHODS(OnDrag))

void HomeBannerPlate::Init(int index, Ref<ShopBanner> info) {
    Object()->SetName(fmt::format("{:05}", index));
    m_iIndex = index;
    m_sInfo = std::move(info);
    // Without a banner the plate keeps its index but loads no picture, and a tap on it does
    // nothing.
    if (!m_sInfo) return;
    const std::string image = m_sInfo->IMG;
    GameUtil::LoadBanner(Util::IsUrl(image) ? image : "Banner/01_Home/" + image, m_txBannerTexture, true);
}

void HomeBannerPlate::OnTapBanner() {
    if (m_sInfo) WebViewWindow::Create()->Init(m_sInfo->URL);
}

void HomeBannerManager::Init(const List<Ref<ShopBanner>>& list) {
    Object()->SetActive(!list.empty());
    if (list.empty()) return;

    // Not on waking: the strip's screen may still be hidden.
    m_sScroll = m_sWrap->Object()->Parent()->Get<ScrollView>();
    m_sCenter->onCenter = {this, &HomeBannerManager::OnCenter};
    m_sWrap->onInitializeItem = {this, &HomeBannerManager::OnInitializeItem};

    for (int i = 0; i < ciOBJECT_NUM; ++i) {
        const auto plate = Util::InstantiateInChildren<HomeBannerPlate>(m_goPrefab, m_sWrap->Object());
        plate->Object()->SetName(fmt::format("{:02}", i));
        m_vItemList.Add(plate);
    }
    m_iIndex = 0;
    // The list and its count are set before the layout, because OnInitializeItem divides by the
    // count and reads the list.
    m_vBanner = list;
    m_iPageNum = list.Count();
    m_sPage->Init(m_iPageNum);

    m_sWrap->minIndex = m_sWrap->maxIndex = 0;
    m_sWrap->LayOutByName();
    m_sCenter->CenterOn(m_vItemList.front()->Object(), true);
    m_fWaitTime = cfWAIT_SPAN;
    m_bInit = true;
}

void HomeBannerManager::OnInitializeItem(Handle<SceneObject> go, int, int realIndex) {
    // Positions run below zero too, and % keeps the sign in C++. With three banners, position -1
    // gives (-1 + 3) % 3 = 2, the last banner, and position 4 gives 1.
    const int index = (realIndex % m_iPageNum + m_iPageNum) % m_iPageNum;
    go->Get<HomeBannerPlate>()->Init(index, m_vBanner[index]);
}

void HomeBannerManager::OnCenter(Handle<SceneObject> center) {
    const Handle<HomeBannerPlate> plate = center ? center->Get<HomeBannerPlate>() : nullptr;
    if (!plate || plate == m_sCenterObject) return;
    m_sCenterObject = plate;
    m_sPage->Change(plate->Index());
    m_iIndex = m_vItemList.IndexOf(plate);
}

Handle<SceneObject> HomeBannerManager::GetNext() {
    // This counts plates, not banners: after plate 3 comes plate 0, however long the list is.
    m_iIndex = (m_iIndex + 1) % ciOBJECT_NUM;
    return m_vItemList[m_iIndex]->Object();
}

void HomeBannerManager::OnUpdate() {
    if (!m_bInit || m_iPageNum < 2) return;
    // A drag keeps the wait at its full five seconds, so the strip moves on only that long after
    // the finger has let go.
    m_fWaitTime = m_sScroll->IsDragging() ? cfWAIT_SPAN : m_fWaitTime - Time::Delta();
    if (m_fWaitTime > 0) return;
    m_sCenter->CenterOn(GetNext());
    m_fWaitTime = cfWAIT_SPAN;
}
