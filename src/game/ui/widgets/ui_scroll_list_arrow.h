// UIScrollListArrow: shows an arrow at each end of a list while the row at that end is out of view.
#pragma once

#include "engine/scene/component.h"

class ScrollView;
class Widget;

class UIScrollListArrow : public Component {
public:
    Handle<ScrollView> m_sScrollView;

    // Finds the rows at the ends; call it after every rebuild of the list.
    void Reset();
    // Hides both arrows. While they follow the rows they come back in the next frame.
    void Disable();

protected:
    void OnWake() override { Disable(); }
    void OnLateUpdate() override;

private:
    Handle<SceneObject> m_trRoot;
    // For the bottom or the leftmost row, and for the top or the rightmost one.
    Handle<SceneObject> m_goAddArrow;
    Handle<SceneObject> m_goDecArrow;

    Handle<Widget> m_sMaxObject;
    Handle<Widget> m_sMinObject;
    bool m_bUpdate = false;
};
