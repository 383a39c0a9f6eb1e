// Game_Enemy_ADV: an enemy that a scenario placed in the field, registered under its number while it lives.
#pragma once

#include "engine/base/math.h"
#include "game/field/population/game_enemy_base.h"

class ADVMoveObj;

class Game_Enemy_ADV : public Game_Enemy_Base {
public:
    // Registers it under the number.
    void SetNumber(int64_t number);
    int64_t Number() const { return m_number; }
    void Kill();
    void SetAutoMove(Vec3 target, float speed, bool useNavmesh, bool firstFull, bool endFull, bool rotate);
    bool IsAutoMoveEnd() const;
    void ForceEndMove();

protected:
    void OnDestroy() override;

private:
    void OnWalk();
    void OnDash();
    void OnEnd();

    Handle<ADVMoveObj> m_scrMove;
    int64_t m_number = -1;
};
