// A free-flying camera for looking at generated dungeons during development.
#pragma once

#include "engine/scene/component.h"

class CameraMovement : public Component {
public:
    float MovementSpeed = 100;  // units a second

private:
    void OnStart() override;
    void OnUpdate() override;
};
