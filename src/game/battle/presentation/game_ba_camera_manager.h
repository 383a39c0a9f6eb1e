// Game_BA_CameraManager: the battle camera.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

class Game_BA_CameraManager : public Component {
public:
    enum class eCameraMode { First, Normal, Stalk };

    // Empty outside a battle.
    static Handle<Game_BA_CameraManager> GetInst();

    // While true the camera does not update itself.
    bool IsPauseUpdate = false;
    // The next update places the camera at once.
    bool repositionNow = false;

    void SetCameraMode(eCameraMode mode);
    void SetFieldOfView(float view);
    void SetShake(Vec3 shakeDir, float magnitude, float dirSec);
    void CameraUpdate(float scale);
};
