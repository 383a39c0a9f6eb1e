// Components that frame the picture on screens of other shapes.
#pragma once

#include "engine/scene/component.h"

// Fits the viewport of the camera on its object to a fixed aspect ratio, between black bars. It removes itself at
// its start.
class CameraAspect : public Component {
public:
    void Adjust();
    Rect calcAspect(float width, float height) const;

    float x_aspect = 16;
    float y_aspect = 9;
    bool iphoneX = false;
    float offset = 0.05f;  // the share of the height given up at the bottom of a notched screen

private:
    void OnWake() override;
    void OnStart() override;
};

// Lifts a frame on notched screens, and covers the picture while the resolution changes.
class CameraAspectFrame : public Component {
public:
    void SetOffset();
    void SetBlackOut(bool sw);

    Handle<SceneObject> goTarget;
    Handle<SceneObject> goBlackout;
    bool iPhoneX = false;

private:
    void OnWake() override;
    void OnUpdate() override;
};
