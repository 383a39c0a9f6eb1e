// CollisionWorld: the colliders as the collision library sees them. Shared by the files of this folder.
#pragma once

#include <utility>

#include "engine/base/math.h"

class Collider;

namespace CollisionWorld {

void Add(Collider* collider);
void Remove(Collider* collider);
std::pair<Vec3, Vec3> Bounds(const Collider* collider);

}  // namespace CollisionWorld
