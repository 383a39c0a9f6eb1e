/*
 * Plays clips on an object by keeping one state per clip name and a list of the playing ones,
 * ordered from bottom to top. The play calls end in Start, and stops go through Halt. Each frame
 * OnAnimate advances the playing states, poses the object, then fires events and halts what has
 * ended, and last starts queued clips. Events can call back into the player, so they are fired
 * from collected steps, and a state's run count tells whether its step still applies. A clip
 * started too late for that pass is posed in OnLateUpdate.
 */
#include "engine/animation/clip_player.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"

COMPONENT(ClipPlayer, Component, FIELDS(clip, clips, autoPlay, ignoreTimeScale))

namespace {

// Frame lengths that add up to the clip's length must reach its end, whatever they lose to rounding.
constexpr float kEndTolerance = 1e-5f;
// However fast a repeating clip runs, a frame fires the events of at most this many of its rounds.
constexpr int kMaxRoundsInFrame = 8;

bool Repeats(const ClipState& state) {
    // A clip of length 0 never repeats, which keeps EventsBetween from dividing by zero.
    return (state.wrap == ClipWrap::Loop || state.wrap == ClipWrap::PingPong) && state.Length() > 0;
}

}  // namespace

float ClipState::PoseTime() const {
    const float length = Length();
    if (!Repeats(*this)) return Math::Clamp(time, 0.0f, length);
    if (wrap == ClipWrap::Loop) return Math::Repeat(time, length);
    // With length 2, time 3 gives 2 - |3 - 2| = 1, on the way back.
    return length - std::abs(Math::Repeat(time, 2 * length) - length);
}

// In the order they are passed. `from` itself counts only in the first step of a play.
List<ClipEvent> ClipState::EventsBetween(float from, float to) const {
    if (events.empty()) return {};
    const float length = Length();
    const float low = std::min(from, to), high = std::max(from, to);
    const bool repeats = Repeats(*this);
    const int lastRound = repeats ? Math::FloorToInt(high / length) : 0;
    // An event at the clip's end falls on the start of the next round, so one earlier round is
    // searched too.
    const int firstRound = repeats ? std::max(Math::FloorToInt(low / length) - 1, lastRound - kMaxRoundsInFrame) : 0;

    List<ClipEvent> passed;
    for (int round = firstRound; round <= lastRound; ++round) {
        const bool backwards = wrap == ClipWrap::PingPong && round % 2 != 0;
        for (ClipEvent event : events) {
            const float within = Math::Clamp(event.time, 0.0f, length);
            // The turning points belong to the forward rounds.
            if (backwards && (within == 0 || within == length)) continue;
            // With length 2, an event at 0.5 comes at 0.5 in round 0 and, played backwards, at 2 +
            // 1.5 = 3.5 in round 1. The loop variable is a copy, so the state's own events keep
            // their times.
            event.time = round * length + (backwards ? length - within : within);
            const bool atStart = event.time == from;
            if (event.time < low || event.time > high) continue;
            // An event at `from` was fired by the step that ended there. The round test keeps a
            // fresh backwards loop, which starts at its length, from also firing the event at 0 of
            // round 1.
            if (atStart && !(m_fresh && round == 0)) continue;
            passed.Add(std::move(event));
        }
    }
    passed.Sort([&](const ClipEvent& a, const ClipEvent& b) { return from <= to ? a.time < b.time : a.time > b.time; });
    return passed;
}

void ClipPlayer::AddClip(Ref<Clip> added, std::string name) {
    if (!added) return;
    if (name.empty()) name = added->name;
    if (const Ref<ClipState> old = State(name); old && old->clip == added) return;
    RemoveClip(name);
    // Listed, so that a clone has it too.
    if (name == added->name && !clips.Contains(added)) clips.Add(added);
    Register(added, std::move(name));
}

void ClipPlayer::RemoveClip(std::string_view name) {
    const Ref<ClipState> state = State(name);
    if (!state) return;
    Halt(state);
    m_states.Remove(state);
    const auto isNamed = [&](const Ref<Clip>& listed) { return listed && listed->name == name; };
    // States() registers whatever is still listed, so the clip must leave the list and the default
    // too, or it would come back.
    clips.RemoveAll(isNamed);
    if (isNamed(clip)) clip = nullptr;
}

void ClipPlayer::Register(const Ref<Clip>& added, std::string name) {
    if (m_states.Exists([&](const Ref<ClipState>& state) { return state->name == name; })) return;
    const auto state = MakeRef<ClipState>();
    state->name = std::move(name);
    state->clip = added;
    state->wrap = added->wrap;
    state->events = added->events;
    m_states.Add(state);
}

// On demand, since a player is used before it wakes.
const List<Ref<ClipState>>& ClipPlayer::States() {
    for (const Ref<Clip>& listed : clips)
        if (listed) Register(listed, listed->name);
    if (clip) Register(clip, clip->name);
    return m_states;
}

Ref<ClipState> ClipPlayer::State(std::string_view name) {
    return States().Find([&](const Ref<ClipState>& state) { return state->name == name; });
}

bool ClipPlayer::Play() {
    return clip && Play(clip->name);
}

bool ClipPlayer::Play(std::string_view name) {
    return CrossFade(name, 0);
}

bool ClipPlayer::CrossFade(std::string_view name, float seconds) {
    const Ref<ClipState> state = State(name);
    if (!state) return false;
    // An unknown name has returned by now, leaving the queue and the playing clips alone.
    m_queue.Clear();
    FadeTo(state, seconds);
    return true;
}

bool ClipPlayer::Blend(std::string_view name, float weight, float seconds) {
    const Ref<ClipState> state = State(name);
    if (!state) return false;
    Start(state, weight, seconds);
    return true;
}

bool ClipPlayer::PlayQueued(std::string_view name, float fadeSeconds) {
    if (!State(name)) return false;
    m_queue.Add({std::string(name), fadeSeconds});
    StartQueued();
    return true;
}

void ClipPlayer::FadeTo(const Ref<ClipState>& state, float seconds) {
    for (const Ref<ClipState>& other : List(m_playing)) {
        if (other == state) continue;
        // A clip that is already on its way out keeps its earlier stop time.
        if (seconds <= 0)
            Halt(other);
        else if (other->m_stopIn < 0)
            other->m_stopIn = seconds;
    }
    // One that was being replaced lies beneath the others, and has to fade in over them anew.
    if (state->m_stopIn >= 0) state->m_weight = 0;
    Start(state, 1, seconds);
}

void ClipPlayer::Start(const Ref<ClipState>& state, float weight, float seconds) {
    // Asking again for the same goal must not stretch the fade: with 0.1 s left, another CrossFade
    // of 0.3 s keeps the 0.1.
    const bool alreadyFading = state->m_playing && state->m_stopIn < 0 && state->m_goalWeight == weight;
    if (!state->m_playing) {
        state->m_playing = true;
        state->m_fresh = true;
        state->m_startFrame = Time::FrameCount();
        state->m_weight = 0;
        ++state->m_run;
    }
    state->m_stopIn = -1;
    state->m_goalWeight = weight;
    state->m_fadeLeft = alreadyFading ? std::min(state->m_fadeLeft, seconds) : seconds;
    if (state->m_fadeLeft <= 0) state->m_weight = weight;
    m_playing.Remove(state);
    m_playing.Add(state);
    m_poseIsStale = true;
}

// The time goes back to 0 but nothing is posed, so the object stays as it was last shown. The new
// run number makes a step already collected for this state stale.
void ClipPlayer::Halt(const Ref<ClipState>& state) {
    state->m_playing = false;
    state->m_stopIn = -1;
    state->time = 0;
    ++state->m_run;
    m_playing.Remove(state);
}

void ClipPlayer::Stop() {
    m_queue.Clear();
    for (const Ref<ClipState>& state : List(m_playing)) Halt(state);
}

void ClipPlayer::Stop(std::string_view name) {
    m_queue.RemoveAll([&](const Queued& queued) { return queued.name == name; });
    if (const Ref<ClipState> state = State(name)) Halt(state);
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return m_playing.Exists([&](const Ref<ClipState>& state) { return state->name == name; });
}

void ClipPlayer::Sample() {
    m_poseIsStale = false;
    for (const Ref<ClipState>& state : List(m_playing)) Pose(*state, state->PoseTime(), state->m_weight);
}

void ClipPlayer::Sample(std::string_view name, float time) {
    if (const Ref<ClipState> state = State(name)) Pose(*state, time, 1);
}

void ClipPlayer::Pose(ClipState& state, float time, float weight) {
    const List<ClipTrack>& tracks = state.clip->tracks;
    // A track that found nothing tries again once the tree has changed.
    const bool rebind = std::exchange(state.m_boundTree, SceneObject::TreeVersion()) != SceneObject::TreeVersion();
    for (int i = 0; i < tracks.Count(); ++i) {
        if (!state.m_bindings.HasIndex(i))
            state.m_bindings.Add({Object(), tracks[i]});
        else if (rebind && !state.m_bindings[i].IsBound())
            state.m_bindings[i] = {Object(), tracks[i]};
        // A copy: switching an object on may run code that poses this clip again.
        TrackBinding(state.m_bindings[i]).Apply(tracks[i], time, weight);
    }
}

void ClipPlayer::OnEnable() {
    if (autoPlay && !IsPlaying()) Play();
}

void ClipPlayer::OnDisable() {
    Stop();
}

void ClipPlayer::OnAnimate() {
    if (m_playing.empty()) return StartQueued();
    const float seconds = ignoreTimeScale ? Time::UnscaledDelta() : Time::Delta();
    List<Step> steps;
    for (const Ref<ClipState>& state : m_playing)
        if (state->m_startFrame != Time::FrameCount()) steps.Add(Advance(state, seconds));
    Sample();

    for (const Step& step : steps) {
        // An event, or the switching of an object, may have stopped or restarted the clip.
        const auto isCurrent = [&] { return step.state->m_run == step.run; };
        for (const ClipEvent& event : step.events) {
            if (!isCurrent()) break;
            Log::Guard("clip event", [&] {
                event.text.IsNull() ? Send(Object(), event.method, event.number)
                                    : Send(Object(), event.method, event.text);
            });
        }
        // Halting waits until the last events have fired. A handler that sets the time to another
        // value keeps the ended clip playing from there.
        if (isCurrent() && step.ended && step.state->time == step.time) Halt(step.state);
    }
    StartQueued();
}

ClipPlayer::Step ClipPlayer::Advance(const Ref<ClipState>& shared, float seconds) {
    ClipState& state = *shared;
    const float length = state.Length();
    if (state.m_fresh && state.speed < 0 && state.time == 0) state.time = length;
    // A repeating state's time stays unwrapped, so that its rounds can be told apart.
    const float from = Repeats(state) ? state.time : Math::Clamp(state.time, 0.0f, length);
    const float distance = seconds * state.speed;
    float to = from + distance;
    bool ended = false;
    if (!Repeats(state)) {
        // With length 1, reaching 0.99999 counts as the end and becomes exactly 1. A distance of 0
        // is never an end, so a paused clip waits.
        const bool atEnd = distance > 0 ? to >= length - kEndTolerance : distance < 0 && to <= kEndTolerance;
        if (atEnd) to = distance > 0 ? length : 0;
        ended = atEnd && state.wrap == ClipWrap::Once;
    }

    List<ClipEvent> events;
    // A paused step leaves the state fresh, so an event at its start can still fire later.
    if (distance != 0) {
        events = state.EventsBetween(from, to);
        state.m_fresh = false;
    }
    state.time = to;

    if (state.m_fadeLeft > 0) {
        // Dividing by the time left makes the fade linear: over 0.4 s in steps of 0.1 s the weight
        // goes from 0 to 0.25, then gains 0.1 / 0.3 of the remaining 0.75 and is 0.5.
        state.m_weight = Math::Lerp(state.m_weight, state.m_goalWeight, seconds / state.m_fadeLeft);
        state.m_fadeLeft -= seconds;
    }
    if (state.m_stopIn >= 0) {
        state.m_stopIn = std::max(state.m_stopIn - seconds, 0.0f);
        // A replaced clip ends with the fade, even one that loops.
        ended = ended || state.m_stopIn == 0;
    }
    return {shared, state.m_run, to, ended, std::move(events)};
}

void ClipPlayer::StartQueued() {
    const auto holdsUp = [](const Ref<ClipState>& state) { return state->wrap == ClipWrap::Once; };
    // A queued clip that loops or holds does not hold up the next one, which replaces it within
    // this same loop.
    while (!m_queue.empty() && !m_playing.Exists(holdsUp)) {
        const Queued next = m_queue.front();
        m_queue.RemoveAt(0);
        // CrossFade would clear the rest of the queue, so FadeTo is called directly. A name whose
        // clip has been removed meanwhile is skipped.
        if (const Ref<ClipState> state = State(next.name)) FadeTo(state, next.fadeSeconds);
    }
}

// A clip started after the frame's animation would otherwise be drawn once in the pose from before.
void ClipPlayer::OnLateUpdate() {
    if (m_poseIsStale) Sample();
}
