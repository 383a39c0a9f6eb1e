#include "game/tutorial/tutorial_arrow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/math.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/ui_rect.h"
#include "engine/widgets/ui_root.h"
#include "game/ui/ui_layer.h"

COMPONENT(TutorialArrow, Component, FIELDS(m_bMask))
COMPONENT(TutorialSpotLight, Component, FIELDS(m_goSpot))

namespace {

// The picture's tip comes this near its origin at the nearest swing of its tween.
constexpr float kTipReach = 30;
// And stops this far short of what it points at.
constexpr float kTipGap = 4;
// Its tail lies this far from its origin at the farthest swing, and the picture is this wide.
constexpr float kTailReach = 134;
constexpr float kWidth = 72;

// How far from its origin a widget's rectangle ends, going in a direction of its plane.
float ReachTowards(const UiRect& widget, Vec2 direction) {
    const Rect rect = widget.LocalRect();
    float reach = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 2; ++axis) {
        if (direction[axis] > 0) reach = std::min(reach, rect.Max()[axis] / direction[axis]);
        if (direction[axis] < 0) reach = std::min(reach, rect.Min()[axis] / direction[axis]);
    }
    return std::max(reach, 0.f);
}

// A widget's rectangle as a box of `space`'s plane, around its corners.
Rect BoxIn(const SceneObject& space, const UiRect& widget) {
    Vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const Vec3& corner : widget.WorldCorners()) {
        const Vec2 there(space.ToLocal(corner));
        min = glm::min(min, there);
        max = glm::max(max, there);
    }
    return Rect::FromCorners(min, max);
}

float Overlap(const Rect& a, const Rect& b) {
    const Vec2 size = glm::max(glm::min(a.Max(), b.Max()) - glm::max(a.Min(), b.Min()), Vec2(0));
    return size.x * size.y;
}

// The box that a picture this wide covers from `tip` to `tail`, `across` being half its width across that line.
Rect Around(Vec2 tip, Vec2 tail, Vec2 across) {
    return Rect::FromCorners(glm::min(glm::min(tip - across, tip + across), glm::min(tail - across, tail + across)),
                             glm::max(glm::max(tip - across, tip + across), glm::max(tail - across, tail + across)));
}

// An arrow whose tip would stand off the screen is worse than one over a neighbour: that much of it counts as this much
// more covered.
constexpr float kOffScreenWeight = 10;

// The screen as a box of `space`'s plane. The interface's cameras look at the world's origin, a design unit being
// UiRoot::Scale() of the world.
Rect ScreenIn(const SceneObject& space) {
    const Rect screen = UiRoot::ScreenRect();
    Vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const Vec2& corner :
         {screen.Min(), screen.Max(), Vec2(screen.x, screen.Max().y), Vec2(screen.Max().x, screen.y)}) {
        const Vec2 there(space.ToLocal(Vec3(corner * UiRoot::Scale(), 0)));
        min = glm::min(min, there);
        max = glm::max(max, there);
    }
    return Rect::FromCorners(min, max);
}

// Whether two widgets are alike, as two lines of a list: the same size, holding the same number of widgets.
bool Alike(const SceneObject& a, const SceneObject& b) {
    const Handle<UiRect> one = a.Get<UiRect>(), other = b.Get<UiRect>();
    return one && other && one->Size() != Vec2(0) && one->Size() == other->Size() && a.ChildCount() == b.ChildCount();
}

// The widgets beside the one pointed at, with what they hold, such as their captions, in the pointed-at one's plane:
// its siblings, and what the lines alike to the one that holds it hold, as the tiles of a list's other lines.
List<Rect> NeighboursOf(const Handle<SceneObject>& target) {
    List<Rect> boxes;
    const auto add = [&](const SceneObject& beside, bool itself) {
        for (const Handle<UiRect>& widget : beside.GetAllInChildren<UiRect>())
            if (widget->Size() != Vec2(0) && (itself || widget->Object() != &beside))
                boxes.Add(BoxIn(*target, *widget));
    };
    const Handle<SceneObject> group = target->Parent();
    if (!group) return boxes;
    for (const Handle<SceneObject>& sibling : group->Children())
        if (sibling != target && sibling->IsActiveInHierarchy()) add(*sibling, true);
    Handle<SceneObject> line = group;
    for (int up = 0; up < 2 && line && line->Parent(); ++up, line = line->Parent())
        for (const Handle<SceneObject>& other : line->Parent()->Children())
            if (other != line && other->IsActiveInHierarchy() && Alike(*other, *line)) add(*other, false);
    return boxes;
}

}  // namespace

void TutorialArrow::RotateArrow() {
    if (!Object()->IsActiveInHierarchy()) return;
    // It turns by the place it points at, its parent, so that standing back from it does not turn it too.
    const Handle<SceneObject> parent = Object()->Parent();
    const Vec3 position = parent ? parent->Position() : Object()->Position();
    const float distance = glm::length(position);
    const float height = distance > 0 ? std::clamp(position.y / distance, -1.f, 1.f) : 0;
    const float angle = glm::degrees(std::acos(height));
    Object()->SetEuler({0, 0, position.x > 0 ? -angle : angle});
    StandClear(parent);
}

// The picture lies on the side of its origin that faces the middle of the screen, pointing out at its origin; it
// stands back along that line until its tip reaches the edge of the widget it points at rather than covering it.
void TutorialArrow::StandClear(Handle<SceneObject> parent) {
    const Handle<UiRect> widget = parent ? parent->Get<UiRect>() : nullptr;
    if (!widget || widget->Size() == Vec2(0)) return;
    const Vec2 towardsMiddle = -Vec2(parent->ToLocal(parent->Position() + Object()->Rotation() * Math::kUp));
    const float length = glm::length(towardsMiddle);
    if (length <= 0) return;
    // Where the side towards the middle would lay it over a neighbour, such as the next button or its caption, it
    // comes from the side, below or above that covers the least of them and stays on the screen.
    // The side is chosen at the picture's resting size, so that a beckoning arrow swells where it lies.
    const float scale = IsBeckoning() ? m_restScale.y : Object()->LocalScale().y;
    const List<Rect> neighbours = NeighboursOf(parent);
    const Rect screen = ScreenIn(*parent);
    Vec2 direction = towardsMiddle / length;
    float least = std::numeric_limits<float>::max();
    for (const Vec2& side : {direction, Vec2(-1, 0), Vec2(1, 0), Vec2(0, -1), Vec2(0, 1)}) {
        const float sideBack = std::max(ReachTowards(*widget, side) + kTipGap - kTipReach * scale, 0.f);
        const Vec2 across = Vec2(-side.y, side.x) * (kWidth / 2 * scale);
        const Vec2 tip = side * (sideBack + kTipReach * scale), tail = side * (sideBack + kTailReach * scale);
        const Rect sweep = Around(tip, tail, across);
        float covered = 0;
        for (const Rect& box : neighbours) covered += Overlap(sweep, box);
        // The half by the tip shows where it points; the tail may run off the edge.
        const Rect nearHalf = Around(tip, (tip + tail) / 2.f, across);
        covered += (nearHalf.width * nearHalf.height - Overlap(nearHalf, screen)) * kOffScreenWeight;
        if (covered < least) {
            least = covered;
            direction = side;
        }
        if (covered == 0) break;
    }
    if (direction != towardsMiddle / length) {
        // Its up axis points back at what it points at, away from where it lies.
        const Vec2 up(Vec2(parent->ToWorld(Vec3(-direction, 0))) - Vec2(parent->Position()));
        Object()->SetEuler({0, 0, glm::degrees(std::atan2(-up.x, up.y))});
    }
    // And it stands back by its size now, the tip clear of the widget while it swells.
    const float back = std::max(ReachTowards(*widget, direction) + kTipGap - kTipReach * Object()->LocalScale().y, 0.f);
    Object()->SetLocalPosition(Vec3(direction * back, Object()->LocalPosition().z));
}

namespace {

constexpr float kBeckonSeconds = 0.4f;
constexpr float kBeckonSwell = 0.4f;

}  // namespace

void TutorialArrow::Beckon() {
    if (m_beckonLeft <= 0) m_restScale = Object()->LocalScale();
    m_beckonLeft = kBeckonSeconds;
}

void TutorialArrow::OnUpdate() {
    RotateArrow();
    if (m_beckonLeft <= 0) return;
    m_beckonLeft = std::max(m_beckonLeft - Time::UnscaledDelta(), 0.f);
    const float swell = std::sin(Math::kPi * (1 - m_beckonLeft / kBeckonSeconds)) * kBeckonSwell;
    Object()->SetLocalScale(m_restScale * (1 + swell));
}

void TutorialArrow::ChangeLayer() {
    if (m_bMask) Object()->SetLayerRecursively(UILayer::kMask);
}
