/*
 * Gathers the active interface objects into a flat list, parents first, and gathers it again only
 * when the scene's tree version has moved. Once a frame LayOut walks that list to scale roots,
 * ease buttons, place rectangles and fit colliders. Items walks it again, copies each parent's
 * fading, clip and panel depth down to its children, and sorts the result from back to front.
 * Drawing reads that same sorted list, so what is listed first is covered by what follows.
 */
#include "engine/widgets/ui_tree.h"

#include <algorithm>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/base/time.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/scene/frame.h"
#include "engine/widgets/button.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/ui_root.h"
#include "engine/widgets/widget.h"

namespace {

constexpr int kNone = -1;

// An active object that has any of the components the interface is made of.
struct Node {
    SceneObject* object = nullptr;
    int parent = kNone;
    UiRoot* root = nullptr;
    UiScreen* screen = nullptr;
    Panel* panel = nullptr;
    Button* button = nullptr;
    BoxCollider* collider = nullptr;
    std::vector<Widget*> widgets;
    const UiRect* frame = nullptr;  // of its children; null for the screen
};

// What a node hands down.
struct Inherited {
    Color tint;
    std::optional<Rect> clip;
    Vec3 pressCenter{0};
    float pressScale = 1;
    const Panel* panel = nullptr;
    int panelDepth = 0;
};

class Tree {
public:
    // One forward pass is enough because parents stand before their children: a parent's rectangle
    // is already placed when a child asks for its FrameRect.
    void LayOut(float seconds) {
        Refresh();
        const Rect screen = UiRoot::ScreenRect();
        for (const Node& node : m_nodes) {
            if (node.root) node.root->Fit();
            if (node.screen) node.screen->Fit();
            if (node.button) node.button->EaseLook(seconds);
            // The nearest ancestor with a panel or widget gives the frame; where there is none,
            // the whole screen does.
            const UiRect* frame = node.parent == kNone ? nullptr : m_nodes[node.parent].frame;
            const auto place = [&](UiRect& rect) {
                if (rect.IsPlacedByRules()) rect.LayOutInIfChanged(frame ? frame->FrameRect() : screen);
            };
            if (node.panel) place(*node.panel);
            for (Widget* widget : node.widgets) place(*widget);
            if (node.collider) FitCollider(node);
        }
    }

    // The span points into the tree's own vectors, and the next call refills them. If the objects
    // changed since the last layout, a layout of zero seconds runs first, so that no item refers
    // to a node of the old tree.
    std::span<const UiTree::Item> Items() {
        if (m_version != SceneObject::TreeVersion()) LayOut(0);
        m_unsorted.clear();
        m_keys.clear();
        m_runs.clear();
        // Sized before the loop, because AddItems holds a reference into this vector while it
        // runs.
        m_inherited.resize(m_nodes.size());
        for (size_t i = 0; i < m_nodes.size(); ++i) {
            // The parent has a smaller index, so its state is complete here, with its own panel,
            // button and widget alpha already worked in.
            m_inherited[i] = m_nodes[i].parent == kNone ? Inherited{} : m_inherited[m_nodes[i].parent];
            AddItems(m_nodes[i], m_inherited[i]);
        }
        // The sort is skipped when hierarchy order is already drawing order. Otherwise the small
        // keys are sorted and the items copied once by index.
        if (std::ranges::is_sorted(m_keys)) return m_unsorted;
        std::ranges::sort(m_keys);
        m_sorted.clear();
        for (const Key& key : m_keys) m_sorted.push_back(m_unsorted[key.index]);
        return m_sorted;
    }

private:
    // The defaulted comparison goes by the order of declaration, so these members must not be
    // rearranged. The index comes last and is unique, which leaves items that are otherwise equal
    // in hierarchy order.
    struct Key {
        int panelDepth, run, depth;
        size_t index;
        auto operator<=>(const Key&) const = default;
    };
    // Panels of one depth take turns in hierarchy order; widget depths count within one such turn.
    struct Run {
        int panelDepth;
        const Panel* panel;
        int number;
    };

    // The first widget's rectangle decides; without a widget, a clipping panel's view does, and
    // any other collider keeps its own shape. With a height of 100, touchPadding 5 and touchBelow
    // 20 the box is 130 high and its centre 10 lower, so it reaches 5 above and 25 below the
    // rectangle.
    static void FitCollider(const Node& node) {
        const Widget* widget = node.widgets.empty() ? nullptr : node.widgets.front();
        if (!widget && !(node.panel && node.panel->clip)) return;
        const Rect rect = widget ? widget->LocalRect() : node.panel->ViewRect();
        const float below = widget ? widget->touchBelow : 0;
        node.collider->center = {rect.Center() - Vec2(0, below / 2), 0};
        node.collider->size = {rect.Size() + (widget ? 2 * widget->touchPadding : 0) + Vec2(0, below), 0};
    }

    void Refresh() {
        if (m_version == SceneObject::TreeVersion()) return;
        m_nodes.clear();
        for (const Handle<SceneObject> root : SceneObject::Roots()) Collect(*root, kNone);
        // Read after collecting, so that what Collect itself changes, such as an object's layer,
        // does not count as a new change.
        m_version = SceneObject::TreeVersion();
    }

    // An inactive object ends the walk for its whole subtree. An object without interface
    // components gets no node and passes on the parent index it was given, so its children hang
    // from the nearest ancestor that has one. Parents are kept as indices because m_nodes can move
    // in memory while it grows.
    void Collect(SceneObject& object, int parent) {
        if (!object.IsActiveInHierarchy()) return;
        Node node{.object = &object, .parent = parent, .frame = parent == kNone ? nullptr : m_nodes[parent].frame};
        bool belongs = false;
        // The |= does not short-circuit, so components after the first match are adopted too.
        for (Component* component : object.ComponentPointers())
            if (!component->IsBeingDestroyed()) belongs |= Adopt(node, component);
        if (belongs) {
            // Templates that name no layer, such as the rows of a list, go on that of the interface they are put into.
            if (object.Layer() == 0 && parent != kNone && m_nodes[parent].object->Layer() != 0 &&
                (node.panel || !node.widgets.empty() || node.collider))
                object.SetLayer(m_nodes[parent].object->Layer());
            if (node.panel || !node.widgets.empty()) node.frame = object.Get<UiRect>().Get();
            parent = static_cast<int>(m_nodes.size());
            m_nodes.push_back(std::move(node));
        }
        for (SceneObject* child : object.ChildPointers()) Collect(*child, parent);
    }

    // A node keeps all its widgets, in component order, but only the first component of each other
    // kind; a second collider, for example, is passed over.
    static bool Adopt(Node& node, Component* component) {
        if (!MayBelong(*component)) return false;
        if (auto* widget = dynamic_cast<Widget*>(component)) {
            node.widgets.push_back(widget);
            return true;
        }
        const auto take = [&]<class T>(T*& slot) { return !slot && (slot = dynamic_cast<T*>(component)); };
        return take(node.collider) || take(node.button) || take(node.panel) || take(node.root) || take(node.screen);
    }

    // Whether a component's class is one the interface is made of. The tree is gathered again after every change of
    // the objects, and most of the world's components are of other classes, each of which a failed search of its
    // bases would cost again every time.
    static bool MayBelong(const Component& component) {
        // A class is searched once and its answer kept, a "no" included; later components of that
        // class cost one lookup.
        const auto [kind, added] = s_kinds.try_emplace(&typeid(component), false);
        if (added)
            kind->second = dynamic_cast<const Widget*>(&component) || dynamic_cast<const BoxCollider*>(&component) ||
                           dynamic_cast<const Button*>(&component) || dynamic_cast<const Panel*>(&component) ||
                           dynamic_cast<const UiRoot*>(&component) || dynamic_cast<const UiScreen*>(&component);
        return kind->second;
    }

    static void EnterPanel(const Panel& panel, Inherited& state) {
        // A disabled panel hides its contents like one with alpha 0, since AddItems then stops at
        // the fading test.
        state.tint.a *= panel.IsEnabled() ? Math::Clamp01(panel.alpha) : 0;
        // A nested panel is raised to at least the depth around it: 3 inside 5 counts as 5. An
        // independent one keeps its 3.
        state.panelDepth = state.panel && !panel.independent ? std::max(panel.depth, state.panelDepth) : panel.depth;
        state.panel = &panel;
        // The outer clip has to go before the panel's own is cut with it, or an unclipped panel
        // that clips would still be limited by its ancestors.
        if (panel.unclipped) state.clip.reset();
        if (!panel.clip) return;
        const Rect box = BoxAround(panel.ViewRect(), panel.Object()->LocalToWorld());
        const Rect outer = state.clip.value_or(box);
        const Vec2 min = glm::max(box.Min(), outer.Min());
        // The outer max keeps clips that don't meet from giving a negative size: 0..10 within
        // 20..30 becomes an empty range at 20.
        state.clip = Rect::FromCorners(min, glm::max(min, glm::min(box.Max(), outer.Max())));
    }

    static void EnterButton(const Node& node, Inherited& state) {
        state.tint = state.tint * node.button->Tint();
        // At rest the button leaves the inherited press alone, so a button inside a pressed one
        // shrinks along with it. Once pressed itself, it replaces the outer scale and centre.
        if (node.button->DrawScale() == 1) return;
        state.pressScale = node.button->DrawScale();
        state.pressCenter =
            node.object->ToWorld({node.widgets.empty() ? Vec2(0) : node.widgets.front()->LocalRect().Center(), 0});
    }

    void AddItems(const Node& node, Inherited& state) {
        if (node.panel) EnterPanel(*node.panel, state);
        // Children copy this faded state and stop here as well, so the whole subtree drops out,
        // colliders included.
        if (state.tint.a < UiTree::kFadedOut) return;
        if (node.button) EnterButton(node, state);

        const auto add = [&](Widget* widget, BoxCollider* collider, int depth) {
            m_keys.push_back({state.panelDepth, RunNumber(state), depth, m_unsorted.size()});
            m_unsorted.push_back({node.object, widget, collider, state.tint, state.clip, state.pressCenter,
                                  state.pressScale, state.panelDepth});
        };
        for (Widget* widget : node.widgets)
            if (widget->IsEnabled() && widget->color.a >= UiTree::kFadedOut) add(widget, nullptr, widget->depth);
        // A widget's own alpha leaves its collider alone: a clear sheet still blocks.
        if (node.collider && node.collider->IsEnabled())
            add(nullptr, node.collider, node.widgets.empty() ? 0 : node.widgets.front()->depth);
        // Applied after the node's own items were added: Draw gets only what the parents add, and
        // the widget's own alpha is for its children. With several widgets the first one decides.
        if (!node.widgets.empty()) state.tint.a *= Math::Clamp01(node.widgets.front()->color.a);
    }

    // Gives the number of the current turn at this depth, raising it whenever another panel takes
    // over. Panels A, B and A again at one depth get 0, 1 and 2, so what A adds after B is drawn
    // over B whatever the widget depths.
    int RunNumber(const Inherited& state) {
        auto run = std::ranges::find(m_runs, state.panelDepth, &Run::panelDepth);
        if (run == m_runs.end()) run = m_runs.insert(run, {state.panelDepth, state.panel, 0});
        if (std::exchange(run->panel, state.panel) != state.panel) ++run->number;
        return run->number;
    }

    static inline std::unordered_map<const std::type_info*, bool> s_kinds;
    uint64_t m_version = ~uint64_t{0};
    std::vector<Node> m_nodes;  // parents first
    std::vector<Inherited> m_inherited;
    std::vector<Run> m_runs;
    std::vector<Key> m_keys;
    std::vector<UiTree::Item> m_unsorted, m_sorted;
};

Tree s_tree;

// Shrinks the object around the press centre rather than its own origin: with the centre at x 1,
// the origin at x 3 and scale 0.9, the origin moves to 2.8.
Mat4 DrawTransform(const UiTree::Item& item) {
    Mat4 transform = item.object->LocalToWorld();
    if (item.pressScale == 1) return transform;
    for (const int axis : {0, 1, 2}) transform[axis] *= item.pressScale;
    transform[3] = Vec4(item.pressCenter + (Vec3(transform[3]) - item.pressCenter) * item.pressScale, 1);
    return transform;
}

void DrawWidgets(DrawList& list) {
    // The loop reads the tree's own vector, so a widget's Draw must not call Items, which would
    // clear it.
    for (const UiTree::Item& item : UiTree::Items()) {
        if (!item.widget || !list.GetCamera().Sees(item.object->Layer())) continue;
        const Mat4 transform = DrawTransform(item);
        if (item.clip && !UiTree::Overlap(*item.clip, BoxAround(item.widget->LocalRect(), transform))) continue;
        list.SetQueue(Panel::QueueOfDepth(item.panelDepth));
        list.SetClip(item.clip);
        list.SetTransform(transform);
        item.widget->Draw(list, item.tint);
    }
}

const FrameTask s_layOut(FrameTask::Layout, [] { s_tree.LayOut(Time::UnscaledDelta()); });
const DrawSource s_draw(&DrawWidgets);

}  // namespace

std::span<const UiTree::Item> UiTree::Items() {
    return s_tree.Items();
}

// The comparisons are strict, so rectangles that merely share an edge, such as 0..10 and 10..20,
// do not overlap.
bool UiTree::Overlap(const Rect& a, const Rect& b) {
    return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
}
