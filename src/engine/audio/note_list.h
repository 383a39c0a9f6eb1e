// A sound written as notes, in a YAML file with the extension ".notes":
//
//   tempo: 96
//   tracks:
//     - {voice: Flute, notes: "E5:2 G5 r | C5+E5:4"}
//     - {voice: Harp, volume: 0.4, step: 0.5, repeat: 4, notes: "C3 G3 C4 E4"}
//
// A note is a letter, an optional '#' or 'b' and an octave; "r" is a rest, '+' joins a chord, and ":n" makes it n
// steps long instead of one. Bar lines are for the reader.
#pragma once

#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/base/fields.h"
#include "engine/base/list.h"

// Noise takes its brightness from the note's pitch. Voice sings each note on a vowel of the track's `vowels`, in
// turn, as the babble that stands in for spoken lines.
NAMED_ENUM(NoteVoice, Bell, Harp, Marimba, Flute, Strings, Bass, Blip, Noise, Voice)

struct NoteTrack {
    NoteVoice voice = NoteVoice::Bell;
    std::string notes;
    float volume = 1;
    float step = 1;  // in beats
    int repeat = 1;
    float slide = 0;           // semitones that each note glides over its length
    std::string vowels = "a";  // for Voice: a, i, u, e or o, one a note, over again when they run out

    FIELDS(voice, notes, volume, step, repeat, slide, vowels)
};

struct NoteList {
    static constexpr std::string_view kExtension = ".notes";

    // Throws ContentError, naming file and line.
    static NoteList Parse(const ContentFile& file);

    // In seconds.
    float Length() const;
    // The same samples every time.
    Samples Render() const;

    float tempo = 120;   // beats a minute
    bool loop = false;   // what rings on past the last beat is folded into the start
    float peak = 0.7f;   // the loudest sample
    float room = 0.15f;  // how much of it echoes
    List<NoteTrack> tracks;

    FIELDS(tempo, loop, peak, room, tracks)
};
