/*
 * Runs a radar: a camera looking straight down from a rig renders into a texture that the HUD
 * picture shows, and markers hang as children on the objects they stand for. After a countdown of
 * frames, Initialize sets up the camera, the masks and the texture. From then on each update
 * either moves the rig with the player or, in whole-map mode, leaves it over the map's centre and
 * slides the picture instead. The static calls reach the current manager through m_inst and do
 * nothing without one.
 */
#include "game/field/maps/game_rader_map_manager.h"

#include "engine/base/log.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/picture.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/field/player/game_chara_ma_player.h"

COMPONENT(Game_RaderMap_Marker, Component, FIELDS(m_mainRenderer))
COMPONENT(Game_RaderMap_Manager, Component, FIELDS(m_waitFrame_Init, m_mapTex, m_NGUICamra))
COMPONENT(Game_RaderMap_Maker, Component, FIELDS(m_eKind, m_fAngle, m_v3Scale))
ENUM_NAMES(Game_RaderMap_Marker::eMarkerKind, None, Player, Chara, Enemy, Animal, Item, Line)

namespace {

using eMarkerKind = Game_RaderMap_Marker::eMarkerKind;

constexpr const char* kMask = "Game/RaderMap/RaderMap_Mask";
constexpr const char* kMarker = "Game/RaderMap/RaderMap_Marker";
constexpr const char* kLine = "Game/RaderMap/RaderMap_Line";
constexpr const char* kTextures = "Game/RaderMap/Textures/";
constexpr const char* kJamming = "Jamming";
constexpr float kMarkerHeight = 1;
constexpr float kPlayerMarkerHeight = 3;

}  // namespace

// --- Markers -----------------------------------------------------------------------------------------------------

std::string Game_RaderMap_Marker::GetTexPath(eMarkerKind kind, int roomIndex) {
    // Room index 0 gives RaderMap_Marker_Player01. The default case builds the file name from the
    // enumerator's name, so renaming an enumerator also changes the texture it loads.
    switch (kind) {
        case eMarkerKind::Line: return std::string(kTextures) + "RaderMap_Line";
        case eMarkerKind::Player: return fmt::format("{}RaderMap_Marker_Player{:02}", kTextures, roomIndex + 1);
        case eMarkerKind::None: return "";
        default: return fmt::format("{}RaderMap_Marker_{}", kTextures, EnumName(kind));
    }
}

void Game_RaderMap_Marker::SetData(eMarkerKind kind, int roomIndex) {
    const std::string path = GetTexPath(kind, roomIndex);
    // A kind without a path clears the texture instead of loading one.
    SetTexture(path.empty() ? nullptr : Resources::Load<Texture>(path));
}

void Game_RaderMap_Marker::SetTexture(Ref<Texture> texture) {
    if (m_mainRenderer) m_mainRenderer->OwnMaterial()->SetTexture("_MainTex", std::move(texture));
}

// --- The manager -------------------------------------------------------------------------------------------------

void Game_RaderMap_Manager::OnWake() {
    m_inst = this;
}

void Game_RaderMap_Manager::OnDestroy() {
    // Another manager may have woken and taken over m_inst by now; its registration must survive
    // this one's end.
    if (m_inst == this) m_inst = nullptr;
}

// The marker becomes a child of the target and so moves with it. The result is null for kind None,
// a missing target or a failed load, so callers must check it.
Handle<SceneObject> Game_RaderMap_Manager::MakeRaderMarker(Handle<SceneObject> target, eMarkerKind kind,
                                                           int roomIndex) {
    if (kind == eMarkerKind::None || !target) return nullptr;
    const Handle<SceneObject> marker = Resources::Instantiate(kind == eMarkerKind::Line ? kLine : kMarker, target);
    if (!marker) return nullptr;
    // The radar camera looks down, so the player's marker at height 3 lies nearer to it than the
    // others at 1.
    marker->SetLocalPosition({0, kind == eMarkerKind::Player ? kPlayerMarkerHeight : kMarkerHeight, 0});
    marker->SetLocalRotation(Quat{1, 0, 0, 0});
    if (const Handle<Game_RaderMap_Marker> component = marker->Get<Game_RaderMap_Marker>())
        component->SetData(kind, roomIndex);
    return marker;
}

// Only the texture changes: the marker keeps the prefab and height it was made with, so one made
// as Enemy and changed to Player stays at height 1.
void Game_RaderMap_Manager::ChangeRaderMarker(Handle<SceneObject> marker, eMarkerKind kind, int roomIndex) {
    if (!marker) return;
    if (const Handle<Game_RaderMap_Marker> component = marker->Get<Game_RaderMap_Marker>())
        component->SetData(kind, roomIndex);
}

void Game_RaderMap_Manager::SetAllMap(bool on) {
    if (m_inst) m_inst->SetAllMap_Loc(on);
}

void Game_RaderMap_Manager::SetJamming(bool enable) {
    if (m_inst && m_inst->m_jammingMask) m_inst->m_jammingMask->SetActive(enable);
}

void Game_RaderMap_Manager::OnUpdate() {
    if (m_waitFrame_Init >= 1) {
        // A count of 3 runs Initialize in the third update, and following the player starts in the
        // fourth.
        if (--m_waitFrame_Init == 0) Initialize();
        return;
    }
    // Nobody sees the radar while the HUD is away, in a battle or a town: its camera rests.
    if (m_mainCamera) m_mainCamera->SetEnabled(m_mapTex && m_mapTex->IsActiveInHierarchy());
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    if (!player) return;
    const Vec3 at = player->Object()->Position();
    if (!m_allMap) {
        Object()->SetPosition(at);
        return;
    }
    PlaceWholeMap(at);
    const Vec3 rig = Object()->Position();
    // Only the height follows the player here; x and z stay over the map's centre, which
    // SetAllMap_Loc chose.
    Object()->SetPosition({rig.x, at.y, rig.z});
}

// The square picture of the whole map covers the view it lies in, and is moved so that the player's spot stands in the
// middle as far as the picture still covers the view: near an edge of the map the spot moves off the middle, and the
// map never ends inside the view.
void Game_RaderMap_Manager::PlaceWholeMap(Vec3 at) {
    const Handle<Picture> picture = m_mapTex ? m_mapTex->Get<Picture>() : nullptr;
    const Handle<Panel> view = m_mapTex && m_mapTex->Parent() ? m_mapTex->Parent()->Get<Panel>() : nullptr;
    if (!m_mainCamera || !picture || !view) return;
    const Rect seen = view->ViewRect();
    // The longer side makes the square cover the view both ways and keeps room from going
    // negative, which the clamp's bounds rely on.
    const float side = std::max(seen.width, seen.height);
    picture->size = Vec2(side);
    // Viewport coordinates run from 0 to 1, so taking off a half gives the player's offset from
    // the picture's middle. In a 400 × 300 view, side is 400 and room is (0, 50); a player at
    // (0.5, 0.9) has spot (0, 160), and the shift stops at -50 instead of -160.
    const Vec2 spot = (Vec2(m_mainCamera->WorldToViewport(at)) - 0.5f) * side;
    const Vec2 room = (Vec2(side) - seen.Size()) / 2.0f;
    const Vec2 shift = glm::clamp(-spot, -room, room);
    m_mapTex->SetLocalPosition({seen.Center().x + shift.x, seen.Center().y + shift.y, 0});
}

void Game_RaderMap_Manager::Initialize() {
    if (!System_CameraResizer_NGUI::GetCamera()) return;
    if (!m_NGUICamra) m_NGUICamra = System_CameraResizer_NGUI::GetCamera();
    if (Object()->ChildCount() > 0) m_mainCamera = Object()->Child(0)->Get<Camera>();
    if (m_mainCamera) {
        m_mainCamera->Object()->SetLocalPosition({0, sc_fCameraHeight, 0});
        // A pitch of 90 degrees turns the camera straight down at the ground below the rig.
        m_mainCamera->Object()->SetLocalEuler({90, 0, 0});
        m_mainCamera->orthographicSize = sc_fRaderSize;
        m_mainCamera->farClip = sc_fFarClip;
    }
    m_raderMask = Resources::Instantiate(kMask, Object());
    if (m_raderMask) {
        m_raderMask->SetLocalPosition(Vec3{0});
        m_raderMask->SetLocalRotation(Quat{1, 0, 0, 0});
        m_jammingMask = m_raderMask->FindDescendant(kJamming);
    }
    if (m_jammingMask) {
        m_jammingMask->SetLocalPosition({0, sc_fJammingHeight, 0});
        m_jammingMask->SetActive(false);
    }
    // This comes last because it needs m_mainCamera, which is looked up above.
    SetMapTextureSize(sc_iRaderTexture);
}

void Game_RaderMap_Manager::SetAllMap_Loc(bool on) {
    m_allMap = on;
    // The jamming mask sits below this mask, so it disappears along with it in whole-map mode.
    if (m_raderMask) m_raderMask->SetActive(!on);
    if (on) {
        GetSize();
        // The orthographic size is half the view's height, and the target is square, so half the
        // longer ground side fits both: ground of 120 × 80 needs 60.
        if (m_mainCamera) m_mainCamera->orthographicSize = std::max(m_wholeSize.x, m_wholeSize.z) / 2;
        Object()->SetPosition(m_wholeCenter);
        SetMapTextureSize(sc_iAllMapTexture);
        return;
    }
    if (m_mainCamera) m_mainCamera->orthographicSize = sc_fRaderSize;
    SetMapTextureSize(sc_iRaderTexture);
    // PlaceWholeMap may have shifted the picture, and the follow mode does not move it, so it is
    // centred again here.
    if (m_mapTex) m_mapTex->SetLocalPosition(Vec3{0});
}

// Picks the surface whose bounding box has the longest diagonal and stores its size and centre;
// both stay zero if no surface has data and meshes.
void Game_RaderMap_Manager::GetSize() {
    m_wholeCenter = m_wholeSize = Vec3{0};
    float largest = 0;
    for (const Handle<NavMeshSurface>& surface : SceneObject::FindAll<NavMeshSurface>()) {
        if (!surface->HasData()) continue;
        // The walkable ground the surface was built from.
        Vec3 min{std::numeric_limits<float>::max()}, max{-std::numeric_limits<float>::max()};
        for (const Handle<MeshRenderer>& renderer :
             surface->Object()->GetAllInChildren<MeshRenderer>(Inactive::Include)) {
            if (!renderer->mesh) continue;
            for (const Vec3& corner : {renderer->mesh->Min(), renderer->mesh->Max()}) {
                const Vec3 world = renderer->Object()->ToWorld(corner);
                // A rotated object can swap the corners, its local minimum becoming the world
                // maximum, so each axis is compared again in world space.
                min = glm::min(min, world);
                max = glm::max(max, world);
            }
        }
        // The bounds are still inverted when no renderer had a mesh.
        if (min.x > max.x) continue;
        const Vec3 size = max - min;
        // Squared diagonals are compared, height included: 80 × 10 × 80 gives 12900 and beats 100
        // × 0 × 50 with 12500. On a tie the earlier surface stays.
        if (glm::dot(size, size) <= largest) continue;
        largest = glm::dot(size, size);
        m_wholeSize = size;
        m_wholeCenter = (min + max) / 2.0f;
    }
}

void Game_RaderMap_Manager::SetMapTextureSize(int size) {
    if (!m_mainCamera) return;
    // The texture is created once and resized afterwards, so switching modes keeps the same
    // target.
    if (!m_mainCamera->targetTexture)
        m_mainCamera->targetTexture = RenderTexture::Create(size, size);
    else
        m_mainCamera->targetTexture->SetSize(size, size);
    const Handle<Picture> picture = m_mapTex ? m_mapTex->Get<Picture>() : nullptr;
    if (!picture) return;
    picture->texture = m_mainCamera->targetTexture;
    picture->size = Vec2{static_cast<float>(size), static_cast<float>(size)};
}

void Game_RaderMap_Maker::OnStart() {
    const Handle<SceneObject> marker = Game_RaderMap_Manager::MakeRaderMarker(Object(), m_eKind, 0);
    if (!marker) return;
    marker->SetLocalEuler({0, m_fAngle, 0});
    const Vec3 local = marker->LocalScale();
    const Vec3 world = marker->WorldScale();
    // World scale over local scale is what the parents contribute, and the inverse cancels it, so
    // m_v3Scale holds in world units. Under a target scaled by 2, a wanted 3 becomes a local 1.5.
    // A zero world scale yields 0 instead of a division by zero.
    const auto ratio = [](float a, float b) { return b != 0 ? a / b : 0; };
    marker->SetLocalScale({m_v3Scale.x * ratio(local.x, world.x), m_v3Scale.y * ratio(local.y, world.y),
                           m_v3Scale.z * ratio(local.z, world.z)});
}
