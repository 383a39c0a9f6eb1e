// The asset behind a voice set: everything one character can say, by voice id.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/base/fields.h"
#include "engine/base/list.h"

struct RandomVoice {
    List<Ref<AudioClip>> randomVoiceList;  // interchangeable
    FIELDS(randomVoiceList)
};

struct Game_Chara_BA_VoiceSet : Asset {
    List<RandomVoice> voiceList;
    FIELDS(voiceList)
};
