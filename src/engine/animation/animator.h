// Animator: runs an animator controller on its object. Parameters are set by name; the controller's transitions then
// choose the state, whose clip poses the object and the bones below it and calls its events' methods on the object.
//
//   Animator: {controller: Game/Chara/Anime/MapArea/Male}
//
//   animator->SetFloat("SpeedZ", 1.0f);
//   animator->SetTrigger("SP_PickUp");
//   if (animator->GetCurrentStateInfo().IsName("SP_PickUp")) ...
//
// States advance with the clips, after the routines. A change of parameters shows in the same frame's animation.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/track_binding.h"
#include "engine/scene/component.h"

struct AnimatorStateInfo {
    std::string name;
    // Seconds of one round of the clip.
    float length = 0;
    // Rounds played, unwrapped: 2.5 is half-way through the third round of a looping state.
    float normalizedTime = 0;
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
    // Seconds since the state was entered, at its speed.
    float Time() const { return length * normalizedTime; }
};

class Animator : public Component {
public:
    // Null: no state runs and nothing moves.
    Ref<AnimatorController> controller;
    float speed = 1;
    bool ignoreTimeScale = false;

    // Starts the new controller from its entry state with its parameters' starting values. The behaviours of the
    // old one are torn down; assigning the same controller again only rebinds.
    void SetController(Ref<AnimatorController> replacement);
    const Ref<AnimatorController>& Controller() const { return controller; }
    // Finds the clips' bones again, after parts of the model were replaced.
    void Rebind();

    // An unknown name, or one of another type, is a logged problem once per name: setting it does nothing and it
    // reads as 0 or false. A trigger stays set until a transition consumes it, and reads true until then.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // The state that runs, or an empty one without a controller. During a cross-fade it is the state being left.
    AnimatorStateInfo GetCurrentStateInfo() const;
    // The state being faded to; empty outside a cross-fade.
    AnimatorStateInfo GetNextStateInfo() const;
    bool IsInTransition() const;
    bool HasState(std::string_view stateName) const;

    // Goes to a state at once, or fades to it, whatever the transitions say. False when there is no such state.
    bool Play(std::string_view stateName, float normalizedTime = 0);
    bool CrossFade(std::string_view stateName, float seconds, float normalizedTime = 0);

    // Advances by hand, as a frame would.
    void Advance(float seconds);

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnAnimate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Running {
        int state = -1;
        float time = 0;  // seconds at speed 1 since it was entered
        List<TrackBinding> bindings;
        uint64_t boundTree = 0;
    };
    struct Instance;

    void Start();
    void Teardown();
    void Enter(int state, float normalizedTime, float fadeSeconds);
    void LeaveCurrent();
    bool TryTransitions(float previousTime);
    bool Holds(const AnimatorTransition& transition, const Running& from, float previousTime) const;
    void Consume(const AnimatorTransition& transition);
    float StateSpeed(int state) const;
    AnimatorStateInfo Info(const Running& running) const;
    void Pose(Running& running, float weight);
    void FireEvents(const Running& running, float from, float to);
    void CallBehaviours(int state, int hook);
    int FindParameter(std::string_view name, AnimatorParameterType type) const;

    std::shared_ptr<Instance> m_instance;
};
