/*
 * Computes a centred viewport for the camera and keeps a frame lifted on notched screens.
 * CameraAspect works at wake and start only, while CameraAspectFrame sets its position every
 * frame.
 */
#include "game/audiofx/camera_aspect.h"

#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "game/core/util/game_define.h"

COMPONENT(CameraAspect, Component, FIELDS(x_aspect, y_aspect, offset))
COMPONENT(CameraAspectFrame, Component, FIELDS(goTarget, goBlackout))

void CameraAspect::OnWake() {
    iphoneX = GameDefine::IsiPhoneX();
    Adjust();
}

void CameraAspect::OnStart() {
    Adjust();
    Destroy(this);
}

void CameraAspect::Adjust() {
    Get<Camera>()->viewport = calcAspect(x_aspect, y_aspect);
}

Rect CameraAspect::calcAspect(float width, float height) const {
    const float ratio = (Screen::Size().x / Screen::Size().y) / (width / height);
    // For 16:9, a 4:3 screen gives ratio 0.75: full width, height 0.75, y 0.125. A wider screen
    // gets bars at the sides instead.
    Rect rect = ratio < 1 ? Rect{0, (1 - ratio) * 0.5f, 1, ratio} : Rect{(1 - 1 / ratio) * 0.5f, 0, 1 / ratio, 1};
    if (iphoneX) {
        // Moving both by the same amount leaves the top edge in place.
        rect.y += offset;
        rect.height -= offset;
    }
    return rect;
}

void CameraAspectFrame::OnWake() {
    iPhoneX = GameDefine::IsiPhoneX();
    SetOffset();
}

void CameraAspectFrame::OnUpdate() {
    SetOffset();
}

void CameraAspectFrame::SetOffset() {
    constexpr Vec3 kNotchLift{0, 32, 0};
    // Sets a fixed position, so repeated calls do not add up.
    if (iPhoneX) goTarget->SetLocalPosition(kNotchLift);
}

void CameraAspectFrame::SetBlackOut(bool sw) {
    goBlackout->SetActive(sw);
}
