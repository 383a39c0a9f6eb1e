// Game_GetItemEffect: a glint that flies from where an item was picked up to the avatar's side of the HUD in one
// second: it draws back a little, then speeds onto its end with a sideways swing that is widest halfway.
#pragma once

#include "game/core/boot/system_mover_base.h"

class Game_GetItemEffect : public System_Mover_Base {
public:
    static inline const Vec3 m_gotchaPos_Target{-64, 33, -5};
    static constexpr float m_waitSec_Max = 1.0f;

    // One glint from that point of the field, on the field's HUD; nothing without a HUD.
    static Handle<Game_GetItemEffect> Play(Vec3 worldPos);
    // Where the glint is with that much time left, from its start with its swing.
    static Vec3 PositionAt(Vec3 start, Vec3 swing, float waitSecNow);

    Vec3 Start() const { return m_gotchaPos; }
    Vec3 Swing() const { return m_gotchaAdd; }

protected:
    void OnWake() override;
    void MoverUpdate_Normal() override;

private:
    Vec3 m_gotchaPos{0};
    Vec3 m_gotchaAdd{0};
    float m_waitSec_Now = m_waitSec_Max;
};
