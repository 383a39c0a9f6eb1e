/*
 * Moves the camera rig after the avatar, or after a target set by other code, and eases position
 * and field of view towards their goals each frame. The setters only store targets, timers and
 * flags; CameraUpdate reads them in a fixed order: field of view, goal, area limits, easing,
 * shake, then the log that decides m_update. Nothing moves while there is no player. The rest
 * converts points between the field camera, the screen and the UI camera.
 */
#include "game/field/player/game_ma_camera_manager.h"

#include <cmath>

#include "engine/animation/clip_player.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "game/core/boot/system_mover_base.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/field/game_field_manager.h"
#include "game/field/map/game_map_area_base.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/multiplayer/room/photon_view_multi_play.h"

COMPONENT(Game_MA_CameraManager, Component,
          FIELDS(m_cameraMain, m_cameraOffset, m_cameraFov_Normal, m_cameraFov_PickUp, m_cameraFov_Talk, m_visitAnim))

namespace {

constexpr float kPositionEase = 8;  // the rig closes an eighth of the way each frame
constexpr float kFovSettled = 0.15f;
constexpr float kPositionSettled = 0.1f;
constexpr float kShakeMinLength = 0.01f;

}  // namespace

void Game_MA_CameraManager::OnWake() {
    m_inst = this;
    // Current and target values both start at the normal one, so the first frames show no zoom.
    m_cameraFov_Now = m_cameraFovTarget = m_cameraFov_Normal;
    if (const Handle<Camera> first = m_cameraMain.At(0)) m_deafaultBGColor = first->background;
}

void Game_MA_CameraManager::OnDestroy() {
    if (m_inst == this) m_inst = nullptr;
}

void Game_MA_CameraManager::OnUpdate() {
    // Past a dungeon floor's walls lies the dark of the rock, not the sky of the map area above it.
    if (const bool underground = PhotonView_MultiPlay::IsDungeon(); underground != m_underground) {
        m_underground = underground;
        if (underground)
            SetBGColor(kUndergroundColor);
        else
            SetBGColor_Default();
    }
    CameraUpdate();
}

// A timed close-up: UpdateFov counts waitSec down and returns to the normal field of view when it
// runs out.
void Game_MA_CameraManager::SetDirection(float waitSec, bool ignoreLimit) {
    m_cameraFovTarget = m_cameraFov_PickUp;
    m_waitSec_Direction = waitSec;
    m_ignoreLimit = ignoreLimit;
}

// A close-up without a time limit: while fix is true the field of view stays. The area limits are
// waived only when there is also a target. The target stays in m_trTarget even with fix false, so
// Goal keeps framing it until a call passes null.
void Game_MA_CameraManager::SetDirection(bool fix, Handle<SceneObject> target) {
    m_cameraFovTarget = m_cameraFov_Talk;
    m_trTarget = target;
    m_directionFixed = fix;
    m_ignoreLimit = fix && static_cast<bool>(target);
}

void Game_MA_CameraManager::SetTarget(Handle<SceneObject> target) {
    // A new target to follow ends the two-person framing, fixed view included. Passing null only
    // clears the followed target and leaves that framing in m_trTarget.
    if (m_trTarget && target) {
        m_cameraFovTarget = m_cameraFov_Talk;
        m_trTarget = nullptr;
        m_directionFixed = false;
        m_ignoreLimit = false;
    }
    m_targetTransform = target;
    m_ignoreLimit = static_cast<bool>(target);
}

void Game_MA_CameraManager::SetFOV(bool fix, float fov) {
    m_cameraFovTarget = fov;
    m_directionFixed = fix;
    m_ignoreLimit = fix;
}

void Game_MA_CameraManager::SetShake(Vec3 shakeDir, float magnitude, float dirSec) {
    m_shakeEffect_Dir = shakeDir;
    m_shakeEffect_Magnitude = magnitude;
    m_shakeEffect_RestSec_Now = m_shakeEffect_RestSec_Max = dirSec;
}

void Game_MA_CameraManager::SetBGColor(Color color) {
    if (const Handle<Camera> first = m_cameraMain.At(0)) first->background = color;
}

void Game_MA_CameraManager::SetVisitAnim(bool start, float animSpeed) {
    if (!m_visitAnim) return;
    m_visitAnim->SetEnabled(true);
    m_visitAnim->Stop();
    SetVisitAnimSpeed(animSpeed);
    // With start false the animation is left enabled but stopped, and IsVisitAnim then reports
    // false.
    if (start) m_visitAnim->Play();
}

void Game_MA_CameraManager::SetVisitAnimSpeed(float animSpeed) {
    if (!m_visitAnim) return;
    for (const Ref<ClipState>& state : m_visitAnim->States()) state->speed = animSpeed;
}

bool Game_MA_CameraManager::IsVisitAnim() const {
    return m_visitAnim && m_visitAnim->IsEnabled() && m_visitAnim->IsPlaying();
}

// ---- The frame

void Game_MA_CameraManager::CameraUpdate() {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    if (!player) return;
    const float dt = System_Mover_Base::GetDeltaTime();
    const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
    const Handle<Game_MapArea_Base> area = field ? field->GetCurrentMapArea() : nullptr;

    UpdateFov(dt);
    Vec3 goal = Goal() + m_cameraOffset;
    if (!m_positionLogInitFlag) m_positionLogArray.fill(goal);
    // The limits apply to the goal with the offset already added, so they bound the rig and not
    // the avatar. They lie on the ground plane: the y of each limit is compared with world z, and
    // the height is left alone.
    if (area && !(IsDirectionFOV() && m_ignoreLimit)) {
        const Vec2 low = area->CameraLimitNowMin();
        const Vec2 high = area->CameraLimitNowMax();
        goal.x = Math::Clamp(goal.x, low.x, high.x);
        goal.z = Math::Clamp(goal.z, low.y, high.y);
    }
    const Vec3 now = Object()->Position();
    // The first frame jumps straight to the goal, as there is no earlier position to ease from.
    // After that a rig at x 0 with its goal at x 8 goes to 1, then 1.875. The step is per frame
    // and does not use dt.
    Object()->SetPosition(m_positionLogInitFlag ? (now * (kPositionEase - 1) + goal) / kPositionEase : goal);
    Shake(dt);
    Log();
}

void Game_MA_CameraManager::UpdateFov(float dt) {
    float target = m_cameraFov_Normal;
    if (m_waitSec_Direction > 0 || m_directionFixed) {
        m_waitSec_Direction -= dt;
        target = m_cameraFovTarget;
    }
    const float s = static_cast<float>(m_cameraChangeSpeed_Direction);
    // A weighted mean in which a larger s means a slower change. With s at 9, a view of 40 heading
    // for 30 becomes (30 + 9 * 40) / 10 = 39 after one frame.
    m_cameraFov_Now = (target + s * m_cameraFov_Now) / (s + 1);
    for (const Handle<Camera>& camera : m_cameraMain)
        if (camera) camera->fieldOfView = m_cameraFov_Now;
}

// A followed target comes before the midpoint of avatar and partner, and that before the avatar
// alone. The player is used unchecked here, so callers must have made sure that one exists, as
// CameraUpdate does.
Vec3 Game_MA_CameraManager::Goal() const {
    const Vec3 player = Game_Chara_MA_Player::GetInst()->Object()->Position();
    if (m_targetTransform) return m_targetTransform->Position();
    if (m_trTarget) return (player + m_trTarget->Position()) / 2.0f;
    return player;
}

void Game_MA_CameraManager::Shake(float dt) {
    if (m_shakeEffect_RestSec_Now <= 0) return;
    m_shakeEffect_RestSec_Now -= dt;
    // The strength fades in a straight line: with 0.25 s left of 0.5 s, k is 0.5. In the step
    // where the time runs out k is 0, which puts the cameras back at local zero before the early
    // return above takes over.
    const float k =
        Math::Clamp01(m_shakeEffect_RestSec_Max > 0 ? m_shakeEffect_RestSec_Now / m_shakeEffect_RestSec_Max : 0);
    Vec3 v{Random::Range(0.0f, 1.0f), Random::Range(0.0f, 1.0f), 0};
    // A vector this short has no usable direction to normalize, so a diagonal stands in for it.
    if (glm::length(v) < kShakeMinLength) v = Vec3(1);
    v = Math::Normalized(v);
    const float a = static_cast<float>(Random::Range(-1, 1));
    const float b = static_cast<float>(Random::Range(-1, 1));
    const Vec3 offset =
        Vec3(v.x * m_shakeEffect_Dir.x * a, v.y * m_shakeEffect_Dir.y * b, 0) * m_shakeEffect_Magnitude * k;
    for (const Handle<Camera>& camera : m_cameraMain)
        if (camera) camera->Object()->SetLocalPosition(offset);
}

void Game_MA_CameraManager::Log() {
    // Set only here, at the end of the first full frame, so that CameraUpdate can still tell that
    // frame apart.
    m_positionLogInitFlag = true;
    m_posLog[m_logIndex] = Object()->Position();
    m_fovLog[m_logIndex] = m_cameraFov_Now;
    m_update = m_waitSec_Direction > 0 || m_shakeEffect_RestSec_Now > 0;
    // The arrays are rings, and every slot is compared with slot 0, whichever is newest. One older
    // sample that differs too much keeps m_update true until it is overwritten, so the flag drops
    // some frames after the rig has come to rest.
    for (int i = 1; i < m_positionLogNum; ++i)
        if (std::abs(m_fovLog[i] - m_fovLog[0]) > kFovSettled ||
            glm::distance(m_posLog[i], m_posLog[0]) > kPositionSettled)
            m_update = true;
    m_logIndex = (m_logIndex + 1) % m_positionLogNum;
}

// ---- Conversions

Handle<Camera> Game_MA_CameraManager::UiCamera(Handle<Camera> camUI) const {
    return camUI ? camUI : System_CameraResizer_NGUI::GetCamera();
}

Vec3 Game_MA_CameraManager::GetScreenPos(Vec3 worldPos) const {
    const Handle<Camera> first = m_cameraMain.At(0);
    return first ? first->WorldToScreen(worldPos) : Vec3(0);
}

bool Game_MA_CameraManager::IsInSight(Vec3 worldPos) const {
    const Handle<Camera> first = m_cameraMain.At(0);
    if (!first) return false;
    const Vec3 seen = first->WorldToViewport(worldPos);
    // The depth test is needed because a point behind the camera can also project into the 0 to 1
    // range.
    return seen.z > 0 && seen.x >= 0 && seen.x <= 1 && seen.y >= 0 && seen.y <= 1;
}

bool Game_MA_CameraManager::SeesPastTheGround(Vec3 worldPos) {
    // The ray stops this short of the point, so that the ground just under it does not count.
    constexpr float kSightMargin = 0.1f;
    const Handle<Camera> camera = Camera::Main();
    if (!camera) return true;
    const Vec3 eye = camera->Object()->Position();
    const float distance = glm::length(worldPos - eye);
    // Also keeps the division below from a zero distance and the ray from a negative length. For a
    // point 10 away the ray is 9.9 long.
    if (distance <= kSightMargin) return true;
    return !Physics::Raycast({eye, (worldPos - eye) / distance}, distance - kSightMargin,
                             Game_Chara_MA_Player::kGroundLayerMask, QueryTriggers::Ignore);
}

// Goes from the field through screen pixels into the UI camera's world. The depth is dropped so
// that the result lies on the UI's own plane.
Vec3 Game_MA_CameraManager::GetNGUIScreenPos(Vec3 worldPos, Handle<Camera> camUI) const {
    const Handle<Camera> ui = UiCamera(camUI);
    if (!ui) return Vec3(0);
    Vec3 point = ui->ScreenToWorld(GetScreenPos(worldPos));
    point.z = 0;
    return point;
}

Vec3 Game_MA_CameraManager::GetScreenPosNGUI(Vec3 worldPos, Handle<Camera> camUI) const {
    const Handle<Camera> ui = UiCamera(camUI);
    return ui ? ui->WorldToScreen(worldPos) : Vec3(0);
}

// The way back from the UI to the field. A screen point alone fixes only a line, so screenZ gives
// the depth from the field camera, replacing the UI camera's depth.
Vec3 Game_MA_CameraManager::GetWorldPos(Vec3 uiPos, float screenZ) const {
    const Handle<Camera> ui = UiCamera(nullptr);
    const Handle<Camera> first = m_cameraMain.At(0);
    if (!ui || !first) return Vec3(0);
    Vec3 screen = ui->WorldToScreen(uiPos);
    screen.z = screenZ;
    return first->ScreenToWorld(screen);
}
