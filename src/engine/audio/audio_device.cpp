#include "engine/audio/audio_device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <map>
#include <memory>

#include "engine/base/log.h"

namespace {

struct Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint reverbSlot = AL_EFFECTSLOT_NULL;
    ALuint echoSlot = AL_EFFECTSLOT_NULL;
    std::map<std::weak_ptr<void>, ALuint, std::owner_less<>> buffers;
};

Device g_audio;

ALuint MakeEffectSlot(ALint kind) {
    ALuint effect = 0, slot = AL_EFFECTSLOT_NULL;
    alGenEffects(1, &effect);
    alEffecti(effect, AL_EFFECT_TYPE, kind);
    alGenAuxiliaryEffectSlots(1, &slot);
    alAuxiliaryEffectSloti(slot, AL_EFFECTSLOT_EFFECT, effect);
    alDeleteEffects(1, &effect);
    return slot;
}

ALuint BufferOf(const Ref<AudioClip>& clip) {
    std::erase_if(g_audio.buffers, [](const auto& entry) {
        if (entry.first.expired()) alDeleteBuffers(1, &entry.second);
        return entry.first.expired();
    });
    ALuint& buffer = g_audio.buffers[clip.Shared()];
    if (!buffer) {
        const Samples& samples = clip->GetSamples();
        alGenBuffers(1, &buffer);
        alBufferData(buffer, samples.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.values.data(),
                     samples.values.size() * sizeof(samples.values[0]), samples.rate);
    }
    return buffer;
}

}  // namespace

bool AudioDevice::Open() {
    if (IsOpen()) return true;
    g_audio.device = alcOpenDevice(nullptr);
    if (g_audio.device) g_audio.context = alcCreateContext(g_audio.device, nullptr);
    if (!g_audio.context || !alcMakeContextCurrent(g_audio.context)) {
        Close();
        Log::Problem("There is no sound device: the game runs silently");
        return false;
    }
    if (alcIsExtensionPresent(g_audio.device, ALC_EXT_EFX_NAME)) {
        g_audio.reverbSlot = MakeEffectSlot(AL_EFFECT_REVERB);
        g_audio.echoSlot = MakeEffectSlot(AL_EFFECT_ECHO);
    }
    return true;
}

void AudioDevice::Close() {
    if (g_audio.context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(g_audio.context);
    }
    if (g_audio.device) alcCloseDevice(g_audio.device);
    g_audio = {};
}

bool AudioDevice::IsOpen() {
    return g_audio.context != nullptr;
}

AudioChannel::AudioChannel(const Ref<AudioClip>& clip, float position, const Settings& settings)
    : m_clip(clip), m_settings(settings) {
    alGenSources(1, &m_source);
    if (!m_source) return;
    alSourcei(m_source, AL_BUFFER, BufferOf(clip));
    alSourcef(m_source, AL_SEC_OFFSET, position);
    Send();
    alSourcePlay(m_source);
}

AudioChannel::~AudioChannel() {
    if (m_source && AudioDevice::IsOpen()) alDeleteSources(1, &m_source);
}

void AudioChannel::Apply(const Settings& settings) {
    if (std::exchange(m_settings, settings) != settings && m_source) Send();
}

void AudioChannel::Send() const {
    alSourcef(m_source, AL_GAIN, m_settings.volume);
    alSourcef(m_source, AL_PITCH, m_settings.pitch);
    alSourcei(m_source, AL_LOOPING, m_settings.loop);
    alSource3i(m_source, AL_AUXILIARY_SEND_FILTER, m_settings.reverb ? g_audio.reverbSlot : AL_EFFECTSLOT_NULL, 0,
               AL_FILTER_NULL);
    alSource3i(m_source, AL_AUXILIARY_SEND_FILTER, m_settings.echo ? g_audio.echoSlot : AL_EFFECTSLOT_NULL, 1,
               AL_FILTER_NULL);
}
