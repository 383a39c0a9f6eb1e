// Clip: keyed motion for an object and what lies below it, written in YAML.
//
//   wrap: Once
//   tracks:
//     - {path: Frame, property: scale, ease: Back, keys: [[0, 0.9], [0.2, 1]]}
//     - {property: Panel.alpha, keys: [[0, 0], [0.1, 1]]}
//   events:
//     - {time: 0.2, method: OnOpened}
#pragma once

#include <string>

#include "engine/animation/easing.h"
#include "engine/base/asset.h"
#include "engine/base/fields.h"
#include "engine/base/list.h"
#include "engine/base/math.h"

// At its end a clip stops, starts over, turns round, or goes on playing its last pose.
NAMED_ENUM(ClipWrap, Once, Loop, PingPong, Hold)

struct ClipTrack {
    // A path of children, or the name of a descendant; empty for the player's own object. A track whose object is
    // absent is skipped.
    std::string path;
    // `at`, `rotate`, `scale`, `active`, or `Component.field` for a number, a flag, a vector or a colour. A last
    // `.x`, `.y`, `.z`, `.w`, `.r`, `.g`, `.b` or `.a` picks one element.
    std::string property;
    // Each is a time and then the value's elements, in rising time. Elements left out keep their values, except that
    // a single number is a uniform `scale`, or a `rotate` about z.
    List<List<float>> keys;
    Ease ease = Ease::Linear;  // from each key to the next
    FIELDS(path, property, keys, ease)

    // How many elements the keys give.
    int Width() const;
    Vec4 ValueAt(float time, bool stepped) const;
};

// Calls a method of the player's object by name, with `text` if it is set and else with `number`.
struct ClipEvent {
    float time = 0;
    std::string method;
    Text text;
    float number = 0;
    FIELDS(time, method, text, number)
};

struct Clip : Asset {
    // Raised to the last key or event when it is read.
    float length = 0;
    ClipWrap wrap = ClipWrap::Once;
    List<ClipTrack> tracks;
    List<ClipEvent> events;
    FIELDS(name, length, wrap, tracks, events)

    void AfterRead();
};
