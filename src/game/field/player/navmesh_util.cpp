/*
 * Translates the game's agent and area enums into engine navigation queries. Both queries build
 * their filter in one place and return the engine's result as it is, so callers must check it
 * themselves.
 */
#include "game/field/player/navmesh_util.h"

namespace NavmeshUtil {
namespace {

NavMeshQueryFilter Filter(EAgentType eType, ENavMeshArea eArea) {
    NavMeshQueryFilter filter;
    filter.areaMask = GetNavMeshMask(eArea);
    // EnumMax stands for no particular agent and leaves the filter's default agent type.
    if (eType != EAgentType::EnumMax) filter.agentTypeID = GetNavmeshAgentTypeID(static_cast<int>(eType));
    return filter;
}

}  // namespace

std::string_view GetAgentTypeName(EAgentType eType) {
    const int index = static_cast<int>(eType);
    return index >= 0 && index < static_cast<int>(sr_sAgentTypeName.size()) ? sr_sAgentTypeName[index] : "";
}

int GetNavMeshArea(int iMask) {
    // Compared as unsigned so that bit 31 works too. Mask 8 gives 3; mask 6 has two bits and gives
    // -1.
    for (int i = 0; i < 32; ++i)
        if (static_cast<unsigned>(iMask) == 1u << i) return i;
    return -1;
}

int GetNavMeshMask(ENavMeshArea eArea) {
    // Must come first: -1 taken modulo 32 would select bit 31 alone.
    if (eArea == ENavMeshArea::AllAreas) return NavMesh::kAllAreas;
    return static_cast<int>(1u << (static_cast<unsigned>(eArea) % 32));
}

int GetNavmeshAgentTypeID(int type) {
    return NavMesh::SettingsByIndex(type).agentTypeID;
}

NavMeshHit GetClosestPoint(Vec3 vOrgPos, EAgentType eType, ENavMeshArea eArea) {
    return NavMesh::SamplePosition(vOrgPos, kClosestPointRange, Filter(eType, eArea));
}

NavMeshPath CalcPath(Vec3 vStart, Vec3 vGoal, EAgentType eType, ENavMeshArea eArea) {
    return NavMesh::CalculatePath(vStart, vGoal, Filter(eType, eArea));
}

}  // namespace NavmeshUtil
