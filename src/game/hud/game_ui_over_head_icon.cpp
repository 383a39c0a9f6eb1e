#include "game/hud/game_ui_over_head_icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/ui_rect.h"
#include "engine/widgets/ui_root.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/field/population/game_enemy_field_base.h"
#include "game/hud/auto_pick_ui.h"
#include "game/hud/game_ui_action_shortcut_button.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/hud/game_ui_chat_window_manager.h"
#include "game/hud/game_ui_field_launcher.h"
#include "game/hud/game_ui_ma_enemy_info.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/game_ui_ma_multi_alter_button.h"
#include "game/hud/target_arrow_manager.h"
#include "game/quests/guide_top.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/scenario/adv_ui.h"

COMPONENT(Game_UI_OverHeadIcon, Component, FIELDS(m_goEmotePrefab))

namespace {

using Parent = Game_UI_OverHeadIcon::eParent;

Handle<SceneObject> RootOf(Parent parent) {
    switch (parent) {
        case Parent::BattleArea: {
            const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
            return hud ? hud->m_overHeadRoot : nullptr;
        }
        case Parent::MapArea: {
            const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
            return hud ? hud->m_overHeadRoot : nullptr;
        }
        case Parent::ADV: {
            if (!ADVManager::IsExist()) return nullptr;
            const Handle<ADV::UIManager> ui = ADVManager::Instance()->UI();
            return ui ? ui->m_goOverHeadRoot : nullptr;
        }
    }
    return nullptr;
}

Vec3 Project(Parent parent, Vec3 world) {
    if (parent == Parent::BattleArea) {
        const Handle<Game_BA_CameraManager> camera = Game_BA_CameraManager::GetInst();
        return camera ? camera->GetNGUIScreenPos(world) : Vec3(0);
    }
    return Game_UI_MA_Manager::WorldToUi(world);
}

// What `Project` does, with the two cameras looked up once, for mapping many points: each call of `Project` finds both
// cameras and their places in the scene again. Where a camera is missing, each point goes through `Project` itself.
class Projection {
public:
    explicit Projection(Parent parent) : m_parent(parent) {
        Handle<Camera> world;
        if (parent == Parent::BattleArea) {
            const Handle<Game_BA_CameraManager> camera = Game_BA_CameraManager::GetInst();
            if (camera) world = camera->GetEnableCamera();
        } else if (const Handle<Game_MA_CameraManager> rig = Game_MA_CameraManager::GetInst()) {
            world = rig->m_cameraMain.At(0);
        } else {
            world = System_CameraResizer_3D::GetCamera();
            if (!world) world = Camera::Main();
        }
        const Handle<Camera> ui = System_CameraResizer_NGUI::GetCamera();
        if (world && ui) m_views = {world->Now(), ui->Now()};
    }

    Vec3 operator()(Vec3 world) const {
        if (!m_views) return Project(m_parent, world);
        Vec3 point = m_views->second.ScreenToWorld(m_views->first.WorldToScreen(world));
        point.z = 0;
        return point;
    }

private:
    Parent m_parent;
    std::optional<std::pair<Camera::View, Camera::View>> m_views;
};

// Named after the followed object's parent, so that a search by name finds whose mark it is.
void NameAfter(Handle<SceneObject> icon, Handle<SceneObject> followed) {
    const Handle<SceneObject> parent = followed->Parent();
    icon->SetName((parent ? parent->Name() : std::string()) + "_" + icon->Name());
}

// Room between the top of a head and the name over it.
constexpr float kOverHeadGap = 4;

// A part drawn lower than this is flat on the ground, as a shadow is.
constexpr float kFlatBody = 0.05f;

bool IsEnemyPlate(const Handle<UiRect>& plate) {
    return plate && plate->Get<Game_UI_MA_EnemyInfo>();
}

// Room left between a plate and what it keeps clear of.
constexpr float kClearGap = 2;
// Room between two plates stacked one above the other, so that their frames read as two.
constexpr float kStackGap = 4;
// The unstacking sets two plates exactly that far apart; the sums that measure it again round either way, and a plate
// that a neighbour was stacked onto read as covering it at its own height.
constexpr float kStackedApart = kStackGap - 0.01f;
// How far from its spot a plate may be set down, in steps of this many design units: about half a plate's width to
// either side, so that it still stands by what it names.
constexpr float kPlaceStep = 8;
constexpr int kPlaceSteps = 12;
// Where no place that near is clear, the search goes on this many times as far.
constexpr float kFartherPlace = 2;
// The furthest a plate is moved by the search, along either axis.
constexpr float kFarthestStep = kFartherPlace * kPlaceSteps * kPlaceStep;
// However it is moved, a plate stands over its own body's head: it still spans the head's column by this much, and
// rises at most this far above its spot, never below it, where it would lie on the body or on the ground before it.
// Further off, a name read as another's, or as nobody's.
constexpr float kOverTheHead = kPlaceStep;
constexpr float kHighestRise = 8 * kPlaceStep;
// A search's places, across and up: bit `side` of row `up`, counted from the furthest left and down.
constexpr int kPlaceSpan = 2 * kPlaceSteps + 1;
using PlaceRows = std::array<std::uint32_t, kPlaceSpan>;

// The places beside its spot where a plate may be set down, the nearest first.
const std::vector<Vec2>& PlaceOffsets() {
    static const std::vector<Vec2> offsets = [] {
        std::vector<Vec2> all;
        for (int up = -kPlaceSteps; up <= kPlaceSteps; ++up)
            for (int side = -kPlaceSteps; side <= kPlaceSteps; ++side)
                if ((up != 0 || side != 0) && up * up + side * side <= kPlaceSteps * kPlaceSteps)
                    all.emplace_back(side * kPlaceStep, up * kPlaceStep);
        std::ranges::stable_sort(all, {}, [](Vec2 offset) { return glm::length(offset); });
        return all;
    }();
    return offsets;
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect Moved(const Rect& box, Vec2 by) {
    return Rect::FromCorners(box.Min() + by, box.Max() + by);
}

bool IsUnder(Handle<SceneObject> object, const Handle<SceneObject>& ancestor) {
    for (; object && ancestor; object = object->Parent())
        if (object == ancestor) return true;
    return false;
}

// What a part draws, in its own space: a label only its letters, which a field wide enough for a long name leaves
// well short of its sides. Measured by the field, a friend's short name near the screen's side was taken as cut by the
// edge and went out of the picture.
Rect DrawnRect(const UiRect& part) {
    const Rect rect = part.LocalRect();
    const auto* label = dynamic_cast<const Label*>(&part);
    if (!label) return rect;
    const Vec2 letters = glm::min(label->TextSize(), rect.Size());
    const Vec2 fraction = PivotFraction(label->align == Pivot::None ? label->pivot : label->align);
    return {rect.x + (rect.width - letters.x) * fraction.x, rect.y + (rect.height - letters.y) * fraction.y, letters.x,
            letters.y};
}

// Around what those parts draw, in the units of `space`; none when none of them has a size.
std::optional<Rect> BoxAround(const SceneObject& space, const List<Handle<UiRect>>& parts) {
    Vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const Handle<UiRect>& part : parts) {
        if (part->Size().x <= 0 || part->Size().y <= 0) continue;
        const Rect drawn = DrawnRect(*part);
        for (const Vec2& corner :
             {drawn.Min(), Vec2(drawn.x, drawn.Max().y), drawn.Max(), Vec2(drawn.Max().x, drawn.y)}) {
            const Vec2 local(space.ToLocal(part->Object()->ToWorld(Vec3(corner, 0))));
            min = glm::min(min, local);
            max = glm::max(max, local);
        }
    }
    if (!(min.x < max.x && min.y < max.y)) return std::nullopt;
    return Rect::FromCorners(min, max);
}

// Around every shown part of a piece of the interface.
std::optional<Rect> DrawnBox(const SceneObject& space, const SceneObject& piece) {
    return BoxAround(space, piece.GetAllInChildren<UiRect>());
}

// What the field's plates keep clear of: the HUD's fixed pieces, its buttons (not those of the menu that opens over the
// field, which covers all), the whole plate of the gathering switch with its caption, the clock, the round map, the
// room's bars, the quests' guide, the guide arrows and the chat's button, each only while it shows. A plate is not
// moved for what goes with the field's characters, a talk bubble, a mark, a chat balloon or the icon of the action
// beside the avatar: a name moved aside for those is soon read as another's.
List<Rect> PlateObstacles(const SceneObject& space,
                          Game_UI_OverHeadIcon::ePieces pieces = Game_UI_OverHeadIcon::ePieces::All) {
    List<Rect> found = List<Rect>::Empty();
    const auto add = [&](const SceneObject& piece) {
        if (const std::optional<Rect> box = DrawnBox(space, piece)) found.Add(*box);
    };
    if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst()) {
        const Handle<SceneObject> menu = hud->m_launcher ? hud->m_launcher->Object()->FindChild("Menu") : nullptr;
        const Handle<SceneObject> bars =
            pieces == Game_UI_OverHeadIcon::ePieces::NoArrowsOrBars ? hud->Object()->FindChild("Players") : nullptr;
        for (const Handle<Button>& button : hud->Object()->GetAllInChildren<Button>())
            if (button->IsActiveAndEnabled() && !IsUnder(button->Object(), hud->m_overHeadRoot) &&
                !IsUnder(button->Object(), menu) && !IsUnder(button->Object(), bars) &&
                !button->Object()->GetInParents<Game_UI_ActionShortcutIcon>())
                add(*button->Object());
        // Only the switch of 自動採取 takes a touch, but a name over its caption hides both.
        for (const Handle<AutoPickUI>& pick : hud->Object()->GetAllInChildren<AutoPickUI>())
            if (pick->Object()->IsActiveInHierarchy()) add(*pick->Object());
        // The clock and the round map at the top corners, the bars of the room's players beside the clock and the
        // quests' guide scrolling by at the top, which lie over the field too though they take no touch, or little.
        for (const char* piece : {"Clock", "Radar", "Players", "GuideTop"}) {
            if (pieces == Game_UI_OverHeadIcon::ePieces::NoArrowsOrBars && std::string_view(piece) == "Players")
                continue;
            if (const Handle<SceneObject> shown = hud->Object()->FindChild(piece);
                shown && shown->IsActiveInHierarchy()) {
                // The guide's frame stays while its ticker is hidden, as all through the practice wood's lessons.
                if (const Handle<GuideTop> guide = shown->Get<GuideTop>(); guide && !guide->IsShown()) continue;
                add(*shown);
            }
        }
        // The guide arrows, which a lesson points at a jelly with: the name stands beside the arrow rather than under
        // it, still by its enemy, as the arrow's tip stops just short of the jelly.
        if (hud->m_targetArrow && pieces == Game_UI_OverHeadIcon::ePieces::All)
            for (const Handle<TargetArrow>& arrow : hud->m_targetArrow->Arrows())
                if (arrow && arrow->m_goRoot && arrow->m_goRoot->IsActiveInHierarchy()) add(*arrow->m_goRoot);
    }
    if (const Handle<Game_UI_Chat_Manager> chat = Game_UI_Chat_Manager::GetInst())
        // The chat's own button at the left edge, and the window it slides out, while they show: outside a shared
        // room the window is switched off, and its hidden tabs and field kept the names off empty ground.
        if (const Handle<Game_UI_Chat_Window_Manager> window = chat->Window())
            for (const Handle<Button>& button : window->Object()->GetAllInChildren<Button>())
                if (button->IsActiveAndEnabled()) add(*button->Object());
    return found;
}

// The whole screen in the units of `space`: the design space that the UI's root widens to the window's shape, or the
// HUD's own where it lies outside a root.
Rect ScreenIn(const SceneObject& space, const SceneObject& hud) {
    const Rect design = UiRoot::ScreenRect();
    const Handle<UiRoot> root = space.GetInParents<UiRoot>();
    const SceneObject& frame = root ? *root->Object() : hud;
    return Rect::FromCorners(Vec2(space.ToLocal(frame.ToWorld(Vec3(design.Min(), 0)))),
                             Vec2(space.ToLocal(frame.ToWorld(Vec3(design.Max(), 0)))));
}

// How far a box that `within`'s edge cuts has to move, past the nearest edge it crosses, to lie wholly outside it.
Vec2 OutOfView(const Rect& box, const Rect& within) {
    Vec2 best(0);
    float shortest = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 2; ++axis) {
        Vec2 by(0);
        if (box.Min()[axis] < within.Min()[axis])
            by[axis] = within.Min()[axis] - box.Max()[axis];
        else if (box.Max()[axis] > within.Max()[axis])
            by[axis] = within.Max()[axis] - box.Min()[axis];
        else
            continue;
        if (std::abs(by[axis]) < shortest) shortest = std::abs(by[axis]), best = by;
    }
    return best;
}

// How far a box has to move, the shortest way, to lie wholly outside `within`, wherever it lies in it.
Vec2 OffTheScreen(const Rect& box, const Rect& within) {
    const Vec2 ways[] = {{within.Min().x - box.Max().x, 0},
                         {within.Max().x - box.Min().x, 0},
                         {0, within.Min().y - box.Max().y},
                         {0, within.Max().y - box.Min().y}};
    return *std::ranges::min_element(ways, {}, [](Vec2 way) { return std::abs(way.x) + std::abs(way.y); });
}

template <typename OnScreen>
void KeepTheWayInClear(Game_UI_MA_MultiAlterButton& way, const SceneObject& space, const Rect& row,
                       const std::vector<Rect>& obstacles, const OnScreen& onScreen) {
    // Where no place over the head keeps the way in off the HUD, as for a friend beside 調合 at the screen's left,
    // the way in alone stands aside over its name, as far as the name reaches, so that it is seen and tapped whole.
    const std::optional<Rect> drawn = DrawnBox(space, *way.Object());
    if (!drawn) return;
    const Rect at = Rect::FromCorners(drawn->Min() - Vec2(kClearGap), drawn->Max() + Vec2(kClearGap));
    const auto clear = [&](Vec2 by) {
        return onScreen(Moved(*drawn, by)) &&
               std::ranges::none_of(obstacles, [&](const Rect& piece) { return Overlaps(Moved(at, by), piece); });
    };
    if (clear(Vec2(0))) return;
    const int steps = static_cast<int>(row.width / 2 / kPlaceStep);
    for (int step = 1; step <= steps; ++step)
        for (const float side : {1.0f, -1.0f}) {
            const Vec2 by(side * static_cast<float>(step) * kPlaceStep, 0);
            if (!clear(by)) continue;
            way.Object()->SetPosition(way.Object()->Position() + space.ToWorld(Vec3(by, 0)) - space.ToWorld(Vec3(0)));
            return;
        }
}

// The unstacking sees each plate's own row; a host's way into its synthesis stands above that row, and the name of a
// friend just behind the host, lifted only over the host's name, lay under the way in. Such a name, and those stacked
// on it, rise over the way in too.
void LiftOverTheWaysIn(const List<Handle<UiRect>>& plates) {
    List<Handle<UiRect>> order = plates;
    std::ranges::stable_sort(order, {}, [](const Handle<UiRect>& plate) { return plate->Object()->LocalPosition().y; });
    std::vector<std::optional<Rect>> rows, wholes;
    bool anyWay = false;
    for (const Handle<UiRect>& plate : order) {
        const Handle<SceneObject> space = plate->Object()->Parent();
        const std::optional<Rect> row = space ? BoxAround(*space, List<Handle<UiRect>>{plate}) : std::nullopt;
        std::optional<Rect> whole = row;
        const Handle<Game_UI_MA_MultiAlterButton> way = plate->Object()->GetInChildren<Game_UI_MA_MultiAlterButton>();
        if (row && way) {
            // Measured where it stands over the name, before any step aside from the HUD.
            if (way->m_home) way->Object()->SetLocalPosition(*way->m_home);
            if (const std::optional<Rect> wayIn = DrawnBox(*space, *way->Object())) {
                whole = Rect::FromCorners(glm::min(row->Min(), wayIn->Min()), glm::max(row->Max(), wayIn->Max()));
                anyWay = true;
            }
        }
        rows.push_back(row);
        wholes.push_back(whole);
    }
    if (!anyWay) return;
    for (size_t i = 0; i < order.size(); ++i) {
        if (!rows[i]) continue;
        bool moved = true;
        for (size_t round = 0; moved && round <= i; ++round) {
            moved = false;
            for (size_t j = 0; j < i; ++j) {
                if (!wholes[j]) continue;
                const Rect& below = *wholes[j];
                const Rect& row = *rows[i];
                const bool covers = row.x < below.Max().x && below.x < row.Max().x &&
                                    row.y < below.Max().y + kStackGap && below.y < row.Max().y;
                if (!covers) continue;
                const float lift = below.Max().y + kStackGap - row.y;
                if (lift <= 0) continue;
                const Vec2 by(0, lift);
                rows[i] = Moved(*rows[i], by);
                wholes[i] = Moved(*wholes[i], by);
                order[static_cast<int>(i)]->Object()->SetLocalPosition(
                    order[static_cast<int>(i)]->Object()->LocalPosition() + Vec3(by, 0));
                moved = true;
            }
        }
    }
}
}  // namespace

void Game_UI_OverHeadIcon::StalkObj::MakeIcon(Handle<SceneObject> emotePrefab) {
    if (!goStalkObj) {
        Log::Warning("goStalkObjがまだない");
        return;
    }
    const Handle<SceneObject> root = RootOf(eIconParent);
    if (!root) {
        Log::Warning("親がいない");
        return;
    }
    if (eIcon == eOverHeadIcon::EnumMax) {
        if (!scrEmote && emotePrefab) {
            const Handle<SceneObject> copy = Instantiate(emotePrefab, root);
            if (copy) {
                copy->SetLayerRecursively(root->Layer());
                scrEmote = copy->GetOrAdd<ADV::Emoticon>();
            }
        }
        if (scrEmote) {
            scrEmote->Play(eEmote);
            NameAfter(scrEmote->Object(), goStalkObj);
        }
        return;
    }
    goIcon = Resources::Instantiate(sr_strIconPath[static_cast<size_t>(eIcon)], root);
    if (!goIcon) return;
    NameAfter(goIcon, goStalkObj);
    goIcon->SetLayerRecursively(root->Layer());
}

void Game_UI_OverHeadIcon::StalkObj::DestroyIcon(bool bEmoteKill) {
    if (goIcon) Destroy(goIcon);
    goIcon = nullptr;
    if (!scrEmote) return;
    if (bEmoteKill) {
        Destroy(scrEmote->Object());
        scrEmote = nullptr;
    } else {
        scrEmote->Play(ADV::EEmoticon::eNONE);
    }
}

void Game_UI_OverHeadIcon::StalkObj::SetActive(bool active) {
    if (goIcon) goIcon->SetActive(active);
    if (scrEmote) scrEmote->Object()->SetActive(active);
}

void Game_UI_OverHeadIcon::StalkObj::Stalk() {
    if (!goStalkObj || (!goIcon && !scrEmote)) return;
    const Vec3 point = Project(eIconParent, goStalkObj->Position());
    const Vec3 offset = ePos < eOverHeadPos::EnumMax ? sr_v3OffsetPos[static_cast<size_t>(ePos)] : Vec3(0);
    if (goIcon) {
        goIcon->SetPosition(point);
        goIcon->SetLocalPosition(goIcon->LocalPosition() + offset);
        if (ePos == eOverHeadPos::CharaInfo) StandOverTheHead();
    }
    if (scrEmote) {
        const Handle<SceneObject> emote = scrEmote->Object();
        emote->SetPosition(point);
        emote->SetLocalPosition(emote->LocalPosition() + offset + Vec3(0, kEmoteLift, 0));
    }
}

void Game_UI_OverHeadIcon::StalkObj::StandOverTheHead() {
    // The head node is where the head sits on the neck: the face, the hair and a hat rise above it, by more or less
    // with each model, and a name a few units over the node lay across the face with the hair showing through it.
    const Handle<SceneObject> space = goIcon->Parent();
    if (!space) return;
    const Projection project(eIconParent);
    const Mat4 toSpace = space->WorldToLocal();
    float top = std::numeric_limits<float>::lowest();
    for (const Handle<MeshRenderer>& part : goStalkObj->GetAllInChildren<MeshRenderer>()) {
        if (!part->IsEnabled() || !part->mesh) continue;
        const Mat4& toWorld = part->Object()->LocalToWorld();
        for (const Vec3& corner : part->mesh->Corners())
            top = std::max(top, Vec3(toSpace * Vec4(project(Vec3(toWorld * Vec4(corner, 1))), 1)).y);
    }
    const std::optional<Rect> drawn = DrawnBox(*space, *goIcon);
    if (!drawn || top == std::numeric_limits<float>::lowest() || std::isnan(top)) return;
    const float lift = top + kOverHeadGap - drawn->y;
    if (lift > 0) goIcon->SetLocalPosition(goIcon->LocalPosition() + Vec3(0, lift, 0));
}

Handle<SceneObject> Game_UI_OverHeadIcon::SetObj(bool bAdd, Handle<SceneObject> obj, eOverHeadPos pos,
                                                 eOverHeadIcon icon, eParent) {
    if (!bAdd) {
        RemoveObj(obj, pos);
        return nullptr;
    }
    if (icon == eOverHeadIcon::EnumMax) return nullptr;
    // Every field mark lies on the map area's layer.
    return AddObj(obj, pos, icon, eParent::MapArea);
}

Handle<SceneObject> Game_UI_OverHeadIcon::SetObj(bool bAdd, Handle<SceneObject> obj, eOverHeadPos pos,
                                                 ADV::EEmoticon emote, eParent parent) {
    if (!bAdd) {
        RemoveObj(obj, pos);
        return nullptr;
    }
    return AddObj(obj, pos, emote, parent);
}

List<Rect> Game_UI_OverHeadIcon::HudPieces(const SceneObject& space, ePieces pieces) {
    return PlateObstacles(space, pieces);
}

std::optional<Rect> Game_UI_OverHeadIcon::DrawnBoxOf(const SceneObject& space, const SceneObject& piece) {
    return DrawnBox(space, piece);
}

Rect Game_UI_OverHeadIcon::ScreenOf(const SceneObject& space, const SceneObject& hud) {
    return ScreenIn(space, hud);
}

List<Rect> Game_UI_OverHeadIcon::PlayerPlates(const SceneObject& space, const Handle<SceneObject>& except) const {
    List<Rect> plates = List<Rect>::Empty();
    for (const StalkObj& entry : m_clsStalkObjList)
        if (entry.eIcon == eOverHeadIcon::PlayerInfo && entry.goStalkObj && entry.goIcon &&
            entry.goIcon->IsActiveInHierarchy() && !IsUnder(entry.goStalkObj, except))
            if (const std::optional<Rect> box = DrawnBox(space, *entry.goIcon)) plates.Add(*box);
    return plates;
}

Game_UI_OverHeadIcon::StalkObj* Game_UI_OverHeadIcon::Find(Handle<SceneObject> obj, eOverHeadPos pos) {
    for (StalkObj& entry : m_clsStalkObjList)
        if (entry.goStalkObj == obj && entry.ePos == pos) return &entry;
    return nullptr;
}

Game_UI_OverHeadIcon::StalkObj& Game_UI_OverHeadIcon::Add(Handle<SceneObject> obj, eOverHeadPos pos, eParent parent) {
    m_clsStalkObjList.push_back(StalkObj{.goStalkObj = obj, .ePos = pos, .eIconParent = parent});
    return m_clsStalkObjList.back();
}

Handle<SceneObject> Game_UI_OverHeadIcon::AddObj(Handle<SceneObject> obj, eOverHeadPos pos, eOverHeadIcon icon,
                                                 eParent parent) {
    StalkObj* entry = Find(obj, pos);
    if (entry)
        entry->DestroyIcon(false);
    else
        entry = &Add(obj, pos, parent);
    entry->eIcon = icon;
    entry->eEmote = ADV::EEmoticon::eNONE;
    entry->MakeIcon(m_goEmotePrefab);
    return entry->goIcon;
}

Handle<SceneObject> Game_UI_OverHeadIcon::AddObj(Handle<SceneObject> obj, eOverHeadPos pos, ADV::EEmoticon emote,
                                                 eParent parent) {
    StalkObj* entry = Find(obj, pos);
    if (entry)
        entry->DestroyIcon(false);
    else
        entry = &Add(obj, pos, parent);
    entry->eIcon = eOverHeadIcon::EnumMax;
    entry->eEmote = emote;
    entry->MakeIcon(m_goEmotePrefab);
    return entry->goIcon;
}

template <typename Match>
void Game_UI_OverHeadIcon::RemoveWhere(Match match) {
    // Collected first, so that a removal never walks a list that it changes.
    std::vector<StalkObj> removed;
    std::vector<StalkObj> kept;
    for (StalkObj& entry : m_clsStalkObjList) (!entry.goStalkObj || match(entry) ? removed : kept).push_back(entry);
    if (removed.empty()) return;
    m_clsStalkObjList = std::move(kept);
    for (StalkObj& entry : removed) entry.DestroyIcon(true);
}

void Game_UI_OverHeadIcon::RemoveObj(Handle<SceneObject> obj, eOverHeadPos pos) {
    RemoveWhere([&](const StalkObj& entry) {
        return entry.goStalkObj == obj && (pos == eOverHeadPos::EnumMax || entry.ePos == pos);
    });
}

void Game_UI_OverHeadIcon::RemoveObj(eParent parent) {
    RemoveWhere([&](const StalkObj& entry) { return entry.eIconParent == parent; });
}

void Game_UI_OverHeadIcon::SetActiveIcon(bool bActive, Handle<SceneObject> obj, eOverHeadPos pos) {
    for (StalkObj& entry : m_clsStalkObjList)
        if (entry.goStalkObj == obj && (pos == eOverHeadPos::EnumMax || entry.ePos == pos)) entry.SetActive(bActive);
}

void Game_UI_OverHeadIcon::OnLateUpdate() {
    List<Handle<UiRect>> plates = List<Handle<UiRect>>::Empty();
    for (StalkObj& entry : m_clsStalkObjList) {
        if (!entry.goStalkObj) continue;
        entry.Stalk();
        const bool plate = entry.eIcon == eOverHeadIcon::PlayerInfo || entry.eIcon == eOverHeadIcon::EnemyInfo;
        if (plate && entry.goIcon && entry.goIcon->IsActive())
            if (const Handle<UiRect> rect = entry.goIcon->Get<UiRect>()) plates.Add(rect);
    }
    // Players or enemies who stand one behind the other or side by side would have their names on top of each other,
    // as battle members would their gauges.
    List<float> spots = List<float>::Empty();
    for (const Handle<UiRect>& plate : plates) spots.Add(plate->Object()->LocalPosition().y);
    Game_UI_LifeGauge_Manager::Unstack(plates, kStackGap);
    LiftOverTheWaysIn(plates);
    List<Spot> lifted = List<Spot>::Empty();
    for (int index = 0; index < plates.Count(); ++index)
        lifted.Add({plates[index], plates[index]->Object()->LocalPosition().y - spots[index]});
    KeepPlatesClear(plates, FieldBodies(), lifted);
    // The way into a player's co-op synthesis stands above its plate, where a neighbour's plate may be pushed or made
    // later: that plate is drawn in front of the others.
    for (StalkObj& entry : m_clsStalkObjList)
        if (entry.eIcon == eOverHeadIcon::PlayerInfo && entry.goIcon && entry.goIcon->IsActive() &&
            entry.goIcon->GetInChildren<Game_UI_MA_MultiAlterButton>() && entry.goIcon->Parent())
            entry.goIcon->SetSiblingIndex(entry.goIcon->Parent()->ChildCount() - 1);
    RemoveWhere([](const StalkObj&) { return false; });
}

// Around the meshes of a character or an enemy as the field draws them, in the units of `space`; none where it draws
// nothing.
std::optional<Rect> Game_UI_OverHeadIcon::BodyBox(const SceneObject& space, const SceneObject& body) {
    Vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const Handle<MeshRenderer>& part : body.GetAllInChildren<MeshRenderer>()) {
        const Bounds bounds = part->WorldBounds();
        // A shadow on the ground is no body.
        if (!part->IsEnabled() || bounds.isEmpty || bounds.Size().y < kFlatBody) continue;
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 at((corner & 1) ? bounds.max.x : bounds.min.x, (corner & 2) ? bounds.max.y : bounds.min.y,
                          (corner & 4) ? bounds.max.z : bounds.min.z);
            const Vec2 local(space.ToLocal(Game_UI_MA_Manager::WorldToUi(at)));
            min = glm::min(min, local);
            max = glm::max(max, local);
        }
    }
    if (min.x < max.x && min.y < max.y) return Rect::FromCorners(min, max);
    return std::nullopt;
}

// Where the field draws each enemy whose plate is shown, and the avatar: one enemy's name over another's body, as over
// a jelly behind the one it names, reads as that one's, and one across the avatar's head, of a jelly a little way
// behind it, hides the head and reads as the player's own.
List<Game_UI_OverHeadIcon::Body> Game_UI_OverHeadIcon::FieldBodies() const {
    List<Body> bodies = List<Body>::Empty();
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    if (!hud || !hud->m_overHeadRoot) return bodies;
    const SceneObject& space = *hud->m_overHeadRoot;
    for (const StalkObj& entry : m_clsStalkObjList) {
        if (entry.eIcon != eOverHeadIcon::EnemyInfo || entry.eIconParent != eParent::MapArea || !entry.goStalkObj ||
            !entry.goIcon || !entry.goIcon->IsActive())
            continue;
        const Handle<UiRect> plate = entry.goIcon->Get<UiRect>();
        const Handle<Game_Enemy_FieldBase> enemy = entry.goStalkObj->GetInParents<Game_Enemy_FieldBase>();
        if (!plate || !enemy) continue;
        if (const std::optional<Rect> box = BodyBox(space, *enemy->Object())) bodies.Add({*box, plate});
    }
    if (bodies.empty()) return bodies;
    if (const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
        avatar && avatar->Object()->IsActiveInHierarchy())
        if (const std::optional<Rect> box = BodyBox(space, *avatar->Object())) bodies.Add({*box, nullptr});
    return bodies;
}

void Game_UI_OverHeadIcon::KeepPlatesClear(List<Handle<UiRect>> plates, const List<Body>& bodies,
                                           const List<Spot>& lifted) {
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    if (plates.empty() || !hud || !hud->m_overHeadRoot) return;
    const SceneObject& space = *hud->m_overHeadRoot;
    const Rect screen = ScreenIn(space, *hud->Object());
    const List<Rect> obstacles = PlateObstacles(space);
    const auto onScreen = [&](const Rect& at) {
        return at.x >= screen.x && at.y >= screen.y && at.Max().x <= screen.Max().x && at.Max().y <= screen.Max().y;
    };
    // The nearest first, lowest on the screen under the field's camera: it keeps its place, and those behind give way.
    std::ranges::stable_sort(plates, {},
                             [](const Handle<UiRect>& plate) { return plate->Object()->LocalPosition().y; });
    // Each plate's own row, as the unstacking reads it. A plate set down elsewhere keeps off those still to come as
    // well as those placed before it: one that stays at its spot is not moved again for a plate that came onto it.
    std::vector<std::optional<Rect>> rows;
    for (const Handle<UiRect>& plate : plates) rows.push_back(BoxAround(space, List<Handle<UiRect>>{plate}));
    List<Rect> placed = List<Rect>::Empty();
    for (int index = 0; index < plates.Count(); ++index) {
        const Handle<UiRect>& plate = plates[index];
        const Handle<SceneObject> object = plate->Object();
        const std::optional<Rect>& drawn = rows[static_cast<size_t>(index)];
        if (!drawn) continue;
        const Rect box = Rect::FromCorners(drawn->Min() - Vec2(kClearGap), drawn->Max() + Vec2(kClearGap));
        // One whose enemy or player is out of sight stays with it.
        if (!Overlaps(box, screen)) continue;
        // The whole plate, a boss's crown above its row too, is kept on the screen, where its text would be cut.
        const Rect whole = DrawnBox(space, *object).value_or(*drawn);
        const Rect shown = Rect::FromCorners(glm::min(whole.Min(), box.Min()), glm::max(whole.Max(), box.Max()));
        // The HUD's pieces are kept off its row, and off the way into a friend's co-op synthesis above it while that
        // shows: the way in lay under the button of 調合 beside it, which took the taps meant for it.
        Rect kept = box;
        const Handle<Game_UI_MA_MultiAlterButton> way = object->GetInChildren<Game_UI_MA_MultiAlterButton>();
        if (way) {
            if (!way->m_home)
                way->m_home = way->Object()->LocalPosition();
            else
                way->Object()->SetLocalPosition(*way->m_home);
        }
        if (way)
            if (const std::optional<Rect> wayIn = DrawnBox(space, *way->Object()))
                kept = Rect::FromCorners(glm::min(wayIn->Min() - Vec2(kClearGap), box.Min()),
                                         glm::max(wayIn->Max() + Vec2(kClearGap), box.Max()));
        // A search tries hundreds of places, each against everything in the way: thirty enemies' plates asking each
        // place of every plate and body took most of a field frame. A piece overlaps a plate moved by a step where it
        // does across and up, and each depends on that axis's step alone: what a piece rules out is worked out for the
        // steps of each axis, and of what lies beyond the search's reach nothing is asked.
        const float margin = kFarthestStep + kStackGap + 1;
        const Rect reach = Rect::FromCorners(shown.Min() - Vec2(margin), shown.Max() + Vec2(margin));
        std::vector<Rect> nearObstacles, nearBodies, nearPlates;
        std::vector<Handle<UiRect>> bodyPlates;
        for (const Rect& piece : obstacles)
            if (Overlaps(piece, reach)) nearObstacles.push_back(piece);
        // Of its own body only what lies under its spot is kept clear of. The box round a body reaches a little over
        // the head's outline, past the bottom of the name at its spot: kept off all of it, a name moved off the jelly
        // behind could not step aside at its own height and climbed over the other's name, far above its own jelly.
        if (IsEnemyPlate(plate))
            for (const Body& body : bodies) {
                Rect part = body.box;
                if (body.plate == plate)
                    part = Rect::FromCorners(part.Min(), Vec2(part.Max().x, std::min(part.Max().y, box.y)));
                if (part.height > 0 && Overlaps(part, reach))
                    nearBodies.push_back(part), bodyPlates.push_back(body.plate);
            }
        for (const Rect& other : placed)
            if (Overlaps(other, reach)) nearPlates.push_back(other);
        for (auto later = rows.begin() + index + 1; later != rows.end(); ++later)
            if (*later && Overlaps(**later, reach)) nearPlates.push_back(**later);
        const auto clearOfTheHud = [&](const Vec2 step) {
            return onScreen(Moved(shown, step)) && std::ranges::none_of(nearObstacles, [&](const Rect& piece) {
                       return Overlaps(Moved(kept, step), piece);
                   });
        };
        // The unstacking has already set plates clear of each other: only one under the HUD or off the screen's edge,
        // or an enemy's over another enemy's body or the avatar's, moves, and then to a place where it covers no plate
        // set down before it either. At its spot a plate stands over its own enemy's head, which the box round the body
        // takes in; set down elsewhere, never lower, it keeps off what of its own enemy's body lies under that spot as
        // well.
        const auto overAnEnemy = [&](const Rect& at, bool ownToo) {
            for (size_t body = 0; body < nearBodies.size(); ++body)
                if ((ownToo || bodyPlates[body] != plate) && Overlaps(at, nearBodies[body])) return true;
            return false;
        };
        // Kept clear of the plates, a plate keeps its gap round its row.
        const auto apartAt = [&](Vec2 step) {
            const Rect at = Moved(*drawn, step);
            return Rect::FromCorners(at.Min() - Vec2(kStackedApart), at.Max() + Vec2(kStackedApart));
        };
        const auto boxAt = [&](Vec2 step) { return Moved(box, step); };
        const auto wholeAt = [&](Vec2 step) { return Moved(kept, step); };
        // The places of a search at `scale` that the pieces rule out, the plate moved as `movedBy` moves it.
        const auto ruledOut = [&](float scale, PlaceRows& out, const std::vector<Rect>& pieces, const auto& movedBy) {
            const float stepSize = scale * kPlaceStep;
            const Rect still = movedBy(Vec2(0));
            // The steps along an axis, from the furthest back, at which the moved plate overlaps the piece: from the
            // first where it reaches past the piece's near side to the first where it starts beyond its far side.
            // Each holds from some step on, which is guessed and then made sure of.
            const auto along = [&](int axis, const Rect& piece) {
                const auto moved = [&](int step) {
                    Vec2 by(0);
                    by[axis] = scale * (static_cast<float>(step - kPlaceSteps) * kPlaceStep);
                    return movedBy(by);
                };
                const float nearSide = piece.Min()[axis], farSide = piece.Max()[axis];
                const auto reachesPast = [&](int step) {
                    const Rect at = moved(step);
                    return nearSide < at.Min()[axis] + at.Size()[axis];
                };
                const auto beyond = [&](int step) { return !(moved(step).Min()[axis] < farSide); };
                const auto firstWhere = [](float guess, const auto& holds) {
                    int step = static_cast<int>(std::clamp(guess, 0.0f, static_cast<float>(kPlaceSpan)));
                    while (step > 0 && holds(step - 1)) --step;
                    while (step < kPlaceSpan && !holds(step)) ++step;
                    return step;
                };
                const int first = firstWhere((nearSide - still.Max()[axis]) / stepSize + kPlaceSteps, reachesPast);
                const int end = firstWhere((farSide - still.Min()[axis]) / stepSize + kPlaceSteps, beyond);
                return first < end ? ((1u << end) - 1) & ~((1u << first) - 1) : 0u;
            };
            for (const Rect& piece : pieces) {
                const std::uint32_t up = along(1, piece);
                if (!up) continue;
                const std::uint32_t across = along(0, piece);
                for (int row = 0; row < kPlaceSpan; ++row)
                    if (up >> row & 1) out[static_cast<size_t>(row)] |= across;
            }
        };
        std::array<std::optional<PlaceRows>, 2> inTheWay;
        std::optional<PlaceRows> unread;
        const auto fits = [&](const PlaceRows& ruled, Vec2 step) {
            const auto side = static_cast<int>(std::lround(step.x / kPlaceStep)) + kPlaceSteps;
            const auto up = static_cast<size_t>(std::lround(step.y / kPlaceStep) + kPlaceSteps);
            return !(ruled[up] >> side & 1);
        };
        const auto clear = [&](float scale, Vec2 step) {
            std::optional<PlaceRows>& ruled = inTheWay[scale == 1 ? 0 : 1];
            if (!ruled) {
                ruled.emplace();
                ruledOut(scale, *ruled, nearObstacles, wholeAt);
                ruledOut(scale, *ruled, nearBodies, boxAt);
                ruledOut(scale, *ruled, nearPlates, apartAt);
            }
            return onScreen(Moved(shown, scale * step)) && fits(*ruled, step);
        };
        // Read whole, it lies over no enemy's body and no other name: set down on the name of a jelly beside its own,
        // near the screen's top where there was no room to rise over that one, the two read as one line of letters.
        const auto readWhole = [&](float scale, Vec2 step) {
            if (!unread) {
                ruledOut(scale, unread.emplace(), nearBodies, boxAt);
                ruledOut(scale, *unread, nearPlates, apartAt);
            }
            return onScreen(Moved(shown, scale * step)) && fits(*unread, step);
        };
        // The head's column, where Stalk set the plate down. A plate that the unstacking lifted over a neighbour's
        // may come down again as far as its own spot over the head: lifted under the quests' guide, a friend's name
        // beside another's had no place over its head and went out of the picture, though it could step aside at its
        // own height.
        const float headX = object->LocalPosition().x;
        float lowest = 0;
        for (const Spot& spot : lifted)
            if (spot.plate == plate) lowest = -std::max(spot.lift, 0.0f);
        const auto inItsColumn = [&](Vec2 by, float floor) {
            const Rect at = Moved(*drawn, by);
            return by.y >= floor && by.y <= kHighestRise && at.Min().x + kOverTheHead <= headX &&
                   headX <= at.Max().x - kOverTheHead;
        };
        const auto overItsHead = [&](Vec2 by) { return inItsColumn(by, lowest); };
        // A friend's name may come down over its own head, as far as it may rise: the face it covers is the one it
        // names.
        const auto byItsHead = [&](Vec2 by) { return inItsColumn(by, lowest - kHighestRise); };
        Vec2 offset(0);
        if (!clearOfTheHud(offset) || overAnEnemy(box, false)) {
            // The top of the head, just under the name at its spot.
            const Vec2 head(headX, drawn->y + lowest);
            const bool headShows =
                head.x > screen.x && head.x < screen.Max().x && head.y > screen.y && head.y < screen.Max().y &&
                std::ranges::none_of(
                    nearObstacles,
                    [&](const Rect& piece) {
                        return piece.x < head.x && head.x < piece.Max().x && piece.y < head.y && head.y < piece.Max().y;
                    });
            // The nearest place over its head clear of everything; where there is none near it, as in a corner of
            // the screen or behind a button at its edge, one a little further off; then one where it is at least read
            // whole and off its enemy. A name under its enemy, on the ground before it or on the avatar's head, reads
            // as another's, and one beside it as nobody's: every place is over the head, or for a friend's name at
            // last on it.
            const auto search = [&](float scale, const auto& test, const auto& place) -> std::optional<Vec2> {
                for (const Vec2& step : PlaceOffsets())
                    if (place(scale * step) && test(scale, step)) return scale * step;
                return std::nullopt;
            };
            std::optional<Vec2> found = search(1, clear, overItsHead);
            if (!found) found = search(kFartherPlace, clear, overItsHead);
            // Where no place keeps the way into a host's synthesis off the HUD with the name, the name alone is set
            // down clear of it, and the way in finds its own place over it: kept to both, a host's name beside 調合
            // at the screen's left went out of the picture, though it could step aside.
            if (!found && way && kept != box) {
                kept = box;
                inTheWay = {};
                found = clearOfTheHud(Vec2(0)) && !overAnEnemy(box, false) ? std::optional<Vec2>(Vec2(0))
                                                                           : search(1, clear, overItsHead);
                if (!found) found = search(kFartherPlace, clear, overItsHead);
            }
            // A plate read whole at its spot and over no other enemy is not moved only to keep off the HUD's pieces.
            if (!found && (overAnEnemy(box, false) || !onScreen(shown)))
                found = search(kFartherPlace, readWhole, overItsHead);
            // A friend whose head shows keeps its name by it, the nearest place down over the head that is clear:
            // out of the picture, as under the ticker at the screen's top, the friend read as one without a name.
            if (!found && !IsEnemyPlate(plate) && headShows) found = search(1, clear, byItsHead);
            if (!found && !IsEnemyPlate(plate) && headShows) found = search(kFartherPlace, clear, byItsHead);
            // Failing all, one that the edge would cut goes out of the picture with its body rather than stand in it
            // without.
            if (found)
                offset = *found;
            else if (!onScreen(shown))
                offset = OutOfView(shown, screen);
            // Nor is a name left in the picture under a piece of the HUD, as a jelly's beside the room's bars or
            // 調合: the bars' ground is see-through and a button covers only part of it, and what showed of the name
            // read as written over them. It goes out of the picture until there is room for it. The way into a
            // friend's synthesis above the name finds its own place below.
            const Rect at = Moved(*drawn, offset);
            if (onScreen(Moved(shown, offset)) &&
                std::ranges::any_of(nearObstacles, [&](const Rect& piece) { return Overlaps(at, piece); }))
                offset = OffTheScreen(shown, screen);
        }
        placed.Add(Moved(*drawn, offset));
        if (offset != Vec2(0)) object->SetLocalPosition(object->LocalPosition() + Vec3(offset, 0));
        if (way) KeepTheWayInClear(*way, space, *drawn, nearObstacles, onScreen);
    }
}
