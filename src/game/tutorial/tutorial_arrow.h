// The tutorial's pointers: the arrow, and the spot of the fairy's spotlight ("Tutorial/_Prefab/Tutorial_SpotLight").
#pragma once

#include <optional>

#include "engine/scene/component.h"

// It turns its up axis away from the middle of the screen, so that its picture stays inside.
class TutorialArrow : public Component {
public:
    // The picture alone; whoever makes it adds this component.
    static constexpr const char* kTemplate = "Tutorial/_Prefab/Tutorial_Arrow_Root";

    // Whether it moves to the mask layer when it starts.
    void SetLayer(bool bMask) { m_bMask = bMask; }
    // The side of what it points at that it stands on, as a direction in that widget's plane, where the screen's
    // layout wants one; none lets it choose.
    void SetSide(Vec2 side) { m_side = side; }
    void RotateArrow();
    void ChangeLayer();
    // Swells once and shrinks back, to show where a touch is wanted.
    void Beckon();
    bool IsBeckoning() const { return m_beckonLeft > 0; }

protected:
    void OnWake() override { RotateArrow(); }
    void OnStart() override { ChangeLayer(); }
    void OnUpdate() override;

private:
    void StandClear(Handle<SceneObject> parent);

    bool m_bMask = false;
    Vec2 m_side{0};
    float m_beckonLeft = 0;
    Vec3 m_restScale{1};
    // Its size as it was made, which it shrinks from where the screen has no room for it.
    std::optional<Vec3> m_fullScale;
};

class TutorialSpotLight : public Component {
public:
    void SetSpotPos(Vec3 v3LocalPos) { m_goSpot->SetLocalPosition(v3LocalPos); }

private:
    Handle<SceneObject> m_goSpot;
};
