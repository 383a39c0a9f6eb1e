/*
 * Scrolls content by moving the object one way and the panel's clip offset the other, so the
 * window stands still while the content passes under it. Drags move the content at once, whereas
 * the wheel and a release only leave a goal or a speed. OnLateUpdate then places a new view,
 * follows a resized frame, advances the wheel or the momentum and brings the bars in line, in that
 * order. Springs run beside this as a routine. ScrollRange supplies the limits, worked out afresh
 * from the present bounds at each call.
 */
#include "engine/widgets/scroll_view.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/center_on_child.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/ui_camera.h"
#include "engine/widgets/wrap_content.h"

COMPONENT(ScrollView, Component,
          FIELDS(movement, start, padding, momentum, elastic, wheelStep, horizontalBar, verticalBar, onDragStarted,
                 onDragFinished, onMomentumMove, m_placed),
          METHODS(ResetPosition))
COMPONENT(ScrollDragArea, Component, FIELDS(scroll))

namespace {

// Rates are in 1/s, lengths in design units.
constexpr float kFriction = 3.5f;
// At 60 frames a second, momentum beyond an end loses about half its speed per frame, against
// about 6% within the ends.
constexpr float kFrictionBeyondEnds = 45;
constexpr float kVelocityFollow = 25;
constexpr float kWheelFollow = 16;
constexpr float kRestingSpeed = 20;
// An exponential approach never quite gets there, so anything closer than this counts as arrived
// and is snapped.
constexpr float kArrived = 0.5f;
// A drag this far beyond an end moves the content at a quarter of the finger's speed.
constexpr float kElasticReach = 80;
// onMomentumMove goes on firing for this long after the last movement by drag, wheel or momentum.
constexpr float kFollowSeconds = 2;
constexpr float kEndless = 1e9f;

// The share of a distance that is covered in that time, at that rate.
float Approach(float rate, float seconds) {
    // Independent of the frame rate: two steps of half the time leave the same rest as one whole
    // step. At a rate of 16, a sixtieth of a second covers about 23%.
    return 1 - std::exp(-rate * seconds);
}

}  // namespace

bool ScrollView::MovesAlong(int axis) const {
    return movement != (axis == 0 ? ScrollMovement::Vertical : ScrollMovement::Horizontal);
}

Vec2 ScrollView::Masked(Vec2 vector) const {
    return {MovesAlong(0) ? vector.x : 0, MovesAlong(1) ? vector.y : 0};
}

// Offsets are divided by this, so a scale of 0 is replaced by 1.
Vec2 ScrollView::OwnScale() const {
    const Vec2 scale = Object()->LocalScale();
    return {scale.x != 0 ? scale.x : 1, scale.y != 0 ? scale.y : 1};
}

Handle<Panel> ScrollView::GetPanel() const {
    return Get<Panel>();
}

Handle<CenterOnChild> ScrollView::Centering() const {
    const Handle<CenterOnChild> centering = Own<CenterOnChild>();
    return centering && centering->IsEnabled() ? centering : nullptr;
}

Rect ScrollView::Bounds() const {
    return WidgetBounds(Object(), Object());
}

ScrollView::Range ScrollView::ScrollRange() const {
    const Rect bounds = Bounds();
    Vec2 low = bounds.Min(), high = bounds.Max();
    Vec2 room = padding;
    int endlessAxis = -1;
    // The extent that the wrapping reports replaces the measured bounds and gets no padding. If it
    // reports none, that axis has no ends.
    if (const Handle<WrapContent> wrap = Own<WrapContent>(); wrap && wrap->IsEnabled()) {
        const int axis = movement == ScrollMovement::Horizontal ? 0 : 1;
        if (const std::optional<Vec2> extent = wrap->Extent()) {
            low[axis] = extent->x;
            high[axis] = extent->y;
            room[axis] = 0;
        } else {
            endlessAxis = axis;
        }
    }
    low -= room;
    high += room;

    const Rect view = GetPanel()->ViewRect();
    Range range;
    // For a view from 0 to 100 and content from -200 to 100, `ahead` is 200 and `back` is 0: the
    // content may move up by 200 and not down, and a third of it is shown.
    for (const int axis : {0, 1}) {
        // How far the content may move up or right, and how far down or left.
        float ahead = view.Min()[axis] - low[axis];
        float back = view.Max()[axis] - high[axis];
        range.shownShare[axis] = back < ahead - kArrived ? view.Size()[axis] / (high[axis] - low[axis]) : 1;
        // Content shorter than the view has no room to scroll, so both limits fall together at the
        // place that `start` picks. Content of 40 in a view of 100, starting at the top, rests
        // against the top edge.
        if (back > ahead) ahead = back = Math::Lerp(ahead, back, PivotFraction(start)[axis]);
        // Comes after the fitting step, so that an endless axis stays free however little content
        // it has.
        if (axis == endlessAxis) back = -(ahead = kEndless);
        if (!MovesAlong(axis)) ahead = back = 0;
        // The distances are in the object's own space and the position in its parent's, hence the
        // scale.
        range.min[axis] = Position()[axis] + back * OwnScale()[axis];
        range.max[axis] = Position()[axis] + ahead * OwnScale()[axis];
    }
    return range;
}

void ScrollView::MoveRelative(Vec2 offset) {
    // Set even for a zero offset, so that the first late update does not reset a place that code
    // has chosen.
    m_placed = true;
    if (offset == Vec2(0)) return;
    Object()->SetLocalPosition(Object()->LocalPosition() + Vec3(offset, 0));
    // The offset counts in the object's own units: at a scale of 2, a move of 10 shifts the clip
    // by -5.
    GetPanel()->clipOffset -= offset / OwnScale();
}

void ScrollView::ResetPosition() {
    StopSpring();
    StopMomentum();
    // The layout has to be settled before the bounds are measured, or the range would be that of
    // the old arrangement.
    UpdateLayoutBelow(Object());
    ChildLayout::FlushBelow(Object());
    // Noted here so that the next FollowFrame does not take the new layout for a resize and move
    // the content again.
    m_frame = GetPanel()->FrameRect();
    m_bounds = Bounds();
    if (const Handle<WrapContent> wrap = Own<WrapContent>(); wrap && wrap->IsEnabled()) {
        // Its rows are laid out from the start of the unscrolled view.
        MoveRelative(Masked(GetPanel()->clipOffset * OwnScale()));
        wrap->Wrap();
        return;
    }
    const Vec2 point = PivotFraction(start);
    // Pivots count y from the bottom and fractions from the top, so a start at the top, 1, becomes
    // the fraction 0.
    SetFraction({point.x, 1 - point.y});
}

// A view that a resized window stretches moves its start edge: the content moves with it, so that what lay at the
// top of the view lies there still, where it stayed behind and a gap opened above the first row. Content that its
// own layout keeps at the view's edge, as a page docked to the view's top, has moved with it already, and moved again
// it would leave that gap.
void ScrollView::FollowFrame() {
    const Rect frame = GetPanel()->FrameRect();
    const Rect bounds = Bounds();
    if (m_frame && *m_frame != frame) {
        // Pages that are centred in the view stay centred.
        const Vec2 point = Centering() ? Vec2(0.5f) : PivotFraction(start);
        const auto edge = [&](const Rect& rect) { return rect.Min() + rect.Size() * point; };
        // If the view's top rises by 20 and the content stays, it is moved by 20. If the content's
        // top has risen by 20 as well, nothing is left to move.
        const Vec2 followed = m_bounds ? edge(bounds) - edge(*m_bounds) : Vec2(0);
        MoveRelative(Masked((edge(frame) - edge(*m_frame) - followed) * OwnScale()));
    }
    m_frame = frame;
    m_bounds = bounds;
}

Vec2 ScrollView::Fraction() const {
    return FractionIn(ScrollRange());
}

bool ScrollView::Overflows(int axis) const {
    return MovesAlong(axis) && ScrollRange().shownShare[axis] < 1;
}

// Both fractions are 0 at the content's left and top. Going right moves the content left, so x
// runs from max to min; going down moves it up, so y runs from min to max.
Vec2 ScrollView::FractionIn(const Range& range) const {
    return {Math::InverseLerp(range.max.x, range.min.x, Position().x),
            Math::InverseLerp(range.min.y, range.max.y, Position().y)};
}

void ScrollView::SetFraction(Vec2 fraction) {
    const Range range = ScrollRange();
    MoveTo({Math::Lerp(range.max.x, range.min.x, fraction.x), Math::Lerp(range.min.y, range.max.y, fraction.y)});
}

Vec2 ScrollView::ConstrainOffset() const {
    const Range range = ScrollRange();
    return glm::clamp(Position(), range.min, range.max) - Position();
}

// Returns whether the content had to be brought back; less than half a unit is let be.
bool ScrollView::RestrictWithinBounds(bool instant) {
    const Vec2 offset = ConstrainOffset();
    if (glm::length(offset) < kArrived) return false;
    if (instant)
        MoveRelative(offset);
    else
        SpringTo(Position() + offset);
    return true;
}

void ScrollView::SpringTo(Vec2 position, float strength, Callback<> onArrived) {
    StopSpring();
    StopMomentum();
    m_placed = true;
    // On an inactive object the content gets there at once, and onArrived is called before this
    // method returns.
    if (Object()->IsActiveInHierarchy()) {
        m_spring = StartRoutine(Spring(position, strength, std::move(onArrived)));
    } else {
        MoveTo(position);
        onArrived();
    }
}

Routine ScrollView::Spring(Vec2 position, float strength, Callback<> onArrived) {
    do {
        co_await NextFrame{};
        // Each step starts from the present position, so a move made by something else in between
        // is taken into account.
        MoveRelative((position - Position()) * Approach(strength, Time::UnscaledDelta()));
    } while (glm::distance(position, Position()) >= kArrived);
    MoveTo(position);
    // Cleared before the callback, which may start another spring: that one's StopSpring must not
    // stop this routine, and its handle must not be wiped afterwards.
    m_spring = nullptr;
    onArrived();
}

void ScrollView::StopSpring() {
    StopRoutine(std::exchange(m_spring, nullptr));
}

void ScrollView::StopMomentum() {
    m_velocity = {};
    m_wheelGoal.reset();
    m_followTime = 0;
}

void ScrollView::OnPress(bool pressed) {
    const bool wasPressed = std::exchange(m_pressed, pressed);
    if (pressed) {
        // Catching the content holds it; a spring that code started goes on unless a drag follows.
        m_caught = m_velocity != Vec2(0);
        m_velocity = {};
        m_wheelGoal.reset();
        return;
    }
    if (!wasPressed) return;
    const bool dragged = std::exchange(m_dragging, false);
    if (!momentum) m_velocity = {};
    if (dragged) onDragFinished.Fire();

    // Speed divided by friction is the distance that coasting would still cover: 700 / 3.5 = 200.
    // Centering gets it along with the distance dragged.
    if (const Handle<CenterOnChild> centering = Centering(); centering && dragged)
        centering->Settle(Position() - m_dragOrigin, m_velocity / kFriction);
    else if (m_velocity == Vec2(0) && (dragged || m_caught))
        Settle();
}

void ScrollView::OnDragStart() {
    // Between nested views, a drag belongs to the one that moves its way.
    const Vec2 way = glm::abs(UiCamera::CurrentTouch().totalDelta);
    // A sideways drag on a vertical view is left alone if a view with another movement lies on the
    // way up from the pressed object. Without one, this view takes it.
    if (!MovesAlong(way.x > way.y ? 0 : 1) && HasCrossingView()) return;
    StopSpring();
    m_pressed = m_dragging = true;
    m_dragOrigin = Position();
    onDragStarted.Fire();
}

bool ScrollView::HasCrossingView() const {
    for (Handle<SceneObject> object = UiCamera::CurrentTouch().pressed; object; object = object->Parent()) {
        const Handle<ScrollView> other = object->Get<ScrollView>();
        if (other && other->IsEnabled() && other->movement != movement) return true;
    }
    return false;
}

void ScrollView::OnDrag(Vec2) {
    if (!m_dragging) return;
    Vec2 offset = Masked(UiCamera::CurrentTouch().LocalDelta(Object()) * OwnScale());
    const Range range = ScrollRange();
    const Vec2 goal = Position() + offset;
    const Vec2 within = glm::clamp(goal, range.min, range.max);
    for (const int axis : {0, 1}) {
        const float beyond = goal[axis] - within[axis];
        if (!elastic) {
            offset[axis] -= beyond;
        } else if (beyond * offset[axis] > 0 && !Centering()) {
            // Only the part of this step that lies beyond the end is resisted. At the end a step
            // of 10 moves 5; from 80 beyond it gives 1 / (2 + 2) and moves 2.5. Pulling back is
            // not resisted, as the signs then differ.
            const float resisted = std::min(std::abs(beyond), std::abs(offset[axis]));
            const float give = 1 / (2 + 2 * (std::abs(beyond) - resisted) / kElasticReach);
            offset[axis] -= std::copysign(resisted * (1 - give), beyond);
        }
    }
    MoveRelative(offset);
    // Sums the drags of one frame, after resistance; OnLateUpdate makes a speed of them.
    m_dragged += offset;
}

void ScrollView::OnWheel(float notches) {
    if (wheelStep == 0 || notches == 0 || m_dragging) return;
    if (const Handle<CenterOnChild> centering = Centering()) return centering->Turn(notches > 0 ? -1 : 1);
    const Range range = ScrollRange();
    const Vec2 way = movement == ScrollMovement::Horizontal ? Vec2(1, 0) : Vec2(0, -1);
    StopSpring();
    m_velocity = {};
    // Builds on a goal that is still pending, so quick notches add up instead of each starting
    // from where the content happens to be.
    m_wheelGoal = glm::clamp(m_wheelGoal.value_or(Position()) + way * notches * wheelStep, range.min, range.max);
}

void ScrollView::OnLateUpdate() {
    if (!m_placed) ResetPosition();
    FollowFrame();
    const float seconds = Time::UnscaledDelta();
    // Read before the branches below, which may clear the goal or the speed, so the frame of
    // arrival still counts as movement.
    const bool driven = m_dragging || m_wheelGoal || m_velocity != Vec2(0);

    if (m_dragging) {
        // A finger that rests adds nothing to m_dragged, so the speed dies away and a late release
        // does not throw the content.
        if (seconds > 0) m_velocity = Math::Lerp(m_velocity, m_dragged / seconds, Approach(kVelocityFollow, seconds));
    } else if (m_wheelGoal) {
        const Vec2 left = *m_wheelGoal - Position();
        const bool arrived = glm::length(left) < kArrived;
        MoveRelative(arrived ? left : left * Approach(kWheelFollow, seconds));
        if (arrived) m_wheelGoal.reset();
    } else if (m_velocity != Vec2(0)) {
        Coast(seconds);
    }
    m_dragged = {};

    m_followTime = driven ? kFollowSeconds : m_followTime - seconds;
    if (m_followTime > 0) onMomentumMove.Fire();
    SyncBars();
}

void ScrollView::Coast(float seconds) {
    MoveRelative(m_velocity * seconds);
    // Measured after the move, so it is how far this step went past an end. Without elasticity
    // that is undone at once and the axis stops; otherwise the strong friction applies and Settle
    // springs back.
    const Vec2 back = ConstrainOffset();
    if (!elastic) MoveRelative(back);
    for (const int axis : {0, 1}) {
        if (back[axis] != 0 && !elastic) m_velocity[axis] = 0;
        m_velocity[axis] *= 1 - Approach(back[axis] != 0 ? kFrictionBeyondEnds : kFriction, seconds);
    }
    if (glm::length(m_velocity) >= kRestingSpeed) return;
    m_velocity = {};
    Settle();
}

void ScrollView::Settle() {
    if (const Handle<CenterOnChild> centering = Centering()) return centering->Recenter();
    // Springing back goes through StopMomentum, which sets the time to 0; restoring it keeps
    // onMomentumMove firing during the spring.
    const float followTime = m_followTime;
    RestrictWithinBounds(!elastic);
    m_followTime = followTime;
}

void ScrollView::SyncBars() {
    if (!horizontalBar && !verticalBar) return;
    const Range range = ScrollRange();
    Vec2 fraction = FractionIn(range);
    bool steered = false;
    for (const int axis : {0, 1}) {
        const Handle<ScrollBar> bar = axis == 0 ? horizontalBar : verticalBar;
        if (!bar) continue;
        bar->barSize = range.shownShare[axis];
        bar->SetAlpha(bar->barSize < 1 ? 1 : 0);
        // A value other than the one left here was set by the player or by code.
        if (bar->IsHeld() || (m_barValues[axis] && bar->Value() != m_barValues[axis])) {
            fraction[axis] = bar->Value();
            steered = true;
        }
        bar->SetValue(fraction[axis], Notify::No);
        // Read back because the bar clamps and rounds to its steps. Comparing with the raw
        // fraction would look like a player's move in the next frame.
        m_barValues[axis] = bar->Value();
    }
    if (!steered) return;
    // A steered bar wins over any spring or momentum, which would otherwise pull the content away
    // from it again.
    StopSpring();
    StopMomentum();
    SetFraction(fraction);
}

void ScrollView::OnDisable() {
    m_pressed = m_dragging = false;
    // With no values remembered, the next sync sets the bars from the content instead of taking an
    // old value for steering, unless one is held.
    m_barValues = {};
    StopMomentum();
    // It no longer follows its bars, and a list that has become too short to scroll should not keep showing one.
    for (const Handle<ScrollBar>& bar : {horizontalBar, verticalBar})
        if (bar && !IsEnabled()) bar->SetAlpha(0);
}

// Touches on this object go through the view's own handlers, so a drag begun here keeps the same
// state as one on the content.
void ScrollDragArea::OnPress(bool pressed) {
    if (IsOpen()) scroll->OnPress(pressed);
}

void ScrollDragArea::OnDragStart() {
    if (IsOpen()) scroll->OnDragStart();
}

void ScrollDragArea::OnDrag(Vec2 delta) {
    if (IsOpen()) scroll->OnDrag(delta);
}

void ScrollDragArea::OnWheel(float notches) {
    if (IsOpen()) scroll->OnWheel(notches);
}
