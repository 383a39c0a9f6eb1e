// A sound: a WAV or Ogg file, or a note list (note_list.h). Its length is known at once; a note list is rendered
// only when it is first heard.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/ref.h"

struct NoteList;

struct Samples {
    int rate = 1;
    int channels = 1;
    std::vector<std::int16_t> values;  // interleaved
};

class AudioClip : public Asset {
public:
    static constexpr const char* kExtensions[] = {".notes", ".wav", ".ogg"};
    // Throws for a damaged file.
    static Ref<AudioClip> Decode(const ContentFile& file);
    // Sounds made at run time, such as a film's.
    static Ref<AudioClip> FromSamples(Samples samples);

    // In seconds.
    float Length() const { return m_length; }
    const Samples& GetSamples() const;
    Bytes EncodeWav() const;

private:
    float m_length = 0;
    mutable Ref<NoteList> m_unrendered;
    mutable Samples m_samples;
};
