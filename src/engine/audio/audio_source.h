// Plays one clip. Its state follows the engine's unscaled clock, never the sound card, so it behaves the same with
// and without one. It stops when it is disabled.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

class AudioChannel;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    // From the position set while it was stopped, else from the start. Nothing happens without a clip or while
    // it is disabled.
    void Play();
    void Stop();
    bool IsPlaying() const { return static_cast<bool>(m_playing); }

    // Seconds into the clip; 0 once it has stopped.
    float Position() const { return m_position; }
    void SetPosition(float seconds);
    // The same in samples of the clip, as music is started part-way through.
    int TimeSamples() const;
    void SetTimeSamples(int samples);

    // The volume that reaches the listener: `volume`, times the fall with distance of a spatial source.
    float HeardVolume() const;

    Ref<AudioClip> clip;  // a change is heard from the next Play on
    bool loop = false;
    bool playOnEnable = false;
    float volume = 1;
    float pitch = 1;
    // Plays faster and slower with the time scale, as if the pitch were multiplied by it.
    bool followTimeScale = false;
    // A spatial source is heard at full volume up to `nearDistance` from the listener, falling evenly to silence at
    // `farDistance`. Without a listener it is heard at full volume.
    bool spatial = false;
    float nearDistance = 1;
    float farDistance = 50;

    // Called by the frame loop.
    static void AdvanceAll();
    static void SendAllToDevice();

private:
    void OnEnable() override;
    void OnDisable() override;
    void Advance(float seconds);
    void SendToDevice();
    float Speed() const;

    Ref<AudioClip> m_playing;
    float m_position = 0;
    std::unique_ptr<AudioChannel> m_channel;
};

// Where spatial sources are heard from: the last one enabled. Usually on the camera.
class AudioListener : public Component {
public:
    // Empty when none is enabled.
    static Handle<AudioListener> Current();

private:
    void OnEnable() override;
    void OnDisable() override;
};

// While enabled, these colour the sound of the source on their object.
class ReverbFilter : public Component {};
class EchoFilter : public Component {};
