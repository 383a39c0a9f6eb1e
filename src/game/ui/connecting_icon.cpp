#include "game/ui/connecting_icon.h"

#include "engine/base/time.h"
#include "engine/device/input.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/ui_camera.h"
#include "game/ui/widgets/ui_curve_label.h"

COMPONENT(ConnectingIcon, Component, FIELDS(sLabel, sbDisp), METHODS(OnBlockedTap))

namespace {

constexpr float kDispSeconds = 0.3f;
// Two waits that follow each other can leave a frame between them without a request.
constexpr int64_t kWaitGapFrames = 1;
// The mouse, or the first finger.
constexpr int kTapFinger = 0;

}  // namespace

void ConnectingIcon::DispRequest(std::string_view content) {
    if (!s_sInstance || !s_sInstance->sLabel) return;
    // Another wait has begun: the tap was made while the game was busy after all.
    if (!s_sInstance->IsWaiting()) s_sInstance->m_vLateTap.reset();
    s_sInstance->sLabel->SetText(content);
    s_sInstance->sfDispTime = kDispSeconds;
    s_sInstance->m_iRequestFrame = Time::FrameCount();
    s_sInstance->sbDisp = true;
}

bool ConnectingIcon::IsDisp() {
    return s_sInstance && s_sInstance->sfDispTime > 0;
}

void ConnectingIcon::SetDisp(bool sw) {
    for (const Handle<SceneObject>& child : Object()->Children()) child->SetActive(sw);
}

void ConnectingIcon::OnBlockedTap() {
    if (!IsWaiting()) m_vLateTap = UiCamera::CurrentTouch().position;
}

bool ConnectingIcon::IsWaiting() const {
    return Time::FrameCount() - m_iRequestFrame <= kWaitGapFrames + 1;
}

// Made as the person made it, a moment later; not while a finger is down again, which would cut that touch short.
void ConnectingIcon::TapAgain() {
    const std::optional<Vec2> at = std::exchange(m_vLateTap, std::nullopt);
    if (!at || Input::TouchCount() > 0) return;
    Input::FeedTouchDown(kTapFinger, *at);
    Input::FeedTouchUp(kTapFinger, *at);
}

void ConnectingIcon::OnWake() {
    SingletonBase::OnWake();
    SetDisp(sbDisp);
}

void ConnectingIcon::OnUpdate() {
    if (sfDispTime <= 0) return;
    sfDispTime -= Time::Delta();
    SetDisp(sfDispTime > 0);
    if (sfDispTime <= 0) TapAgain();
}
