/*
 * Owns the OpenAL device and context and plays clips through sources on them. The state shared by
 * the functions and channels here is g_audio, which Open fills and Close resets. Each AudioChannel
 * holds one source, fed from a buffer that BufferOf uploads once per living clip. Reverb and echo
 * are two effect slots that the channels send to.
 */
#include "engine/audio/audio_device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/base/log.h"

namespace {

struct Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint reverbSlot = AL_EFFECTSLOT_NULL;
    ALuint echoSlot = AL_EFFECTSLOT_NULL;
    // Ordered by ownership, so an entry keeps its place after its clip has died, and the weak key
    // does not keep the clip alive.
    std::map<std::weak_ptr<void>, ALuint, std::owner_less<>> buffers;
};

Device g_audio;

ALuint MakeEffectSlot(ALint kind) {
    ALuint effect = 0, slot = AL_EFFECTSLOT_NULL;
    alGenEffects(1, &effect);
    alEffecti(effect, AL_EFFECT_TYPE, kind);
    alGenAuxiliaryEffectSlots(1, &slot);
    alAuxiliaryEffectSloti(slot, AL_EFFECTSLOT_EFFECT, effect);
    // The slot has its own copy of the effect's settings, so the effect object is no longer
    // needed.
    alDeleteEffects(1, &effect);
    return slot;
}

ALuint BufferOf(const Ref<AudioClip>& clip) {
    // Each call first frees the buffers of clips that are gone. A channel holds a reference to its
    // clip, so a buffer it is playing is not among them.
    std::erase_if(g_audio.buffers, [](const auto& entry) {
        if (entry.first.expired()) alDeleteBuffers(1, &entry.second);
        return entry.first.expired();
    });
    // A new entry starts at 0, which is no buffer in OpenAL and means the samples must still be
    // uploaded. For a note list, GetSamples may render here.
    ALuint& buffer = g_audio.buffers[clip.Shared()];
    if (!buffer) {
        const Samples& samples = clip->GetSamples();
        alGenBuffers(1, &buffer);
        alBufferData(buffer, samples.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.values.data(),
                     samples.values.size() * sizeof(samples.values[0]), samples.rate);
    }
    return buffer;
}

// The sound libraries write their own complaints to the error stream while a device is looked for, a dozen lines on
// a machine without sound. They are held back here; the game says in one line what they mean.
class QuietErrors {
public:
    QuietErrors() {
        // Text that is already waiting belongs to the real stream and must leave before the
        // switch. If the temporary file or the dup fails, m_saved stays -1 and errors show as
        // usual.
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_saved = m_file ? dup(STDERR_FILENO) : -1;
        if (m_saved >= 0) dup2(fileno(m_file), STDERR_FILENO);
    }
    ~QuietErrors() {
        Restore();
        if (m_file) std::fclose(m_file);
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

    // Ends the quiet and gives the last line that was held back.
    std::string LastLine() {
        Restore();
        if (!m_file) return "";
        std::string said;
        std::rewind(m_file);
        for (int c = std::fgetc(m_file); c != EOF; c = std::fgetc(m_file)) said += static_cast<char>(c);
        while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
        // Without a line break, npos + 1 is 0 and the whole text is returned; "a\nb\n" gives "b".
        return said.substr(said.find_last_of('\n') + 1);
    }

private:
    // Works once: m_saved becomes -1, so the destructor's call after LastLine does nothing. The
    // flush sends pending text to the file before the stream is switched back.
    void Restore() {
        if (m_saved < 0) return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

}  // namespace

bool AudioDevice::Open() {
    if (IsOpen()) return true;
    QuietErrors quiet;
    g_audio.device = alcOpenDevice(nullptr);
    if (g_audio.device) g_audio.context = alcCreateContext(g_audio.device, nullptr);
    // Also ends the redirection, so the error stream works again before the problem is logged.
    const std::string cause = quiet.LastLine();
    if (!g_audio.context || !alcMakeContextCurrent(g_audio.context)) {
        // Releases a device that opened without a usable context, so that IsOpen stays false.
        Close();
        Log::Problem("There is no sound device: the game runs silently" + (cause.empty() ? "" : " (" + cause + ")"));
        return false;
    }
    // Without the effects extension both slots stay null, and the filters have nothing to send to.
    if (alcIsExtensionPresent(g_audio.device, ALC_EXT_EFX_NAME)) {
        g_audio.reverbSlot = MakeEffectSlot(AL_EFFECT_REVERB);
        g_audio.echoSlot = MakeEffectSlot(AL_EFFECT_ECHO);
    }
    return true;
}

void AudioDevice::Close() {
    if (g_audio.context) {
        // A context must not be current when it is destroyed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(g_audio.context);
    }
    if (g_audio.device) alcCloseDevice(g_audio.device);
    // The buffer and slot names die with the device, so they are forgotten with it.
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
    // Settings go out before the start, so the first moment already has its volume and pitch.
    Send();
    alSourcePlay(m_source);
}

AudioChannel::~AudioChannel() {
    // The source is deleted before m_clip is released, so it lets go of the clip's buffer while
    // that is still held.
    if (m_source && AudioDevice::IsOpen()) alDeleteSources(1, &m_source);
}

void AudioChannel::Apply(const Settings& settings) {
    // Stores the new settings and compares the old ones, so an unchanged frame makes no OpenAL
    // calls.
    if (std::exchange(m_settings, settings) != settings && m_source) Send();
}

void AudioChannel::Send() const {
    alSourcef(m_source, AL_GAIN, m_settings.volume);
    alSourcef(m_source, AL_PITCH, m_settings.pitch);
    alSourcei(m_source, AL_LOOPING, m_settings.loop);
    // Reverb uses send 0 and echo send 1, so both can sound together; a null slot switches a send
    // off.
    alSource3i(m_source, AL_AUXILIARY_SEND_FILTER, m_settings.reverb ? g_audio.reverbSlot : AL_EFFECTSLOT_NULL, 0,
               AL_FILTER_NULL);
    alSource3i(m_source, AL_AUXILIARY_SEND_FILTER, m_settings.echo ? g_audio.echoSlot : AL_EFFECTSLOT_NULL, 1,
               AL_FILTER_NULL);
}
