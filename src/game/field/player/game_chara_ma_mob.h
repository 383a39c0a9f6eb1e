// Game_Chara_MA_Mob: a background figure of the field, made by the townsperson spawner. It wears the look of the
// character its template names and stands where it was made, drawn only while it lies near the player. Its wander
// rule, a stroll of random waits, speeds and turns, is kept in CheckMove, which its frame does not call.
#pragma once

#include "game/field/player/game_chara_ma_base.h"

class Game_Chara_MA_Mob : public Game_Chara_MA_Base {
public:
    void CheckMove() override;

    float m_waitSec_Min = 2;
    float m_waitSec_Max = 5;
    float m_stopPercent = 0.3f;
    float m_addPosZ_Min = 0.8f;
    float m_addPosZ_Max = 2.5f;
    float m_addRotY_Max = 60;
    // The master character whose look the figure wears; none below 1.
    int m_charaId = 0;

protected:
    void OnStart() override;
    void MoverUpdate_Normal() override;

private:
    float m_waitSec_Now = 0;
    float m_addPosZ_Log = 0;
    float m_addRotY_Log = 0;
};
