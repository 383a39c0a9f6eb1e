// DungeonGenerator: builds the rooms of a dungeon floor from a seed.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

class DungeonGenerator : public Component {
public:
    // The direction that its rooms take for up.
    Vec3 UpVector() const;
};
