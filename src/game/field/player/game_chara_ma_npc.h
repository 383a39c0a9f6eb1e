// Game_Chara_MA_NPC: a character of the field that gimmicks and scenarios move: the spawners' townspeople, talkers and
// quest givers, a scenario's own actors and the boatman. It walks only through its agent, faces where the agent takes
// it unless told otherwise, keeps the speed it was given for its motions, and goes on moving while a scenario holds
// the field still.
#pragma once

#include "game/field/player/face_motion_data.h"
#include "game/field/player/game_chara_ma_base.h"

class Game_Chara_MA_NPC : public Game_Chara_MA_Base {
public:
    // Gives way to the player's avatar, which counts a higher number.
    static constexpr int kNPCAvoidance = 10;

    eCharaShaderGroupKind GetShaderGroupKind() const override { return eCharaShaderGroupKind::Mob; }
    void SetAgent(bool enable = true) override;
    // The yaw the NPC takes in its next frame.
    void SetRotation(float rot);
    // Whether the NPC faces the way its agent walks.
    void SetEnableAgentRotation(bool enable) { m_agentRotation = enable; }
    // The speed is held for the walking motions until the next call.
    void ForceAddPos(float value = 0) override;
    // False while the state machine plays that special motion.
    bool IsMotionEnd(CharaMotion::eMotionKind kind) const;

    void InitMove() override {}
    void CheckMove() override;
    void UpdateMove() override;

protected:
    void Initialize() override;
    // A scenario moves its actors while the field stands still.
    void MoverUpdate_Pause() override;

private:
    bool m_autoRotation = false;
    float m_rotation = 0;
    float m_addPosZ = 0;
    bool m_agentRotation = true;
};
