/*
 * Drives the battle camera one step per CameraUpdate call. Setters only store a requested mode,
 * the follow nodes, a field of view and a shake; the next update adopts the mode, works out a goal
 * pose and hands it to MoveRig, which eases the rig and the field of view towards it, and Shake
 * then offsets the cameras. Initialize picks the framing from the enemies in the battle and starts
 * the First mode, which gives way to the Normal swing by itself. The last two methods convert
 * points between battle and HUD.
 */
#include "game/battle/presentation/game_ba_camera_manager.h"

#include <cmath>

#include "engine/animation/clip_player.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"

COMPONENT(Game_BA_CameraManager, Component,
          FIELDS(m_sizeList, m_cameraMain, m_cameraAnimation, m_normal_Child_Pos, m_normal_Child_Rot,
                 m_normalRotY_Default, m_cameraFov_Default, m_normalRotY_RotPerSec))

namespace {

constexpr float kLookNear = 0.1f;
// Compared with a tenth of the remaining angle, so the swing turns back within 0.1 degrees of its
// goal.
constexpr float kSwingEnd = 0.01f;
// Weight of the current pose against the goal in MoveRig: with 8, each call covers a ninth of the
// remaining distance and an eighth of the remaining turn.
constexpr float kStalkEase = 8;
constexpr float kNormalEase = 100;

// Brought into [-180, 180) the way the rig always has: through a large positive offset and a remainder.
float WrapAngle(float difference) {
    // The remainder keeps the sign of its input, so the offset of 100 full turns makes negative
    // differences positive first. 350 becomes -10, and -190 becomes 170.
    float wrapped = std::fmod(difference + 36000.0f, 360.0f);
    if (wrapped >= 180.0f) wrapped -= 360.0f;
    return wrapped;
}

Vec3 WrapAngles(Vec3 difference) {
    return {WrapAngle(difference.x), WrapAngle(difference.y), WrapAngle(difference.z)};
}

// With an object, the offset is in that object's turned frame; without one, it is itself the world
// position.
Vec3 Follow(const CameraMoveData& entry) {
    if (!entry.stalkObj) return entry.stalkOffset;
    return entry.stalkObj->Position() + entry.stalkObj->Rotation() * entry.stalkOffset;
}

}  // namespace

void Game_BA_CameraManager::OnWake() {
    m_inst = Handle<Game_BA_CameraManager>(this);
    m_cameraParent = m_cameraAnimation ? m_cameraAnimation->Object() : Object();
    // Cameras set in the template take precedence; the search is only for an empty list.
    if (m_cameraMain.empty())
        for (const Handle<Camera>& camera : Object()->GetAllInChildren<Camera>(Inactive::Include))
            m_cameraMain.Add(camera);
}

void Game_BA_CameraManager::OnDestroy() {
    // If another rig has woken since and taken the instance over, its registration must stay.
    if (m_inst.Get() == this) m_inst = nullptr;
}

void Game_BA_CameraManager::OnDisable() {
    // The dummies are created outside the rig's own hierarchy, so they have to be destroyed here.
    // Cleared handles let the Normal mode create them again.
    if (m_gDummyParentObj) Destroy(m_gDummyParentObj);
    if (m_gDummyChildObj) Destroy(m_gDummyChildObj);
    m_gDummyParentObj = nullptr;
    m_gDummyChildObj = nullptr;
}

Handle<SceneObject> Game_BA_CameraManager::AnimationCameraObject() const {
    return m_cameraAnimation ? m_cameraAnimation->Object() : nullptr;
}

Handle<Camera> Game_BA_CameraManager::GetEnableCamera() const {
    return m_cameraMain.empty() ? nullptr : m_cameraMain[0];
}

// The framing follows the largest enemy; a boss among those of the chosen size turns the start of the swing.
void Game_BA_CameraManager::Initialize() {
    Object()->SetLocalRotation(Math::kNoRotation);
    if (m_cameraParent && m_cameraParent != Object()) {
        m_cameraParent->SetLocalPosition(Vec3(0));
        m_cameraParent->SetLocalRotation(Math::kNoRotation);
    }
    m_cameraMode_Now = eCameraMode::First;
    // Must come before the start angle is chosen below, because entering First sets the yaw back
    // to its default.
    SetCameraMode(eCameraMode::First);
    if (m_sizeList.empty()) return;
    auto entry = [&](eCameraSize size) -> const CameraSize& {
        // A list shorter than the sizes serves the larger ones with its last entry; the list must
        // not be empty, which the return above ensures.
        return m_sizeList[std::min(static_cast<int>(size), m_sizeList.Count() - 1)];
    };
    int size = 0;
    m_normalRotY_Now = entry(eCameraSize::Small).startPos;
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    const Ref<MultiPlay_BattleData> battle = own ? PhotonView_MultiPlay::GetBattleDataFromChara(own) : nullptr;
    if (battle && MasterData::Enemy)
        for (const auto& [key, member] : battle->MemberList) {
            const auto enemy = member->IsEnemy() ? member->EnemyMemberData() : nullptr;
            const Ref<EnemyInfo> info = enemy ? MasterData::Enemy->Find(enemy->DF()) : nullptr;
            if (!info) continue;
            // The first large enemy settles both the framing and the start angle, so the remaining
            // members are not looked at.
            if (info->eSize == eEnemySize::Large) {
                const CameraSize& large = entry(eCameraSize::Large);
                m_normalRotY_Now = info->IsBoss() ? large.startPos_Boss : large.startPos;
                size = static_cast<int>(eCameraSize::Large);
                break;
            }
            if (info->eSize == eEnemySize::Medium) {
                const CameraSize& medium = entry(eCameraSize::Medium);
                m_normalRotY_Now = info->IsBoss() ? medium.startPos_Boss : medium.startPos;
                size = static_cast<int>(eCameraSize::Medium);
            } else if (info->IsBoss()) {
                m_normalRotY_Now = entry(eCameraSize::Small).startPos_Boss;
            }
        }
    const CameraSize& chosen = entry(static_cast<eCameraSize>(size));
    // Height and distance are measured from the pivot, not from the ground: a height of 2.5 over a
    // look height of 0.8 puts the camera at 3.3 when the scale is 1.
    m_normal_Child_Pos = Vec3(0, chosen.height, chosen.distance);
    m_centerPosition = Vec3(0, chosen.heightLook, 0);
    m_cameraAreaHigh = chosen.swingHigh;
    m_cameraAreaLow = chosen.swingLow;
}

void Game_BA_CameraManager::SetCameraMode(eCameraMode mode) {
    // Only a request: CameraMode() keeps its old value until CameraUpdate runs unpaused with no
    // camera clip playing.
    m_cameraMode_Req = mode;
    if (mode == eCameraMode::Stalk) {
        m_stalkCameraReq_CutFlag = true;
        // Overwrites the requested field of view, so SetStalkCamera_Fov has to be called after the
        // mode is set, not before.
        m_cameraFov_Now = m_cameraFov_Req = m_cameraFov_Skill;
        m_normalRotY_Now = m_normalRotY_Default;
    } else if (mode == eCameraMode::First) {
        m_waitSec_Now = kFirstWait;
        m_cameraFov_Now = m_cameraFov_Default;
        ApplyFov(m_cameraFov_Now);
        m_shakeEffect_RestSec_Now = 0;
        m_normalRotY_Now = m_normalRotY_Default;
    }
    // Any mode change ends a running shake, so SetShake has to follow the change it belongs to.
    m_shakeEffect_RestSec_Now = 0;
}

void Game_BA_CameraManager::SetCameraMode_Stalk(Ref<CameraMoveData> camPos, Ref<CameraMoveData> tgtPos) {
    SetCameraMode(eCameraMode::Stalk);
    SetStalkCameraData(eStalkDataKind::Camera, std::move(camPos));
    SetStalkCameraData(eStalkDataKind::Target, std::move(tgtPos));
}

void Game_BA_CameraManager::SetStalkCameraData(eStalkDataKind kind, Ref<CameraMoveData> data) {
    const int index = static_cast<int>(kind);
    // EnumMax equals the array's size and is ignored like any other index out of range.
    if (index >= 0 && index < static_cast<int>(m_stalkDataArray.size())) m_stalkDataArray[index] = std::move(data);
}

Ref<CameraMoveData> Game_BA_CameraManager::GetStalkCameraData(eStalkDataKind kind) const {
    const int index = static_cast<int>(kind);
    if (index >= 0 && index < static_cast<int>(m_stalkDataArray.size()) && m_stalkDataArray[index])
        return m_stalkDataArray[index];
    return MakeRef<CameraMoveData>(nullptr, Vec3(0), 20.0f);
}

void Game_BA_CameraManager::SetShake(Vec3 shakeDir, float magnitude, float dirSec) {
    m_shakeEffect_Dir = shakeDir;
    m_shakeEffect_Magnitude = magnitude;
    m_shakeEffect_RestSec_Now = dirSec;
    // Kept as the full length against which Shake measures its fade.
    m_shakeEffect_RestSec_Max = dirSec;
}

void Game_BA_CameraManager::SetFieldOfView(float view) {
    ApplyFov(view);
}

// The stage is framed for the window the game is laid out on. A narrower window keeps its width of the stage and
// sees more of it above and below, or the party's ends would stand under the panels that keep their place at its sides.
void Game_BA_CameraManager::ApplyFov(float fov) {
    constexpr float kDesignAspect = float(Screen::kDesignWidth) / Screen::kDesignHeight;
    for (const Handle<Camera>& camera : m_cameraMain) {
        if (!camera) continue;
        const float aspect = camera->Aspect();
        if (aspect <= 0 || aspect >= kDesignAspect) {
            camera->fieldOfView = fov;
            continue;
        }
        // Widens the vertical angle so that the horizontal one stays as designed. In a window half
        // as wide in proportion, 18 degrees become about 35.2. The stored field of view stays
        // uncorrected, so the easing does not depend on the window's shape.
        const float half = std::tan(glm::radians(fov) / 2) * kDesignAspect / aspect;
        camera->fieldOfView = glm::degrees(2 * std::atan(half));
    }
}

void Game_BA_CameraManager::ResetCamera() {
    if (m_cameraParent) {
        m_cameraParent->SetLocalPosition(m_normal_Child_Pos);
        m_cameraParent->SetLocalEuler(m_normal_Child_Rot);
    }
    // The request is reset too, or a Stalk still in progress would ease back to its former field
    // of view. The mode itself is left as it is.
    m_cameraFov_Now = m_cameraFov_Req = m_cameraFov_Default;
    ApplyFov(m_cameraFov_Now);
    m_shakeEffect_RestSec_Now = 0;
}

void Game_BA_CameraManager::CameraUpdate(float scale) {
    if (IsPauseUpdate || !m_cameraParent) return;
    // A playing clip has the rig to itself: mode changes, the First countdown and the shake all
    // wait until it stops.
    if (m_cameraAnimation && m_cameraAnimation->IsPlaying()) return;
    m_cameraMode_Now = m_cameraMode_Req;
    const float fov = m_cameraFov_Now;
    switch (m_cameraMode_Now) {
        case eCameraMode::Stalk: {
            const Ref<CameraMoveData> camera = m_stalkDataArray[static_cast<int>(eStalkDataKind::Camera)];
            // Without a camera node the rig stays where it is, but the shake below still runs.
            if (!camera) break;
            const Vec3 position = Follow(*camera);
            Vec3 angles = camera->stalkObj ? camera->stalkObj->Euler() : Vec3(0);
            if (const Ref<CameraMoveData> target = m_stalkDataArray[static_cast<int>(eStalkDataKind::Target)]) {
                const Vec3 look = Follow(*target);
                // A look-at point almost on the camera gives no usable direction, so the camera
                // node's own angles are kept.
                if (glm::length(look - position) > kLookNear)
                    angles = Math::ToEuler(Math::LookRotation(look - position));
            }
            // A cut uses a weight of 1: the angles arrive at once, while position and field of
            // view cover half the remainder in each call. The flag stays set until
            // SetStalkCamera_CutFlag clears it.
            MoveRig(position, angles, m_cameraFov_Req, m_stalkCameraReq_CutFlag ? 1 : kStalkEase);
            break;
        }
        case eCameraMode::Normal: {
            const float goal = m_bState ? m_cameraAreaLow : m_cameraAreaHigh;
            float step = (goal - m_normalRotY_Now) * 0.1f;
            // Tested before the clamp, since a short frame can make the clamped step tiny far from
            // the goal and would turn the swing too early.
            if (std::abs(step) <= kSwingEnd) m_bState = !m_bState;
            // At 5 degrees per second and 60 frames per second this is about 0.083 degrees, so the
            // swing runs at constant speed and slows only over the last 0.83 degrees.
            const float most = m_normalRotY_RotPerSec * Time::Delta();
            step = std::clamp(step, -most, most);
            m_normalRotY_Now += step;
            if (!m_gDummyParentObj) m_gDummyParentObj = SceneObject::Create("DummyParent");
            if (!m_gDummyChildObj) m_gDummyChildObj = SceneObject::Create("DummyChild", m_gDummyParentObj);
            m_gDummyParentObj->SetPosition(m_centerPosition);
            // Turning the parent at the pivot carries the child round the arc; the child then
            // supplies the goal position and, by looking at the pivot, the goal angles.
            m_gDummyParentObj->SetRotation(Math::AngleAxis(m_normalRotY_Now, Math::kUp));
            m_gDummyChildObj->SetLocalPosition(m_normal_Child_Pos * scale);
            m_gDummyChildObj->LookAt(m_centerPosition);
            // A zero divisor places the rig without easing, field of view included. The flag holds
            // for one update and is used up only in this mode.
            const float divisor = repositionNow ? 0 : kNormalEase;
            repositionNow = false;
            MoveRig(m_gDummyChildObj->Position(), m_gDummyChildObj->Euler(), m_cameraFov_Default, divisor);
            break;
        }
        case eCameraMode::First:
            m_waitSec_Now -= Time::Delta();
            if (m_waitSec_Now < 0) {
                // Adopted at the next update, so the swing starts one call after the wait runs
                // out.
                m_cameraMode_Req = eCameraMode::Normal;
                m_shakeEffect_RestSec_Now = 0;
            }
            break;
    }
    (void)fov;
    // Runs after the rig has moved, because the offset is turned by the rig's current rotation.
    Shake();
}

void Game_BA_CameraManager::MoveRig(Vec3 position, Vec3 angles, float fov, float divisor) {
    float newFov = fov;
    if (divisor <= 0) {
        m_cameraParent->SetPosition(position);
        m_cameraParent->SetEuler(angles);
    } else {
        const Vec3 current = m_cameraParent->Position();
        // A weighted mean: the larger the divisor, the more of the current pose remains. It counts
        // calls, not seconds.
        m_cameraParent->SetPosition((current * divisor + position) / (divisor + 1));
        const Vec3 now = m_cameraParent->Euler();
        // Wrapping makes the rig turn the short way: from 350 to 10 with a divisor of 8 it adds 20
        // / 8 = 2.5, not -42.5.
        m_cameraParent->SetEuler(now + WrapAngles(angles - now) / divisor);
        newFov = (fov + divisor * m_cameraFov_Now) / (divisor + 1);
    }
    ApplyFov(newFov);
    m_cameraFov_Now = newFov;
}

void Game_BA_CameraManager::Shake() {
    if (m_shakeEffect_RestSec_Now <= 0) return;
    m_shakeEffect_RestSec_Now -= Time::Delta();
    // Fades linearly: 0.1 seconds left of 0.5 gives 0.2. The call that uses up the time gets 0,
    // which returns the cameras to their local origin.
    const float fade =
        m_shakeEffect_RestSec_Max > 0 ? Math::Clamp01(m_shakeEffect_RestSec_Now / m_shakeEffect_RestSec_Max) : 0;
    Vec3 random(Random::Value(), Random::Value(), 0);
    // A vector this close to zero cannot be normalized reliably, so a fixed diagonal stands in.
    if (glm::length(random) < 0.01f) random = Vec3(1);
    random = glm::normalize(random);
    const float sign1 = static_cast<float>(Random::Range(-1, 1));
    const float sign2 = static_cast<float>(Random::Range(-1, 1));
    const Vec3 offset = m_cameraParent->Rotation() *
                        (Vec3(random.x * m_shakeEffect_Dir.x * sign1, random.y * m_shakeEffect_Dir.y * sign2, 0) *
                         m_shakeEffect_Magnitude * fade);
    for (const Handle<Camera>& camera : m_cameraMain)
        if (camera) camera->Object()->SetLocalPosition(offset);
}

Vec3 Game_BA_CameraManager::GetNGUIScreenPos(Vec3 worldPos, Handle<Camera> camUI) const {
    const Handle<Camera> main = GetEnableCamera();
    const Handle<Camera> ui = camUI ? camUI : System_CameraResizer_NGUI::GetCamera();
    // A missing camera yields the zero vector, which a caller cannot tell from a real point at the
    // origin.
    if (!main || !ui) return Vec3(0);
    Vec3 point = ui->ScreenToWorld(main->WorldToScreen(worldPos));
    point.z = 0;
    return point;
}

Vec3 Game_BA_CameraManager::GetWorldPos(Vec3 nguiPos, float screenZ) const {
    const Handle<Camera> main = GetEnableCamera();
    const Handle<Camera> ui = System_CameraResizer_NGUI::GetCamera();
    if (!main || !ui) return Vec3(0);
    Vec3 screen = ui->WorldToScreen(nguiPos);
    // A HUD point carries no battle depth, so the caller supplies the one at which the point is to
    // lie before the main camera.
    screen.z = screenZ;
    return main->ScreenToWorld(screen);
}
