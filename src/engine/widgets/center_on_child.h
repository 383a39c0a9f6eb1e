// CenterOnChild: makes the scroll view above it come to rest with one of this object's children in its middle.
#pragma once

#include "engine/base/handler_list.h"
#include "engine/scene/component.h"

class ScrollView;

class CenterOnChild : public Component {
public:
    float springStrength = 8;
    // A drag at least this long turns to the neighbour even if the old child is still nearer. With 0, momentum
    // decides instead.
    float nextPageThreshold = 60;

    // A child was chosen, and the view has arrived at it.
    Callback<Handle<SceneObject>> onCenter;
    HandlerList<> onFinished;

    Handle<SceneObject> Centered() const { return m_centered; }
    void CenterOn(Handle<SceneObject> child, bool instant = false);
    // On the active child that is nearest to the middle.
    void Recenter();
    // On the neighbour that lies so many children to the right or below, if there is one.
    void Turn(int pages);

    // Called by the scroll view when a drag of that length ends, with the distance its momentum would still go.
    void Settle(Vec2 dragged, Vec2 glide);

protected:
    void OnEnable() override { m_pending = true; }
    void OnLateUpdate() override;

private:
    Handle<ScrollView> View() const;
    // From left to right, or from the top down.
    List<Handle<SceneObject>> Pages() const;
    Handle<SceneObject> Nearest(Vec2 ahead) const;
    Handle<SceneObject> Neighbour(int pages) const;
    // The move of the view that brings the child to the middle.
    Vec2 OffsetTo(Handle<SceneObject> child) const;

    Handle<SceneObject> m_centered;
    bool m_pending = false;
};
