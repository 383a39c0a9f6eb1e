// UIWidgetChangeChecker: watches the colour and the place of the widgets at or below its object, or of the one on
// its object alone. Every widget is drawn afresh in each frame, so a change is seen at once; the records say which
// widgets changed in the last frame. Without any widget to watch it removes itself.
#pragma once

#include "engine/scene/component.h"

class Widget;

class UIWidgetChangeChecker : public Component {
public:
    struct WidgetInfo {
        Handle<Widget> widget;
        Color prevColor;
        Vec3 prevPosition{0};
    };

    bool m_bInChild = true;
    List<WidgetInfo> m_asInfo;

    // Those whose colour or place differed from the frame before.
    int ChangedCount() const { return m_iChanged; }

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    int m_iChanged = 0;
};
