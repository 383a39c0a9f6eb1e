#include "engine/navigation/nav_mesh.h"

#include "engine/base/log.h"

float NavMeshPath::Length() const {
    float length = 0;
    for (int i = 1; i < corners.Count(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

namespace NavMesh {

namespace {

const NavMeshBuildSettings kSettings[] = {
    {kHumanoid, "Humanoid", 0.5f, 2, 0.4f, 45},
    {kCarriage, "Carriage", 1.0f, 2, 0.4f, 30},
};
const char* const kAreaNames[] = {"Walkable", "Not Walkable", "Jump", "Water"};

}  // namespace

int SettingsCount() {
    return static_cast<int>(std::size(kSettings));
}

NavMeshBuildSettings SettingsByIndex(int index) {
    return index >= 0 && index < SettingsCount() ? kSettings[index] : kSettings[0];
}

NavMeshBuildSettings SettingsByID(int agentTypeID) {
    return SettingsByIndex(agentTypeID);
}

std::string SettingsNameFromID(int agentTypeID) {
    return agentTypeID >= 0 && agentTypeID < SettingsCount() ? kSettings[agentTypeID].name : "";
}

int AreaFromName(std::string_view name) {
    for (int area = 0; area < static_cast<int>(std::size(kAreaNames)); ++area)
        if (name == kAreaNames[area]) return area;
    return -1;
}

NavMeshHit SamplePosition(Vec3 source, float maxDistance, const NavMeshQueryFilter& filter) {
    NOT_BUILT();
    return {};
}

NavMeshPath CalculatePath(Vec3 start, Vec3 goal, const NavMeshQueryFilter& filter) {
    NOT_BUILT();
    return {};
}

bool Raycast(Vec3 source, Vec3 target, NavMeshHit& hit, const NavMeshQueryFilter& filter, std::string* error) {
    NOT_BUILT();
    hit = {};
    if (error) *error = "no navigation mesh";
    return false;
}

}  // namespace NavMesh
