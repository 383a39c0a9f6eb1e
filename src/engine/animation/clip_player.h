// ClipPlayer: plays clips on its object, by name. A clip counts as playing from the call through the next frame's
// updates at least; when it ends or is stopped, the pose stays.
#pragma once

#include <string>
#include <string_view>

#include "engine/animation/clip.h"
#include "engine/animation/track_binding.h"
#include "engine/scene/component.h"

// One clip as one player plays it.
class ClipState {
public:
    std::string name;
    Ref<Clip> clip;
    // Seconds. Stopping rewinds it; set it just before or after playing to start elsewhere.
    float time = 0;
    // Below 0 the clip plays backwards, from its end when it starts at 0.
    float speed = 1;
    ClipWrap wrap = ClipWrap::Once;
    // The clip's events, for this player to add to or rename.
    List<ClipEvent> events;

    float Length() const { return clip->length; }
    float NormalizedTime() const { return Length() > 0 ? time / Length() : 1; }
    void SetNormalizedTime(float normalized) { time = normalized * Length(); }
    bool IsPlaying() const { return m_playing; }

private:
    friend class ClipPlayer;

    float PoseTime() const;
    List<ClipEvent> EventsBetween(float from, float to) const;

    bool m_playing = false;
    bool m_fresh = false;  // has not advanced yet
    int64_t m_startFrame = 0;
    int m_run = 0;  // counts starts and stops
    float m_weight = 1;
    float m_goalWeight = 1;
    float m_fadeLeft = 0;
    float m_stopIn = -1;  // seconds; negative while no cross-fade replaces it
    List<TrackBinding> m_bindings;
    uint64_t m_boundTree = 0;
};

class ClipPlayer : public Component {
public:
    // The default clip.
    Ref<Clip> clip;
    // Plays the default clip whenever the player is enabled.
    bool autoPlay = true;
    bool ignoreTimeScale = false;

    // Under the clip's own name unless one is given. Another clip of that name is replaced.
    void AddClip(Ref<Clip> added, std::string name = {});
    void RemoveClip(std::string_view name);
    // Empty when there is no such clip.
    Ref<ClipState> State(std::string_view name);
    bool HasClip(std::string_view name) { return static_cast<bool>(State(name)); }
    const List<Ref<ClipState>>& States();

    // Stops the others; a clip that is already playing goes on. False when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    // Fades in over the others, which then stop.
    bool CrossFade(std::string_view name, float seconds);
    // Lays the clip over those that play, by a weight that it reaches in that time.
    bool Blend(std::string_view name, float weight, float seconds);
    // Starts once every clip that plays only once has ended.
    bool PlayQueued(std::string_view name, float fadeSeconds = 0);

    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const { return !m_playing.empty(); }
    bool IsPlaying(std::string_view name) const;

    // Shows the pose of the playing clips now.
    void Sample();
    // Shows that clip's pose at a time, playing or not.
    void Sample(std::string_view name, float time);

protected:
    void OnEnable() override;
    void OnAnimate() override;
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    struct Queued {
        std::string name;
        float fadeSeconds;
    };

    // What one frame did to a playing clip.
    struct Step {
        Ref<ClipState> state;
        int run;
        float time;
        bool ended;
        List<ClipEvent> events;
    };

    void Register(const Ref<Clip>& added, std::string name);
    void Start(const Ref<ClipState>& state, float weight, float seconds);
    void Halt(const Ref<ClipState>& state);
    void FadeTo(const Ref<ClipState>& state, float seconds);
    static Step Advance(const Ref<ClipState>& shared, float seconds);
    void StartQueued();
    void Pose(ClipState& state, float time, float weight);

    List<Ref<Clip>> clips;
    List<Ref<ClipState>> m_states;
    List<Ref<ClipState>> m_playing;  // each lies over those before it
    List<Queued> m_queue;
    bool m_poseIsStale = false;
};
