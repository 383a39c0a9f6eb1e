// UiRect: the rectangle of a widget or a panel, in design units, and the rules that place it.
//
// The fields of all widgets are read afresh every frame: write them at any time, awake or not, and nothing has to be
// marked as changed. The frame's layout keeps what each rect was last placed from, and places again only a rect whose
// rules, frame, content size, anchor targets or own position moved since.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/base/fields.h"
#include "engine/scene/component.h"

// One of the nine points of a rectangle.
NAMED_ENUM(Pivot, None, Center, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight)
NAMED_ENUM(Stretch, None, Horizontal, Vertical, Both)

// (0, 0) for BottomLeft to (1, 1) for TopRight; None counts as Center.
Vec2 PivotFraction(Pivot pivot);

// The upright box around a transformed rectangle.
Rect BoxAround(const Rect& rect, const Mat4& transform);

// Ties one side of a rectangle to another object: to its widget or panel, to the screen if it is a UiRoot, or else to
// its position.
struct Anchor {
    Handle<SceneObject> target;
    float relative = 0;  // 0 is the target's left or bottom side and 1 the opposite one
    int absolute = 0;    // design units on from there
    FIELDS(target, relative, absolute)
};

class UiRect : public Component {
public:
    Vec2 size{0};
    Pivot pivot = Pivot::Center;

    // Placement within the frame: the nearest widget or clipping panel above, or the screen where a plain panel or
    // nothing comes first. A docked object moves along with that point of the frame, so its authored position is an
    // offset from there. A stretched one fills the frame up to the margin.
    Pivot dock = Pivot::None;
    Stretch stretch = Stretch::None;
    Vec4 margin{0};  // left, bottom, right, top

    Anchor leftAnchor, rightAnchor, bottomAnchor, topAnchor;

    // `size`, or what the content needs where a widget sizes itself.
    virtual Vec2 Size() const { return size; }
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    virtual void SetWidth(float width) { size = {width, size == Vec2(0) ? Height() : size.y}; }
    virtual void SetHeight(float height) { size = {size == Vec2(0) ? Width() : size.x, height}; }

    // Around the object's origin.
    Rect LocalRect() const;
    // Bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> WorldCorners() const;

    // Gives all four anchors this target and lays out at once.
    void AnchorTo(Handle<SceneObject> target);
    // Applies dock, stretch and anchors now, here and above, where waiting for the frame's layout is too late.
    void UpdateLayout();

    // For the frame's layout: `frame` is the FrameRect() of the nearest rectangle above.
    void LayOutIn(const Rect& frame);
    // The same, unless nothing that placing reads changed since it last was placed.
    void LayOutInIfChanged(const Rect& frame);
    bool IsPlacedByRules() const;
    // How many times a rect of the process was placed by its rules; for measuring.
    static uint64_t Placements();
    // What docked and stretched children go by.
    virtual Rect FrameRect() const { return LocalRect(); }

protected:
    void OnEnable() override {
        if (IsPlacedByRules()) UpdateLayout();
    }

private:
    // Everything that placing reads, as it stood right after the last placing.
    struct PlacedFrom {
        Rect frame;
        Vec2 size{0};
        Vec4 margin{0};
        Pivot pivot = Pivot::None, dock = Pivot::None;
        Stretch stretch = Stretch::None;
    };
    // And for anchors, which set the position outright and read the content's size and the parent's pose.
    struct AnchoredFrom {
        struct Side {
            const SceneObject* target = nullptr;
            float relative = 0;
            int absolute = 0;
            uint64_t pose = 0;  // the target's; unique to an object, so a new one at a freed address differs
            Rect rect;
            bool operator==(const Side&) const = default;
        };
        Vec2 content{0};
        Vec3 position{0};
        uint64_t parentPose = 0;
        std::array<Side, 4> sides;
        bool operator==(const AnchoredFrom&) const = default;
    };

    bool HasAnchors() const;
    void ApplyDock(const Rect& frame);
    void ApplyAnchors();
    bool IsPlacedFrom(const Rect& frame) const;
    AnchoredFrom AnchorInputs() const;

    Vec2 m_dockedAt{0};  // how far docking has moved the object so far; a clone keeps it
    // Not listed: a copy is placed anew.
    std::optional<PlacedFrom> m_placedFrom;
    std::unique_ptr<AnchoredFrom> m_anchoredFrom;  // while it has anchors
};

// Lays out everything at or below `root` now.
void UpdateLayoutBelow(Handle<SceneObject> root);

// The box around the enabled widgets at or below `content`, in the space of `relativeTo`. A clipping panel below
// `content` counts as its clip. Without any widget: an empty box at the content's position.
Rect WidgetBounds(Handle<SceneObject> relativeTo, Handle<SceneObject> content, Inactive inactive = Inactive::Skip);
