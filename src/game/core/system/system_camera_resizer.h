// The camera resizers: they give their camera the whole screen, and let any code find the game's cameras.
#pragma once

#include "engine/base/fields.h"
#include "engine/scene/component.h"

class Camera;

class System_CameraResizer_Base : public Component {
protected:
    void OnStart() override;
    virtual void Initialize() { SetCameraInfo(); }
    virtual void SetCameraInfo() {}
};

class System_CameraResizer_3D : public System_CameraResizer_Base {
public:
    enum class eCameraKind { Normal, Object, Player, Filter, Light, PaperMap, RaderMap, Battle, EnumMax };

    eCameraKind m_eCameraKind = eCameraKind::Normal;

    // The map area's camera or, failing that, any active 3D camera. May be empty.
    static Handle<Camera> GetCamera();
    static Handle<Camera> GetCamera_BA() { return m_mainCamera_BA; }

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    static inline Handle<Camera> m_mainCamera_BA;
    static inline Handle<Camera> m_mainCamera_MA;
    // Those of the kind Normal that woke and are not destroyed: only they can be found.
    static inline int s_normalCount = 0;
    bool m_bCountedNormal = false;
};
ENUM_NAMES(System_CameraResizer_3D::eCameraKind, Normal, Object, Player, Filter, Light, PaperMap, RaderMap, Battle)

class System_CameraResizer_NGUI : public System_CameraResizer_Base {
public:
    // The tag of the object that carries the main UI camera.
    static constexpr const char* kTag = "UIRoot";

    static Handle<Camera> GetCamera();

private:
    static inline Handle<Camera> g_camCameraNGUI;
};

class System_CameraResizer_System : public System_CameraResizer_Base {
public:
    static Handle<Camera> GetCamera();

private:
    static inline Handle<Camera> g_camCameraSystem;
};
