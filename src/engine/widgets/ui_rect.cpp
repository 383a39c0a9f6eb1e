/*
 * Works out where rectangles lie from their dock, stretch and anchors, and measures the box around
 * a set of widgets. LayOutIn does the placing: ApplyDock works from the frame, ApplyAnchors then
 * overrides it on the axes that have a target, and the inputs are stored for IsPlacedFrom to
 * compare with later. Frames come from above, so UpdateLayout and LayOutTree place a parent before
 * its children.
 */
#include "engine/widgets/ui_rect.h"

#include <optional>

#include "engine/scene/component_type.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/ui_root.h"
#include "engine/widgets/widget.h"

COMPONENT(UiRect, Component,
          FIELDS(size, pivot, dock, stretch, margin, leftAnchor, rightAnchor, bottomAnchor, topAnchor, m_dockedAt))

namespace {

uint64_t s_placements = 0;

Handle<UiRect> RectAbove(const SceneObject& object) {
    return object.Parent() ? object.Parent()->GetInParents<UiRect>(Inactive::Include) : nullptr;
}

// Along one axis, in the space of the anchored object's parent.
// In the target's space.
Rect TargetRect(const Anchor& anchor) {
    if (anchor.target->Get<UiRoot>()) return UiRoot::ScreenRect();
    if (const Handle<UiRect> targetRect = anchor.target->Get<UiRect>()) return targetRect->FrameRect();
    // An empty rect at the target's origin, where relative has no effect.
    return {};
}

// Goes from the target's space through world space to the parent's. For an unscaled target 200
// wide, centred on its origin at x 50 of the same parent, relative 1 and absolute -10 give 100,
// then 150, then 140.
std::optional<float> AnchoredSide(const Anchor& anchor, int axis, const SceneObject& object) {
    if (!anchor.target) return std::nullopt;
    const Rect rect = TargetRect(anchor);
    Vec3 point(rect.Center(), 0);
    point[axis] = rect.Min()[axis] + rect.Size()[axis] * anchor.relative;
    point = anchor.target->ToWorld(point);
    // Rounded, or the trip through world space would make sizes flicker and text be laid out again.
    constexpr float kStepsPerUnit = 16;
    const float side = (object.Parent() ? object.Parent()->ToLocal(point) : point)[axis];
    // 150.03 becomes 2400.48 steps, rounds to 2400 and gives 150 again; absolute is added after
    // the rounding.
    return std::round(side * kStepsPerUnit) / kStepsPerUnit + anchor.absolute;
}

void LayOutTree(const SceneObject& object, const Rect& frame) {
    std::optional<Rect> inner;
    for (Component* component : object.ComponentPointers()) {
        auto* rect = dynamic_cast<UiRect*>(component);
        if (!rect) continue;
        rect->LayOutIn(frame);
        // The first rect on the object frames the children; an object without one passes its own
        // frame on.
        if (!inner) inner = rect->FrameRect();
    }
    for (const SceneObject* child : object.ChildPointers()) LayOutTree(*child, inner.value_or(frame));
}

struct BoundsSearch {
    Mat4 worldToSpace;
    Inactive inactive;
    // The bounds start inverted, so the first box replaces both ends.
    Vec2 min{std::numeric_limits<float>::max()};
    Vec2 max{std::numeric_limits<float>::lowest()};

    void Include(const SceneObject& object, const Rect& rect) {
        const Rect box = BoxAround(rect, worldToSpace * object.LocalToWorld());
        min = glm::min(min, box.Min());
        max = glm::max(max, box.Max());
    }

    void Visit(const SceneObject& object, bool isContent) {
        for (const Component* component : object.ComponentPointers()) {
            if (!component->IsEnabled()) continue;
            if (const auto* widget = dynamic_cast<const Widget*>(component)) {
                Include(object, widget->LocalRect());
            } else if (const auto* panel = dynamic_cast<const Panel*>(component); panel && panel->clip && !isContent) {
                // What is below the panel shows only within its view, so the search ends here. The
                // content's own clip is passed over, so that the full extent of what it holds is
                // measured.
                Include(object, panel->ViewRect());
                return;
            }
        }
        for (const SceneObject* child : object.ChildPointers())
            if (child->IsActive() || inactive == Inactive::Include) Visit(*child, false);
    }
};

}  // namespace

Vec2 PivotFraction(Pivot pivot) {
    using enum Pivot;
    const bool left = pivot == Left || pivot == TopLeft || pivot == BottomLeft;
    const bool right = pivot == Right || pivot == TopRight || pivot == BottomRight;
    const bool bottom = pivot == Bottom || pivot == BottomLeft || pivot == BottomRight;
    const bool top = pivot == Top || pivot == TopLeft || pivot == TopRight;
    return {left ? 0 : right ? 1 : 0.5f, bottom ? 0 : top ? 1 : 0.5f};
}

Rect BoxAround(const Rect& rect, const Mat4& transform) {
    const Vec2 center = transform * Vec4(rect.Center(), 0, 1);
    // Adds up how far both edges reach along each axis: a 4 by 2 rect turned by 90 degrees has
    // edges (0, 4) and (-2, 0), so half is (1, 2) and the box is 2 by 4.
    const Vec2 half = (glm::abs(Vec2(transform[0]) * rect.width) + glm::abs(Vec2(transform[1]) * rect.height)) / 2.0f;
    return Rect::FromCorners(center - half, center + half);
}

Rect UiRect::LocalRect() const {
    const Vec2 extent = Size();
    // For 100 by 40 and TopLeft, which is (0, 1), min is (0, -40): the rect hangs down to the
    // right of the origin.
    const Vec2 min = -extent * PivotFraction(pivot);
    return {min.x, min.y, extent.x, extent.y};
}

std::array<Vec3, 4> UiRect::WorldCorners() const {
    const Rect rect = LocalRect();
    const Vec2 min = rect.Min(), max = rect.Max();
    const SceneObject& object = *Object();
    return {object.ToWorld({min, 0}), object.ToWorld({min.x, max.y, 0}), object.ToWorld({max, 0}),
            object.ToWorld({max.x, min.y, 0})};
}

void UiRect::AnchorTo(Handle<SceneObject> target) {
    for (Anchor* anchor : {&leftAnchor, &rightAnchor, &bottomAnchor, &topAnchor}) anchor->target = target;
    UpdateLayout();
}

void UiRect::UpdateLayout() {
    const Handle<UiRect> above = RectAbove(*Object());
    if (above) above->UpdateLayout();
    LayOutIn(above ? above->FrameRect() : UiRoot::ScreenRect());
}

bool UiRect::IsPlacedByRules() const {
    return dock != Pivot::None || stretch != Stretch::None || HasAnchors();
}

bool UiRect::HasAnchors() const {
    return leftAnchor.target || rightAnchor.target || bottomAnchor.target || topAnchor.target;
}

void UiRect::LayOutIn(const Rect& frame) {
    if (dock != Pivot::None || stretch != Stretch::None) ApplyDock(frame);
    if (HasAnchors()) ApplyAnchors();
    ++s_placements;
    // Stored after placing, which itself changes size and position; inputs stored earlier would
    // differ at the next check and the rect would be placed again.
    m_placedFrom = {.frame = frame, .size = size, .margin = margin, .pivot = pivot, .dock = dock, .stretch = stretch};
    if (!HasAnchors())
        m_anchoredFrom.reset();
    else if (m_anchoredFrom)
        *m_anchoredFrom = AnchorInputs();
    else
        m_anchoredFrom = std::make_unique<AnchoredFrom>(AnchorInputs());
}

void UiRect::LayOutInIfChanged(const Rect& frame) {
    if (!IsPlacedFrom(frame)) LayOutIn(frame);
}

uint64_t UiRect::Placements() {
    return s_placements;
}

// Field by field, as it is asked for every rect in every frame.
bool UiRect::IsPlacedFrom(const Rect& frame) const {
    if (!m_placedFrom) return false;
    const PlacedFrom& last = *m_placedFrom;
    if (last.frame != frame || last.size != size || last.margin != margin || last.pivot != pivot || last.dock != dock ||
        last.stretch != stretch)
        return false;
    // Without anchors the object's own position is not compared, since docking adds to it and lets
    // other moves stand.
    if (!HasAnchors()) return true;
    return m_anchoredFrom && *m_anchoredFrom == AnchorInputs();
}

UiRect::AnchoredFrom UiRect::AnchorInputs() const {
    const SceneObject& object = *Object();
    AnchoredFrom inputs{.content = Size(),
                        .position = object.LocalPosition(),
                        .parentPose = object.Parent() ? object.Parent()->PoseVersion() : 0};
    const Anchor* anchors[] = {&leftAnchor, &rightAnchor, &bottomAnchor, &topAnchor};
    for (int side = 0; side < 4; ++side) {
        const Anchor& anchor = *anchors[side];
        // A side without a target keeps its defaults, so edits to its numbers do not count as a
        // change.
        if (!anchor.target) continue;
        inputs.sides[side] = {anchor.target.Get(), anchor.relative, anchor.absolute, anchor.target->PoseVersion(),
                              TargetRect(anchor)};
    }
    return inputs;
}

void UiRect::ApplyDock(const Rect& frame) {
    Vec2 point = dock == Pivot::None ? Vec2(0) : frame.Min() + frame.Size() * PivotFraction(dock);
    for (const int axis : {0, 1}) {
        if (stretch != Stretch::Both && stretch != (axis == 0 ? Stretch::Horizontal : Stretch::Vertical)) continue;
        // A frame from -640, 1280 wide, with margins 20 and 40 gives a width of 1220; with a
        // centre pivot the point is -640 + 20 + 610 = -10. Margins larger than the frame give 0.
        size[axis] = std::max(frame.Size()[axis] - margin[axis] - margin[axis + 2], 0.0f);
        point[axis] = frame.Min()[axis] + margin[axis] + size[axis] * PivotFraction(pivot)[axis];
    }
    // A dock point that goes from 640 to 700 moves an object from 590 to 650, so it stays 50
    // inside.
    if (point == m_dockedAt) return;
    // Moved by the difference, so that whatever else positions the object keeps its share.
    Object()->SetLocalPosition(Object()->LocalPosition() + Vec3(point - m_dockedAt, 0));
    m_dockedAt = point;
}

void UiRect::ApplyAnchors() {
    SceneObject& object = *Object();
    Vec3 position = object.LocalPosition();
    for (const int axis : {0, 1}) {
        const std::optional<float> low = AnchoredSide(axis == 0 ? leftAnchor : bottomAnchor, axis, object);
        const std::optional<float> high = AnchoredSide(axis == 0 ? rightAnchor : topAnchor, axis, object);
        if (low && high) size[axis] = std::max(*high - *low, 0.0f);
        // Between sides at 10 and 110 a centre pivot lands at 60. With just a right side at 110, a
        // width of 40 and pivot Left, the origin goes to 70. Size() is read and not size, as a
        // widget may size itself.
        const float fraction = PivotFraction(pivot)[axis];
        if (low)
            position[axis] = *low + Size()[axis] * fraction;
        else if (high)
            position[axis] = *high - Size()[axis] * (1 - fraction);
    }
    if (position != object.LocalPosition()) object.SetLocalPosition(position);
}

void UpdateLayoutBelow(Handle<SceneObject> root) {
    const Handle<UiRect> above = RectAbove(*root);
    if (above) above->UpdateLayout();
    LayOutTree(*root, above ? above->FrameRect() : UiRoot::ScreenRect());
}

Rect WidgetBounds(Handle<SceneObject> relativeTo, Handle<SceneObject> content, Inactive inactive) {
    BoundsSearch search{relativeTo->WorldToLocal(), inactive};
    search.Visit(*content, true);
    // Still inverted means that no widget was found; an empty rect at the content's origin takes
    // its place.
    if (search.min.x > search.max.x) search.Include(*content, {});
    return Rect::FromCorners(search.min, search.max);
}
