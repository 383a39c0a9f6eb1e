#include "game/field/maps/game_paper_map_manager.h"

#include <cmath>
#include <utility>

#include "engine/animation/clip_player.h"
#include "engine/base/log.h"
#include "engine/device/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "game/battle/presentation/hud/battle_join_dialog.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/field/game_manager.h"
#include "game/field/maps/game_town_map_manager.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"

COMPONENT(Game_PaperMap_Manager, Component, FIELDS(m_markRoot))
COMPONENT(Game_PaperMap_Collider, Game_MA_HitColl_Base, FIELDS(m_targetPaperMapId))
COMPONENT(Game_UI_PaperMap_Mark, Component, FIELDS(m_linkSpotId, m_nameLabel, m_hereMark), METHODS(OnClick))
COMPONENT(Game_PaperMap_PlaceName, Component, FIELDS(m_name, m_isHere, m_nameAbove))

namespace {

constexpr const char* kIn = "PaperMap_In";
constexpr const char* kOut = "PaperMap_Out";
// The names of the places keep this share of the picture's width from its sides: inside its drawn frame.
constexpr float kFrameShare = 36.0f / 1136;

}  // namespace

std::string Game_PaperMap_Manager::GetSpotDataPath(int id) {
    return "Game/PaperMap/Data/PaperMap_SpotData_0" + std::to_string(id);
}

void Game_PaperMap_Manager::OnWake() {
    for (const Handle<SceneObject>& child : Object()->Children())
        if (const Handle<Camera> camera = child->Get<Camera>()) {
            m_mainCamera = camera;
            break;
        }
}

void Game_PaperMap_Manager::OnUpdate() {
    if (!IsOnMapArea()) {
        // The map is drawn over the whole screen, so it goes at once when a battle comes or the area changes, and a
        // request made on the way there is dropped.
        if (m_mainStep != eMainStep::Wait) ClearMap();
        m_mainStep = eMainStep::Wait;
        m_paperMapId_Req = m_paperMapId_None;
        m_bBackPressed = false;
        // The battle or the town takes the HUD away itself, and brings it back when the map area returns.
        BringHudBack(false);
        return;
    }
    // A friend's offer to join a battle stands in the HUD, which comes back with it over the map.
    if (m_bHudAway)
        if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
            hud && hud->battleJoinDialog && hud->battleJoinDialog->IsWaitingForAnswer())
            BringHudBack(true);
    if (m_mainStep != eMainStep::Wait) FitToScreen();
    if (m_mainStep == eMainStep::Anim_I || m_mainStep == eMainStep::Visible)
        m_bBackPressed = m_bBackPressed || Input::WasKeyPressed(Key::Back);
    switch (m_mainStep) {
        case eMainStep::Wait:
            if (m_paperMapId_Req == m_paperMapId_None) return;
            MakeMap();
            SendHudAway();
            if (m_paperMapAnim) m_paperMapAnim->Play(kIn);
            m_mainStep = eMainStep::Anim_I;
            return;
        case eMainStep::Anim_I:
            if (m_paperMapAnim && m_paperMapAnim->IsPlaying()) return;
            SetMarksShown(true);
            m_mainStep = eMainStep::Visible;
            return;
        case eMainStep::Visible:
            // The back key folds the map away as a tap of a place does, and records no place.
            if (m_clickedSpotId_Req == m_clickedSpotId_None && !std::exchange(m_bBackPressed, false)) return;
            SetMarksShown(false);
            if (m_paperMapAnim) m_paperMapAnim->Play(kOut);
            m_mainStep = eMainStep::Anim_O;
            return;
        case eMainStep::Anim_O:
            if (m_paperMapAnim && m_paperMapAnim->IsPlaying()) return;
            ClearMap();
            BringHudBack(true);
            m_paperMapId_Req = m_paperMapId_None;
            m_mainStep = eMainStep::Wait;
            return;
        default: return;
    }
}

bool Game_PaperMap_Manager::IsOnMapArea() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    return !field || (field->GetNowAreaKind() == eAreaKind::MapArea && !field->IsBattleNowOrWill());
}

void Game_PaperMap_Manager::OnDestroy() {
    if (m_mainStep == eMainStep::Wait) return;
    m_paperMapId_Req = m_paperMapId_None;
    m_clickedSpotId_Req = m_clickedSpotId_None;
}

void Game_PaperMap_Manager::ClearMap() {
    if (m_paperMapObj) Destroy(m_paperMapObj);
    for (const Handle<SceneObject>& mark : m_nguiMarkArray)
        if (mark) Destroy(mark);
    m_nguiMarkArray.clear();
    m_placeArray.clear();
    m_paperMapObj = m_markParentObj = nullptr;
    m_paperMapAnim = nullptr;
}

void Game_PaperMap_Manager::MakeMap() {
    ClearMap();
    m_paperMapObj = Resources::Instantiate(sc_strPicture, Object());
    if (!m_paperMapObj) return;
    m_paperMapObj->SetLocalPosition(Vec3{0});
    m_paperMapObj->SetLocalRotation(Quat{1, 0, 0, 0});
    m_paperMapAnim = m_paperMapObj->Get<ClipPlayer>();
    m_markParentObj = Resources::Instantiate(GetSpotDataPath(m_paperMapId_Req), m_paperMapObj);
    if (m_markParentObj) {
        m_markParentObj->SetLocalPosition(Vec3{0});
        for (const Handle<SceneObject>& place : m_markParentObj->Children()) {
            const Handle<Game_PaperMap_SpotData> spot = place->Get<Game_PaperMap_SpotData>();
            const Handle<SceneObject> mark = spot ? Resources::Instantiate(sc_strMark, m_markRoot) : nullptr;
            if (!mark) continue;
            if (const Handle<Game_UI_PaperMap_Mark> component = mark->Get<Game_UI_PaperMap_Mark>()) {
                component->SetData(UiPointOf(place->Position()), spot->m_linkSpotId);
                if (const Handle<Game_PaperMap_PlaceName> name = place->Get<Game_PaperMap_PlaceName>())
                    component->SetName(name->m_name, name->m_isHere, name->m_nameAbove);
            }
            m_nguiMarkArray.Add(mark);
            m_placeArray.Add(place);
        }
    }
    FitToScreen();
    SetMarksShown(false);
    m_clickedSpotId_Req = m_clickedSpotId_None;
}

// The map is drawn over the whole screen, and the HUD's buttons, bars and ticker would stand over it and its places,
// as would the room's chat button.
void Game_PaperMap_Manager::SendHudAway() {
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    if (!hud || !hud->IsActive() || m_bHudAway) return;
    hud->Dismiss(false);
    Game_UI_Chat_Manager::SetActive(false, Game_UI_Chat_Manager::eActiveOrder::UI);
    m_bHudAway = true;
}

void Game_PaperMap_Manager::BringHudBack(bool hudToo) {
    if (!std::exchange(m_bHudAway, false)) return;
    Game_UI_Chat_Manager::SetActive(true, Game_UI_Chat_Manager::eActiveOrder::UI);
    if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst(); hud && hudToo) hud->Bringin();
}

void Game_PaperMap_Manager::SetMarksShown(bool shown) {
    if (m_markParentObj) m_markParentObj->SetActive(shown);
    for (const Handle<SceneObject>& mark : m_nguiMarkArray)
        if (mark) mark->SetActive(shown);
}

// The camera takes in the whole picture, also in a window narrower than it, and each mark stands on its place with its
// name inside the picture's frame; again in every frame, as the window may be resized while the map is up.
void Game_PaperMap_Manager::FitToScreen() {
    if (!m_paperMapObj || !m_mainCamera) return;
    const Handle<MeshRenderer> picture = m_paperMapObj->Get<MeshRenderer>();
    if (!picture) return;
    const Bounds bounds = picture->WorldBounds();
    // Unfolded: the clips scale it while it comes and goes.
    const Vec3 full = bounds.Size() / glm::max(m_paperMapObj->WorldScale(), Vec3(1e-6f));
    m_mainCamera->orthographicSize = std::max(full.y / 2, full.x / 2 / std::max(m_mainCamera->Aspect(), 1e-6f));
    const float inset = full.x * kFrameShare;
    const Vec3 center = bounds.Center();
    const Vec3 left = UiPointOf({center.x - full.x / 2 + inset, center.y, center.z});
    const Vec3 right = UiPointOf({center.x + full.x / 2 - inset, center.y, center.z});
    for (int i = 0; i < m_nguiMarkArray.Count() && i < m_placeArray.Count(); ++i) {
        const Handle<SceneObject> mark = m_nguiMarkArray[i];
        if (!mark || !m_placeArray[i]) continue;
        mark->SetPosition(UiPointOf(m_placeArray[i]->Position()));
        const Handle<Game_UI_PaperMap_Mark> place = mark->Get<Game_UI_PaperMap_Mark>();
        if (!place || !place->m_nameLabel) continue;
        const Handle<SceneObject> name = place->m_nameLabel->Object();
        const float half = place->m_nameLabel->TextSize().x / 2;
        const float low = mark->ToLocal(left).x + half, high = mark->ToLocal(right).x - half;
        const Vec3 at = name->LocalPosition();
        name->SetLocalPosition({low < high ? std::clamp(0.0f, low, high) : 0.0f, at.y, at.z});
    }
}

Vec3 Game_PaperMap_Manager::UiPointOf(Vec3 world) const {
    const Handle<Camera> ui = System_CameraResizer_NGUI::GetCamera();
    if (!m_mainCamera || !ui) return Vec3{0};
    Vec3 point = ui->ScreenToWorld(m_mainCamera->WorldToScreen(world));
    point.z = 0;
    return point;
}

// Only a player free to walk on opens the map: not one the field holds still, as on the way back from a battle, nor one
// who has run into an enemy or been offered a friend's battle on the same walk.
void Game_PaperMap_Collider::HitPlayer(Handle<Game_Chara_MA_Player>) {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (!field || !field->IsMoveOK() || !Game_PaperMap_Manager::IsOnMapArea()) return;
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
        own && (own->IsTryJoinBattle() || own->IsBattleClaim() || own->IsBattle()))
        return;
    Game_PaperMap_Manager::SetPaperMap(m_targetPaperMapId);
}

void Game_UI_PaperMap_Mark::SetData(Vec3 position, int spotId) {
    Object()->SetPosition(position);
    m_linkSpotId = spotId;
}

void Game_UI_PaperMap_Mark::SetName(const std::string& name, bool here, bool above) {
    if (m_nameLabel) {
        m_nameLabel->text = name;
        const Vec3 at = m_nameLabel->Object()->LocalPosition();
        if (above) m_nameLabel->Object()->SetLocalPosition({at.x, std::abs(at.y), at.z});
    }
    if (m_hereMark) {
        m_hereMark->SetActive(here);
        // Above the name that stands above the mark, as far over the name as it stands over the mark without one.
        const Vec3 at = m_hereMark->LocalPosition();
        if (above && m_nameLabel)
            m_hereMark->SetLocalPosition({at.x, at.y + std::abs(m_nameLabel->Object()->LocalPosition().y) - 12, at.z});
    }
}

void Game_UI_PaperMap_Mark::OnClick() {
    Game_PaperMap_Manager::SetJumpSpotId(m_linkSpotId);
    Log::Info("PaperMap : JumpTo -> {}", m_linkSpotId);
}
