// UIWrapScrollBar: drives the scroll bar of a wrap list. Its few rows do not tell how long the list is, so the bar
// goes by the item count.
#pragma once

#include "engine/scene/component.h"

class Panel;
class ScrollBar;
class ScrollView;
class WrapContent;

class UIWrapScrollBar : public Component {
public:
    // After the list was built: takes its item count, and puts the bar at the start.
    void Init(int dispNum);
    void Init();
    int ItemNum() const { return m_iItemNum; }

    // Eases the bar after the view.
    void UpdateScrollbar();
    // Springs the view to where the bar stands.
    void OnScrollBarChanged();
    void OnSpringPanelFinished();

    void UpdateScrollBarSize();
    void UpdateScrollBarSize(float contentMin, float contentMax, float contentSize, float viewSize);

protected:
    void OnWake() override;
    void OnLateUpdate() override;

private:
    void FindParts();
    // The scroll position at which the view shows the start of the list.
    Vec2 StartPos() const;
    // How much longer than the view the list is, on either axis.
    Vec2 Overflow() const;

    int m_iDispItemNum = 0;
    // While m_sScroll is unset, these are taken from below the object.
    Handle<ScrollBar> m_sScrollBar;
    Handle<WrapContent> m_sWrapContent;
    Handle<ScrollView> m_sScroll;
    Handle<Panel> m_sPanel;

    float m_fEndPos = 0;
    int m_iItemNum = 0;
    bool m_bDisp = false;
};
