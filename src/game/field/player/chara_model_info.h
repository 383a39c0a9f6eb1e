// CharaModelInfo: the model settings and default look of a character of the master table.
#pragma once

#include "engine/base/fields.h"
#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "game/net/schema/make_chara_data.h"

struct CharaModelInfo {
    // How far a helm is moved to sit on a head.
    struct HelmOffset {
        int id = 0;
        float offsetY = 0;
        FIELDS(id, offsetY)
    };

    float fScale = 1;
    eAnimator eAnimKind = eAnimator::EnumMax;  // EnumMax: the gender decides
    List<Ref<HelmOffset>> avHelmOffset;
    bool bMacho = false;
    int hairId = 0;
    int eyeId = 0;
    int headId = 0;
    int voice = 0;
    int weaponId = 0;
    int bodyId = 0;
    int shieldId = 0;
    int helmId = 0;
    int accId1 = 0;
    int accId2 = 0;
    int accId3 = 0;
    FIELDS(fScale, eAnimKind, avHelmOffset, bMacho, hairId, eyeId, headId, voice, weaponId, bodyId, shieldId, helmId,
           accId1, accId2, accId3)
};
