// The banner strip: an endless row that shows one banner at a time and moves on by itself. Its template is
// "UI/Academy/BannerStrip".
#pragma once

#include "engine/scene/component.h"

class CenterOnChild;
class Picture;
class ScrollView;
class UIPageGrid;
class WrapContent;
struct ShopBanner;

class HomeBannerPlate : public Component {
public:
    void Init(int index, Ref<ShopBanner> info);
    // The banner's place in the list.
    int Index() const { return m_iIndex; }
    void OnTapBanner();

private:
    Handle<Picture> m_txBannerTexture;
    int m_iIndex = 0;
    Ref<ShopBanner> m_sInfo;
};

class HomeBannerManager : public Component {
public:
    static constexpr int ciOBJECT_NUM = 4;
    static constexpr float cfWAIT_SPAN = 5;

    // Once for each strip. Without banners the strip is hidden.
    void Init(const List<Ref<ShopBanner>>& list);

    void OnDrag() { m_fWaitTime = cfWAIT_SPAN; }
    void OnCenter(Handle<SceneObject> center);
    void OnInitializeItem(Handle<SceneObject> go, int wrapIndex, int realIndex);
    // Counts on to the plate right of the centred one.
    Handle<SceneObject> GetNext();

protected:
    void OnUpdate() override;

private:
    Handle<SceneObject> m_goPrefab;
    Handle<ScrollView> m_sScroll;
    Handle<CenterOnChild> m_sCenter;
    Handle<WrapContent> m_sWrap;
    Handle<UIPageGrid> m_sPage;

    int m_iPageNum = 5;
    // The centred plate, and its place among the plates.
    Handle<HomeBannerPlate> m_sCenterObject;
    int m_iIndex = 0;
    float m_fWaitTime = cfWAIT_SPAN;
    bool m_bInit = false;
    List<Ref<ShopBanner>> m_vBanner;
    List<Handle<HomeBannerPlate>> m_vItemList;
};
