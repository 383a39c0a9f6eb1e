/*
 * Warps the avatar in steps, calling Hold in each Update, and clears the player's warp flag just
 * before finishing.
 */
#include "game/field/player/actions/sub_warp.h"

void Game_Chara_MA_Player::SubWarp::InitSub() {
    Hold();
}

void Game_Chara_MA_Player::SubWarp::Hold() {
    // EnumMax stands for no direction here, and in the Direction step it also means no turn and no
    // new wait.
    if (m_scrPlayer->m_dirAfterWarp == eDirection::EnumMax)
        m_scrPlayer->Move(false, false);
    else
        m_scrPlayer->ForceAddPos(0);
}

void Game_Chara_MA_Player::SubWarp::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Hold();
    Game_Chara_MA_Player& player = *m_scrPlayer;
    switch (m_eSubStep) {
        case eSubStep_Warp::First: m_eSubStep = eSubStep_Warp::Warp; break;
        case eSubStep_Warp::Warp:
            player.SetWarp_Pos(player.m_warpToPos);
            m_eSubStep = eSubStep_Warp::Direction;
            break;
        case eSubStep_Warp::Direction:
            if (player.m_dirAfterWarp != eDirection::EnumMax) {
                // SetRotationY takes a point to look at, so the direction vector is added to the
                // avatar's own position. This runs after the warp step, which makes the new place
                // the base of that point.
                player.SetRotationY(player.Object()->Position() + sc_v3DirAry[static_cast<int>(player.m_dirAfterWarp)],
                                    true);
                m_fWaitSec_Now = m_fWaitSec_ToIdle;
            }
            m_eSubStep = eSubStep_Warp::Last;
            break;
        case eSubStep_Warp::Last:
            if (m_fWaitSec_Now <= 0) m_eSubStep = eSubStep_Warp::End;
            break;
        case eSubStep_Warp::End:
            player.m_warpFlag = false;
            Finish();
            break;
    }
}
