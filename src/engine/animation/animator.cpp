/*
 * Plays an AnimatorController's states on an object: each frame it moves the running state's time
 * on, fires the clip events passed, tries transitions, poses the tracks and calls the state
 * behaviours. OnAnimate drives this through Advance; Play, CrossFade and transitions all change
 * state through Enter. What a run holds lives in a shared Instance, which Start builds on demand
 * and Teardown drops. Events and behaviours run game code that may replace the controller, so
 * Advance, CallBehaviours and FireEvents keep their own pointer to the instance and stop once
 * m_instance is another.
 */
#include "engine/animation/animator.h"

#include <set>

#include "engine/base/time.h"
#include "engine/scene/component_type.h"

COMPONENT(Animator, Component, FIELDS(controller, speed, ignoreTimeScale))

namespace {

// However fast a looping state runs, a frame fires the events of at most this many of its rounds.
constexpr int kMaxRoundsInFrame = 8;

enum Hook { kEnter, kUpdate, kExit };

// Maps a state's running time to a time in its clip. The last line is the ping-pong case: for a
// clip of 2 s, a time of 3 s gives 2 - |3 - 2| = 1 s, on the way back.
float PoseTime(const AnimatorState& state, float time) {
    const float length = state.Length();
    if (!state.Loops()) return Math::Clamp(time, 0.0f, length);
    if (state.clip->wrap == ClipWrap::Loop) return Math::Repeat(time, length);
    return length - std::abs(Math::Repeat(time, 2 * length) - length);
}

}  // namespace

// What one run of a controller holds: the parameters' values and this animator's own behaviours.
struct Animator::Instance {
    Ref<AnimatorController> controller;
    // Indexed as the controller's parameters are. Integers, bools and triggers are held as floats
    // too, with 0 for false.
    std::vector<float> values;
    std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>> behaviours;  // by state
    mutable std::set<std::string, std::less<>> reported;
    bool started = false;
    Running current;
    Running next;  // state -1 outside a cross-fade
    float fadeSeconds = 0;
    float fadeElapsed = 0;
};

void Animator::OnWake() {
    Start();
}

// Needs nothing: OnDisable dropped the instance, and the next Advance or setter builds a new one.
// So an animator that was switched off starts again from the entry state, with the parameters'
// default values.
void Animator::OnEnable() {}

void Animator::OnDisable() {
    Teardown();
}

void Animator::OnDestroy() {
    Teardown();
}

// Builds the instance when there is none; nothing is entered yet.
void Animator::Start() {
    if (m_instance || !controller) return;
    auto instance = std::make_shared<Instance>();
    instance->controller = controller;
    for (const AnimatorParameter& parameter : controller->parameters) instance->values.push_back(parameter.value);
    for (const AnimatorState& state : controller->states) {
        auto& own = instance->behaviours.emplace_back();
        // Copies, so that animators that share a controller do not share the fields of its
        // behaviours.
        for (const Ref<BehaviourPrototype>& prototype : state.behaviours)
            if (prototype && prototype->behaviour) own.push_back(prototype->behaviour->Copy());
    }
    m_instance = std::move(instance);
}

// The instance is taken away before the hooks run, so a second call, such as OnDestroy after
// OnDisable, finds none and OnTeardown is not called twice.
void Animator::Teardown() {
    const std::shared_ptr<Instance> instance = std::exchange(m_instance, nullptr);
    if (!instance) return;
    for (const auto& own : instance->behaviours)
        for (const auto& behaviour : own)
            if (behaviour) Log::Guard("state behaviour", [&] { behaviour->OnTeardown(*this); });
}

// The same controller only rebinds: state, time and parameters go on. Another one starts afresh,
// at once if the object has woken, or else in OnWake.
void Animator::SetController(Ref<AnimatorController> replacement) {
    if (replacement == controller) return Rebind();
    Teardown();
    controller = std::move(replacement);
    if (HasWoken()) Start();
}

void Animator::Rebind() {
    if (!m_instance) return;
    m_instance->current.bindings.Clear();
    m_instance->next.bindings.Clear();
}

// Returns -1 for an unknown name or a wrong type. A trigger passes as a bool, so SetBool and
// GetBool work on triggers, but SetTrigger does not work on bools. The problem is logged once per
// controller and parameter name, for all animators together, so that a call in each frame does not
// flood the log.
int Animator::FindParameter(std::string_view name, AnimatorParameterType type) const {
    const int index = controller ? controller->ParameterIndex(name) : -1;
    const bool fits =
        index >= 0 &&
        (controller->parameters[index].type == type ||
         (type == AnimatorParameterType::Bool && controller->parameters[index].type == AnimatorParameterType::Trigger));
    if (fits) return index;
    static std::set<std::string, std::less<>> reported;
    const std::string key = fmt::format("{}/{}", controller ? controller->name : "", name);
    if (reported.insert(key).second)
        Log::Problem(fmt::format("{} has no {} parameter '{}'", controller ? controller->name : "an empty animator",
                                 EnumName(type), name));
    return -1;
}

// Start comes first in the setters, so that a value set before the object wakes is kept in the
// instance and not lost.
void Animator::SetFloat(std::string_view name, float value) {
    Start();
    if (const int index = FindParameter(name, AnimatorParameterType::Float); index >= 0 && m_instance)
        m_instance->values[index] = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    Start();
    if (const int index = FindParameter(name, AnimatorParameterType::Int); index >= 0 && m_instance)
        m_instance->values[index] = static_cast<float>(value);
}

void Animator::SetBool(std::string_view name, bool value) {
    Start();
    if (const int index = FindParameter(name, AnimatorParameterType::Bool); index >= 0 && m_instance)
        m_instance->values[index] = value ? 1 : 0;
}

void Animator::SetTrigger(std::string_view name) {
    Start();
    if (const int index = FindParameter(name, AnimatorParameterType::Trigger); index >= 0 && m_instance)
        m_instance->values[index] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    Start();
    if (const int index = FindParameter(name, AnimatorParameterType::Trigger); index >= 0 && m_instance)
        m_instance->values[index] = 0;
}

float Animator::GetFloat(std::string_view name) const {
    const int index = FindParameter(name, AnimatorParameterType::Float);
    if (index < 0) return 0;
    return m_instance ? m_instance->values[index] : controller->parameters[index].value;
}

int Animator::GetInteger(std::string_view name) const {
    const int index = FindParameter(name, AnimatorParameterType::Int);
    if (index < 0) return 0;
    return Math::RoundToInt(m_instance ? m_instance->values[index] : controller->parameters[index].value);
}

bool Animator::GetBool(std::string_view name) const {
    const int index = FindParameter(name, AnimatorParameterType::Bool);
    if (index < 0) return false;
    return (m_instance ? m_instance->values[index] : controller->parameters[index].value) != 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller && controller->ParameterIndex(name) >= 0;
}

bool Animator::HasState(std::string_view stateName) const {
    return controller && controller->StateIndex(stateName) >= 0;
}

// The state's speed, times its speed parameter if it names one that the controller knows: 1.5 with
// a parameter of 2 gives 3. The animator's own speed is not in it; OnAnimate applies that to the
// seconds.
float Animator::StateSpeed(int state) const {
    const AnimatorState& shown = controller->states[state];
    float factor = shown.speed;
    if (!shown.speedParameter.empty() && m_instance) {
        const int index = controller->ParameterIndex(shown.speedParameter);
        if (index >= 0) factor *= m_instance->values[index];
    }
    return factor;
}

AnimatorStateInfo Animator::Info(const Running& running) const {
    if (running.state < 0 || !controller) return {};
    const AnimatorState& state = controller->states[running.state];
    return {state.name, state.Length(), running.time / state.Length(), StateSpeed(running.state), state.Loops()};
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    if (!controller) return {};
    if (!m_instance || !m_instance->started) {
        Running entry;
        entry.state = controller->EntryIndex();
        return Info(entry);
    }
    return Info(m_instance->current);
}

AnimatorStateInfo Animator::GetNextStateInfo() const {
    return m_instance && m_instance->started ? Info(m_instance->next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition() const {
    return m_instance && m_instance->next.state >= 0;
}

void Animator::CallBehaviours(int state, int hook) {
    // Keeps the instance alive while a behaviour replaces the controller; the check in the loop
    // then spares the old state's other behaviours the call.
    const std::shared_ptr<Instance> instance = m_instance;
    if (!instance || state < 0) return;
    const Running& running = instance->next.state == state ? instance->next : instance->current;
    const AnimatorStateInfo info = Info(running);
    // A copy: a behaviour may replace the controller, which lets them all go.
    const auto own = instance->behaviours[state];
    for (const auto& behaviour : own) {
        if (m_instance != instance) return;
        Log::Guard("state behaviour", [&] {
            if (hook == kEnter) behaviour->OnStateEnter(*this, info);
            if (hook == kUpdate) behaviour->OnStateUpdate(*this, info);
            if (hook == kExit) behaviour->OnStateExit(*this, info);
        });
    }
}

// normalizedTime is a share of the state's length: 0.5 in a state of 2 s starts at 1 s. A fade
// needs a state to fade from, so without one, or with fadeSeconds of 0, the change is immediate:
// the old states get their exit hooks before the new one gets its enter hook.
void Animator::Enter(int state, float normalizedTime, float fadeSeconds) {
    Instance& instance = *m_instance;
    instance.started = true;
    Running entered;
    entered.state = state;
    entered.time = normalizedTime * controller->states[state].Length();
    if (fadeSeconds > 0 && instance.current.state >= 0) {
        // One fade at a time: a fade that runs ends where it is.
        if (instance.next.state >= 0) {
            LeaveCurrent();
            instance.current = std::move(instance.next);
        }
        instance.next = std::move(entered);
        instance.fadeSeconds = fadeSeconds;
        instance.fadeElapsed = 0;
        CallBehaviours(state, kEnter);
        return;
    }
    if (instance.next.state >= 0) {
        const int fading = instance.next.state;
        instance.next = {};
        CallBehaviours(fading, kExit);
    }
    LeaveCurrent();
    // An exit hook may have replaced the controller; the state index belongs to the old one and
    // must not enter the new instance.
    if (m_instance.get() != &instance) return;
    instance.current = std::move(entered);
    CallBehaviours(state, kEnter);
}

void Animator::LeaveCurrent() {
    const int left = m_instance->current.state;
    CallBehaviours(left, kExit);
    if (m_instance) m_instance->current.state = -1;
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    return CrossFade(stateName, 0, normalizedTime);
}

bool Animator::CrossFade(std::string_view stateName, float seconds, float normalizedTime) {
    Start();
    const int state = controller ? controller->StateIndex(stateName) : -1;
    if (state < 0 || !m_instance) return false;
    Enter(state, normalizedTime, seconds);
    return true;
}

// All conditions must hold, and then the exit time, which counts in rounds of the state; a
// negative one means none.
bool Animator::Holds(const AnimatorTransition& transition, const Running& from, float previousTime) const {
    const Instance& instance = *m_instance;
    for (const AnimatorCondition& condition : transition.when) {
        const float value = instance.values[controller->ParameterIndex(condition.parameter)];
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::If: holds = value != 0; break;
            case AnimatorConditionMode::IfNot: holds = value == 0; break;
            case AnimatorConditionMode::Greater: holds = value > condition.threshold; break;
            case AnimatorConditionMode::Less: holds = value < condition.threshold; break;
            case AnimatorConditionMode::Equals: holds = value == condition.threshold; break;
            case AnimatorConditionMode::NotEqual: holds = value != condition.threshold; break;
        }
        if (!holds) return false;
    }
    if (transition.exitTime < 0) return true;
    const AnimatorState& state = controller->states[from.state];
    const float now = from.time / state.Length(), before = previousTime / state.Length();
    // Here the total counts: an exit time of 2.5 holds from the middle of the third round on.
    if (!state.Loops() || transition.exitTime >= 1) return now >= transition.exitTime;
    // Below one round, a looping state reaches its exit time once a round.
    const float low = std::min(now, before), high = std::max(now, before);
    // The last moment up to high at which the exit time was reached. With 0.75, a step from 1.6 to
    // 1.8 gives 1.75, which lies inside; from 1.8 to 1.9 it is 1.75 again, already behind. The
    // test of high > 0 keeps an exit time of 0 from holding before the state has moved.
    const float passed = std::floor(high - transition.exitTime) + transition.exitTime;
    return high - low >= 1 || (passed >= low && passed <= high && high > 0);
}

// Only triggers are reset; bools and numbers keep their values. This comes before Enter, so a
// trigger that an enter hook sets again is left for the next transition.
void Animator::Consume(const AnimatorTransition& transition) {
    for (const AnimatorCondition& condition : transition.when) {
        const int index = controller->ParameterIndex(condition.parameter);
        if (controller->parameters[index].type == AnimatorParameterType::Trigger) m_instance->values[index] = 0;
    }
}

bool Animator::TryTransitions(float previousTime) {
    Instance& instance = *m_instance;
    // No transition starts while a fade runs; a trigger set meanwhile waits for its end.
    if (instance.next.state >= 0 || instance.current.state < 0) return false;
    const int from = instance.current.state;
    const auto take = [&](const AnimatorTransition& transition) {
        Consume(transition);
        Enter(controller->StateIndex(transition.to), transition.offset, transition.duration);
        return true;
    };
    // Transitions from any state go first and skip one into the current state, which would
    // otherwise restart each frame while its conditions hold.
    for (const AnimatorTransition& transition : controller->anyState)
        if (controller->StateIndex(transition.to) != from && Holds(transition, instance.current, previousTime))
            return take(transition);
    for (const AnimatorTransition& transition : controller->states[from].transitions)
        if (Holds(transition, instance.current, previousTime)) return take(transition);
    return false;
}

void Animator::OnAnimate() {
    Advance((ignoreTimeScale ? Time::UnscaledDelta() : Time::Delta()) * speed);
}

void Animator::Advance(float seconds) {
    Start();
    if (!m_instance || controller->states.empty()) return;
    const std::shared_ptr<Instance> instance = m_instance;
    const auto stillMine = [&] { return m_instance == instance; };
    if (!instance->started) {
        Enter(controller->EntryIndex(), 0, 0);
        if (!stillMine()) return;
    }

    float previous = instance->current.time;
    instance->current.time += seconds * StateSpeed(instance->current.state);
    FireEvents(instance->current, previous, instance->current.time);
    if (!stillMine()) return;
    if (instance->next.state >= 0) {
        const float before = instance->next.time;
        instance->next.time += seconds * StateSpeed(instance->next.state);
        // The fade runs on the animator's time, not scaled by either state's speed.
        instance->fadeElapsed += seconds;
        FireEvents(instance->next, before, instance->next.time);
        if (!stillMine()) return;
        if (instance->fadeElapsed >= instance->fadeSeconds) {
            LeaveCurrent();
            if (!stillMine()) return;
            instance->current = std::move(instance->next);
            instance->next = {};
            // The state that faded in is now current, so exit times are checked against its own
            // span in this frame.
            previous = before;
        }
    }
    // Up to one transition a frame, so that a state is seen at least once.
    TryTransitions(previous);
    if (!stillMine()) return;

    // Posed after the transition, so that an immediate change shows in the same frame. The next
    // state goes on top with the share of the fade that has passed: 0.1 s of 0.25 s gives 0.4.
    // fadeSeconds is not 0 here, since Enter sets a next state only with a fade above 0.
    Pose(instance->current, 1);
    if (instance->next.state >= 0)
        Pose(instance->next, Math::Clamp(instance->fadeElapsed / instance->fadeSeconds, 0.0f, 1.0f));
    CallBehaviours(instance->current.state, kUpdate);
    if (stillMine() && instance->next.state >= 0) CallBehaviours(instance->next.state, kUpdate);
}

void Animator::Pose(Running& running, float weight) {
    if (running.state < 0) return;
    const AnimatorState& state = controller->states[running.state];
    if (!state.clip) return;
    const List<ClipTrack>& tracks = state.clip->tracks;
    // Tracks that found no target are looked up again only when the scene tree has changed since
    // the last pose; bound ones are kept.
    const bool rebind = std::exchange(running.boundTree, SceneObject::TreeVersion()) != SceneObject::TreeVersion();
    const float time = PoseTime(state, running.time);
    for (int i = 0; i < tracks.Count(); ++i) {
        if (!running.bindings.HasIndex(i))
            running.bindings.Add({Object(), tracks[i]});
        else if (rebind && !running.bindings[i].IsBound())
            running.bindings[i] = {Object(), tracks[i]};
        TrackBinding(running.bindings[i]).Apply(tracks[i], time, weight);
    }
}

// Events between two times of a state, in the order they are passed.
void Animator::FireEvents(const Running& running, float from, float to) {
    if (running.state < 0 || from == to) return;
    const AnimatorState& state = controller->states[running.state];
    if (!state.clip || state.clip->events.empty()) return;
    const float length = state.Length();
    const bool repeats = state.Loops();
    const float low = std::min(from, to), high = std::max(from, to);
    // The rounds of a looping state that the step touches: with a length of 2 s, a step from 3 s
    // to 5 s touches rounds 1 and 2. An event at 0.5 s then falls at 2.5 s, before the step, and
    // at 4.5 s, where it fires.
    const int last = repeats ? Math::FloorToInt(high / length) : 0;
    const int first = repeats ? std::max(Math::FloorToInt(low / length), last - kMaxRoundsInFrame) : 0;
    List<ClipEvent> passed;
    for (int round = first; round <= last; ++round) {
        for (ClipEvent event : state.clip->events) {
            event.time = round * length + Math::Clamp(event.time, 0.0f, length);
            // The starting point counts only at the very start of a state.
            const bool atStart = event.time == from && !(from == 0 && to > from);
            // An event exactly at from was fired by the step that ended there, as the upper end is
            // included.
            if (event.time < low || event.time > high || atStart) continue;
            passed.Add(std::move(event));
        }
    }
    // A state with a negative speed runs backwards and passes its later events first.
    passed.Sort([&](const ClipEvent& a, const ClipEvent& b) { return from <= to ? a.time < b.time : a.time > b.time; });
    const std::shared_ptr<Instance> instance = m_instance;
    // Sent only once the list is complete, since a receiver may replace the controller and with it
    // the clip being read.
    for (const ClipEvent& event : passed) {
        if (m_instance != instance) return;
        Log::Guard("animation event", [&] {
            event.text.IsNull() ? ::Send(Object(), event.method, event.number)
                                : ::Send(Object(), event.method, event.text);
        });
    }
}
