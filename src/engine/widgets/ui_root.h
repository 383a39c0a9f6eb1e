// The design space: 1136×640 units with the origin at the centre, widened or heightened to the screen's shape.
#pragma once

#include "engine/scene/component.h"

// Scales its object so that its children count in design units under a UI camera, which is 2 world units high.
class UiRoot : public Component {
public:
    // The whole screen in design units; never smaller than the design size.
    static Vec2 ScreenSize();
    static Rect ScreenRect();
    // World units in a design unit.
    static float Scale();

    // The first active root on that layer.
    static Handle<UiRoot> OnLayer(int layer);

    void Fit();

protected:
    void OnEnable() override { Fit(); }
};

// The top of a screen's template. Outside any root it has a root's scale, and scale 1 again once it is put into one.
class UiScreen : public Component {
public:
    void Fit();

protected:
    void OnEnable() override { Fit(); }
    void OnParentChanged() override { Fit(); }

private:
    bool m_scaledAsRoot = false;
};
