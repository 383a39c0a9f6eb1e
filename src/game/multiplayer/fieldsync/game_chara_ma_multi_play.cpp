#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "game/field/game_manager.h"
#include "game/field/maps/game_rader_map_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_multi_alter_button.h"
#include "game/hud/game_ui_ma_player_info.h"
#include "game/hud/game_ui_over_head_icon.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"

COMPONENT(Game_Chara_MA_MultiPlay, Game_Chara_MA_Player)

namespace {

constexpr float kOwnMarkerLift = 4;
constexpr float kOtherMarkerLift = 2;
// Two avatars whose middles stand nearer than this stand in one body; one who steps aside stands this far from all.
constexpr float kOneBody = 0.8f;
constexpr float kApart = 1.0f;
// How long the own avatar stands before it steps out of a friend: one who only walks through a friend keeps walking.
constexpr float kSettleSec = 1.0f;
constexpr float kStillStep = 0.01f;
// Round the spot, as the camera looks: right and left first, so that the two stand side by side on the screen.
constexpr std::array<Vec3, 10> kAsideSpots{{{1, 0, 0},
                                            {-1, 0, 0},
                                            {0.7f, 0, -0.7f},
                                            {-0.7f, 0, -0.7f},
                                            {0.7f, 0, 0.7f},
                                            {-0.7f, 0, 0.7f},
                                            {2, 0, 0},
                                            {-2, 0, 0},
                                            {0, 0, -1},
                                            {0, 0, 1}}};

float OnGround(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// The radar's image of a player of that room index, near or on the radar's rim.
Ref<Texture> MarkerImage(int roomIndex, bool far) {
    if (roomIndex < 0 || roomIndex > 3) return nullptr;
    return Resources::Load<Texture>(
        Game_RaderMap_Marker::GetTexPath(Game_RaderMap_Marker::eMarkerKind::Player, roomIndex) + (far ? "_far" : ""));
}

bool Usable(const Handle<Animator>& animator) {
    return animator && animator->Object()->IsActiveInHierarchy();
}

}  // namespace

void Game_Chara_MA_MultiPlay::OnDestroy() {
    Game_Chara_MA_Player::OnDestroy();
    // The plate follows the head, and goes with it at the next late update; until then it must not show.
    if (m_info) Destroy(m_info->Object());
    m_raderTexture = nullptr;
    m_raderTextureFar = nullptr;
    m_raderTextureShown = nullptr;
}

void Game_Chara_MA_MultiPlay::InitChara(bool isOwner) {
    m_isOwnerMulti = isOwner;
    m_glideScale = m_addPos_Scale;
    if (isOwner) {
        SetPlayerPointer();
        SetAgent(true);
    } else {
        SetAgent(false);
    }
}

void Game_Chara_MA_MultiPlay::WriteRecord(MultiPlay_CharaData& data) {
    data.SetPosition(Object()->Position());
    data.SetRotationY(m_rotationY);
    data.SetAnimeSpeed(m_addPosZ_Now);
    SetRoomIndex(data.RoomIndex());
    UpdateRaderMap();
}

void Game_Chara_MA_MultiPlay::UpdatePC(MultiPlay_CharaData& data) {
    Game_Chara_MA_Player::MoverUpdate_Normal();
    WriteRecord(data);
    RefreshAlterButton(data);
}

void Game_Chara_MA_MultiPlay::UpdatePC_Pause(MultiPlay_CharaData& data) {
    Game_Chara_MA_Player::MoverUpdate_Pause();
    WriteRecord(data);
}

std::optional<Vec3> Game_Chara_MA_MultiPlay::SpotApart(Vec3 at, std::span<const Vec3> before,
                                                       std::span<const Vec3> friends, std::optional<Quat> view) {
    const auto clear = [&](Vec3 spot, std::span<const Vec3> bodies, float reach) {
        return std::ranges::none_of(bodies, [&](Vec3 body) { return OnGround(spot, body) < reach; });
    };
    if (clear(at, before, kOneBody)) return std::nullopt;
    const Quat facing = view.value_or(Quat{1, 0, 0, 0});
    for (const Vec3& aside : kAsideSpots) {
        const Vec3 spot = at + facing * (aside * kApart);
        if (!clear(spot, friends, kApart - kStillStep)) continue;
        NavMeshHit hit;
        std::string error;
        if (!NavMesh::Raycast(at, spot, hit, {.agentTypeID = NavMesh::kHumanoid}, &error) && error.empty()) return spot;
    }
    return std::nullopt;
}

void Game_Chara_MA_MultiPlay::StandApart(const MultiPlay_CharaData& own) {
    const float delta = Time::Delta();
    const auto stood = [delta](Still& still, Vec3 at) {
        if (OnGround(at, still.at) > kStillStep)
            still = {at, 0};
        else
            still.seconds += delta;
        return still.seconds;
    };
    const Vec3 at = Object()->Position();
    const float mine = stood(m_still, at);
    std::erase_if(m_friendsStill,
                  [](const auto& entry) { return !PhotonView_MultiPlay::CharaList().Contains(entry.first); });
    // The friends as this screen shows them; one in a battle, on the boat or jumping away shows no body.
    std::vector<Vec3> before, friends;
    for (const auto& [id, chara] : PhotonView_MultiPlay::CharaList()) {
        if (!chara || chara.Get() == &own || !chara->CharaMA || !chara->IsDisp() || !chara->HasPosition()) continue;
        if (!chara->CharaMA->Object()->IsActiveInHierarchy()) continue;
        const float theirs = stood(m_friendsStill[id], chara->Position());
        friends.push_back(chara->Position());
        // The one who came into the room later steps aside, and only from a friend who stands too; so does one who
        // walked into a friend who stood there before, and whoever can beside one at work in a menu or hosting a
        // synthesis, who cannot step.
        const bool busy = chara->IsAlchemy() || chara->MotionID() != 0;
        const bool cameFirst = chara->ID() < own.ID() || theirs > mine + kSettleSec;
        if ((cameFirst || busy) && chara->AnimeSpeed() <= 0) before.push_back(chara->Position());
    }
    if (mine < kSettleSec || before.empty()) return;
    if (const std::optional<Vec3> spot = SpotApart(at, before, friends, Game_Manager::ViewHeading())) {
        SetWarp_Pos(*spot);
        m_still = {Object()->Position(), 0};
    } else {
        // Nowhere to go for now: asked again once it has stood as long once more.
        m_still.seconds = 0;
    }
}

Game_Chara_MA_MultiPlay::Glide Game_Chara_MA_MultiPlay::GlideStep(Vec3 current, Vec3 prev, Vec3 target, float factor,
                                                                  float animeSpeed, bool& warpFlag, bool warpSwitch) {
    const Vec3 toTarget = target - current;
    const Vec3 moved = target - prev;
    const float distSq = glm::dot(toTarget, toTarget);
    const float movedSq = glm::dot(moved, moved);
    bool jump = distSq < kMovedSq;
    if (movedSq > kMovedSq && ((movedSq > kWarpJumpSq && warpFlag) || warpSwitch)) {
        warpFlag = false;
        jump = true;
    }
    Glide result{jump ? target : Math::Lerp(current, target, factor), 0, movedSq > kMovedSq};
    const Vec3 step = result.position - current;
    if (glm::dot(step, step) > kStillSq) {
        result.speed = std::max(kLeastWalkSpeed, animeSpeed);
    } else {
        result.position = target;
        result.speed = 0;
    }
    return result;
}

void Game_Chara_MA_MultiPlay::UpdateNPC(MultiPlay_CharaData& data) {
    if (const Handle<Collider> collider = Object()->Get<Collider>()) collider->SetEnabled(false);
    if (const Handle<RigidBody> body = Object()->Get<RigidBody>()) {
        body->useGravity = false;
        body->isKinematic = false;
    }
    if (m_charaModelRoot) SetRotationY(data.RotationY());
    const Glide glide =
        GlideStep(Object()->Position(), m_prevPos, data.Position(), std::min(1.0f, Time::Delta() * m_glideScale),
                  data.AnimeSpeed(), data.WarpFlag, data.WarpSwitch);
    if (glide.moved) m_prevPos = data.Position();
    m_addPosZ_Now = glide.speed;
    Object()->SetPosition(glide.position);
    if (!data.IsBattle()) SetDrawObjects();
    SetSpeedZ(m_addPosZ_Now);
    SetRoomIndex(data.RoomIndex());
    UpdateRaderMap();
    RefreshAlterButton(data);
}

void Game_Chara_MA_MultiPlay::SetRoomIndex(int index) {
    if (index < 0 || index > 3 || index == m_roomIndex) return;
    m_roomIndex = index;
    if (const Handle<SceneObject> marker = Object()->FindChild("RaderMarker"))
        Game_RaderMap_Manager::ChangeRaderMarker(marker, Game_RaderMap_Marker::eMarkerKind::Player, index);
    // Images of the old index would show the player in another player's colour.
    m_raderTexture = MarkerImage(index, false);
    m_raderTextureFar = MarkerImage(index, true);
    m_raderTextureShown = m_raderTexture;
}

void Game_Chara_MA_MultiPlay::UpdateInfo(MultiPlay_CharaData& data) {
    // Plates name the others; the own name stands in the player's bar.
    if (!m_info && !m_isOwnerMulti) {
        const Handle<SceneObject> head = GetNode_Head();
        const Handle<SceneObject> plate =
            Game_UI_Common::IsExist() && Game_UI_Common::OverHead()
                ? Game_UI_Common::OverHead()->SetObj(true, head ? head : Object(), eOverHeadPos::CharaInfo,
                                                     eOverHeadIcon::PlayerInfo)
                : nullptr;
        if (plate) m_info = plate->Get<Game_UI_MA_PlayerInfo>();
        if (m_info) {
            UpdateName(data);
            UpdateAbnormalState(data);
        }
    }
    if (m_info && !m_alterButton)
        m_alterButton = m_info->Object()->GetInChildren<Game_UI_MA_MultiAlterButton>(Inactive::Include);
    if (!m_raderTexture) m_raderTexture = MarkerImage(data.RoomIndex(), false);
    if (!m_raderTextureFar) m_raderTextureFar = MarkerImage(data.RoomIndex(), true);
}

void Game_Chara_MA_MultiPlay::UpdateName(MultiPlay_CharaData& data) {
    if (m_info) m_info->SetPlayer(std::string(data.DispName()), data.MarkColor());
}

void Game_Chara_MA_MultiPlay::UpdateAbnormalState(MultiPlay_CharaData& data) {
    if (m_info) m_info->SetAbnormalState(data);
}

void Game_Chara_MA_MultiPlay::DispInfo(bool bFlag) {
    if (m_info) m_info->Object()->SetActive(bFlag);
}

void Game_Chara_MA_MultiPlay::RefreshAlterButton(MultiPlay_CharaData& data) {
    if (m_alterButton) m_alterButton->SetEnable(PhotonView_MultiPlay::GetCharaDataFromID(data.ID()));
}

void Game_Chara_MA_MultiPlay::UpdateRaderMap() {
    const Handle<Game_RaderMap_Manager> radar = Game_RaderMap_Manager::GetInst();
    const Handle<SceneObject> marker = Object()->FindChild("RaderMarker");
    if (!radar || !marker) return;
    const Vec3 centre = radar->Object()->Position();
    Vec3 offset = Object()->Position();
    offset.y = centre.y;
    offset -= centre;
    const float length = glm::length(offset);
    const bool near = Game_RaderMap_Manager::IsAllMap() || length < kRadarRim;
    const Handle<SceneObject> body = m_charaModelRoot ? m_charaModelRoot : Object();
    const Vec3 place = near ? body->Position() : centre + offset / length * kRadarRim;
    const Ref<Texture>& image = near ? m_raderTexture : m_raderTextureFar;
    if (image && image != m_raderTextureShown)
        if (const Handle<Game_RaderMap_Marker> shown = marker->Get<Game_RaderMap_Marker>()) {
            shown->SetTexture(image);
            m_raderTextureShown = image;
        }
    marker->SetPosition(place + Vec3(0, m_isOwnerMulti ? kOwnMarkerLift : kOtherMarkerLift, 0));
    // On the rim the mark points out towards its player; at its player it points the way that player faces, as the
    // arrow of an avatar does.
    const Vec3 facing = near ? body->Forward() : offset;
    marker->SetRotation(Math::FromEuler({0, glm::degrees(std::atan2(facing.x, facing.z)), 0}));
}

bool Game_Chara_MA_MultiPlay::GetAnimationBool(std::string_view name) const {
    return m_targetAnimator && m_targetAnimator->GetBool(name);
}

int Game_Chara_MA_MultiPlay::GetAnimationInteger(std::string_view name) const {
    return m_targetAnimator ? m_targetAnimator->GetInteger(name) : 0;
}

float Game_Chara_MA_MultiPlay::GetAnimationFloat(std::string_view name) const {
    return m_targetAnimator ? m_targetAnimator->GetFloat(name) : 0;
}

void Game_Chara_MA_MultiPlay::SetAnimationBool(std::string_view name, bool param) {
    if (Usable(m_targetAnimator)) m_targetAnimator->SetBool(name, param);
}

void Game_Chara_MA_MultiPlay::SetAnimationTrigger(std::string_view name) {
    if (Usable(m_targetAnimator)) m_targetAnimator->SetTrigger(name);
}

void Game_Chara_MA_MultiPlay::SetAnimationInteger(std::string_view name, int param) {
    if (Usable(m_targetAnimator)) m_targetAnimator->SetInteger(name, param);
}

void Game_Chara_MA_MultiPlay::SetAnimationFloat(std::string_view name, float param) {
    if (Usable(m_targetAnimator)) m_targetAnimator->SetFloat(name, param);
}
