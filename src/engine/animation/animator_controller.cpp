/*
 * Looks up states and parameters by name and checks a controller's references when it is read. The
 * index functions search their list from the front, so the first match wins and -1 means none.
 * AfterRead builds on that: it resolves the names, throws a ContentError at the first one that
 * fails, and keeps no indices. Code that runs after it can take the names in transitions and
 * conditions as present and unique.
 */
#include "engine/animation/animator_controller.h"

#include <stdexcept>

#include "engine/base/yaml.h"

namespace {

[[noreturn]] void Refuse(const std::string& message) {
    throw ContentError(message);
}

}  // namespace

int AnimatorController::StateIndex(std::string_view stateName) const {
    for (int i = 0; i < states.Count(); ++i)
        if (states[i].name == stateName) return i;
    return -1;
}

int AnimatorController::ParameterIndex(std::string_view parameterName) const {
    for (int i = 0; i < parameters.Count(); ++i)
        if (parameters[i].name == parameterName) return i;
    return -1;
}

int AnimatorController::EntryIndex() const {
    // An empty entry means the first state, and a controller without states gives -1, so callers
    // must allow for that.
    return entry.empty() ? (states.empty() ? -1 : 0) : StateIndex(entry);
}

void AnimatorController::AfterRead() {
    if (!entry.empty() && StateIndex(entry) < 0) Refuse(fmt::format("the entry state '{}' is not there", entry));
    for (int i = 0; i < parameters.Count(); ++i)
        if (ParameterIndex(parameters[i].name) != i)
            Refuse(fmt::format("the parameter '{}' is declared twice", parameters[i].name));
    const auto check = [&](const AnimatorTransition& transition, std::string_view from) {
        if (StateIndex(transition.to) < 0)
            Refuse(fmt::format("a transition from {} goes to '{}', which is not there", from, transition.to));
        // An exit time of 0 is enough by itself; the default of -1 without conditions would leave
        // nothing to decide when to go.
        if (transition.when.empty() && transition.exitTime < 0)
            Refuse(fmt::format("the transition from {} to {} has neither conditions nor an exit time", from,
                               transition.to));
        for (const AnimatorCondition& condition : transition.when) {
            const int parameter = ParameterIndex(condition.parameter);
            if (parameter < 0)
                Refuse(fmt::format("the transition from {} to {} tests '{}', which is not a parameter", from,
                                   transition.to, condition.parameter));
            const AnimatorParameterType type = parameters[parameter].type;
            const bool isFlag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            const bool testsFlag =
                condition.mode == AnimatorConditionMode::If || condition.mode == AnimatorConditionMode::IfNot;
            // Both must be about flags or both about numbers: Greater on a Trigger is refused, and
            // so is If on a Float.
            if (isFlag != testsFlag)
                Refuse(fmt::format("the transition from {} to {} tests '{}' in a way that does not fit its type", from,
                                   transition.to, condition.parameter));
        }
    };
    for (int i = 0; i < states.Count(); ++i) {
        const AnimatorState& state = states[i];
        if (state.name.empty()) Refuse("a state has no name");
        // The search returns the first match, so in Idle, Walk, Idle the third state finds index 0
        // instead of 2 and is refused.
        if (StateIndex(state.name) != i) Refuse(fmt::format("the state '{}' is declared twice", state.name));
        if (!state.speedParameter.empty()) {
            const int parameter = ParameterIndex(state.speedParameter);
            if (parameter < 0 || parameters[parameter].type != AnimatorParameterType::Float)
                Refuse(fmt::format("the speed of {} is '{}', which is no float parameter", state.name,
                                   state.speedParameter));
        }
        for (const AnimatorTransition& transition : state.transitions) check(transition, state.name);
    }
    for (const AnimatorTransition& transition : anyState) check(transition, "any state");
}
