// AnimatorController: a state machine of clips, driven by named parameters, written in YAML.
//
//   parameters:
//     - {name: SpeedZ, type: Float}
//     - {name: SP_PickUp, type: Trigger}
//   entry: Idle                                  # else the first state
//   states:
//     - name: Idle
//       clip: Game/Chara/Anime/idle              # a path, or a clip written in place
//       transitions:
//         - {to: Walk, when: [{parameter: SpeedZ, mode: Greater, threshold: 0.1}], duration: 0.2}
//     - name: PickUp
//       clip: Game/Chara/Anime/pick_up
//       speed: 1.2
//       behaviours: [{PickUpMotion: {startTime: 0.3, endTime: 1.2}}]
//       transitions:
//         - {to: Idle, exitTime: 0.9, duration: 0.25}   # once the state's normalised time has reached 0.9
//   anyState:                                    # taken from whatever state runs, but never into itself
//     - {to: PickUp, when: [{parameter: SP_PickUp, mode: If}], duration: 0.1}
//
// A clip's tracks are bound by path below the animator's object, such as "Bip001/B_Pelvis/B_Spine". A state loops
// when its clip's wrap is Loop or PingPong; an unknown parameter, state or clip is a load error.
#pragma once

#include <string>
#include <string_view>

#include "engine/animation/clip.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/base/asset.h"
#include "engine/base/fields.h"
#include "engine/base/list.h"

NAMED_ENUM(AnimatorParameterType, Float, Int, Bool, Trigger)
// If and IfNot test a flag or a trigger; the others compare a number with the threshold.
NAMED_ENUM(AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    // The starting value: a number, or 0 and 1 for a flag.
    float value = 0;
    FIELDS(name, type, value)
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    FIELDS(parameter, mode, threshold)
};

struct AnimatorTransition {
    std::string to;
    // All must hold. A trigger that lets the transition go is consumed.
    List<AnimatorCondition> when;
    // Normalised time of the state it leaves; negative when it need not be reached. A transition without
    // conditions needs one. Below 1 it is met again on every round of a looping state.
    float exitTime = -1;
    // Seconds of cross-fade.
    float duration = 0;
    // Normalised time at which the next state starts.
    float offset = 0;
    FIELDS(to, when, exitTime, duration, offset)
};

struct AnimatorState {
    std::string name;
    Ref<Clip> clip;  // none: the state holds the pose and lasts a second
    float speed = 1;
    // A float parameter that multiplies the speed; empty for none.
    std::string speedParameter;
    List<AnimatorTransition> transitions;
    List<Ref<BehaviourPrototype>> behaviours;
    FIELDS(name, clip, speed, speedParameter, transitions, behaviours)

    float Length() const { return clip && clip->length > 0 ? clip->length : 1; }
    bool Loops() const { return clip && (clip->wrap == ClipWrap::Loop || clip->wrap == ClipWrap::PingPong); }
};

struct AnimatorController : Asset {
    List<AnimatorParameter> parameters;
    std::string entry;
    List<AnimatorState> states;
    List<AnimatorTransition> anyState;
    FIELDS(name, parameters, entry, states, anyState)

    // Throws when a transition, condition or entry names what is not there.
    void AfterRead();

    // -1 when absent.
    int StateIndex(std::string_view stateName) const;
    int ParameterIndex(std::string_view parameterName) const;
    int EntryIndex() const;
};
