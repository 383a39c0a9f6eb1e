#include "game/ui/connecting_icon.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "game/ui/widgets/ui_curve_label.h"

COMPONENT(ConnectingIcon, Component, FIELDS(sLabel, sbDisp))

namespace {

constexpr float kDispSeconds = 0.3f;

}  // namespace

void ConnectingIcon::DispRequest(std::string_view content) {
    if (!s_sInstance || !s_sInstance->sLabel) return;
    s_sInstance->sLabel->SetText(content);
    s_sInstance->sfDispTime = kDispSeconds;
    s_sInstance->sbDisp = true;
}

bool ConnectingIcon::IsDisp() {
    return s_sInstance && s_sInstance->sfDispTime > 0;
}

void ConnectingIcon::SetDisp(bool sw) {
    for (const Handle<SceneObject>& child : Object()->Children()) child->SetActive(sw);
}

void ConnectingIcon::OnWake() {
    SingletonBase::OnWake();
    SetDisp(sbDisp);
}

void ConnectingIcon::OnUpdate() {
    if (sfDispTime <= 0) return;
    sfDispTime -= Time::Delta();
    SetDisp(sfDispTime > 0);
}
