// A paged scroll-list test for development scenes: an endless row of pages, page n showing n icons, cycling through
// m_iPageMax pages as it scrolls, with the centred page's number on a label.
#pragma once

#include "engine/scene/component.h"

class CenterOnChild;
class Grid;
class Label;
class WrapContent;

class ScrollPanelTestIcon : public Component {};

class ScrollPanelTestPage : public Component {
public:
    int m_iPage = 0;
    Handle<Label> m_sPage;
    Handle<SceneObject> m_goIconPrefab;
    Handle<Grid> m_sIconRoot;
    List<Handle<ScrollPanelTestIcon>> m_vIconList;

    // Names the page by its number and shows that many icons.
    void Init(int page);
    // The first hidden icon, or a new one; shown.
    Handle<ScrollPanelTestIcon> GetObject();

protected:
    void OnWake() override;
};

class ScrollPanelTestManager : public Component {
public:
    int m_iPageMax = 30;
    int m_iPageNum = 0;
    Handle<Label> m_sPageNum;
    Handle<Grid> m_sPageRoot;
    Handle<CenterOnChild> m_sCenterCheck;
    Handle<WrapContent> m_sWrap;
    Handle<SceneObject> m_goPagePrefab;
    int m_iPageNow = 0;
    Handle<ScrollPanelTestPage> m_sCenterPage;

    void OnCenterPage(Handle<SceneObject> obj);
    void OnInitializeItem(Handle<SceneObject> go, int wrapIndex, int realIndex);

protected:
    void OnStart() override;
};
