// ScrollView: scrolls what lies below the clipping Panel on its object, by drag, momentum and wheel. It moves its
// object one way and the clip the other, so the object's local position is the scroll position. Disabling it takes
// the control from the player; code can still move it.
#pragma once

#include <array>
#include <optional>

#include "engine/base/handler_list.h"
#include "engine/widgets/touch_listener.h"
#include "engine/widgets/ui_rect.h"

class CenterOnChild;
class Panel;
class ScrollBar;

NAMED_ENUM(ScrollMovement, Horizontal, Vertical, Both)

class ScrollView : public Component, public TouchListener {
public:
    static constexpr float kSpringStrength = 8;

    ScrollMovement movement = ScrollMovement::Vertical;
    // The point of the content that is shown at first, and where content that fits comes to lie.
    Pivot start = Pivot::TopLeft;
    // Room kept around the content.
    Vec2 padding{0};
    bool momentum = true;
    // A drag may pull the content beyond its ends, from where it springs back.
    bool elastic = true;
    // Design units for a notch of the wheel; 0 ignores the wheel.
    float wheelStep = 80;
    // They follow the view and move it, and are hidden while the content fits.
    Handle<ScrollBar> horizontalBar, verticalBar;

    HandlerList<> onDragStarted, onDragFinished;
    // In every frame in which the player's drag, wheel or momentum moves it, and for a moment after, so that whatever
    // eases after the view can catch up.
    HandlerList<> onMomentumMove;

    bool MovesAlong(int axis) const;
    Handle<Panel> GetPanel() const;
    // The box around the content's widgets, in the object's space.
    Rect Bounds() const;

    Vec2 Position() const { return Object()->LocalPosition(); }
    void MoveTo(Vec2 position) { MoveRelative(position - Position()); }
    void MoveRelative(Vec2 offset);
    // Stops all motion and shows the start. Layouts that were asked for are carried out first.
    void ResetPosition();
    // (0, 0) shows the top left of the content and (1, 1) its bottom right.
    Vec2 Fraction() const;
    // Whether the content is larger than the view along the axis, so that there is something to scroll to.
    bool Overflows(int axis) const;
    void SetFraction(Vec2 fraction);

    // The move that would bring the view back within the content.
    Vec2 ConstrainOffset() const;
    // False when it was within already.
    bool RestrictWithinBounds(bool instant);

    // Eases to a position, also while the component is disabled. A stopped or replaced spring does not call back.
    void SpringTo(Vec2 position, float strength = kSpringStrength, Callback<> onArrived = nullptr);
    void StopSpring();
    void StopMomentum();
    bool IsSpringing() const { return static_cast<bool>(m_spring); }
    bool IsDragging() const { return m_dragging; }

    void OnPress(bool pressed) override;
    void OnDragStart() override;
    void OnDrag(Vec2 delta) override;
    void OnWheel(float notches) override;

protected:
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    // The scroll positions that keep the view within the content.
    struct Range {
        Vec2 min, max;
        Vec2 shownShare;
    };

    bool HearsDescendants() const override { return true; }

    // The first T below it that no inner view lies above.
    template <class T>
    Handle<T> Own() const {
        const Handle<T> found = GetInChildren<T>();
        return found && found->template GetInParents<ScrollView>(Inactive::Include).Get() == this ? found : nullptr;
    }
    Range ScrollRange() const;
    Vec2 FractionIn(const Range& range) const;
    bool HasCrossingView() const;
    Vec2 Masked(Vec2 vector) const;
    Vec2 OwnScale() const;
    Handle<CenterOnChild> Centering() const;
    Routine Spring(Vec2 position, float strength, Callback<> onArrived);
    void Coast(float seconds);
    void Settle();
    void SyncBars();
    void FollowFrame();

    bool m_placed = false;
    // The clip's rectangle in the last frame, before scrolling.
    std::optional<Rect> m_frame;
    // And the content's bounds then, in the view's own space.
    std::optional<Rect> m_bounds;
    bool m_pressed = false;
    bool m_caught = false;  // the press stopped its momentum
    bool m_dragging = false;
    Vec2 m_dragOrigin{0};
    Vec2 m_dragged{0};  // in this frame
    Vec2 m_velocity{0};
    std::optional<Vec2> m_wheelGoal;
    float m_followTime = 0;
    RoutineHandle m_spring;
    std::array<std::optional<float>, 2> m_barValues;
};

// Passes the touches on its own collider to a scroll view, so that the gaps between the rows scroll too.
class ScrollDragArea : public Component, public TouchListener {
public:
    Handle<ScrollView> scroll;

private:
    bool IsOpen() const { return scroll && scroll->IsActiveAndEnabled(); }

    void OnPress(bool pressed) override;
    void OnDragStart() override;
    void OnDrag(Vec2 delta) override;
    void OnWheel(float notches) override;
};
