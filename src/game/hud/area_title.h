// AreaTitle: presents the name of a map area on arrival.
#pragma once

#include "engine/scene/component.h"

class AreaTitle : public Component {
public:
    // Shows the area's title; false when there is none to show.
    static bool Play(int areaId);
    // The title has played out, or the screen was touched.
    static bool IsEnd();
    static void Remove();
};
