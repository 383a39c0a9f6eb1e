/*
 * Keeps the playing time of each source itself and uses the device only as output. AdvanceAll
 * moves the positions, and SendAllToDevice creates, updates or drops the AudioChannel that makes a
 * source heard. Play, Stop and SetPosition just change the state and drop the channel; a later
 * send builds a new one at the current position. A sound therefore runs to its end even with no
 * device open.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_device.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/scene/frame.h"

COMPONENT(AudioSource, Component,
          FIELDS(clip, loop, playOnEnable, volume, pitch, followTimeScale, spatial, nearDistance, farDistance))
COMPONENT(AudioListener, Component)
COMPONENT(ReverbFilter, Component)
COMPONENT(EchoFilter, Component)

namespace {

constexpr float kHighestPitch = 10;

// Hold the enabled components only: OnEnable adds and OnDisable removes them.
List<Handle<AudioSource>> g_sources;
List<Handle<AudioListener>> g_listeners;

const FrameTask s_advance(FrameTask::Answers, &AudioSource::AdvanceAll);
// Late, so that a sound starts with the volume and pitch it was given anywhere in its frame.
const FrameTask s_send(FrameTask::Draw, &AudioSource::SendAllToDevice);

template <class Filter>
bool HasFilter(const AudioSource& source) {
    const Handle<Filter> filter = source.Get<Filter>();
    return filter && filter->IsEnabled();
}

}  // namespace

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::OnEnable() {
    g_sources.Add(this);
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
    g_sources.Remove(this);
    Stop();
}

void AudioSource::Play() {
    // A sound that is playing starts again at 0 through Stop. Otherwise the position is kept, so
    // SetPosition(2) followed by Play begins two seconds in.
    if (IsPlaying()) Stop();
    // The clip is fixed here: assigning another to `clip` does not change the sound until the next
    // Play.
    if (IsActiveAndEnabled()) m_playing = clip;
    m_channel.reset();
}

void AudioSource::Stop() {
    m_playing = nullptr;
    m_position = 0;
    m_channel.reset();
}

void AudioSource::SetPosition(float seconds) {
    m_position = seconds > 0 ? seconds : 0;
    m_channel.reset();
}

int AudioSource::TimeSamples() const {
    // While nothing plays, the assigned clip supplies the rate, so positions can be set in samples
    // before Play.
    const Ref<AudioClip>& shown = m_playing ? m_playing : clip;
    return shown ? Math::FloorToInt(m_position * static_cast<float>(shown->GetSamples().rate)) : 0;
}

void AudioSource::SetTimeSamples(int samples) {
    const Ref<AudioClip>& shown = m_playing ? m_playing : clip;
    if (shown) SetPosition(static_cast<float>(samples) / static_cast<float>(shown->GetSamples().rate));
}

float AudioSource::HeardVolume() const {
    const float own = Math::Clamp01(volume);
    const Handle<AudioListener> listener = AudioListener::Current();
    if (!spatial || !listener) return own;
    const float distance = glm::distance(Object()->Position(), listener->Object()->Position());
    // With near and far almost equal or reversed, the fade becomes a hard edge, which avoids
    // dividing by nearly zero.
    if (farDistance - nearDistance < 0.01f) return distance <= nearDistance ? own : 0;
    // Fades in a straight line: with near 2, far 10, distance 4 and volume 0.8, a quarter of the
    // way is gone and 0.6 is heard.
    return own * (1 - Math::Clamp01((distance - nearDistance) / (farDistance - nearDistance)));
}

// Zero or a negative pitch gives 0: the position stands still and SendToDevice drops the channel.
float AudioSource::Speed() const {
    const float scaled = followTimeScale ? pitch * Time::Scale() : pitch;
    return scaled > 0 ? std::min(scaled, kHighestPitch) : 0;
}

Handle<AudioListener> AudioListener::Current() {
    return g_listeners.empty() ? nullptr : g_listeners.back();
}

void AudioListener::OnEnable() {
    g_listeners.Add(this);
}

void AudioListener::OnDisable() {
    g_listeners.Remove(this);
}

void AudioSource::AdvanceAll() {
    // Unscaled, because Speed already applies the time scale for sources that follow it. Advance
    // may call Stop, which leaves g_sources unchanged, so the loop stays valid.
    for (const Handle<AudioSource>& source : g_sources) source->Advance(Time::UnscaledDelta());
}

void AudioSource::Advance(float seconds) {
    if (!m_playing) return;
    m_position += seconds * Speed();
    if (m_position < m_playing->Length()) return;
    // A clip of no length stops even when looped, as there is nothing to wrap around. Otherwise
    // the excess is kept: 3.2 in a clip of 3 seconds goes on at 0.2.
    if (loop && m_playing->Length() > 0) {
        m_position = Math::Repeat(m_position, m_playing->Length());
    } else {
        Stop();
    }
}

void AudioSource::SendAllToDevice() {
    if (!AudioDevice::IsOpen()) return;
    for (const Handle<AudioSource>& source : g_sources) source->SendToDevice();
}

// A game in the background goes on, its sounds with it, but nobody hears them.
void AudioSource::SendToDevice() {
    // Dropping the channel silences the source but keeps m_position, from which a new channel
    // later resumes.
    if (!m_playing || Frame::IsPaused() || Speed() == 0) {
        m_channel.reset();
        return;
    }
    const AudioChannel::Settings settings{HeardVolume(), Speed(), loop, HasFilter<ReverbFilter>(*this),
                                          HasFilter<EchoFilter>(*this)};
    if (m_channel) {
        // A running channel gets settings but no position: the device keeps its own time until the
        // channel is replaced.
        m_channel->Apply(settings);
    } else {
        m_channel = std::make_unique<AudioChannel>(m_playing, m_position, settings);
    }
}
