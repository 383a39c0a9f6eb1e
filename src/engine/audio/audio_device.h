// The sound card. Until it is opened, and when there is none, the game runs silently.
#pragma once

#include "engine/audio/audio_clip.h"

namespace AudioDevice {

// False, with a logged problem, when there is none.
bool Open();
void Close();
bool IsOpen();

}  // namespace AudioDevice

// One clip sounding on the open device, for as long as this lives. AudioSource owns these.
class AudioChannel {
public:
    struct Settings {
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool reverb = false;
        bool echo = false;

        bool operator==(const Settings&) const = default;
    };

    AudioChannel(const Ref<AudioClip>& clip, float position, const Settings& settings);
    AudioChannel(const AudioChannel&) = delete;
    ~AudioChannel();

    void Apply(const Settings& settings);

private:
    void Send() const;

    Ref<AudioClip> m_clip;
    Settings m_settings;
    unsigned m_source = 0;  // 0 when the device had no voice left
};
