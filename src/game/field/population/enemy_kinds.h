// How enemies are classed.
#pragma once

#include "engine/base/fields.h"

// The 42 families. Those that no rule singles out go by number.
NAMED_ENUM(eEnemyKind, None, Element, Ooze = 4, Banshee = 17, Jelly = 31, Slag = 42, EnumMax)
NAMED_ENUM(eEnemySize, Small, Medium, Large)
// Whom a normal attack hits.
NAMED_ENUM(eAttackTargetKind, One, All)
