/*
 * Registers the floor generator and gives positive Y as its up.
 */
#include "game/field/dungeon_generator.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"

COMPONENT(DungeonGenerator, Component)

Vec3 DungeonGenerator::UpVector() const {
    NOT_BUILT();
    return {0, 1, 0};
}
