#include "game/field/player/game_chara_ma_player.h"

#include "engine/base/log.h"
#include "engine/device/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "game/field/game_manager.h"

COMPONENT(Game_Chara_MA_Player, Game_Chara_Base, FIELDS(m_addPos_Scale))

namespace {

// Collision layer of the ground that a tap may target.
constexpr int kGroundLayer = 20;
constexpr float kArrived = 0.1f;
constexpr float kProbeHeight = 2;
// The yaw is the model's; the object itself keeps the camera's bearing.
constexpr const char* kModel = "Model";

std::optional<Vec3> GroundBelow(Vec3 at) {
    const auto hit = Physics::Raycast({at + Vec3{0, kProbeHeight, 0}, -Math::kUp}, Physics::kEndless,
                                      LayerBit(kGroundLayer), QueryTriggers::Ignore);
    return hit ? std::optional<Vec3>(hit->point) : std::nullopt;
}

}  // namespace

Handle<Game_Chara_MA_Player> Game_Chara_MA_Player::GetInst() {
    return s_inst;
}

void Game_Chara_MA_Player::OnWake() {
    Game_Chara_Base::OnWake();
    s_inst = this;
}

void Game_Chara_MA_Player::OnDestroy() {
    if (s_inst == this) s_inst = nullptr;
}

void Game_Chara_MA_Player::SetWarp_Add(Vec3 offset) {
    Object()->SetPosition(Object()->Position() + offset);
}

void Game_Chara_MA_Player::SetWarp_Pos(Vec3 position) {
    Object()->SetPosition(position);
}

void Game_Chara_MA_Player::SetNavMeshAgent(bool enable) {
    NOT_BUILT();
}

void Game_Chara_MA_Player::StopTapMove() {
    m_tapTarget.reset();
}

// Until the avatar's own control is in, it walks in a straight line to where the ground was tapped, and stops where
// the ground ends.
void Game_Chara_MA_Player::MoverUpdate_Normal() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (!field || !field->IsMoveOK() || field->GetNowAreaKind() != eAreaKind::MapArea) {
        m_tapTarget.reset();
        return;
    }
    TakeTap();
    WalkToTarget();
}

void Game_Chara_MA_Player::TakeTap() {
    const Handle<Camera> camera = Camera::Main();
    if (!camera) return;
    for (const Touch& touch : Input::Touches()) {
        if (touch.phase != TouchPhase::Ended) continue;
        const auto hit = Physics::Raycast(camera->ScreenToRay(touch.position), Physics::kEndless,
                                          LayerBit(kGroundLayer), QueryTriggers::Ignore);
        if (hit) m_tapTarget = hit->point;
    }
}

void Game_Chara_MA_Player::WalkToTarget() {
    if (!m_tapTarget) return;
    const Vec3 at = Object()->Position();
    Vec3 way = *m_tapTarget - at;
    way.y = 0;
    const float left = glm::length(way);
    if (left < kArrived) {
        m_tapTarget.reset();
        return;
    }
    const Vec3 step = way / left * std::min(left, m_addPos_Scale * GetDeltaTime());
    const std::optional<Vec3> ground = GroundBelow(at + step);
    if (!ground) {
        m_tapTarget.reset();
        return;
    }
    Object()->SetPosition(*ground);
    if (const Handle<SceneObject> model = Object()->FindChild(kModel))
        model->SetRotation(Math::LookRotation(step, Math::kUp));
}

void Game_Chara_MA_Player::ForceWalkEnd() {
    NOT_BUILT();
}

void Game_Chara_MA_Player::SetMoveSpeedMag(float mag) {
    NOT_BUILT();
}

void Game_Chara_MA_Player::SetMoveSpeedMagDir(Vec3 direction) {
    NOT_BUILT();
}

void Game_Chara_MA_Player::SetWarpWithEffect(Vec3 position, int direction) {
    NOT_BUILT();
    SetWarp_Pos(position);
}

void Game_Chara_MA_Player::ForceWalk(Vec3 position, const List<std::string>& talkFiles) {
    NOT_BUILT();
}

bool Game_Chara_MA_Player::IsBattleOK() const {
    NOT_BUILT();
    return false;
}

bool Game_Chara_MA_Player::IsAutoPickOnOK() const {
    NOT_BUILT();
    return false;
}
