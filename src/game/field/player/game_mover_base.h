// Game_Mover_Base: the base of field objects that relate to the local player. It pauses while the field holds still,
// measures its offset from the player and tells whether it lies outside the box that the player's camera sees.
#pragma once

#include "engine/base/math.h"
#include "game/core/boot/system_mover_base.h"

class Game_Mover_Base : public System_Mover_Base {
public:
    // Half the width and half the depth of the box around the player outside which objects are culled.
    static constexpr float kCullHalfWidth = 6;
    static constexpr float kCullHalfDepth = 10;
    // What GetDistance_Player gives without a player.
    static constexpr float kNoPlayerDistance = 64;

    // Paused outside the field, and while the field allows no movement.
    bool IsPause_Move() override;
    virtual void SetDrawRenderer(bool enabled) {}
    // Outside the box around the local player; never without one.
    virtual bool IsCulling();
    // Own position less the player's, on the ground plane.
    Vec3 GetDistance_Player() const;
    // Whether a local player exists; `targetObj` is not looked at.
    static bool IsPlayerObj(Handle<SceneObject> targetObj);
};
