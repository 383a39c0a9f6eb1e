/*
 * Shows a background character, loading its model at start unless one is loaded or reserved. Its
 * normal frame replaces the base's movement steps and only hides the renderers while culled.
 * CheckMove draws a random speed and turn rate, or a stop, and holds them until its wait runs out.
 */
#include "game/field/player/game_chara_ma_mob.h"

#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"

COMPONENT(Game_Chara_MA_Mob, Game_Chara_MA_Base,
          FIELDS(m_waitSec_Min, m_waitSec_Max, m_stopPercent, m_addPosZ_Min, m_addPosZ_Max, m_addRotY_Max, m_charaId))

void Game_Chara_MA_Mob::OnStart() {
    if (m_charaId > 0 && !m_isLoaded && !IsLoadReserve()) MakeCharaObject(m_charaId);
}

void Game_Chara_MA_Mob::MoverUpdate_Normal() {
    SetDrawRenderer(!IsCulling());
}

void Game_Chara_MA_Mob::CheckMove() {
    m_waitSec_Now -= Time::Delta();
    if (m_waitSec_Now < 0) {
        m_waitSec_Now = Random::Range(m_waitSec_Min, m_waitSec_Max);
        if (Random::Value() < m_stopPercent) {
            m_addPosZ_Log = 0;
            m_addRotY_Log = 0;
        } else {
            m_addPosZ_Log = Random::Range(m_addPosZ_Min, m_addPosZ_Max);
            m_addRotY_Log = Random::Range(-m_addRotY_Max, m_addRotY_Max);
        }
    }
    m_rotationY += m_addRotY_Log * GetDeltaTime();
    m_addPosZ_Now = m_addPosZ_Log;
    // Speed 0.2 gives 0.2 / 0.5 + 0.1 = 0.5; standing gives 0.1, and from 0.45 up the rate stays
    // at 1.
    m_animationSpeed_Now = Math::Clamp(m_addPosZ_Now / m_boader_WalkToRun + 0.1f, 0.0f, 1.0f);
}
