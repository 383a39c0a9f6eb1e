// MissionManager: the window of the daily and the title missions. It removes itself when it closes.
#pragma once

#include "engine/scene/component.h"

namespace Mission {
enum class eMode { Daily, Degree, Event, EnumMax };
}

class MissionManager : public Component {
public:
    static Handle<MissionManager> Create(Handle<SceneObject> root);
    void Init(Mission::eMode defaultMode, Callback<> acOnClose);
};
