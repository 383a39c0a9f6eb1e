#include "game/core/system/system_camera_resizer.h"

#include <utility>

#include "engine/render/camera.h"
#include "engine/scene/component_type.h"

COMPONENT(System_CameraResizer_Base, Component)
COMPONENT(System_CameraResizer_3D, System_CameraResizer_Base, FIELDS(m_eCameraKind))
COMPONENT(System_CameraResizer_NGUI, System_CameraResizer_Base)
COMPONENT(System_CameraResizer_System, System_CameraResizer_Base)

namespace {

Handle<Camera> CameraOf(Handle<System_CameraResizer_Base> resizer) {
    return resizer ? resizer->Get<Camera>() : nullptr;
}

}  // namespace

void System_CameraResizer_Base::OnStart() {
    Initialize();
    if (const Handle<Camera> camera = Get<Camera>()) camera->viewport = {0, 0, 1, 1};
}

void System_CameraResizer_3D::OnWake() {
    if (m_eCameraKind == eCameraKind::Normal) {
        m_mainCamera_MA = Get<Camera>();
        m_bCountedNormal = true;
        ++s_normalCount;
    }
    if (m_eCameraKind == eCameraKind::Battle) m_mainCamera_BA = Get<Camera>();
}

void System_CameraResizer_3D::OnDestroy() {
    if (std::exchange(m_bCountedNormal, false)) --s_normalCount;
}

// Every over-head mark and arrow asks each frame, and the field has no such camera: the scenes are searched only while
// one exists, and again only once the objects changed.
Handle<Camera> System_CameraResizer_3D::GetCamera() {
    // Only a map area's camera: the battle area's, found while a battle shows, would stay on after it.
    static uint64_t s_missedTree = 0;
    if (m_mainCamera_MA || s_normalCount == 0 || s_missedTree == SceneObject::TreeVersion()) return m_mainCamera_MA;
    for (const Handle<System_CameraResizer_3D>& resizer : SceneObject::FindAll<System_CameraResizer_3D>())
        if (resizer->m_eCameraKind == eCameraKind::Normal) {
            m_mainCamera_MA = CameraOf(resizer);
            break;
        }
    if (!m_mainCamera_MA) s_missedTree = SceneObject::TreeVersion();
    return m_mainCamera_MA;
}

Handle<Camera> System_CameraResizer_NGUI::GetCamera() {
    if (!g_camCameraNGUI) {
        if (const Handle<SceneObject> tagged = SceneObject::FindAllWithTag(kTag).At(0))
            g_camCameraNGUI = CameraOf(tagged->Get<System_CameraResizer_NGUI>());
    }
    return g_camCameraNGUI;
}

Handle<Camera> System_CameraResizer_System::GetCamera() {
    if (!g_camCameraSystem) g_camCameraSystem = CameraOf(SceneObject::FindFirst<System_CameraResizer_System>());
    return g_camCameraSystem;
}
