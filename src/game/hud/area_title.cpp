#include "game/hud/area_title.h"

#include "engine/scene/component_type.h"

COMPONENT(AreaTitle, Component)
