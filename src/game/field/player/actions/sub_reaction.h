// The avatar's reactions to a gimmick that comes to it: the start at a bomb going off beside it, the bump of a
// passing carriage, and the tide that sweeps it back to shore.
#pragma once

#include "game/field/player/game_chara_ma_player.h"

class Game_Gimmick_Tide;

class Game_Chara_MA_Player::SubSurprise : public Game_Chara_MA_Player::SubBase {
public:
    enum class eSubStep_Surprise { First, Rotation, Surprise, Surprise_Wait, Last, End };

    void Update() override;

private:
    eSubStep_Surprise m_eSubStep = eSubStep_Surprise::First;
    float m_fWaitSec_Surprise1 = 1.25f;
};

class Game_Chara_MA_Player::SubCarriage : public Game_Chara_MA_Player::SubBase {
public:
    enum class eSubStep_Carriage { Rotation, Surprise, Surprise_Wait, Last, End };

    void Update() override;

private:
    eSubStep_Carriage m_eSubStep = eSubStep_Carriage::Rotation;
    float m_fWaitSec_Surprise1 = 1.25f;
};

class Game_Chara_MA_Player::SubTide : public Game_Chara_MA_Player::SubBase {
public:
    enum class eSubStep {
        First,
        ADV_Init,
        ADV_Wait,
        FadeOut_Init,
        FadeOut_Wait,
        Return_Init,
        Return_Wait,
        FadeIn_Init,
        FadeIn_Wait,
        Last,
        End
    };
    static constexpr float kFade = 0.5f;

    void Update() override;

private:
    Handle<Game_Gimmick_Tide> Tide() const;

    eSubStep m_eSubStep = eSubStep::First;
};
