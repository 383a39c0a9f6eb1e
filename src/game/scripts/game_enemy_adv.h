// Game_Enemy_ADV: an enemy that a scenario placed in the field, registered under its number while it lives. It walks
// by the scenario's orders and plays the field's walk, run and rest motions as it goes.
#pragma once

#include "engine/base/math.h"
#include "game/field/population/game_enemy_field_base.h"

class ADVMoveObj;

class Game_Enemy_ADV : public Game_Enemy_FieldBase {
public:
    using Game_Enemy_FieldBase::SetData_F;
    // The field enemy's set-up, then its registration under the number and its navigation agent.
    void SetData_F(int64_t enemyId, int df, const List<bool>& moveTime, const List<bool>& moveWeather, eFEnemyAIType ai,
                   eFakeEnemy fake, bool isRandom, int level, eEnemyAuraSize auraSize,
                   MakeCallback makeCallBack) override;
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
};
