// Panel: orders, fades and clips the widgets below it.
//
// Panels are drawn by depth, and within a panel widgets are; equal depths go in hierarchy order. A panel is never
// behind the panel it lies in, so a list inside a window needs no depth of its own. Touches go by the same order.
#pragma once

#include "engine/widgets/ui_rect.h"

class Panel : public UiRect {
public:
    int depth = 0;
    float alpha = 1;
    // Lets `depth` count even where it is lower than that of the panel above.
    bool independent = false;

    // Cuts drawing and touches to the rectangle, shifted by `clipOffset`. A scroll view moves its object one way and
    // the offset the other. A BoxCollider on the object follows the clip.
    bool clip = false;
    // Draws whole where a panel above it clips, as a pointer that stands out of a list does.
    bool unclipped = false;
    Vec2 clipCenter{0};
    Vec2 clipOffset{0};

    // Centre x, centre y, width, height; without the offset.
    Vec4 ClipRegion() const;
    // Ends any stretching, which would undo the size.
    void SetClipRegion(Vec4 region);
    // What is seen of the content, in the object's space: the clip with its offset, or the screen.
    Rect ViewRect() const;
    Rect FrameRect() const override;

    // The depth it is drawn at.
    int DrawDepth() const;
    // The render queue of its widgets. A model up to 9 above is in front of them and behind all higher panels.
    int RenderQueue() const { return QueueOfDepth(DrawDepth()); }
    static int QueueOfDepth(int drawDepth);
};
