#include "game/tutorial/tutorial_arrow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/base/math.h"
#include "engine/base/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_rect.h"
#include "engine/widgets/ui_root.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/game_battle_area_base.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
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

// An arrow that comes from another side than the middle's meets its widget's edge this near the middle of that edge at
// most, as a share of the way from the middle to the corner: one aimed nearer the corner reads as pointing at the
// corner, and where the widget stands in a row, as a tab does, at the next one beside it.
constexpr float kFaceShare = 0.45f;

// An arrow laid aslant reads less plainly than one square to an edge of what it points at, which a person follows
// at a glance: what it covers counts this many times, so that it comes aslant only where every square side covers
// much more, as the next tab of a row does beside a tab.
constexpr float kAslantWeight = 2;
// A side that leans less than this off an axis, as the middle's can by a rounding, is square.
constexpr float kSquareSlant = 0.01f;

// Whether an arrow coming from `direction` aims at the widget's face rather than at one of its corners.
bool AimsAtFace(const UiRect& widget, Vec2 direction) {
    const Rect rect = widget.LocalRect();
    const Vec2 half = rect.Size() / 2.f;
    if (half.x <= 0 || half.y <= 0) return true;
    // Where its line meets the edge, in halves of the rectangle from its middle: one axis reaches the edge, and the
    // other says how far along that edge it lies.
    const Vec2 share = glm::abs(direction * ReachTowards(widget, direction) - rect.Center()) / half;
    return std::min(share.x, share.y) <= kFaceShare;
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

// An arrow that would stand partly off the screen, cut at its tip or its tail, is worse than one over a neighbour: that
// much of it counts as this much more covered.
constexpr float kOffScreenWeight = 10;
// The picture is weighed at points this many along it and across it, so that one laid aslant is not taken for the
// larger box around it.
constexpr int kPointsAlong = 12;
constexpr int kPointsAcross = 5;
// Besides the side towards the middle, it may come from this many sides around what it points at, evenly spread from
// the right.
constexpr int kSides = 16;

// The picture's shape: a head as wide as the picture over this much of its swept length from the tip, and a shaft this
// much of its width behind it.
constexpr float kHeadLength = 0.45f;
constexpr float kShaftWidth = 0.4f;

// A neighbour's box, and how much each unit of it that the picture covers counts.
struct Neighbour {
    Rect box;
    float weight = 1;
};

// A text is what a person reads there, as a page's title or a line's name: the picture over a letter of it is worse
// than over as much of a card's plain face, so that much of it counts as this much more covered.
constexpr float kTextWeight = 4;

// How much of the picture that runs from `tip` to `tail`, `across` being half its width across that line, lies over
// the neighbours, each counted that many times as the boxes over each other there, and off the screen.
float Covered(Vec2 tip, Vec2 tail, Vec2 across, const List<Neighbour>& neighbours, const Rect& screen) {
    float covered = 0;
    for (int i = 0; i < kPointsAlong; ++i)
        for (int j = 0; j < kPointsAcross; ++j) {
            const float along = (i + 0.5f) / kPointsAlong;
            const float width = along < kHeadLength ? along / kHeadLength : kShaftWidth;
            const float side = (static_cast<float>(j) / (kPointsAcross - 1) * 2 - 1) * width;
            const float cell =
                glm::length(tail - tip) * glm::length(across) * 2 * width / (kPointsAlong * kPointsAcross);
            const Vec2 point = tip + (tail - tip) * along + across * side;
            if (!screen.Contains(point)) covered += cell * kOffScreenWeight;
            for (const Neighbour& neighbour : neighbours)
                if (neighbour.box.Contains(point)) covered += cell * neighbour.weight;
        }
    return covered;
}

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

// The top of the screen or window that a widget stands on, not counting what lies behind it.
Handle<SceneObject> ScreenOf(const Handle<SceneObject>& target) {
    for (Handle<SceneObject> up = target->Parent(); up; up = up->Parent())
        if (up->Get<UiScreen>()) return up;
    return nullptr;
}

// Whether a widget lies under a window that holds the one pointed at and is laid over it, as the recipe list behind
// the synthesis window: nobody sees it there, so it is no neighbour.
bool BehindItsWindow(const SceneObject& object, const Handle<SceneObject>& target, const Handle<SceneObject>& screen) {
    const Handle<UiRect> widget = object.Get<UiRect>();
    for (Handle<SceneObject> up = target->Parent(); up && up != screen; up = up->Parent()) {
        const Handle<SceneObject> parent = up->Parent();
        const Handle<UiRect> cover = up->Get<UiRect>();
        if (!parent || !cover || !(up->Get<Sprite>() || up->Get<Picture>())) continue;
        const Rect over = BoxIn(*target, *cover), under = BoxIn(*target, *widget);
        const bool inside =
            over.x <= under.x && over.y <= under.y && under.Max().x <= over.Max().x && under.Max().y <= over.Max().y;
        if (!inside) continue;
        // Laid over what comes before it among its siblings.
        for (const Handle<SceneObject>& sibling : parent->Children()) {
            if (sibling == up) break;
            if (object.IsWithin(sibling)) return true;
        }
    }
    return false;
}

// An arrow that has no room for its whole swing on the screen is drawn smaller, by steps of this share of its size,
// down to this share at least: smaller still, it would read as a mark of its own rather than as the lesson's arrow.
constexpr float kFitStep = 0.05f;
constexpr float kLeastFit = 0.6f;

// A part drawn lower than this is flat on the ground, as a shadow is.
constexpr float kFlatPart = 0.05f;

// Where a battle's stage draws its enemies, for an arrow that points at a button of the battle's HUD: a person watches
// them, and an arrow laid over one reads as pointing at it.
void AddBattleEnemies(const Handle<SceneObject>& target, List<Neighbour>& boxes) {
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    const Handle<Game_BA_CameraManager> camera = Game_BA_CameraManager::GetInst();
    if (!hud || !camera || !target->IsWithin(hud->Object())) return;
    const Handle<Game_BattleArea_Base> stage = SceneObject::FindFirst<Game_BattleArea_Base>();
    if (!stage || !stage->CharaRoot()) return;
    for (const Handle<SceneObject>& combatant : stage->CharaRoot()->Children()) {
        if (!combatant->IsActiveInHierarchy() || !combatant->Name().starts_with("Enemy_")) continue;
        Vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
        for (const Handle<MeshRenderer>& part : combatant->GetAllInChildren<MeshRenderer>()) {
            const Bounds bounds = part->WorldBounds();
            if (!part->IsEnabled() || bounds.isEmpty || bounds.Size().y < kFlatPart) continue;
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 at((corner & 1) ? bounds.max.x : bounds.min.x, (corner & 2) ? bounds.max.y : bounds.min.y,
                              (corner & 4) ? bounds.max.z : bounds.min.z);
                const Vec2 there(target->ToLocal(camera->GetNGUIScreenPos(at)));
                min = glm::min(min, there);
                max = glm::max(max, there);
            }
        }
        if (min.x < max.x && min.y < max.y) boxes.Add({Rect::FromCorners(min, max), 1});
    }
}

// The widgets beside the one pointed at, with what they hold, such as their captions, in the pointed-at one's plane:
// its siblings, what the lines alike to the one that holds it hold, as the tiles of a list's other lines, and every
// button, text and picture elsewhere on its screen, as the box beside a window's button, a badge on the next card or a
// banner above a button, and in a battle the enemies on its stage. What holds it or lies behind it all, as a frame or a
// glow, is no neighbour.
List<Neighbour> NeighboursOf(const Handle<SceneObject>& target) {
    List<Neighbour> boxes;
    std::unordered_set<const SceneObject*> seen;
    const Rect own = BoxIn(*target, *target->Get<UiRect>());
    const auto behind = [&](const Rect& box) {
        return box.x <= own.x && box.y <= own.y && box.Max().x >= own.Max().x && box.Max().y >= own.Max().y;
    };
    const auto add = [&](const UiRect& widget) {
        if (widget.Size() == Vec2(0) || !seen.insert(widget.Object().Get()).second) return;
        const Rect box = BoxIn(*target, widget);
        const Handle<Label> label = widget.Get<Label>();
        if (!behind(box)) boxes.Add({box, label && !label->text.empty() ? kTextWeight : 1});
    };
    const auto addWithin = [&](const SceneObject& beside, bool itself) {
        for (const Handle<UiRect>& widget : beside.GetAllInChildren<UiRect>())
            if (itself || widget->Object() != &beside) add(*widget);
    };
    const Handle<SceneObject> group = target->Parent();
    if (!group) return boxes;
    for (const Handle<SceneObject>& sibling : group->Children())
        if (sibling != target && sibling->IsActiveInHierarchy()) addWithin(*sibling, true);
    Handle<SceneObject> line = group;
    for (int up = 0; up < 2 && line && line->Parent(); ++up, line = line->Parent())
        for (const Handle<SceneObject>& other : line->Parent()->Children())
            if (other != line && other->IsActiveInHierarchy() && Alike(*other, *line)) addWithin(*other, false);
    if (const Handle<SceneObject> screen = ScreenOf(target))
        for (const Handle<UiRect>& widget : screen->GetAllInChildren<UiRect>()) {
            const SceneObject& object = *widget->Object();
            if (object.IsWithin(target) || target->IsWithin(widget->Object())) continue;
            if (BehindItsWindow(object, target, screen)) continue;
            const Handle<Label> label = object.Get<Label>();
            if ((label && !label->text.empty()) || object.Get<Button>() || object.Get<Picture>()) add(*widget);
        }
    AddBattleEnemies(target, boxes);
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
    // Where the side towards the middle would lay it over a neighbour, such as the next button or its caption, or cut
    // it at the screen's edge, it comes from the side that covers the least of them and stays on the screen, aimed at
    // the face of what it points at rather than at a corner.
    // The side is chosen at the picture's full resting size, so that a beckoning arrow swells where it lies and one
    // drawn smaller to fit on the screen stays on its side.
    const float scale = m_fullScale ? m_fullScale->y : IsBeckoning() ? m_restScale.y : Object()->LocalScale().y;
    const List<Neighbour> neighbours = NeighboursOf(parent);
    const Rect screen = ScreenIn(*parent);
    Vec2 direction = towardsMiddle / length;
    float least = std::numeric_limits<float>::max();
    // The side towards the middle, then left, right, below and above, and only then the sides aslant between them.
    List<Vec2> sides{direction, Vec2(-1, 0), Vec2(1, 0), Vec2(0, -1), Vec2(0, 1)};
    if (m_side != Vec2(0)) sides = {glm::normalize(m_side)};
    for (int turn = 0; turn < kSides && m_side == Vec2(0); ++turn)
        if (turn % (kSides / 4) != 0) {
            const float angle = 2 * Math::kPi * static_cast<float>(turn) / kSides;
            sides.Add(Vec2(std::cos(angle), std::sin(angle)));
        }
    for (const Vec2& side : sides) {
        if (side != sides.front() && !AimsAtFace(*widget, side)) continue;
        const float sideBack = std::max(ReachTowards(*widget, side) + kTipGap - kTipReach * scale, 0.f);
        const Vec2 across = Vec2(-side.y, side.x) * (kWidth / 2 * scale);
        const Vec2 tip = side * (sideBack + kTipReach * scale), tail = side * (sideBack + kTailReach * scale);
        const bool square = std::min(std::abs(side.x), std::abs(side.y)) < kSquareSlant;
        const float covered = Covered(tip, tail, across, neighbours, screen) * (square ? 1 : kAslantWeight);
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
    // Where even that side leaves part of it off the screen at the far end of its swing, as above a tab of a row along
    // the screen's top, it is drawn smaller, so that the whole of its swing stays on the screen. An arrow sent to a
    // side by its button's layout is drawn smaller also where it would lie over a neighbour there, as over the first
    // card of a list close below a tab.
    if (!IsBeckoning()) {
        if (!m_fullScale) m_fullScale = Object()->LocalScale();
        const Vec2 across = Vec2(-direction.y, direction.x) * (kWidth / 2);
        const List<Neighbour> kept = m_side != Vec2(0) ? neighbours : List<Neighbour>{};
        float fit = 1;
        for (; fit > kLeastFit; fit -= kFitStep) {
            const float size = m_fullScale->y * fit;
            const float sideBack = std::max(ReachTowards(*widget, direction) + kTipGap - kTipReach * size, 0.f);
            const Vec2 tip = direction * (sideBack + kTipReach * size),
                       tail = direction * (sideBack + kTailReach * size);
            if (Covered(tip, tail, across * size, kept, screen) == 0) break;
        }
        Object()->SetLocalScale(*m_fullScale * std::max(fit, kLeastFit));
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
