/*
 * Turns sound files and note lists into clips, and clips back into WAV bytes. MemoryFile gives
 * libsndfile callbacks over a byte string, which serves both decoding and encoding. A sound file
 * is decoded at once, while a note list is kept until GetSamples first needs its samples.
 */
#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "engine/audio/note_list.h"

namespace {

// Lets the sound file library read and write a string.
class MemoryFile {
public:
    using Opened = std::unique_ptr<SNDFILE, decltype(&sf_close)>;

    Bytes bytes;

    // The library keeps `this` for its callbacks, so the MemoryFile must stay in place and outlive
    // the returned handle. Callers declare it first, so that the handle closes before it is
    // destroyed.
    Opened Open(int mode, SF_INFO& info) {
        static SF_VIRTUAL_IO access{Length, Seek, Read, Write, Tell};
        Opened file(sf_open_virtual(&access, mode, &info, this), sf_close);
        if (!file) throw std::runtime_error(sf_strerror(nullptr));
        return file;
    }

private:
    static MemoryFile& Self(void* file) { return *static_cast<MemoryFile*>(file); }
    static sf_count_t Length(void* file) { return Self(file).bytes.size(); }
    static sf_count_t Tell(void* file) { return Self(file).m_position; }

    static sf_count_t Seek(sf_count_t offset, int whence, void* file) {
        const sf_count_t from = whence == SF_SEEK_SET ? 0 : whence == SF_SEEK_CUR ? Tell(file) : Length(file);
        // Clamped to 0..size because the string calls in Read and Write throw for a position
        // beyond the end. At the end itself, Read copies 0 bytes, which the library takes as end
        // of file.
        return Self(file).m_position = std::clamp<sf_count_t>(from + offset, 0, Length(file));
    }

    static sf_count_t Read(void* to, sf_count_t count, void* file) {
        const size_t copied = Self(file).bytes.copy(static_cast<char*>(to), count, Tell(file));
        Self(file).m_position += copied;
        return copied;
    }

    static sf_count_t Write(const void* from, sf_count_t count, void* file) {
        // Overwrites what is there and grows the string past its end: 8 bytes written at 96 of 100
        // make it 104 long. The library needs the overwriting to go back and complete the header.
        Self(file).bytes.replace(Tell(file), count, static_cast<const char*>(from), count);
        Self(file).m_position += count;
        return count;
    }

    sf_count_t m_position = 0;
};

Samples ReadSoundFile(const Bytes& bytes) {
    MemoryFile memory;
    memory.bytes = bytes;
    SF_INFO info{};
    const MemoryFile::Opened file = memory.Open(SFM_READ, info);
    if (info.channels > 2 || info.samplerate <= 0)
        throw std::runtime_error("only mono and stereo sounds can be played");

    // In blocks: a damaged header may claim any length.
    Samples samples{info.samplerate, info.channels};
    std::int16_t block[4096];
    // The count is in single values, not frames, so a full block holds 2048 stereo frames.
    for (sf_count_t count; (count = sf_read_short(file.get(), block, std::size(block))) > 0;) {
        samples.values.insert(samples.values.end(), block, block + count);
    }
    return samples;
}

}  // namespace

Ref<AudioClip> AudioClip::Decode(const ContentFile& file) {
    const auto clip = MakeRef<AudioClip>();
    if (file.path.ends_with(NoteList::kExtension)) {
        clip->m_unrendered = MakeRef(NoteList::Parse(file));
        clip->m_length = clip->m_unrendered->Length();
    } else {
        const Samples& samples = clip->m_samples = ReadSoundFile(file.bytes);
        // Values are divided by channels first, to count frames: 88200 stereo values at a rate of
        // 44100 last one second.
        clip->m_length = static_cast<float>(samples.values.size() / samples.channels) / samples.rate;
    }
    return clip;
}

Ref<AudioClip> AudioClip::FromSamples(Samples samples) {
    const auto clip = MakeRef<AudioClip>();
    // At least 1 each, since the length is divided by both.
    samples.rate = std::max(samples.rate, 1);
    samples.channels = std::max(samples.channels, 1);
    // Taken before the move, which empties `samples`.
    clip->m_length = static_cast<float>(samples.values.size() / samples.channels) / samples.rate;
    clip->m_samples = std::move(samples);
    return clip;
}

const Samples& AudioClip::GetSamples() const {
    // The exchange clears m_unrendered, so the list is rendered once and later calls return the
    // stored samples.
    if (m_unrendered) m_samples = std::exchange(m_unrendered, nullptr)->Render();
    return m_samples;
}

Bytes AudioClip::EncodeWav() const {
    const Samples& samples = GetSamples();
    MemoryFile memory;
    SF_INFO info{.samplerate = samples.rate, .channels = samples.channels, .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16};
    // The handle is a temporary that closes at the end of this statement. Closing completes the
    // file, so it must happen before the bytes are moved out.
    sf_write_short(memory.Open(SFM_WRITE, info).get(), samples.values.data(), samples.values.size());
    return std::move(memory.bytes);
}
