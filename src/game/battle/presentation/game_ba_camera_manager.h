// Game_BA_CameraManager: the battle camera rig. Outside cinemas it swings slowly round the formation on an arc sized by
// the largest enemy; for close-ups it follows a camera node and a look-at node of a combatant; it eases the field of
// view and the pose, shakes, and turns points of the battle into points of the HUD and back.
#pragma once

#include <array>

#include "engine/base/fields.h"
#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Camera;
class ClipPlayer;

// The framing of one battle size.
struct CameraSize {
    float height = 0;
    float heightLook = 0;
    float distance = 0;
    float startPos = 0;
    float startPos_Boss = 0;
    float swingLow = 0;
    float swingHigh = 0;
    FIELDS(height, heightLook, distance, startPos, startPos_Boss, swingLow, swingHigh)
};

struct CameraMoveData {
    CameraMoveData() = default;
    CameraMoveData(Handle<SceneObject> object, Vec3 offset, float fov)
        : stalkObj(object), stalkOffset(offset), targetFoV(fov) {}
    Handle<SceneObject> stalkObj;
    Vec3 stalkOffset{0};
    float targetFoV = 20;
};

class Game_BA_CameraManager : public Component {
public:
    enum class eCameraSize { Small, Medium, Large };
    enum class eCameraMode { First, Normal, Stalk };
    enum class eStalkDataKind { Camera, Target, EnumMax };

    static constexpr float m_cameraFov_Skill = 40;
    static constexpr float kFirstWait = 2.5f;

    // Empty outside a battle.
    static Handle<Game_BA_CameraManager> GetInst() { return m_inst; }

    Handle<SceneObject> AnimationCameraObject() const;
    Handle<Camera> GetEnableCamera() const;
    void Initialize();
    void SetCameraMode(eCameraMode mode);
    eCameraMode CameraMode() const { return m_cameraMode_Now; }
    eCameraMode RequestedMode() const { return m_cameraMode_Req; }
    void SetCameraMode_Stalk(Ref<CameraMoveData> camPos, Ref<CameraMoveData> tgtPos);
    void SetStalkCameraData(eStalkDataKind kind, Ref<CameraMoveData> data);
    // A new, unstored entry when the slot is empty.
    Ref<CameraMoveData> GetStalkCameraData(eStalkDataKind kind) const;
    void SetStalkCamera_Fov(float fov) { m_cameraFov_Req = fov; }
    void SetStalkCamera_CutFlag(bool flag) { m_stalkCameraReq_CutFlag = flag; }
    void SetShake(Vec3 shakeDir, float magnitude, float dirSec);
    void SetSlide(Vec3 slidePos, float dirSecFade, float dirSecMax) {}
    // Every camera at once; the next easing starts again from the stored field of view.
    void SetFieldOfView(float view);
    void ResetCamera();
    void CameraUpdate(float scale);
    float FieldOfView() const { return m_cameraFov_Now; }
    float Yaw() const { return m_normalRotY_Now; }

    // The HUD point of a world point, z 0; the UI camera of the screen when none is given.
    Vec3 GetNGUIScreenPos(Vec3 worldPos, Handle<Camera> camUI = nullptr) const;
    Vec3 GetWorldPos(Vec3 nguiPos, float screenZ) const;

    // Set up in the template.
    List<CameraSize> m_sizeList = List<CameraSize>::Empty();
    List<Handle<Camera>> m_cameraMain = List<Handle<Camera>>::Empty();
    Handle<ClipPlayer> m_cameraAnimation;
    Vec3 m_normal_Child_Pos{0, 2.5f, 9};
    Vec3 m_normal_Child_Rot{5.24f, -133.11f, 1.1f};
    float m_normalRotY_Default = 0;
    float m_cameraFov_Default = 18;
    float m_normalRotY_RotPerSec = 5;

    bool IsPauseUpdate = false;
    bool repositionNow = false;
    bool m_bState = false;
    float m_cameraAreaHigh = 180;
    float m_cameraAreaLow = 0;
    Vec3 m_centerPosition{0, 0.8f, 0};

protected:
    void OnWake() override;
    void OnDestroy() override;
    void OnDisable() override;

private:
    void MoveRig(Vec3 position, Vec3 angles, float fov, float divisor);
    void ApplyFov(float fov);
    void Shake();

    static inline Handle<Game_BA_CameraManager> m_inst;
    eCameraMode m_cameraMode_Now = eCameraMode::First;
    eCameraMode m_cameraMode_Req = eCameraMode::First;
    std::array<Ref<CameraMoveData>, 2> m_stalkDataArray;
    Handle<SceneObject> m_cameraParent;
    float m_cameraFov_Now = 20;
    float m_cameraFov_Req = 20;
    bool m_stalkCameraReq_CutFlag = false;
    Vec3 m_shakeEffect_Dir{0};
    float m_shakeEffect_Magnitude = 0;
    float m_shakeEffect_RestSec_Now = 0;
    float m_shakeEffect_RestSec_Max = 1;
    float m_normalRotY_Now = 0;
    float m_waitSec_Now = 0;
    Handle<SceneObject> m_gDummyParentObj;
    Handle<SceneObject> m_gDummyChildObj;
};
