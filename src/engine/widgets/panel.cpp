/*
 * Places a panel's clip rectangle and works out its depth in the drawing order. The clip is stored
 * relative to the centre of the local rectangle.
 */
#include "engine/widgets/panel.h"

#include "engine/render/draw_list.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/ui_root.h"

COMPONENT(Panel, UiRect, FIELDS(depth, alpha, independent, clip, unclipped, clipCenter, clipOffset))

namespace {

constexpr int kQueuesPerDepth = 10;

Rect Shifted(Rect rect, Vec2 by) {
    return {rect.x + by.x, rect.y + by.y, rect.width, rect.height};
}

}  // namespace

Vec4 Panel::ClipRegion() const {
    return {LocalRect().Center() + clipCenter, size};
}

void Panel::SetClipRegion(Vec4 region) {
    stretch = Stretch::None;
    size = {region.z, region.w};
    // The new size must be set before LocalRect is read, or ClipRegion would not give back the
    // same centre.
    clipCenter = Vec2(region) - LocalRect().Center();
}

Rect Panel::ViewRect() const {
    return clip ? Shifted(FrameRect(), clipOffset) : FrameRect();
}

Rect Panel::FrameRect() const {
    return clip ? Shifted(LocalRect(), clipCenter) : UiRoot::ScreenRect();
}

int Panel::DrawDepth() const {
    const Handle<SceneObject> parent = Object()->Parent();
    const Handle<Panel> above = parent && !independent ? parent->GetInParents<Panel>(Inactive::Include) : nullptr;
    // The depth above is itself worked out this way, up through the parents. Under a panel drawn
    // at 5, a depth of 2 becomes 5 and a depth of 7 stays.
    return above ? std::max(depth, above->DrawDepth()) : depth;
}

int Panel::QueueOfDepth(int drawDepth) {
    return RenderQueue::kTransparent + drawDepth * kQueuesPerDepth;
}
