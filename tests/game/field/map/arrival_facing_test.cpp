// Where a player arrives from another place, the avatar stands facing away from the way it came, into the place it
// came to: out of the village's gate, the grotto or the well it climbed out of, on from the path it walked in by.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/base/math.h"
#include "engine/scene/content_source.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace {

using ArrivalFacing = EngineTest;

struct Arrival {
    const char* scene;
    const char* spawn;
    // What the player came through, at whose side the spawn point stands.
    const char* wayIn;
};

// The arrivals at a spawn point beside the way out that the player came in by. Away means within 60° of straight
// away from it.
constexpr Arrival kArrivals[] = {
    {"MapArea_01_001", "Spawn1", "ToEastShore"},  // from the lake's eastern shore
    {"MapArea_01_001", "Spawn2", "ToVillage"},    // out of the village by its road
    {"MapArea_01_001", "Spawn3", "ToGrounds"},    // through the academy's front gate
    {"MapArea_01_001", "Spawn4", "ToVillage"},    // out of the village without a road
    {"MapArea_01_001", "Spawn6", "IntoGrotto"},   // up out of the grotto
    {"MapArea_01_001", "Spawn7", "ToForest"},     // out of the forest
    {"MapArea_01_001", "Spawn0", "ToAcademy"},    // off the academy's boat at the pier
    {"MapArea_01_002", "Spawn0", "ToLakeside"},   // from the lakeside
    {"MapArea_02_001", "Spawn0", "ToLakeside"},   // from the lakeside
    {"MapArea_02_001", "Spawn2", "IntoWell"},     // up out of the grounds' well
    {"MapArea_03_001", "Spawn0", "ToLakeside"},   // from the lakeside
    {"MapArea_03_001", "Spawn2", "IntoWell"},     // up out of the old well
};

TEST_F(ArrivalFacing, AnAvatarArrivingBesideTheWayItCameInFacesAwayFromIt) {
    for (const Arrival& arrival : kArrivals) {
        SCOPED_TRACE(std::string(arrival.scene) + " " + arrival.spawn);
        const std::string bundle = std::string("Scene/MapArea/") + arrival.scene + ".bundle";
        FolderSource source((Files::ContentFolder() / "bundles" / bundle).string());
        const Handle<SceneObject> root = source.LoadTemplate(std::string("Scenes/") + arrival.scene);
        ASSERT_TRUE(root);
        const Handle<SceneObject> spawn = root->FindDescendant(arrival.spawn);
        const Handle<SceneObject> wayIn = root->FindDescendant(arrival.wayIn);
        ASSERT_TRUE(spawn && wayIn);
        const float yaw = glm::radians(Math::ToEuler(spawn->Rotation()).y);
        const Vec3 facing{std::sin(yaw), 0, std::cos(yaw)};
        Vec3 away = spawn->Position() - wayIn->Position();
        away.y = 0;
        EXPECT_GT(glm::dot(facing, glm::normalize(away)), 0.5f)
            << "the avatar faces " << Math::ToEuler(spawn->Rotation()).y << "° there, towards " << arrival.wayIn;
    }
}

}  // namespace
