// SubWarp: moves the avatar at once to a point and turns it to face a direction there.
#pragma once

#include "game/field/player/game_chara_ma_player.h"

class Game_Chara_MA_Player::SubWarp : public Game_Chara_MA_Player::SubBase {
public:
    enum class eSubStep_Warp { First, Warp, Direction, Last, End };

    void InitSub() override;
    void Update() override;

private:
    // Without a direction the pad still steers; with one the avatar stands still.
    void Hold();

    eSubStep_Warp m_eSubStep = eSubStep_Warp::First;
};
