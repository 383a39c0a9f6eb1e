/*
 * Gives an enemy its navigation agent and turns it smoothly about the vertical axis. Both
 * StartRotate forms end in the Rotate routine, which runs over several frames and reports through
 * m_rotateEnd. Path resets first pass IsEnableAgent, so an absent, disabled or off-mesh agent is
 * left alone.
 */
#include "game/field/population/game_enemy_field_base.h"

#include <cmath>
#include <string>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/component_type.h"
#include "game/field/player/navmesh_util.h"

COMPONENT(Game_Enemy_FieldBase, Game_Enemy_Base)

float Game_Enemy_FieldBase::GetRotation(Vec3 target) {
    // X comes first, so yaw 0 faces +Z and (1, 0, 0) gives 90.
    return std::atan2(target.x, target.z) * 180 / Math::kPi;
}

void Game_Enemy_FieldBase::SetAgent() {
    if (!m_agent) m_agent = Object()->Get<NavMeshAgent>();
    if (!m_agent) m_agent = Object()->Add<NavMeshAgent>();
    const std::string_view humanoid = NavmeshUtil::GetAgentTypeName(NavmeshUtil::EAgentType::Humanoid);
    for (int index = 0; index < kAgentSettingsMax; ++index) {
        const NavMeshBuildSettings settings = NavMesh::SettingsByIndex(index);
        // The first setting whose name contains the humanoid name wins; with no match the agent
        // keeps its type.
        if (settings.name.find(humanoid) != std::string::npos) {
            m_agent->agentTypeID = settings.agentTypeID;
            break;
        }
    }
    m_agent->avoidancePriority = kAvoidancePriority;
}

void Game_Enemy_FieldBase::StartRotate(float rotY, float rotTime) {
    const float radians = rotY * Math::kPi / 180;
    // Turns the yaw into a point one unit away, so 90 degrees aims at position + (1, 0, 0).
    StartRotate(Object()->Position() + Vec3(std::sin(radians), 0, std::cos(radians)), rotTime);
}

void Game_Enemy_FieldBase::StartRotate(Vec3 target, float rotTime) {
    StartRoutine(Rotate(target, rotTime));
}

Routine Game_Enemy_FieldBase::Rotate(Vec3 target, float rotTime) {
    m_rotateEnd = false;
    float remaining = rotTime;
    while (true) {
        remaining -= GetDeltaTime();
        // A zero or negative time gives 1, which completes the turn in the first pass.
        const float t = rotTime > 0 ? (rotTime - remaining) / rotTime : 1;
        const Quat goal = Math::AngleAxis(GetRotation(target - Object()->Position()), Math::kUp);
        // Blends from the current rotation, not the starting one, so the turn runs ahead of
        // linear: at t = 0.25, 0.5, 0.75 and 1, the angle left is 75%, 37.5%, about 9% and 0.
        Object()->SetRotation(glm::slerp(Object()->Rotation(), goal, Math::Clamp01(t)));
        if (t >= 1) break;
        co_await NextFrame{};
    }
    m_rotateEnd = true;
}

void Game_Enemy_FieldBase::ResetPath() {
    if (IsEnableAgent(true)) m_agent->ResetPath();
}

bool Game_Enemy_FieldBase::IsEnableAgent(bool checkOnNavMesh) const {
    return m_agent && m_agent->IsEnabled() && (!checkOnNavMesh || m_agent->IsOnNavMesh());
}
