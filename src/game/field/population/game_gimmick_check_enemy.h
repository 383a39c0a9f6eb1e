// Game_Gimmick_CheckEnemy: the cover of a hidden field enemy, a patch of grass that the player examines to find it.
#pragma once

#include <cstdint>

#include "game/field/population/game_gimmick_base.h"

class Game_Gimmick_CheckEnemy : public Game_Gimmick_Base {
public:
    EGimmickKind GetKind() override { return EGimmickKind::eCHECKENEMY; }
    bool IsEnable() override { return Object()->IsActive(); }
    void SetEnemyNo(int64_t enemyNo) { m_lEnemyNo = enemyNo; }
    int64_t GetEnemyNo() const { return m_lEnemyNo; }

    int64_t m_lEnemyNo = 0;
};
