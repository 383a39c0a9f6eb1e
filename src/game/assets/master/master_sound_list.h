// The sound list: the file of every music and sound effect.
#pragma once

#include "game/assets/master/master_data.h"
#include "game/assets/master/master_list_base.h"

struct SoundData {
    int iID = 0;  // an eMusicID or an eSoundID
    Text sFilePath;
    bool bLocal = false;  // built in, not a bundle
    FIELDS(iID, sFilePath, bLocal)
};

struct VoiceData {
    List<int> viTitleCallList;  // the characters who may call out the title
    FIELDS(viTitleCallList)
};

struct MasterSoundList : Asset {
    Rows<SoundData> BGM;
    Rows<SoundData> SE;
    Ref<VoiceData> VOICE = MakeRef<VoiceData>();
    FIELDS(BGM, SE, VOICE)
};
