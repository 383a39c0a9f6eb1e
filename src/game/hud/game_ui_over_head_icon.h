// Game_UI_OverHeadIcon: the icons that float over characters and objects in the field.
#pragma once

#include "engine/scene/component.h"

class Game_UI_OverHeadIcon : public Component {};
