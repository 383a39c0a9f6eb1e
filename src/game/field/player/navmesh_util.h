// NavmeshUtil: the navigation queries that field characters share: agent-type names, area indices and masks, the
// nearest point on the mesh and paths, each optionally for one agent type and one area.
#pragma once

#include <array>
#include <string_view>

#include "engine/navigation/nav_mesh.h"

namespace NavmeshUtil {

enum class EAgentType { Humanoid, Carriage, EnumMax };
enum class ENavMeshArea { AllAreas = -1, Walkable = 0, Not_Walkable = 1, Jump = 2, Water = 3 };

inline constexpr std::array<std::string_view, 2> sr_sAgentTypeName{"Humanoid", "Carriage"};
// How far the nearest point may lie.
inline constexpr float kClosestPointRange = 100;

std::string_view GetAgentTypeName(EAgentType eType);
// The area whose single bit is the mask; -1 for no bit or several.
int GetNavMeshArea(int iMask);
int GetNavMeshMask(ENavMeshArea eArea);
// The agent type of the settings at that index.
int GetNavmeshAgentTypeID(int type);
NavMeshHit GetClosestPoint(Vec3 vOrgPos, EAgentType eType, ENavMeshArea eArea = ENavMeshArea::AllAreas);
// Whatever its status.
NavMeshPath CalcPath(Vec3 vStart, Vec3 vGoal, EAgentType eType, ENavMeshArea eArea = ENavMeshArea::AllAreas);

}  // namespace NavmeshUtil
