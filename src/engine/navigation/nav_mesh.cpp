/*
 * Answers queries by finding a place on a mesh through NavWorld and shaping the result into the
 * public structs. Settings and area names come from two constant tables whose positions double as
 * ids. Path and ray queries look for the start on each mesh of the agent type, keep the nearest
 * place found, and hand that one place to NavWorld to go on from.
 */
#include "engine/navigation/nav_mesh.h"

#include "engine/navigation/nav_world.h"

float NavMeshPath::Length() const {
    float length = 0;
    for (int i = 1; i < corners.Count(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

namespace NavMesh {

namespace {

// The order must match kHumanoid and kCarriage, since lookups by id index this table directly.
const NavMeshBuildSettings kSettings[] = {
    {kHumanoid, "Humanoid", 0.5f, 2, 0.4f, 45},
    {kCarriage, "Carriage", 1.0f, 2, 0.4f, 30},
};
// The position is the area number, so "Water" gives 3. Areas from 4 up have no name here, and
// AreaFromName cannot find them.
const char* const kAreaNames[] = {"Walkable", "Not Walkable", "Jump", "Water"};

}  // namespace

int SettingsCount() {
    return static_cast<int>(std::size(kSettings));
}

NavMeshBuildSettings SettingsByIndex(int index) {
    return index >= 0 && index < SettingsCount() ? kSettings[index] : NavMeshBuildSettings{.agentTypeID = -1};
}

NavMeshBuildSettings SettingsByID(int agentTypeID) {
    return agentTypeID >= 0 && agentTypeID < SettingsCount() ? kSettings[agentTypeID] : kSettings[kHumanoid];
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
    NavMeshHit hit;
    // Written as a negation so that a NaN distance is turned away along with the negative ones.
    if (!(maxDistance >= 0)) return hit;
    const std::optional<NavPlace> place = NavWorld::Nearest(source, Vec3(maxDistance), filter);
    // The search covers a box, whose corners lie further off than maxDistance: with 1, a point 0.9
    // away in both x and z is 1.27 away and is refused.
    if (!place || glm::distance(place->point, source) > maxDistance) return hit;
    hit.position = place->point;
    hit.normal = Math::kUp;
    hit.distance = glm::distance(place->point, source);
    const int area = NavWorld::AreaOf(*place->data, place->poly);
    // Water, area 3, gives the mask 8; a negative area gives 0.
    hit.mask = area >= 0 ? 1 << area : 0;
    hit.hit = true;
    return hit;
}

NavMeshPath CalculatePath(Vec3 start, Vec3 goal, const NavMeshQueryFilter& filter) {
    // The mesh whose ground lies nearest the start carries the path.
    std::optional<NavPlace> from;
    float nearest = 0;
    for (const auto& data : NavWorld::Meshes(filter.agentTypeID)) {
        const std::optional<NavPlace> place =
            NavWorld::NearestOn(data, start, Vec3(data->settings.agentHeight), filter.areaMask);
        if (place && (!from || glm::distance(place->point, start) < nearest))
            from = place, nearest = glm::distance(place->point, start);
    }
    return from ? NavWorld::PathBetween(*from, goal, filter.areaMask) : NavMeshPath{};
}

bool Raycast(Vec3 source, Vec3 target, NavMeshHit& hit, const NavMeshQueryFilter& filter, std::string* error) {
    // Cleared first, so that a query that cannot run leaves no earlier result behind.
    hit = {};
    std::optional<NavPlace> from;
    for (const auto& data : NavWorld::Meshes(filter.agentTypeID)) {
        const std::optional<NavPlace> place =
            NavWorld::NearestOn(data, source, Vec3(data->settings.agentHeight), filter.areaMask);
        if (place && (!from || glm::distance(place->point, source) < glm::distance(from->point, source))) from = place;
    }
    if (!from) {
        if (error) *error = "no navigation mesh lies under the start";
        return false;
    }
    return NavWorld::RayAlong(*from, target, filter.areaMask, hit);
}

}  // namespace NavMesh
