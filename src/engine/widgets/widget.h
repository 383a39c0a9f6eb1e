// Widget: a rectangle of the interface, and the base of all that are drawn. A plain one only takes up room.
// A BoxCollider on the same object follows its rectangle, and takes or blocks touches.
#pragma once

#include "engine/widgets/ui_rect.h"

class DrawList;
class Panel;

class Widget : public UiRect {
public:
    // Its alpha also fades the widgets below it.
    Color color;
    int depth = 0;
    // How far the collider reaches beyond the rectangle, and further below it, as over a name plate across its foot.
    float touchPadding = 0;
    float touchBelow = 0;

    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    // With that of the widgets and panels above.
    float FinalAlpha() const;

    // Active, enabled, not faded out and at least partly inside every clip above it.
    bool IsVisible() const;
    // The nearest one at or above it, if any.
    Handle<Panel> GetPanel() const;

    // The list's transform is the object's. `tint` is what the parents add: their alpha and a button's look.
    virtual void Draw(DrawList& list, Color tint) const {}
};
