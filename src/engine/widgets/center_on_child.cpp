/*
 * Chooses a page and moves the scroll view until that page's origin lies in the middle of the
 * view. Settle, Recenter, Turn and the first late update after enabling differ only in how they
 * choose; all of them end in CenterOn, which does the moving. The page it was last given stays in
 * m_centered, from which Turn and Settle count to a neighbour.
 */
#include "engine/widgets/center_on_child.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/scroll_view.h"

COMPONENT(CenterOnChild, Component, FIELDS(springStrength, nextPageThreshold, onFinished), METHODS(Recenter, Turn))

Handle<ScrollView> CenterOnChild::View() const {
    return GetInParents<ScrollView>(Inactive::Include);
}

List<Handle<SceneObject>> CenterOnChild::Pages() const {
    List<Handle<SceneObject>> pages = Object()->Children().FindAll([](const auto& page) { return page->IsActive(); });
    const bool horizontal = View()->MovesAlong(0);
    pages.Sort([horizontal](const Handle<SceneObject>& a, const Handle<SceneObject>& b) {
        return horizontal ? a->LocalPosition().x < b->LocalPosition().x : a->LocalPosition().y > b->LocalPosition().y;
    });
    return pages;
}

// Carries the child's origin up into the space of the view's object and takes what is missing to
// the middle. An axis along which the view doesn't move gives 0, so it doesn't count in Nearest
// either.
Vec2 CenterOnChild::OffsetTo(Handle<SceneObject> child) const {
    const ScrollView& view = *View();
    Vec3 point(0);
    // Through the local poses, since a window that is still opening may have no size in the world.
    for (Handle<SceneObject> object = child; object && object != view.Object(); object = object->Parent())
        point = object->LocalPosition() + object->LocalRotation() * (object->LocalScale() * point);
    const Vec2 offset = (view.GetPanel()->ViewRect().Center() - Vec2(point)) * Vec2(view.Object()->LocalScale());
    return {view.MovesAlong(0) ? offset.x : 0, view.MovesAlong(1) ? offset.y : 0};
}

// `ahead` is a move still to come: the page whose own offset is closest to it will be nearest the
// middle after that move. Gives null if no child is active.
Handle<SceneObject> CenterOnChild::Nearest(Vec2 ahead) const {
    const List<Handle<SceneObject>> pages = Pages();
    const auto nearest =
        std::ranges::min_element(pages, {}, [&](const auto& page) { return glm::distance(OffsetTo(page), ahead); });
    return nearest == pages.end() ? nullptr : *nearest;
}

Handle<SceneObject> CenterOnChild::Neighbour(int pages) const {
    const List<Handle<SceneObject>> all = Pages();
    const int index = all.IndexOf(m_centered);
    return index < 0 ? nullptr : all.At(index + pages);
}

void CenterOnChild::CenterOn(Handle<SceneObject> child, bool instant) {
    const Handle<ScrollView> view = View();
    if (!child || !view) return;
    // The offset is measured from the children's positions, so open layout requests must be
    // carried out first.
    ChildLayout::FlushBelow(view->Object());
    // A choice made before the first late update stands; otherwise that update would replace it
    // with the nearest page.
    m_pending = false;
    m_centered = child;
    const Vec2 goal = view->Position() + OffsetTo(child);
    if (instant) {
        view->StopSpring();
        view->StopMomentum();
        view->MoveTo(goal);
    } else {
        view->SpringTo(goal, springStrength, {this, [this] { onFinished.Fire(); }});
    }
    onCenter(child);
    if (instant) onFinished.Fire();
}

void CenterOnChild::Recenter() {
    if (View()) CenterOn(Nearest({}));
}

void CenterOnChild::Turn(int pages) {
    if (View()) CenterOn(Neighbour(pages));
}

void CenterOnChild::Settle(Vec2 dragged, Vec2 glide) {
    const bool paged = nextPageThreshold > 0;
    Handle<SceneObject> chosen = Nearest(paged ? Vec2(0) : glide);
    // Dragging left or up leads onwards. With a threshold of 60, a drag of -80 along x gives 80
    // and turns one page on, unless the nearest page has changed already.
    const float onwards = View()->MovesAlong(0) ? -dragged.x : dragged.y;
    if (paged && chosen == m_centered && std::abs(onwards) >= nextPageThreshold)
        if (const Handle<SceneObject> next = Neighbour(onwards > 0 ? 1 : -1)) chosen = next;
    CenterOn(chosen);
}

void CenterOnChild::OnLateUpdate() {
    if (!std::exchange(m_pending, false) || !View()) return;
    ChildLayout::FlushBelow(View()->Object());
    CenterOn(Nearest({}), true);
}
