// The spring bones of a character body: SpringManager collects the SpringBone and SpringCollider components of the
// body and its parts, and after the animation has posed the skeleton swings each bone's tip under stiffness, drag
// and a constant pull, keeping it off the colliders it names.
#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"

class SpringCollider : public Component {
public:
    float radius = 0.5f;
    float scale = 1;
};

class SpringBone : public Component {
public:
    // One step of the bone, dt seconds after the last.
    void UpdateSpring(float dt);
    // Takes those of `found` whose object is named in colliderNames and that it does not hold yet.
    void SettingCollider(const List<Handle<SpringCollider>>& found);

    Handle<SceneObject> child;
    Vec3 boneAxis{0, 1, 0};
    float radius = 0.5f;
    float stiffnessForce = 0.2f;
    float dragForce = 0.1f;
    Vec3 springForce{0, -0.05f, 0};
    List<Handle<SpringCollider>> colliders = List<Handle<SpringCollider>>::Empty();
    bool debug = false;
    float springLength = 0;
    Quat localRotation = Math::kNoRotation;
    Vec3 currTipPos{0};
    Vec3 prevTipPos{0};
    float scale = 1;
    List<std::string> colliderNames = List<std::string>::Empty();

protected:
    void OnWake() override;
    void OnStart() override;

private:
    Vec3 Constrained(Vec3 tip) const;
};

class SpringManager : public Component {
public:
    // Collects the bones and colliders below it again and lets each bone take the colliders it names.
    void Reset();
    void SetScale(float value);

    List<Handle<SpringBone>> springBones = List<Handle<SpringBone>>::Empty();
    List<Handle<SpringCollider>> springColliders = List<Handle<SpringCollider>>::Empty();

protected:
    void OnStart() override;
    void OnLateUpdate() override;
};
