/*
 * Draws guide arrows on the HUD and moves them as the player moves. The manager clones its
 * template for each Add, lists the clones and finds them again by id. An arrow then works out its
 * place, heading and visibility afresh on each update from the player, the target and two cameras,
 * and KeepOffTheHud has the last word by shifting or hiding it. A MapAreaFixedArrow adds its arrow
 * on start, mirrors its own on and off state to it by id, and takes it away when destroyed.
 */
#include "game/hud/target_arrow_manager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/core/util/util.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/game_ui_over_head_icon.h"

COMPONENT(TargetArrow, Component, FIELDS(m_goRoot, m_fDistance, m_goRader))
COMPONENT(TargetArrowManager, Component, FIELDS(m_goPrefab))
COMPONENT(MapAreaFixedArrow, Component, FIELDS(m_iId, m_fDestoryDist))

namespace {

// Where an arrow steps aside from the HUD, in design units: in steps of this many, this many steps at most.
constexpr float kStep = 8;
constexpr int kFarthestSteps = 50;

// The field's 3D camera: the rig's first, or the scene's while the rig is missing, or the main camera while neither
// is there, as for the HUD's other marks.
Handle<Camera> FieldCamera() {
    if (const Handle<Game_MA_CameraManager> rig = Game_MA_CameraManager::GetInst())
        if (const Handle<Camera> first = rig->m_cameraMain.At(0)) return first;
    if (const Handle<Camera> scene = System_CameraResizer_3D::GetCamera()) return scene;
    return Camera::Main();
}

// Looked up afresh on each call and null while the HUD is missing, so callers test the result
// first.
Handle<TargetArrowManager> HudArrows() {
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    return hud ? hud->m_targetArrow : nullptr;
}

}  // namespace

// ---- One arrow

float TargetArrow::GetAngle(Vec2 p1, Vec2 p2) {
    // Degrees counterclockwise from the x axis, the factor being 180 / pi. From (0, 0) to (0, 10)
    // gives 90, and two equal points give 0.
    return std::atan2(p2.y - p1.y, p2.x - p1.x) * 57.29578f;
}

Vec2 TargetArrow::ClampToScreen(Vec2 point, Vec2 screen) {
    // On a screen 1280 wide, x = 1400 becomes 1250 and x = -50 becomes 30. std::clamp needs its
    // low bound no higher than its high one, so both sides must measure at least 60.
    return {std::clamp(point.x, static_cast<float>(ciOFFSET), screen.x - ciOFFSET),
            std::clamp(point.y, static_cast<float>(ciOFFSET), screen.y - ciOFFSET)};
}

void TargetArrow::Init(int id, Vec3 position, float distance) {
    Object()->SetActive(true);
    m_iID = id;
    m_vTarget = position;
    // UpdateArrow prefers an object to m_vTarget, so the object must be cleared for the place to
    // count.
    m_goTarget = nullptr;
    m_fDistance = distance;
    m_bFix = false;
    UpdateArrow();
}

void TargetArrow::Init(int id, Handle<SceneObject> target, float angle, float distance) {
    Object()->SetActive(true);
    m_iID = id;
    m_goTarget = target;
    m_fDistance = distance;
    m_fAngle = angle;
    // Keeps the given angle and skips the clamp, so this arrow may leave the screen along with its
    // object.
    m_bFix = true;
    UpdateArrow();
}

void TargetArrow::UpdateArrow() {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    if (!player) return;
    const Vec3 target = m_goTarget ? m_goTarget->Position() : m_vTarget;
    const Vec3 avatar = player->Object()->Position();
    const bool near = glm::distance(avatar, target) < m_fDistance;
    // Runs on each update, so it also brings back an arrow that KeepOffTheHud hid last time, which
    // is then tested again. The comparison is strict: at exactly m_fDistance the arrow still
    // shows.
    if (m_goRoot) m_goRoot->SetActive(!near);
    if (near) return;
    const Handle<Camera> field = FieldCamera();
    const Handle<Camera> ui = System_CameraResizer_NGUI::GetCamera();
    if (!field || !ui) return;
    Vec3 screen = field->WorldToScreen(target);
    if (!m_bFix) {
        const Vec2 inside = ClampToScreen(screen, {Screen::Width(), Screen::Height()});
        screen.x = inside.x;
        screen.y = inside.y;
    }
    const Vec3 point = ui->ScreenToWorld(screen);
    // Set from the target anew each time, so the shift that KeepOffTheHud adds afterwards never
    // builds up from one update to the next.
    Object()->SetPosition({point.x, point.y, 0});
    // Uses the unclamped screen points, so the heading stays true to the target when the arrow
    // itself is held at the edge. An avatar at (400, 300) and a target at (500, 400) give 45
    // degrees.
    if (!m_bFix) m_fAngle = GetAngle(field->WorldToScreen(avatar), field->WorldToScreen(target));
    Object()->SetLocalEuler({0, 0, m_fAngle});
    if (m_goRader) m_goRader->SetLocalEuler({0, m_fAngle, 0});
    KeepOffTheHud();
}

// An arrow for a place steps in from the edge to the nearest spot clear of the HUD, still pointing the same way. One
// that follows an object hides until there is room, as the names over the field do: moved, it would point at nothing.
void TargetArrow::KeepOffTheHud() {
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    // All boxes are measured in the parent's space, so a shift found among them can be added
    // straight to the local position.
    const Handle<SceneObject> space = Object()->Parent();
    if (!hud || !space || !m_goRoot || !m_goRoot->IsActive()) return;
    const std::optional<Rect> drawn = Game_UI_OverHeadIcon::DrawnBoxOf(*space, *m_goRoot);
    if (!drawn) return;
    const List<Rect> pieces = Game_UI_OverHeadIcon::HudPieces(*space, Game_UI_OverHeadIcon::ePieces::NoArrowsOrBars);
    const auto clearAt = [&](Vec2 by) {
        const Rect at = Rect::FromCorners(drawn->Min() + by, drawn->Max() + by);
        // Strict comparisons let boxes touch: one that ends at x = 10 is clear of a piece that
        // starts at x = 10.
        return std::ranges::none_of(pieces, [&](const Rect& piece) {
            return at.x < piece.x + piece.width && piece.x < at.x + at.width && at.y < piece.y + piece.height &&
                   piece.y < at.y + at.height;
        });
    };
    if (clearAt(Vec2(0))) return;
    if (m_bFix) {
        m_goRoot->SetActive(false);
        return;
    }
    const Rect screen = Game_UI_OverHeadIcon::ScreenOf(*space, *hud->Object());
    const auto onScreen = [&](Vec2 by) {
        return drawn->x + by.x >= screen.x && drawn->y + by.y >= screen.y && drawn->Max().x + by.x <= screen.Max().x &&
               drawn->Max().y + by.y <= screen.Max().y;
    };
    // Built on the first call and shared by all arrows. It holds the offsets within a circle of 50
    // steps, or 400 units, without the zero offset, which has already failed by then.
    static const std::vector<Vec2> steps = [] {
        std::vector<Vec2> all;
        for (int up = -kFarthestSteps; up <= kFarthestSteps; ++up)
            for (int side = -kFarthestSteps; side <= kFarthestSteps; ++side)
                if ((up != 0 || side != 0) && up * up + side * side <= kFarthestSteps * kFarthestSteps)
                    all.emplace_back(side * kStep, up * kStep);
        // Shortest first, so the first offset that fits is the nearest. The stable sort settles
        // ties by build order: of the four 8-unit steps, (0, -8) is tried first.
        std::ranges::stable_sort(all, {}, [](Vec2 step) { return glm::length(step); });
        return all;
    }();
    // If no offset fits, the arrow stays where UpdateArrow put it, overlap and all.
    for (const Vec2& step : steps)
        if (onScreen(step) && clearAt(step)) {
            Object()->SetLocalPosition(Object()->LocalPosition() + Vec3(step, 0));
            return;
        }
}

void TargetArrow::OnDestroy() {
    if (m_goRader) Destroy(m_goRader);
}

// ---- The manager

void TargetArrowManager::OnWake() {
    // The template itself stays hidden; Init switches each copy on.
    if (m_goPrefab) m_goPrefab->SetActive(false);
}

Handle<TargetArrow> TargetArrowManager::Make() {
    const Handle<TargetArrow> arrow = Util::InstantiateInChildren<TargetArrow>(m_goPrefab, Object());
    if (arrow) m_vObjectList.Add(arrow);
    return arrow;
}

// Ids are not checked for duplicates: a second Add with the same id makes a second arrow, and
// Remove and SetActive act on both.
Handle<TargetArrow> TargetArrowManager::Add(int id, Vec3 position, float distance) {
    const Handle<TargetArrow> arrow = Make();
    if (arrow) arrow->Init(id, position, distance);
    return arrow;
}

Handle<TargetArrow> TargetArrowManager::Add(int id, Handle<SceneObject> target, float angle, float distance) {
    const Handle<TargetArrow> arrow = Make();
    if (arrow) arrow->Init(id, target, angle, distance);
    return arrow;
}

void TargetArrowManager::Remove(int id) {
    // Goes backwards so that erasing does not shift entries still to be visited. Empty handles are
    // dropped on the way: Remove(7) on 7, empty, 3, 7 leaves just 3.
    for (int i = m_vObjectList.Count() - 1; i >= 0; --i) {
        const Handle<TargetArrow> arrow = m_vObjectList[i];
        if (arrow && arrow->ID() != id) continue;
        if (arrow) Destroy(arrow->Object());
        m_vObjectList.erase(m_vObjectList.begin() + i);
    }
}

void TargetArrowManager::SetActive(int id, bool active) {
    for (const Handle<TargetArrow>& arrow : m_vObjectList)
        if (arrow && arrow->ID() == id) arrow->SetActive(active);
}

// ---- A map area's marker

void MapAreaFixedArrow::OnStart() {
    const Handle<TargetArrowManager> arrows = HudArrows();
    if (!arrows) return;
    const Vec3 forward = Object()->Forward();
    // The heading is taken once, from the marker's forward direction on the ground: (1, 0, 0)
    // gives 0 degrees and (0, 0, 1) gives 90. Turning the marker later does not turn the arrow.
    arrows->Add(m_iId, Object(), std::atan2(forward.z, forward.x) * 57.29578f, m_fDestoryDist);
}

void MapAreaFixedArrow::OnDestroy() {
    if (const Handle<TargetArrowManager> arrows = HudArrows()) arrows->Remove(m_iId);
}

void MapAreaFixedArrow::OnEnable() {
    if (m_bActiveSelf) return;
    // Set before the calls below, so that an OnEnable they might set off returns at once.
    m_bActiveSelf = true;
    if (const Handle<TargetArrowManager> arrows = HudArrows()) {
        arrows->SetActive(m_iId, true);
        Object()->SetActive(true);
    }
}

void MapAreaFixedArrow::OnDisable() {
    // While the object still counts as active, the flag and the arrow are left alone, and the next
    // OnEnable then has nothing to do.
    if (Object()->IsActive()) return;
    m_bActiveSelf = false;
    if (const Handle<TargetArrowManager> arrows = HudArrows()) {
        arrows->SetActive(m_iId, false);
        Object()->SetActive(false);
    }
}
