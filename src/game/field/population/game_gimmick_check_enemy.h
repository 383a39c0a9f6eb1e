// Game_Gimmick_CheckEnemy: the cover of a hidden field enemy, a patch of grass that the player examines to find it.
// The examine action turns to it, plays its tool's motion and calls Check, then CheckEnd once the tool's time is up.
#pragma once

#include <cstdint>

#include "game/audiofx/effect_define.h"
#include "game/audiofx/sound_ids.h"
#include "game/field/player/game_chara_base.h"
#include "game/field/population/game_gimmick_base.h"

class Game_Gimmick_CheckEnemy : public Game_Gimmick_Base {
public:
    EGimmickKind GetKind() override { return EGimmickKind::eCHECKENEMY; }
    bool IsEnable() override { return Object()->IsActive(); }
    void SetEnemyNo(int64_t enemyNo) { m_lEnemyNo = enemyNo; }
    int64_t GetEnemyNo() const { return m_lEnemyNo; }
    ePickUpToolKind GetPickUpToolKind() const { return m_ePickUpKind; }
    Vec3 GetEffectPos() const;
    // The effect and the sound of the search.
    void Check();
    // The cover goes, and the room learns that the enemy is found.
    void CheckEnd();

    int64_t m_lEnemyNo = 0;
    ePickUpToolKind m_ePickUpKind = ePickUpToolKind::Hand;
    eEffectKind m_eEffectKind = eEffectKind::None;
    Handle<SceneObject> m_trEffectRoot;
    eSoundID m_eSound = static_cast<eSoundID>(-1);
    float m_fSoundDelay = 0;
};
