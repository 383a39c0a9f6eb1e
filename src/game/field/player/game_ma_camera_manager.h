// Game_MA_CameraManager: the field's camera rig. Every frame it eases the rig towards its goal (the player, an explicit
// target, or the midpoint between the player and a talk partner), keeps the goal inside the map area's camera limits,
// eases the cameras' field of view towards that of the current direction, shakes them, and tells from a four-frame log
// whether it still moves.
#pragma once

#include <array>

#include "engine/base/math.h"
#include "engine/scene/component.h"

class Camera;
class ClipPlayer;

class Game_MA_CameraManager : public Component {
public:
    static constexpr int m_cameraSpeed_Default = 31;
    static constexpr int m_positionLogNum = 4;

    static Handle<Game_MA_CameraManager> GetInst() { return m_inst; }

    // The ease weight of the field of view: higher is slower.
    void SetSpeed(int speed) { m_cameraChangeSpeed_Direction = speed; }
    // A timed close-up at the pick-up field of view.
    void SetDirection(float waitSec, bool ignoreLimit);
    // A talk direction towards a partner, fixed until released.
    void SetDirection(bool fix, Handle<SceneObject> target);
    void SetTarget(Handle<SceneObject> target);
    void SetFOV(bool fix, float fov);
    bool IsDirectionFOV() const { return m_waitSec_Direction > 0 || m_directionFixed; }
    bool IsExistTalkTarget() const { return static_cast<bool>(m_trTarget); }
    bool IsDeafultSpeed() const { return m_cameraChangeSpeed_Direction == m_cameraSpeed_Default; }
    bool IsUpdate() const { return m_update; }
    // The next frame puts the rig straight onto its goal.
    void SetForceUpdate() { m_positionLogInitFlag = false; }
    void SetShake(Vec3 shakeDir, float magnitude, float dirSec);
    // The colour past the world's edge, which is the dark of the rock on a dungeon's floor.
    static constexpr Color kUndergroundColor = Color::FromRgb(0x1e1812);
    void SetBGColor(Color color);
    void SetBGColor_Default() { SetBGColor(m_deafaultBGColor); }
    void SetVisitAnim(bool start, float animSpeed);
    void SetVisitAnimSpeed(float animSpeed);
    bool IsVisitAnim() const;

    Vec3 GetScreenPos(Vec3 worldPos) const;
    // The point lies in front of the field's camera and inside its picture.
    bool IsInSight(Vec3 worldPos) const;
    // The main camera sees the point past the map area's ground: a mark over what stands behind a ledge or a rise
    // would name the ground.
    static bool SeesPastTheGround(Vec3 worldPos);
    // A world point as a point of the interface, seen through `camUI` or the interface's own camera; z is 0.
    Vec3 GetNGUIScreenPos(Vec3 worldPos, Handle<Camera> camUI = nullptr) const;
    Vec3 GetScreenPosNGUI(Vec3 worldPos, Handle<Camera> camUI = nullptr) const;
    Vec3 GetWorldPos(Vec3 uiPos, float screenZ) const;
    float FieldOfView() const { return m_cameraFov_Now; }

    List<Handle<Camera>> m_cameraMain = List<Handle<Camera>>::Empty();
    Vec3 m_cameraOffset{0, 1, 0};
    float m_cameraFov_Normal = 18;
    float m_cameraFov_PickUp = 14;
    float m_cameraFov_Talk = 8;
    Handle<ClipPlayer> m_visitAnim;

protected:
    void OnWake() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    void CameraUpdate();
    void UpdateFov(float dt);
    Vec3 Goal() const;
    void Shake(float dt);
    void Log();
    Handle<Camera> UiCamera(Handle<Camera> camUI) const;

    static inline Handle<Game_MA_CameraManager> m_inst;

    bool m_positionLogInitFlag = false;
    std::array<Vec3, m_positionLogNum> m_positionLogArray{};
    int m_logIndex = 0;
    std::array<Vec3, m_positionLogNum> m_posLog{};
    std::array<float, m_positionLogNum> m_fovLog{};
    bool m_update = false;
    float m_cameraFov_Now = 18;
    float m_cameraFovTarget = 18;
    float m_waitSec_Direction = 0;
    bool m_directionFixed = false;
    bool m_ignoreLimit = false;
    int m_cameraChangeSpeed_Direction = m_cameraSpeed_Default;
    Handle<SceneObject> m_targetTransform;
    Vec3 m_shakeEffect_Dir{0};
    float m_shakeEffect_Magnitude = 0;
    float m_shakeEffect_RestSec_Now = 0;
    float m_shakeEffect_RestSec_Max = 1;
    Color m_deafaultBGColor = Color::Black();
    bool m_underground = false;
    Handle<SceneObject> m_trTarget;
};
