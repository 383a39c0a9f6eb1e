// The game's render layers.
#pragma once

#include "engine/base/fields.h"

// clang-format off
NAMED_ENUM(eLayerKind,
    Default, Layer1, Layer2, Layer3, Layer4, UI = 5, Layer6, Layer7, Layer8, Layer9, Game_Animal = 10, Game_Obj,
    Game_Filter, Game_Light, Game_Player, Layer15, Layer16, Game_PaperMap, Game_RaderMap, Game_Touch, NavMesh = 20,
    Widgets, Layer22, Layer23, Adventur, Layer25, Layer26, WidgetsFront, Game_Radar, Layer29, System = 30, Layer31,
    EnumMax)
// clang-format on
