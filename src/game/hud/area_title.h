// AreaTitle: presents the name of a map area on arrival.
#pragma once

#include "engine/scene/component.h"

class AreaTitle : public Component {};
