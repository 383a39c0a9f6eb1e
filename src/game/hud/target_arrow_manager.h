// TargetArrow and TargetArrowManager: arrows that guide the player on the field towards a place or an object. An
// arrow for a place sits where the place is on screen, kept 30 pixels inside the edges, and points from the avatar to
// it; an arrow for an object follows the object at a set angle. Both hide while the avatar is near. Tutorial steps and
// scenario scripts add and remove them by an id; markers placed in map areas add their own.
#pragma once

#include "engine/scene/component.h"

class TargetArrow : public Component {
public:
    static constexpr int ciOFFSET = 30;

    static float GetAngle(Vec2 p1, Vec2 p2);
    // A screen point kept that far inside a screen of that size.
    static Vec2 ClampToScreen(Vec2 point, Vec2 screen);

    void Init(int id, Vec3 position, float distance);
    void Init(int id, Handle<SceneObject> target, float angle, float distance);
    void SetActive(bool active) { Object()->SetActive(active); }
    int ID() const { return m_iID; }
    float Angle() const { return m_fAngle; }
    void UpdateArrow();

    Handle<SceneObject> m_goRoot;
    float m_fDistance = 2.0f;
    Handle<SceneObject> m_goRader;

protected:
    void OnUpdate() override { UpdateArrow(); }
    void OnDestroy() override;

private:
    // Keeps the arrow off the clock, the buttons and the round map, under which too little of it showed to tell where
    // it pointed.
    void KeepOffTheHud();

    Vec3 m_vTarget{0};
    Handle<SceneObject> m_goTarget;
    int m_iID = 0;
    bool m_bFix = false;
    float m_fAngle = 0;
};

class TargetArrowManager : public Component {
public:
    static constexpr float kDefaultDistance = 2.0f;

    Handle<TargetArrow> Add(int id, Vec3 position, float distance = kDefaultDistance);
    Handle<TargetArrow> Add(int id, Handle<SceneObject> target, float angle, float distance);
    void Remove(int id);
    void SetActive(int id, bool active);
    const List<Handle<TargetArrow>>& Arrows() const { return m_vObjectList; }

    Handle<SceneObject> m_goPrefab;

protected:
    void OnWake() override;

private:
    Handle<TargetArrow> Make();

    List<Handle<TargetArrow>> m_vObjectList = List<Handle<TargetArrow>>::Empty();
};

// A marker placed in a map area that keeps a fixed guide arrow on the HUD while it is itself switched on.
class MapAreaFixedArrow : public Component {
public:
    void SetActive(bool bActive) { Object()->SetActive(bActive); }

    int m_iId = -1;
    float m_fDestoryDist = 2.0f;

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool m_bActiveSelf = false;
};
