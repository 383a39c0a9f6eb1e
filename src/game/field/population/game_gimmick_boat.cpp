/*
 * Moves the rowing boat and the ship by setting their positions every tick, with a sine wave for
 * the bobbing. The boat man is a step machine in OnUpdate: SetRow requests a ride, the boat rows
 * until m_bApproach and m_bAreaChange are both set, then rests until another ride is requested or
 * the player is far enough away. OnStart records the starting poses, which the _Org setters and
 * the water height rely on, so it has to run before them. The ship has no steps: it bobs, and
 * after RideOn it also travels.
 */
#include "game/field/population/game_gimmick_boat.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/scene/component_type.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/target_arrow_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"

COMPONENT(Game_Gimmick_BoatMan, Game_Gimmick_Base,
          FIELDS(m_fRowWait, m_fMoveSpeed, m_fAmplitude, m_fCycle, m_fEndRestDist, m_v3OrgForward, m_goShip,
                 m_goBoatmanRowPos, m_scrNPC, m_goPlayerBoatPos, m_goPlayerGetOffPos, m_scrArrow, m_bArrowActive,
                 m_iBoatmanCharaId))
COMPONENT(Game_Gimmick_Ship, Game_Gimmick_Base, FIELDS(m_fAmplitude, m_fCycle, m_fMoveSpeed))

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 3.14159265f / 180.0f;

// Keeps a growing phase small, so that float precision does not wear away over a long wait: 359 +
// 2 becomes 1.
float Wrap360(float degrees) {
    return std::fmod(degrees, 360.0f);
}

}  // namespace

float Game_Gimmick_BoatMan::GetRotY(Vec3 v3Forward) {
    // Rounding can push z of a unit vector just past 1, where acos gives NaN, hence the clamp.
    // acos covers only 0 to 180, so the sign of x picks the side: (1,0,0) gives 90 and (-1,0,0)
    // gives -90.
    const float y = std::acos(Math::Clamp(v3Forward.z, -1.0f, 1.0f)) * kRadToDeg;
    return v3Forward.x < 0 ? -y : y;
}

Quat Game_Gimmick_BoatMan::GetRot(Vec3 v3Forward) {
    return Math::FromEuler({0, GetRotY(v3Forward), 0});
}

Game_Gimmick_BoatMan::eState Game_Gimmick_BoatMan::GetState() const {
    switch (m_eStep) {
        case eMyStep::Wait: return eState::Wait;
        case eMyStep::Rest: return eState::Rest;
        // Both rowing steps report None, so callers see a state only while the boat lies still.
        default: return eState::None;
    }
}

void Game_Gimmick_BoatMan::OnStart() {
    Game_Gimmick_Base::OnStart();
    s_Instance = this;
    // Taken before anything moves the boat. Its y also serves as the water level in BoatQuake.
    m_v3OrgPos = Object()->Position();
    if (m_scrNPC) {
        m_v3NPCOrgPos = m_scrNPC->Object()->Position();
        m_fNPCOrgRotY = m_scrNPC->Game_Chara_Base::GetRotationY();
    }
    if (m_goShip) m_qBoatOrgRot = m_goShip->LocalRotation();
    // The field can be set to any length, but GetRotY needs a unit vector and the rowing speed is
    // multiplied by this one.
    m_v3OrgForward = Math::Normalized(m_v3OrgForward);
    m_v3Forward = m_v3OrgForward;
    MakeNPC();
    LoadEffect();
    ChangeBoatEffect(eBoatEff::Wait);
    SetActiveArrow(m_bArrowActive);
}

void Game_Gimmick_BoatMan::OnDestroy() {
    Game_Gimmick_Base::OnDestroy();
    // Cleared only if it still points here: another boat man that has started in the meantime
    // keeps its place.
    if (s_Instance == Handle<Game_Gimmick_BoatMan>(this)) s_Instance = nullptr;
}

void Game_Gimmick_BoatMan::MakeNPC() {
    if (!m_scrNPC) return;
    m_scrNPC->MakeCharaObject(m_iBoatmanCharaId);
    m_scrNPC->SetAnimeMotionStep(-1);
}

void Game_Gimmick_BoatMan::LoadEffect() {
    for (const eEffectKind kind : sr_eEffectAry)
        if (const std::string path = System_EffectManager::GetParticleAssetPath(kind); !path.empty())
            AssetBundleManager::Load(path);
}

// The enum value indexes both sr_eEffectAry and m_goBoatEffectAry, so their order must follow
// eBoatEff. Asking for the effect that is already live keeps it running; the other one is
// destroyed and its handle cleared, so that switching back makes a new one.
void Game_Gimmick_BoatMan::ChangeBoatEffect(eBoatEff eEffect) {
    const Handle<System_EffectManager> effects = System_EffectManager::GetInst();
    for (int i = 0; i < static_cast<int>(eBoatEff::EnumMax); ++i) {
        Handle<SceneObject>& live = m_goBoatEffectAry[i];
        if (i == static_cast<int>(eEffect)) {
            if (!live && effects && m_goShip)
                live = effects->MakeEffect(m_goShip, sr_eEffectAry[i], Vec3(0), m_goShip->Layer());
        } else if (live) {
            Destroy(live);
            live = nullptr;
        }
    }
}

bool Game_Gimmick_BoatMan::IsNPCLoaded() const {
    return m_scrNPC && m_scrNPC->IsLoaded();
}

void Game_Gimmick_BoatMan::SetBoatRot(Vec3 v3Forward) {
    // The ship faces against the direction of travel: for travel along +z the yaw is acos(-1) =
    // 180. SetNPCPos turns the boatman with the vector as it is.
    if (m_goShip) m_goShip->SetLocalRotation(GetRot(-v3Forward));
}

void Game_Gimmick_BoatMan::SetBoatRot_Org() {
    if (m_goShip) m_goShip->SetLocalRotation(m_qBoatOrgRot);
}

void Game_Gimmick_BoatMan::SetNPCPos(Vec3 v3Forward) {
    if (!m_scrNPC) return;
    if (m_goBoatmanRowPos) m_scrNPC->Object()->SetPosition(m_goBoatmanRowPos->Position());
    m_scrNPC->StartRotate(GetRotY(v3Forward), 0);
}

void Game_Gimmick_BoatMan::SetNPCPos_Org() {
    if (!m_scrNPC) return;
    m_scrNPC->Object()->SetPosition(m_v3NPCOrgPos);
    m_scrNPC->StartRotate(m_fNPCOrgRotY, 0);
}

void Game_Gimmick_BoatMan::SetPos(Vec3 v3PlayerPos) {
    // Places the boat so that the player's marker, not the boat's origin, lands on v3PlayerPos.
    // With the boat at x 10, the marker at 11 and the player at 5, the boat goes to 5 + (10 - 11)
    // = 4. Without a marker the offset is zero.
    const Vec3 marker = m_goPlayerBoatPos ? m_goPlayerBoatPos->Position() : Object()->Position();
    Object()->SetPosition(v3PlayerPos + (Object()->Position() - marker));
}

void Game_Gimmick_BoatMan::SetPos_Org() {
    Object()->SetPosition(m_v3OrgPos);
}

Vec3 Game_Gimmick_BoatMan::GetPlayerPos(bool bBoat) const {
    const Handle<SceneObject> marker = bBoat ? m_goPlayerBoatPos : m_goPlayerGetOffPos;
    return marker ? marker->Position() : Object()->Position();
}

// Only a request: OnUpdate takes it up in Wait or Rest, once the boatman is loaded, and clears
// m_bApproach then, so a SetApproach made earlier is lost. The zero wait lets Row_Init pass on its
// first tick with a positive delta.
void Game_Gimmick_BoatMan::SetRow() {
    m_bRow = true;
    m_fRowWait = 0;
}

void Game_Gimmick_BoatMan::SetActiveArrow(bool bActive) {
    m_bArrowActive = bActive;
    if (m_scrArrow) m_scrArrow->SetActive(bActive);
}

void Game_Gimmick_BoatMan::BoatQuake(bool bHalf) {
    if (!IsNPCLoaded() || !m_goShip) return;
    // m_fCycle is the seconds per full bob and must not be zero. With a cycle of 3, half a second
    // adds 60 degrees; from phase 0 and with amplitude 0.2 the ship then stands 0.17 above the
    // water level, or 0.087 when halved.
    m_fTime = Wrap360(m_fTime + System_Mover_Base::GetDeltaTime() * 360 / m_fCycle);
    const float amplitude = bHalf ? m_fAmplitude / 2 : m_fAmplitude;
    Vec3 at = m_goShip->Position();
    // Computed from the recorded level and not from the current height, so the bobbing cannot
    // drift.
    at.y = m_v3OrgPos.y + std::sin(m_fTime * kDegToRad) * amplitude;
    m_goShip->SetPosition(at);
    // The effects follow the ship in x and z but stay at the water level, so they do not bob with
    // it.
    for (const Handle<SceneObject>& effect : m_goBoatEffectAry)
        if (effect) effect->SetPosition({at.x, m_v3OrgPos.y, at.z});
}

// The boat rows on while the field holds still, so that it keeps moving through talks and fades.
void Game_Gimmick_BoatMan::OnUpdate() {
    if (!PhotonView_MultiPlay::IsEnabled()) return;
    const float dt = System_Mover_Base::GetDeltaTime();
    switch (m_eStep) {
        case eMyStep::Wait:
            BoatQuake(true);
            if (m_bRow && IsNPCLoaded()) {
                m_bRow = false;
                m_bApproach = false;
                m_eStep = eMyStep::Row_Init;
            }
            break;
        case eMyStep::Row_Init:
            m_fWaitTime += dt;
            if (m_fWaitTime <= m_fRowWait) break;
            if (m_scrNPC) m_scrNPC->SetAnimeFlag(eFlagMotion::Row, true);
            // At phase 0 the sine is zero, so the full amplitude of Row_Wait sets in from the
            // water level.
            m_fTime = 0;
            ChangeBoatEffect(eBoatEff::Row);
            m_eStep = eMyStep::Row_Wait;
            break;
        case eMyStep::Row_Wait:
            BoatQuake(false);
            // SetForward does not normalise, so a vector that is not of unit length would change
            // the speed.
            Object()->SetPosition(Object()->Position() + m_v3Forward * dt * m_fMoveSpeed);
            // Either flag may come first, but both are needed. Nothing here limits the distance:
            // until they are set, the boat rows on.
            if (m_bApproach && m_bAreaChange) {
                if (m_scrNPC) m_scrNPC->SetAnimeFlag(eFlagMotion::Row, false);
                ChangeBoatEffect(eBoatEff::Wait);
                m_eStep = eMyStep::Rest;
            }
            break;
        case eMyStep::Rest: {
            BoatQuake(true);
            // The resting boat offers the way back: a ride taken straight away sets off from here, where it would
            // wait for the player, who sits in it, to walk off first, and never row.
            if (m_bRow && IsNPCLoaded()) {
                m_bRow = false;
                m_bApproach = false;
                // Left set from the last crossing, this would end the new ride as soon as
                // SetApproach is called, without waiting for the next area change.
                m_bAreaChange = false;
                m_eStep = eMyStep::Row_Init;
                break;
            }
            const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
            if (!player) break;
            const Vec3 d = player->Object()->Position() - Object()->Position();
            // Compares squares to save the root: at the default 13 the player must be more than
            // 169 away in squared distance, height included.
            if (glm::dot(d, d) <= m_fEndRestDist * m_fEndRestDist) break;
            SetNPCPos_Org();
            SetBoatRot_Org();
            SetActiveArrow(true);
            m_bAreaChange = false;
            m_eStep = eMyStep::Wait;
            break;
        }
    }
}

// ---- The ship

void Game_Gimmick_Ship::OnStart() {
    Game_Gimmick_Base::OnStart();
    m_fOriginalY = Object()->Position().y;
}

void Game_Gimmick_Ship::MoverUpdate_Normal() {
    const float dt = GetDeltaTime();
    m_fTime = Wrap360(m_fTime + dt * 360 / m_fCycle);
    Vec3 at = Object()->Position();
    at.y = m_fOriginalY + std::sin(m_fTime * kDegToRad) * m_fAmplitude;
    // The ship travels against its own forward axis: at speed 3 a tick of 0.1 seconds moves it
    // 0.3. The height is set afresh from m_fOriginalY each tick, so a tilted axis cannot make it
    // climb or sink over time.
    if (m_bRideOn) at -= Object()->Forward() * m_fMoveSpeed * dt;
    Object()->SetPosition(at);
}
