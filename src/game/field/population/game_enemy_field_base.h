// Game_Enemy_FieldBase: an enemy that walks on the field: it has a navigation agent, turns over time, and keeps the
// spawn point and the draw switch that its behaviour uses.
#pragma once

#include "engine/scene/routine.h"
#include "game/field/population/game_enemy_base.h"

class NavMeshAgent;

class Game_Enemy_FieldBase : public Game_Enemy_Base {
public:
    static constexpr int kAvoidancePriority = 20;
    static constexpr int kAgentSettingsMax = 100;

    // The yaw that faces along a vector, in degrees.
    static float GetRotation(Vec3 target);

    void SetAgent();
    void StartRotate(float rotY, float rotTime);
    void StartRotate(Vec3 target, float rotTime);
    bool IsEndRotate() const { return m_rotateEnd; }
    void ResetPath();
    bool IsEnableAgent(bool checkOnNavMesh) const;
    Handle<NavMeshAgent> GetAgent() const { return m_agent; }
    // For the behaviour: the spawn point it keeps to, and its own switch that hides the enemy.
    Vec3 GetMakePos() const { return m_makePosition; }
    void SetMakePos(Vec3 position) { m_makePosition = position; }
    void SetDrawEnable_AI(bool enable) { m_drawFlag_AI = enable; }
    bool IsDrawEnable_AI() const { return m_drawFlag_AI; }

protected:
    Routine Rotate(Vec3 target, float rotTime);

    Handle<NavMeshAgent> m_agent;
    bool m_rotateEnd = true;
    Vec3 m_makePosition{0};
    bool m_drawFlag_AI = true;
};
