/*
 * Turns a written list of notes into 16-bit mono samples. Parse reads the YAML and scores each
 * track once just to check it, so that a mistake is reported at its track. Length and Render score
 * the tracks afresh, as no score is kept. Render sizes one float buffer from Length, adds the
 * notes of each track into it, lays the room over the sum and scales the result to the peak.
 * Writes into the buffer wrap at its end, which is how a loop's ringing reaches its beginning.
 */
#include "engine/audio/note_list.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/base/random.h"
#include "engine/base/yaml.h"

namespace {

constexpr int kRate = 32000;
constexpr float kLongestSeconds = 600;
// Must outlast the longest delay in AddRoom, 0.239 s, or the last reflection in a sound that does
// not loop would wrap into its start.
constexpr float kRoomTail = 0.25f;

struct Timbre {
    // The ratio multiplies the note's frequency: 1 and 1.004 at 440 Hz lie 1.76 Hz apart and beat
    // slowly. A decay of 0 holds the level until the release. An unused partial has level 0, which
    // ends the loop in Sound before its first sample.
    struct Partial {
        float ratio, level;
        float decay;  // a second
    };
    float attack, release;  // seconds
    float vibrato;          // as a share of the frequency
    std::array<Partial, 4> partials;
};

// In the order of NoteVoice.
constexpr Timbre kTimbres[] = {
    {0.003f, 0.45f, 0, {{{1, 1, 2.5f}, {2, 0.3f, 4}, {4.01f, 0.16f, 9}, {5.4f, 0.05f, 16}}}},
    {0.004f, 0.5f, 0, {{{1, 1, 2.2f}, {2, 0.42f, 4}, {3, 0.18f, 6.5f}, {4, 0.07f, 10}}}},
    {0.002f, 0.12f, 0, {{{1, 1, 12}, {3.9f, 0.25f, 40}, {9.2f, 0.05f, 90}, {}}}},
    {0.05f, 0.14f, 0.004f, {{{1, 1, 0.25f}, {2, 0.22f, 0.4f}, {3, 0.08f, 0.6f}, {}}}},
    {0.3f, 0.5f, 0.002f, {{{1, 0.6f, 0}, {1.004f, 0.35f, 0}, {2.003f, 0.22f, 0}, {3, 0.1f, 0}}}},
    {0.012f, 0.15f, 0, {{{1, 1, 1.1f}, {2, 0.4f, 2}, {3, 0.12f, 3.5f}, {}}}},
    {0.003f, 0.03f, 0, {{{1, 1, 5}, {3, 0.2f, 7}, {5, 0.06f, 9}, {}}}},
    {0.006f, 0.08f, 0, {{{1, 1, 6}, {}, {}, {}}}},
    // Voice: its partials are the harmonics that the vowel's formants shape, below.
    {0.02f, 0.06f, 0.012f, {{{1, 1, 0}, {}, {}, {}}}},
};

// The first three resonances of the mouth for each vowel, in hertz.
struct Vowel {
    char letter;
    std::array<float, 3> formants;
};
constexpr Vowel kVowels[] = {{'a', {800, 1200, 2500}},
                             {'i', {300, 2300, 3000}},
                             {'u', {350, 1300, 2400}},
                             {'e', {500, 1900, 2600}},
                             {'o', {500, 800, 2500}}};

const Vowel& VowelOf(char letter) {
    for (const Vowel& vowel : kVowels)
        if (vowel.letter == letter) return vowel;
    throw std::runtime_error(std::string("'") + letter + "' is no vowel");
}

struct Note {
    float start, length;  // seconds
    float frequency;
    char vowel = 'a';
};

struct Score {
    std::vector<Note> notes;
    float length = 0;
};

// The table is indexed by the enum's value, so a voice added to NoteVoice needs its row at the
// same place here.
const Timbre& TimbreOf(NoteVoice voice) {
    const auto index = static_cast<size_t>(voice);
    if (index >= std::size(kTimbres)) throw std::runtime_error("unknown voice");
    return kTimbres[index];
}

// Counts semitones from A4, which is 4 * 12 + 9 = 57. "C#5" gives 5 * 12 + 0 + 1 - 57 = 4, so 440
// * 2^(4/12), about 554 Hz.
float FrequencyOf(std::string_view note) {
    constexpr std::string_view kScale = "C.D.EF.G.A.B";
    constexpr int kConcertPitch = 4 * 12 + 9;
    // A letter's place in the scale is its semitone above C. The dots hold the places of the black
    // keys, so a note that begins with one must be turned away before the search finds it.
    const size_t letter = note.empty() || note[0] == '.' ? kScale.npos : kScale.find(note[0]);
    const int shift = note.size() == 3 ? (note[1] == '#') - (note[1] == 'b') : 0;
    // A middle character other than '#' or 'b' leaves the shift at 0, and the size test then
    // rejects the three characters.
    if (letter == kScale.npos || note.size() != (shift ? 3 : 2) || note.back() < '0' || note.back() > '9') {
        throw std::runtime_error("'" + std::string(note) + "' is no note");
    }
    return 440 * std::exp2(((note.back() - '0') * 12 + static_cast<int>(letter) + shift - kConcertPitch) / 12.0f);
}

// The number must fill the rest of the word: "C5+E5:4" gives 4, while "E5:" and "E5:2x" throw.
float StepsOf(std::string_view word) {
    const size_t colon = word.find(':');
    if (colon == word.npos) return 1;
    float steps = 0;
    const auto [end, error] = std::from_chars(word.data() + colon + 1, word.data() + word.size(), steps);
    if (error != std::errc() || end != word.data() + word.size())
        throw std::runtime_error("'" + std::string(word) + "' has no length");
    return steps;
}

Score ScoreOf(const NoteTrack& track, float tempo) {
    Score score;
    if (track.voice == NoteVoice::Voice) {
        if (track.vowels.empty()) throw std::runtime_error("a voice needs vowels");
        for (const char letter : track.vowels) VowelOf(letter);
    }
    // Counts on through chords and repeats, so each note of a chord takes a vowel of its own and a
    // repeat need not begin with the first one. Rests take none.
    size_t sung = 0;
    for (int round = 0; round < track.repeat; ++round) {
        std::istringstream words(track.notes);
        for (std::string word; words >> word;) {
            if (word == "|") continue;
            const float length = StepsOf(word) * track.step * 60 / tempo;
            // Negated as a whole so that NaN fails too. A tempo of 0 makes the length infinite or
            // NaN, and both end here, before Render would size a buffer by them.
            if (!(length > 0 && score.length + length <= kLongestSeconds))
                throw std::runtime_error("a length is out of range");
            std::istringstream chord(word.substr(0, word.find(':')));
            for (std::string note; std::getline(chord, note, '+');) {
                if (note == "r") continue;
                const char vowel = track.vowels.empty() ? 'a' : track.vowels[sung++ % track.vowels.size()];
                score.notes.push_back({score.length, length, FrequencyOf(note), vowel});
            }
            score.length += length;
        }
    }
    return score;
}

// A table is several times as fast as std::sin, and a tune takes millions of them.
float Sine(float turns) {
    // A power of two, so that the mask drops whole turns: 1.25 turns is entry 5120, masked to
    // 1024, the same as 0.25.
    constexpr int kSize = 4096;
    static const auto table = [] {
        std::array<float, kSize> values;
        for (int i = 0; i < kSize; ++i) values[i] = std::sin(2 * Math::kPi * i / kSize);
        return values;
    }();
    return table[static_cast<int>(turns * kSize) & (kSize - 1)];
}

// A sung note: the harmonics of its pitch, each as loud as the vowel's formants let it be, with the pitch wavering a
// little and gliding by the track's slide.
void Sing(const Note& note, const NoteTrack& track, std::vector<float>& mix) {
    constexpr float kVibratoRate = 5.8f;
    constexpr float kHighest = 4000;
    constexpr float kBandwidth = 110;
    const Timbre& timbre = TimbreOf(NoteVoice::Voice);
    const Vowel& vowel = VowelOf(note.vowel);
    const int count = Math::ToInt((note.length + timbre.release) * kRate);
    // The factor for one sample. Over the note's length it multiplies up to 2^(slide / 12), so a
    // slide of 12 ends an octave higher.
    const float glide = std::exp2(track.slide / 12 / (note.length * kRate));
    // At 440 Hz this gives 9 harmonics, the last at 3960 Hz. A note above the limit still keeps
    // its fundamental.
    const int harmonics = std::max(1, static_cast<int>(kHighest / note.frequency));
    std::vector<float> levels(harmonics);
    for (int k = 0; k < harmonics; ++k) {
        const float at = note.frequency * static_cast<float>(k + 1);
        float level = 0;
        for (size_t f = 0; f < vowel.formants.size(); ++f) {
            // Each formant is a peak that halves at one bandwidth from its centre. The bandwidths
            // are 110, 220 and 330 Hz, the weights 1, 0.6 and 0.3. Levels are set once from the
            // starting pitch, so a slide does not change them.
            const float off = (at - vowel.formants[f]) / (kBandwidth * static_cast<float>(f + 1));
            level += (f == 0 ? 1.0f : 0.6f / static_cast<float>(f)) / (1 + off * off);
        }
        levels[k] = level / static_cast<float>(k + 1);
    }
    float turnsPerSample = note.frequency / kRate, phase = 0;
    size_t at = Math::ToInt(note.start * kRate) % mix.size();
    for (int i = 0; i < count; ++i) {
        const float time = static_cast<float>(i) / kRate;
        const float left = std::min((note.length + timbre.release - time) / timbre.release, 1.0f);
        float wave = 0;
        for (int k = 0; k < harmonics; ++k) wave += Sine(phase * static_cast<float>(k + 1)) * levels[k];
        mix[at] += wave * std::min(time / timbre.attack, 1.0f) * left * track.volume;
        if (++at == mix.size()) at = 0;
        phase += turnsPerSample * (1 + timbre.vibrato * Sine(time * kVibratoRate));
        // Taking off a whole turn is inaudible because the harmonics are whole multiples of the
        // phase. It keeps the float small and so precise.
        if (phase >= 1) phase -= 1;
        if (time < note.length) turnsPerSample *= glide;
    }
}

// Adds one note; what runs past the end of `mix` comes in at its start.
void Sound(const Note& note, const NoteTrack& track, std::vector<float>& mix) {
    if (track.voice == NoteVoice::Voice) return Sing(note, track, mix);
    constexpr float kVibratoRate = 5.2f;
    constexpr float kSilent = 0.001f;
    const Timbre& timbre = TimbreOf(track.voice);
    const int count = Math::ToInt((note.length + timbre.release) * kRate);
    const float glide = std::exp2(track.slide / 12 / (note.length * kRate));
    // The fixed seed makes each rendering of a note the same.
    RandomSource noise(1);

    for (const Timbre::Partial& partial : timbre.partials) {
        const float fade = std::exp(-partial.decay / kRate);
        float level = partial.level, turnsPerSample = note.frequency * partial.ratio / kRate, phase = 0, smoothed = 0;
        size_t at = Math::ToInt(note.start * kRate) % mix.size();
        // Stops early once the partial has faded, or when it reaches half the sample rate, 16000
        // Hz, above which it would fold back as a false lower tone.
        for (int i = 0; i < count && level > kSilent && turnsPerSample < 0.5f; ++i) {
            const float time = static_cast<float>(i) / kRate;
            const float left = std::min((note.length + timbre.release - time) / timbre.release, 1.0f);
            float wave = Sine(phase);
            if (track.voice == NoteVoice::Noise) {
                const float white = noise.Range(-1.0f, 1.0f);
                // A one-pole low-pass that follows the white noise faster for higher notes: about
                // 0.086 of the way per sample at 440 Hz. Dividing by the root of that share makes
                // up for the loudness the filter takes away.
                const float follow = std::min(2 * Math::kPi * turnsPerSample, 1.0f);
                smoothed += (white - smoothed) * follow;
                wave = smoothed / std::sqrt(std::max(follow, kSilent));
            }
            mix[at] += wave * level * std::min(time / timbre.attack, 1.0f) * left * left * track.volume;

            if (++at == mix.size()) at = 0;
            phase += turnsPerSample * (1 + timbre.vibrato * Sine(time * kVibratoRate));
            if (phase >= 1) phase -= 1;
            // The pitch stops gliding when the release begins, so the tail rings at the pitch
            // reached.
            if (time < note.length) turnsPerSample *= glide;
            level *= fade;
        }
    }
}

// A few early reflections, at uneven delays so that they do not ring.
void AddRoom(std::vector<float>& mix, float amount) {
    // Reflections are taken from this copy; reading `mix` would echo the echoes already added.
    const std::vector<float> dry = mix;
    for (const float delay : {0.029f, 0.053f, 0.089f, 0.131f, 0.181f, 0.239f}) {
        const size_t offset = Math::ToInt(delay * kRate);
        for (size_t i = 0; i < dry.size(); ++i) mix[(i + offset) % mix.size()] += dry[i] * amount;
        // Each reflection is weaker and of opposite sign: 0.15 is followed by -0.1125, then about
        // 0.084.
        amount *= -0.75f;
    }
}

}  // namespace

NoteList NoteList::Parse(const ContentFile& file) {
    const Yaml document = Yaml::Parse(file.bytes, file.path);
    NoteList list = document.As<NoteList>();
    if (list.tracks.empty()) document.Fail("a note list needs tracks");
    for (int i = 0; i < list.tracks.Count(); ++i) {
        try {
            // The voice is checked here because ScoreOf does not look it up, and Length and Render
            // would otherwise be the first to throw.
            TimbreOf(list.tracks[i].voice);
            if (ScoreOf(list.tracks[i], list.tempo).length <= 0) throw std::runtime_error("a track needs notes");
        } catch (const std::runtime_error& error) {
            document.Find("tracks")->Items()[i].Fail(error.what());
        }
    }
    return list;
}

float NoteList::Length() const {
    float length = 0;
    for (const NoteTrack& track : tracks) {
        // A loop ends exactly on its last beat, so that it repeats in time.
        const float ringing = loop ? 0 : TimbreOf(track.voice).release + (room > 0 ? kRoomTail : 0);
        length = std::max(length, ScoreOf(track, tempo).length + ringing);
    }
    return length;
}

Samples NoteList::Render() const {
    // At least one sample, as the position of a note is taken modulo the size.
    std::vector<float> mix(std::max(Math::CeilToInt(Length() * kRate), 1));
    for (const NoteTrack& track : tracks) {
        for (const Note& note : ScoreOf(track, tempo).notes) Sound(note, track, mix);
    }
    if (room > 0) AddRoom(mix, room);

    // Starts above zero so that silence does not divide by zero.
    float loudest = 1e-6f;
    for (const float value : mix) loudest = std::max(loudest, std::abs(value));
    const float gain = Math::Clamp01(peak) * INT16_MAX / loudest;
    Samples samples{kRate, 1, std::vector<std::int16_t>(mix.size())};
    std::ranges::transform(mix, samples.values.begin(),
                           [&](float value) { return static_cast<std::int16_t>(Math::ToInt(value * gain)); });
    return samples;
}
