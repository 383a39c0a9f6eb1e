#include "game/battle/presentation/hud/game_ui_life_gauge.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/base/time.h"
#include "engine/base/unicode.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/image_widget.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/ui_rect.h"
#include "engine/widgets/ui_root.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/battle_chara_info.h"
#include "game/battle/presentation/game_battle_area_base.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_escape_manager.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/battle/presentation/hud/battle_skill_chain_gauge_manager.h"
#include "game/battle/presentation/hud/battle_skill_gauge_manager.h"
#include "game/battle/presentation/hud/battle_skill_reserve_manager.h"
#include "game/battle/presentation/hud/battle_target_manager.h"
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"
#include "game/battle/presentation/hud/game_ui_skill_name.h"
#include "game/battle/presentation/hud/game_ui_strategy_manager.h"
#include "game/field/player/game_chara_base.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"

COMPONENT(Game_UI_LifeGauge_Base, Component,
          FIELDS(m_acMarkColor, m_offset3D, m_textLabel_CharaName, m_textLabel_Serif, m_textLabel_Level,
                 m_uiSprite_TurnNum, m_serifObject, m_serif00Object, m_serif00RootObject, m_lifeGauge_Fast,
                 m_lifeGauge_Log, m_lockOnMark, m_abnormalStateIcon, m_iconColor, m_weakIcon, m_waitSec_Max,
                 m_serifSec_Max, m_multiSerifSec_Max))
COMPONENT(Game_UI_LifeGauge_Manager, Component, FIELDS(m_lifeGauge_Player, m_lifeGauge_Enemy))

namespace {

constexpr const char* kStateTemplate = "Icon_Abnormal_Status";
constexpr const char* kSerifBase = "Chara_Serif_Base";
constexpr float kDeathWait = 1.5f;
// Around a gauge that is set down, so that rounding leaves it apart from what it keeps clear of.
constexpr float kPlaceGap = 1;
// Between two names and bars side by side in a row: set down a unit apart, one's level ran into the next one's mark and
// name, and a row of them read as one line of names.
constexpr float kNameGap = 10;
// The share of a gauge that a swaying body may reach into before the gauge leaves the place where it stood.
constexpr float kSwayCover = 0.12f;
// What covering its own body weighs against covering another's, where a gauge finds no place clear of both.
constexpr float kOwnBodyCost = 0.1f;
// How much further than its reach a gauge looks where no place within it is free.
constexpr float kFartherPlace = 2;
// How far to the side of its anchor a gauge may be set down where its middle leaves its own body.
constexpr float kColumnReach = 40;
// Between the top of a member's head and the lowest of its name and bar, where they stand over it.
constexpr float kOverHead = 4;
// How far the top of a head may move, as the motions breathe and bounce, before its name and bar follow it.
constexpr float kHeadSway = 3;
// How far from its anchor the top of a head is looked for.
constexpr float kHeadReach = 72;

std::string StateName(int id) {
    return "State_" + std::to_string(id);
}

}  // namespace

// --- The manager

Handle<SceneObject> Game_UI_LifeGauge_Manager::MakeLifeGauge(Ref<MultiPlay_BattleMemberData> data) {
    if (!data) return nullptr;
    const Handle<SceneObject> source = data->IsChara()   ? m_lifeGauge_Player
                                       : data->IsEnemy() ? m_lifeGauge_Enemy
                                                         : nullptr;
    if (!source) return nullptr;
    const Handle<SceneObject> copy = Instantiate(source, Object());
    copy->SetLocalScale(Vec3(1));
    copy->SetActive(true);
    if (data->IsChara()) {
        const Handle<SceneObject> turn = BattleHud::Find(copy, "Chara_Action_Turn");
        const bool leader = data->IsLeader();
        BattleHud::SetActive(turn, "Chara_Action_Turn_Lab", !leader);
        BattleHud::SetActive(turn, "Chara_Color_Mark", leader);
        BattleHud::SetActive(turn, "Chara_My_Mark", leader && data->IsOwner());
        if (leader)
            if (const Handle<SceneObject> mark = BattleHud::Find(turn, "Chara_Color_Mark"))
                if (const Handle<Sprite> sprite = mark->Get<Sprite>())
                    sprite->color = BattleHud::MarkColor(data->CharaData());
    }
    if (const Handle<Game_UI_LifeGauge_Base> gauge = copy->Get<Game_UI_LifeGauge_Base>()) gauge->SetData(data);
    return copy;
}

// Members who stand close together on the screen would have their names and bars on top of each other.
void Game_UI_LifeGauge_Manager::OnLateUpdate() {
    // Each stands first where its combatant is now, after this frame's motions and camera: placed by where it stood
    // as the frame began, under a camera that swept or cut over the opening, the names stood from 50 to 900 under the
    // heads.
    for (const Handle<SceneObject>& child : Object()->Children())
        if (const Handle<Game_UI_LifeGauge_Base> gauge = child->Get<Game_UI_LifeGauge_Base>();
            gauge && child->IsActive())
            gauge->FollowTarget();
    KeepClear();
}

void Game_UI_LifeGauge_Manager::KeepClear() {
    struct Plate {
        Handle<Game_UI_LifeGauge_Base> gauge;
        Vec2 anchor;
        Rect drawn;             // around its anchor
        Vec2 hung;              // where it hangs from its anchor before anything else is minded
        bool overHead = false;  // hung just over the top of its combatant's head
    };
    // Among the members of three or four parties the names and bars are drawn smaller: at their full size twelve of
    // them found no room over the heads and lay across the faces and bodies of the members behind.
    int partyGauges = 0;
    for (const Handle<SceneObject>& child : Object()->Children())
        if (const Handle<Game_UI_LifeGauge_Base> gauge = child->Get<Game_UI_LifeGauge_Base>();
            gauge && child->IsActive() && gauge->Target() && gauge->Target()->IsPlayerSide())
            ++partyGauges;
    const float size = partyGauges > Game_BattleArea_Base::kPartySlots ? kCrowdedSize : 1.0f;
    // Among the members of two parties or more the names stand in rows side by side, and keep a gap there. With a
    // party of its own a name rather stays over its head: kept that far from the next one, リドット's bar went 32 down
    // her head under the flower-eating jelly.
    const float sideGap = partyGauges > Game_BattleArea_Base::kPartySlots / 2 ? kNameGap : kPlaceGap;
    for (const Handle<SceneObject>& child : Object()->Children())
        if (const Handle<Game_UI_LifeGauge_Base> gauge = child->Get<Game_UI_LifeGauge_Base>();
            gauge && gauge->Target() && gauge->Target()->IsPlayerSide() && child->LocalScale().x != size)
            child->SetLocalScale(Vec3(size));
    List<Plate> plates = List<Plate>::Empty();
    struct Body {
        Handle<Game_UI_LifeGauge_Base> gauge;
        Rect box;
    };
    List<Body> bodies = List<Body>::Empty();
    for (const Handle<SceneObject>& child : Object()->Children()) {
        const Handle<Game_UI_LifeGauge_Base> gauge = child->Get<Game_UI_LifeGauge_Base>();
        if (!child->IsActive() || !gauge) continue;
        if (gauge->Target())
            for (const Rect& part : BodyOf(*gauge->Target())) bodies.Add({gauge, part});
        // A gauge at no place on the screen, as one of a member out of sight may be, and one not drawn, as while a
        // cinema hides it, are left where they are.
        const Vec2 anchor(child->LocalPosition());
        if (!gauge->IsDrawn() || std::isnan(anchor.x) || std::isnan(anchor.y)) continue;
        plates.Add({gauge, anchor, DrawnAround(*gauge, anchor), Vec2(0)});
    }
    // Each has its name and bar just over the top of its head, which a fixed height over the spine could not find for
    // every kind of model: under a tall hat it lay in the hat and was set down well above it, and over a short one it
    // stood high above the head. Nor could the node of an enemy's model: as the camera came close the cotton beast's
    // bar hung across its ears, and the jelly king's across its crown.
    for (Plate& plate : plates) {
        float top = std::numeric_limits<float>::lowest(), feet = std::numeric_limits<float>::max();
        float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
        for (const Body& body : bodies)
            if (body.gauge == plate.gauge) {
                top = std::max(top, body.box.Max().y);
                feet = std::min(feet, body.box.y);
                left = std::min(left, body.box.x);
                right = std::max(right, body.box.Max().x);
            }
        if (plate.anchor.x < left || plate.anchor.x > right || plate.drawn.height <= 0) continue;
        const float lift = top + kOverHead - (plate.anchor.y + plate.drawn.y);
        // What stands that far from its anchor is no head, such as a board or a mount; there the anchor holds. An
        // anchor on its own body, or under its feet no further than the body is tall, is under its head however far:
        // as the battle opens the camera sweeps in close over models whose bones still stand at their feet, and the
        // names stood from 50 to 900 under the heads.
        const bool underItsHead = lift > 0 && plate.anchor.y <= top && plate.anchor.y >= feet - (top - feet);
        if (std::abs(lift) > kHeadReach && !underItsHead) continue;
        std::optional<float>& kept = plate.gauge->m_headLift;
        if (!kept || std::abs(*kept - lift) > kHeadSway) kept = lift;
        plate.hung = Vec2(0, *kept);
        plate.anchor += plate.hung;
        plate.overHead = true;
    }
    // Those hung from their model's own node first, as an enemy's is: it keeps close over its model, while a member's
    // may rise over its head or step aside. Set down after the party's, a jelly's name found a member's name on its
    // place and rose up its column among the names of the party. Then the one highest on the screen first, as it is
    // the one nearest the pieces at the top.
    std::ranges::stable_sort(plates, std::ranges::greater{}, [](const Plate& plate) {
        return std::pair(static_cast<bool>(plate.gauge->m_lifeGaugeObj), plate.anchor.y);
    });
    const List<Rect> pieces = HudPieces();
    const Rect screen = UiRoot::ScreenRect();
    List<Rect> placed = List<Rect>::Empty();
    const auto overlaps = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    const auto coversAny = [&](const Rect& box, const List<Rect>& others) {
        return std::ranges::any_of(others, [&](const Rect& other) { return overlaps(box, other); });
    };
    for (const Plate& plate : plates) {
        const auto boxAt = [&](Vec2 offset) {
            return Rect::FromCorners(plate.anchor + offset + plate.drawn.Min(),
                                     plate.anchor + offset + plate.drawn.Max());
        };
        const auto padded = [&](Vec2 offset) {
            const Rect drawn = boxAt(offset);
            return Rect::FromCorners(drawn.Min() - Vec2(kPlaceGap), drawn.Max() + Vec2(kPlaceGap));
        };
        float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
        float feet = std::numeric_limits<float>::infinity(), head = std::numeric_limits<float>::lowest();
        bool mindFeet = true;
        // Nor does it rise more than its own height over its place just above the head: higher it stands over nobody,
        // or over the head of whoever stands behind, as リドット's name did two names up over リゼット's where the
        // names beside her took her place. There it lies a little way down its own head instead.
        // Nor does a gauge that hangs from its model's own node, as an enemy's does, rise more than that over the
        // node: kept clear of the archer that a cotton beast stood before to strike, its name hung some 250 over the
        // beast, and set down before the party's, with no name yet in its way, the jelly king's stood 96 over its
        // crown. There it lies on the other's body rather than leave its own.
        const bool ownNode = static_cast<bool>(plate.gauge->m_lifeGaugeObj);
        bool mindRise = plate.overHead || ownNode;
        const float rise = plate.drawn.height;
        for (const Body& body : bodies)
            if (body.gauge == plate.gauge) {
                left = std::min(left, body.box.x);
                right = std::max(right, body.box.Max().x);
                feet = std::min(feet, body.box.y);
                head = std::max(head, body.box.Max().y);
            }
        // Its own body's upper half, head and shoulders, is where its name may lie when it must lie on a body; on the
        // legs it reads as nobody's.
        const float waist = std::isinf(feet) ? feet : (feet + head) / 2;
        const auto free = [&](Vec2 offset) {
            const Rect box = padded(offset);
            const bool onScreen = box.x >= screen.x && box.y >= screen.y && box.Max().x <= screen.Max().x &&
                                  box.Max().y <= screen.Max().y;
            // It stays over or under its own combatant, reaching across the middle of it, so that it names that one:
            // set down further aside it stood over the next one's head, or drifted away from its own as the turns went.
            // Aside as far as that it clears the turn order's end over a member who stands at it.
            const float middle = (left + right) / 2;
            const bool over = std::abs(offset.x) <= kColumnReach || (middle >= box.x && middle <= box.Max().x);
            // Nor does it reach under its combatant's feet, where it would read as the name of whoever stands in
            // front: it lies on its own body rather than there, while that is free.
            const bool aboveFeet = !mindFeet || std::isinf(feet) || box.y >= feet;
            const bool nearHead = !mindRise || offset.y <= rise;
            const Rect apart =
                Rect::FromCorners(box.Min() - Vec2(sideGap - kPlaceGap, 0), box.Max() + Vec2(sideGap - kPlaceGap, 0));
            return onScreen && over && aboveFeet && nearHead && !coversAny(box, pieces) && !coversAny(apart, placed);
        };
        // A model that has a node for its gauge holds it clear of its own body; the box around a body reaches higher
        // than its outline, so it is not asked of that gauge where it hangs or above. Set down from its node onto its
        // own body it does cover it: the jelly king's name, kept clear of the chain's count, lay across the middle of
        // its body, the crown over it, and stayed there.
        List<Body> others = List<Body>::Empty();
        for (const Body& body : bodies)
            if (!ownNode || body.gauge != plate.gauge) others.Add(body);
        const auto downOnItself = [&](Vec2 offset) {
            if (!ownNode || offset.y >= 0) return false;
            const Rect box = padded(offset);
            return std::ranges::any_of(
                bodies, [&](const Body& body) { return body.gauge == plate.gauge && overlaps(box, body.box); });
        };
        const auto clear = [&](Vec2 offset) {
            const Rect box = padded(offset);
            return free(offset) && !downOnItself(offset) &&
                   std::ranges::none_of(others, [&](const Body& body) { return overlaps(box, body.box); });
        };
        // Where it must cover a body, its own is the one it covers: on another's it would read as that one's name. What
        // it covers of the others' bodies, and what of its own, weighed.
        const auto coveredApart = [&](Vec2 offset) {
            const Rect box = padded(offset);
            Vec2 area(0);
            for (const Body& body : others) {
                const Vec2 low = glm::max(box.Min(), body.box.Min()), high = glm::min(box.Max(), body.box.Max());
                if (low.x >= high.x || low.y >= high.y) continue;
                if (body.gauge != plate.gauge) {
                    area.x += (high.x - low.x) * (high.y - low.y);
                    continue;
                }
                const float upper = std::max(0.0f, high.y - std::max(low.y, waist));
                area.y += (high.x - low.x) * (upper * kOwnBodyCost + (high.y - low.y - upper));
            }
            return area;
        };
        // An enemy's name stays only while another body reaches no further into it than a breath sways: let in as far
        // as a member's may be, the cotton beast's lay some 15 units deep over the boots of the member behind it.
        const auto reachedInto = [&](Vec2 offset) {
            const Rect box = padded(offset);
            return std::ranges::any_of(others, [&](const Body& body) {
                const Vec2 reach = glm::min(box.Max(), body.box.Max()) - glm::max(box.Min(), body.box.Min());
                return std::min(reach.x, reach.y) > kHeadSway + kPlaceGap;
            });
        };
        // Where it stood it stays while another body reaches only a little way into it, as the models sway in their
        // motions: otherwise it would leap to another place and back with every breath. Set down on its own body, it
        // looks for its place again, which keeps it as high on the body as it may go.
        const auto stillGood = [&](Vec2 offset) {
            const Rect box = padded(offset);
            const Vec2 apart = coveredApart(offset);
            return free(offset) && !downOnItself(offset) && apart.y <= 0 &&
                   apart.x <= kSwayCover * box.width * box.height && !(ownNode && reachedInto(offset));
        };
        std::optional<Vec2> chosen;
        const auto choose = [&] {
            // Its own place first, then where it stood, so that it moves only when it must.
            if (clear(Vec2(0)))
                chosen = Vec2(0);
            else if (stillGood(plate.gauge->m_placeOffset))
                chosen = plate.gauge->m_placeOffset;
            else
                for (const Vec2& offset : PlaceOffsets())
                    if (clear(offset)) {
                        chosen = offset;
                        break;
                    }
            // An enemy's name with no clear place over it comes down onto the top of its own model, no further than
            // its own height, where it still names that one, rather than lie across a member who stands just behind:
            // hung from its node, the cotton beast's lay across the knees of the party's fourth, and read as hers.
            // Further down, the flower-eating jelly's bar lay across its middle.
            if (!chosen && ownNode && !std::isinf(head))
                for (const Vec2& offset : PlaceOffsets())
                    if (free(offset) && padded(offset).y >= head - rise && coveredApart(offset).x <= 0) {
                        chosen = offset;
                        break;
                    }
            // Where the bodies leave no room even there it stays over it, on whoever stands behind.
            if (!chosen && ownNode) {
                if (free(Vec2(0)) && !downOnItself(Vec2(0)))
                    chosen = Vec2(0);
                else
                    for (const Vec2& offset : PlaceOffsets())
                        if (free(offset) && !downOnItself(offset)) {
                            chosen = offset;
                            break;
                        }
            }
            // Where the bodies leave no room, the nearest free place on the upper half of its own body and on no
            // other's, as a little way down its own head under the turn order; then the free place that covers the
            // least of its own body and none of another's, within reach or that far again; then the one that covers the
            // least of them all. Where the other gauges and the HUD leave none within reach, one that far again, rather
            // than on top of another member's name.
            if (!chosen && !std::isinf(waist))
                for (const float reach : {1.0f, kFartherPlace})
                    for (const Vec2& step : PlaceOffsets()) {
                        const Vec2 offset = reach * step;
                        if (!chosen && free(offset) && padded(offset).y >= waist && coveredApart(offset).x <= 0)
                            chosen = offset;
                    }
            float least = std::numeric_limits<float>::max();
            const auto consider = [&](Vec2 offset, bool ownOnly) {
                if (!free(offset)) return;
                const Vec2 apart = coveredApart(offset);
                if (ownOnly && apart.x > 0) return;
                const float area = apart.x + apart.y;
                if (area >= least) return;
                least = area;
                chosen = offset;
            };
            for (const bool ownOnly : {true, false}) {
                if (chosen) break;
                consider(Vec2(0), ownOnly);
                consider(plate.gauge->m_placeOffset, ownOnly);
                for (const Vec2& offset : PlaceOffsets()) consider(offset, ownOnly);
                if (ownOnly && !chosen)
                    for (const Vec2& offset : PlaceOffsets()) consider(kFartherPlace * offset, ownOnly);
            }
            if (!chosen)
                for (const Vec2& offset : PlaceOffsets()) consider(kFartherPlace * offset, false);
        };
        choose();
        // Where every such place lies on another's body, a name over a head rises as far as it must to lie on none. An
        // enemy's does not: risen as far as it must it stood some 200 over its jelly, on the legs or at the heads of
        // the party behind, while a chain ran; it stays within its reach, on whoever stands there.
        if (mindRise && !ownNode && (!chosen || coveredApart(*chosen).x > 0)) {
            mindRise = false;
            chosen.reset();
            choose();
        }
        // Among the twelve members of three parties even that may leave none: there one under its feet is still
        // better than one on top of another member's name. An enemy's stays over it.
        if (!chosen && !ownNode) {
            mindFeet = false;
            choose();
        }
        const Vec2 offset = chosen.value_or(Vec2(0));
        plate.gauge->m_placeOffset = offset;
        placed.Add(boxAt(offset));
        const Handle<SceneObject> moved = plate.gauge->Object();
        moved->SetLocalPosition(Vec3(plate.anchor + offset, moved->LocalPosition().z));
        // The lock-on mark stays on the combatant while its name and bar stand aside: a member's warning beside its
        // head, and the crosshair on an enemy that the party aims at on the enemy's body, where it reads as the target.
        if (const Handle<SceneObject> mark = plate.gauge->m_lockOnMark) {
            const Handle<SceneObject> body = plate.gauge->m_bodyObj;
            if (!plate.gauge->Target()->IsPlayerSide() && body) {
                const Vec3 at = BattleHud::HudPosition(body->Position());
                mark->SetPosition(Vec3(at.x, at.y, mark->Position().z));
            } else {
                if (!plate.gauge->m_lockOnAt) plate.gauge->m_lockOnAt = mark->LocalPosition();
                mark->SetLocalPosition(*plate.gauge->m_lockOnAt - Vec3(plate.hung + offset, 0));
            }
        }
    }
}

// The places beside its anchor where a gauge may be set down, the nearest first: a step up or down counts less than
// one to the side, so that a gauge stays over or under what it names where it can.
const std::vector<Vec2>& Game_UI_LifeGauge_Manager::PlaceOffsets() {
    static const std::vector<Vec2> offsets = [] {
        std::vector<Vec2> all;
        for (int up = -kPlaceStepsUpright; up <= kPlaceStepsUpright; ++up)
            for (int side = -kPlaceStepsAside; side <= kPlaceStepsAside; ++side)
                if (up != 0 || side != 0) all.emplace_back(side * kPlaceStep, up * kPlaceStep);
        std::ranges::stable_sort(all, {},
                                 [](Vec2 offset) { return std::abs(offset.y) + kAsideCost * std::abs(offset.x); });
        return all;
    }();
    return offsets;
}

// What it draws: its name, level and bars, the turn mark, the weak element and the states while they show; not its
// frame, whose lower half is empty below the bars, with which the bars stood a good way over a head, and not the
// balloons and the lock-on mark, which come and go over the others.
Rect Game_UI_LifeGauge_Manager::DrawnAround(const Game_UI_LifeGauge_Base& gauge, Vec2 anchor) const {
    Vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const Handle<UiRect>& part : gauge.Object()->GetAllInChildren<UiRect>()) {
        if (part->Object() == gauge.Object() || part->Size().x <= 0 || part->Size().y <= 0) continue;
        bool passing = false;
        for (Handle<SceneObject> at = part->Object(); at && at != gauge.Object(); at = at->Parent())
            passing |= at == gauge.m_serifObject || at == gauge.m_serif00RootObject || at == gauge.m_lockOnMark;
        if (passing) continue;
        const Rect box = LocalBox(*part->Object());
        min = glm::min(min, box.Min());
        max = glm::max(max, box.Max());
    }
    if (min.x > max.x) return Rect{};
    return Rect::FromCorners(min - anchor, max - anchor);
}

Rect Game_UI_LifeGauge_Manager::LocalBox(const SceneObject& piece) const {
    Vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    if (const Handle<UiRect> rect = piece.Get<UiRect>())
        for (const Vec3& corner : rect->WorldCorners()) {
            const Vec2 local(Object()->ToLocal(corner));
            min = glm::min(min, local);
            max = glm::max(max, local);
        }
    return Rect::FromCorners(min, max);
}

List<Rect> Game_UI_LifeGauge_Manager::HudPieces() const {
    List<Rect> pieces = List<Rect>::Empty();
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    if (!hud) return pieces;
    List<Handle<SceneObject>> shown = List<Handle<SceneObject>>::Empty();
    const auto add = [&](const Handle<SceneObject>& piece) {
        if (piece && piece->IsActiveInHierarchy() && piece->Get<UiRect>()) shown.Add(piece);
    };
    if (hud->m_turnManager) add(hud->m_turnManager->Object());
    if (const Handle<BattleSkillChainGaugeManager> chain = hud->m_skillChainGaugeManager) {
        add(chain->GaugeObject());
        add(chain->ChainObject());
    }
    for (const Handle<Game_UI_SkillName>& banner : {hud->m_skillNameScr, hud->m_skillNameEnemyScr})
        if (banner && banner->IsShown()) add(banner->Object());
    if (hud->m_strategyManager && hud->m_strategyManager->m_mainButton)
        add(hud->m_strategyManager->m_mainButton->Object());
    if (hud->m_escapeManager) add(hud->m_escapeManager->Object());
    if (hud->m_timeScaleToggle) add(hud->m_timeScaleToggle->Object());
    if (hud->m_targetManager) add(hud->m_targetManager->Object());
    if (hud->m_skillReserveManager)
        for (const Handle<SceneObject>& entry : hud->m_skillReserveManager->Entries()) add(entry);
    if (hud->m_skillGaugeManager) add(hud->m_skillGaugeManager->Object());
    // A piece reaches as far as it draws: the captions under the buttons, such as にげる and ×2, and the targets'
    // ねらう above their panel lie outside the pieces' own frames. The targets' frame holds the backing for six
    // enemies, which grows from the right with those that stand: only what it draws covers the stage.
    const Handle<SceneObject> targets = hud->m_targetManager ? hud->m_targetManager->Object() : nullptr;
    for (const Handle<SceneObject>& piece : shown) {
        const bool asDrawn = piece == targets;
        Rect box = asDrawn ? Rect{} : LocalBox(*piece);
        for (const Handle<UiRect>& part : piece->GetAllInChildren<UiRect>())
            if (part->Get<Label>() || part->Get<ImageWidget>()) {
                const Rect drawn = LocalBox(*part->Object());
                box = asDrawn && box.width <= 0 && box.height <= 0
                          ? drawn
                          : Rect::FromCorners(glm::min(box.Min(), drawn.Min()), glm::max(box.Max(), drawn.Max()));
            }
        if (box.width > 0) pieces.Add(box);
    }
    return pieces;
}

List<Rect> Game_UI_LifeGauge_Manager::BodyOf(const BattleCharaData& target) const {
    List<Rect> parts = List<Rect>::Empty();
    if (!target.targetObj || !target.targetObj->IsActiveInHierarchy()) return parts;
    // The meshes only: an aura's sparkles and the like are drawn through and around, and a gauge may lie over them.
    // Each part is taken round the corners that it draws: the box round its bounds reached well above a hat's tip and a
    // bent body's shoulders, so that a name kept clear of it stood far over the head.
    // The cameras and this object's place are taken once for all the corners: looked up again for each, they took most
    // of a battle frame.
    const BattleHud::HudProjection toHud = BattleHud::HudProjectionNow();
    const Mat4 toLocal = Object()->WorldToLocal();
    // Nor the round shadow under the feet, faded to nothing at its edge: kept clear of the box round it, an enemy's
    // name in front found no place over the enemy and lay on the enemy itself.
    const std::string_view shadowPath = Game_Chara_Base::kShadowPath;
    const std::string_view shadow = shadowPath.substr(shadowPath.rfind('/') + 1);
    for (const Handle<MeshRenderer>& part : target.targetObj->GetAllInChildren<MeshRenderer>()) {
        if (!part->IsEnabled() || !part->mesh || part->mesh->Corners().empty()) continue;
        if (part->Object()->Name() == shadow) continue;
        const Rect box = toHud.Bounds(part->mesh->Corners(), part->Object()->LocalToWorld(), toLocal);
        if (std::isnan(box.x) || std::isnan(box.y) || std::isnan(box.width) || std::isnan(box.height)) continue;
        parts.Add(box);
    }
    return parts;
}

void Game_UI_LifeGauge_Manager::Unstack(const List<Handle<UiRect>>& gauges, float gap) {
    List<Handle<UiRect>> order = gauges;
    std::ranges::stable_sort(order, {}, [](const Handle<UiRect>& gauge) { return gauge->Object()->LocalPosition().y; });
    for (int i = 0; i < order.Count(); ++i) {
        const Handle<SceneObject> lifted = order[i]->Object();
        Vec3 at = lifted->LocalPosition();
        // A lift can bring it onto another one below it, so the search starts again until it covers none. Each lift
        // leaves it above one more of those below for good, so it ends after as many rounds as there are.
        bool moved = true;
        for (int round = 0; moved && round <= i; ++round) {
            moved = false;
            for (int j = 0; j < i; ++j) {
                const Vec3 below = order[j]->Object()->LocalPosition();
                const Vec2 reach = (order[i]->Size() + order[j]->Size()) / 2.0f;
                // Written so that a gauge at no place on the screen, as one of a member out of sight may be, covers
                // none.
                const bool covers = std::abs(at.x - below.x) < reach.x && std::abs(at.y - below.y) < reach.y + gap;
                if (!covers) continue;
                at.y = below.y + reach.y + gap;
                moved = true;
            }
        }
        lifted->SetLocalPosition(at);
    }
}

// --- One gauge

void Game_UI_LifeGauge_Base::SetData(Ref<MultiPlay_BattleMemberData> data) {
    m_member = data;
    if (!data->BattleCharaData) data->BattleCharaData = MakeRef<BattleCharaData>();
    m_targetBattleCharaData = data->BattleCharaData;
    m_targetBattleCharaData->lifeGaugeBase = Handle<Game_UI_LifeGauge_Base>(this);
    // Names come from players; they are shown as they are, never read as markup.
    if (m_textLabel_CharaName) {
        m_textLabel_CharaName->markup = false;
        m_textLabel_CharaName->text = m_targetBattleCharaData->charaName;
    }
    if (m_textLabel_Level) m_textLabel_Level->text = "Lv" + std::to_string(data->Level());
    if (data->IsEnemy()) FitName();
    m_lifeGaugeObj = m_targetBattleCharaData->GetNode_LifeGauge();
    m_bodyObj = m_targetBattleCharaData->GetNode_Body();
    if (data->IsEnemy() && m_iconColor) {
        m_iconColor->sprite = data->IsBoss() ? "enemy_mark_02" : "enemy_mark";
        m_iconColor->color =
            BattleHud::ColorAt(m_acMarkColor, ((m_targetBattleCharaData->posId % playerNum) + playerNum) % playerNum);
    }
    if (m_targetBattleCharaData->charaName == "コカトリス") m_offset3D = Vec3(0, 3, 0);
    SetDrawUI(false);
    if (m_serifObject) m_serifObject->SetActive(false);
    if (m_serif00Object) m_serif00Object->SetActive(false);
    if (m_lockOnMark) m_lockOnMark->SetActive(false);
    if (m_abnormalStateIcon) m_abnormalStateIcon->SetActive(true);
    if (m_weakIcon) m_weakIcon->Init(static_cast<EElement>(data->GetWeakElement()));
}

// An enemy's name longer than its field, as a boss's may be, takes the room that it needs at its own size, and the
// level moves along behind it, where the name was shrunk to fit the field.
void Game_UI_LifeGauge_Base::FitName() {
    const Handle<Label> name = m_textLabel_CharaName;
    if (!name || name->size.x <= 0) return;
    if (m_nameField <= 0) m_nameField = name->size.x;
    if (m_textLabel_Level && m_levelAt) m_textLabel_Level->Object()->SetLocalPosition(*m_levelAt);
    name->size.x = 0;
    const float wanted = name->TextSize().x;
    const float extra = std::max(0.0f, wanted - m_nameField);
    name->size.x = m_nameField + extra;
    if (!m_textLabel_Level || extra <= 0) return;
    const Handle<SceneObject> level = m_textLabel_Level->Object();
    if (!m_levelAt) m_levelAt = level->LocalPosition();
    level->SetLocalPosition(*m_levelAt + Vec3(extra, 0, 0));
}

void Game_UI_LifeGauge_Base::OnStart() {
    if (!m_uiSprite_TurnNum || !m_targetBattleCharaData) return;
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    if (!hud || !hud->m_turnManager) return;
    const int kind = static_cast<int>(BattleTurnIconManger::GetColorIndex(*m_targetBattleCharaData));
    m_uiSprite_TurnNum->color = BattleHud::ColorAt(hud->m_turnManager->m_acBackgroundColor, kind);
}

void Game_UI_LifeGauge_Base::OnUpdate() {
    if (!m_targetBattleCharaData || !m_targetBattleCharaData->targetObj) {
        Destroy(Object());
        return;
    }
    BattleCharaData& target = *m_targetBattleCharaData;
    SetDrawUI(target.drawFlag);
    FollowTarget();
    const float delta = Time::Delta();
    m_waitSec_Now -= delta;
    if (target.life_Now != m_life_Log) {
        m_life_Log = target.life_Now;
        m_waitSec_Now = m_waitSec_Max;
    }
    const float rate =
        target.life_Max > 0
            ? std::clamp(static_cast<float>(target.life_Now) / static_cast<float>(target.life_Max), 0.0f, 1.0f)
            : 0.0f;
    m_percent_Front = (rate + m_percent_Front) * 0.5f;
    if (m_waitSec_Now < 0) m_percent_Back = (rate + m_percent_Back) * 0.5f;
    if (m_lifeGauge_Fast) m_lifeGauge_Fast->SetValue(m_percent_Front, Notify::No);
    if (m_lifeGauge_Log) m_lifeGauge_Log->SetValue(m_percent_Back, Notify::No);
    if (m_serifObject && m_serifObject->IsActive()) {
        if (m_serifSec_Now > 0) m_serifSec_Now -= delta;
        if (m_serifSec_Now <= 0) m_serifObject->SetActive(false);
    }
    if (m_serif00RootObject && m_serif00RootObject->IsActive()) {
        if (m_serifSec00_Now > 0) m_serifSec00_Now -= delta;
        if (m_serifSec00_Now <= 0) Serif00Off();
    }
    if (target.IsDown()) StartRoutine(DeathMethod(kDeathWait));
}

void Game_UI_LifeGauge_Base::FollowTarget() {
    if (!m_targetBattleCharaData || !m_targetBattleCharaData->targetObj) return;
    BattleCharaData& target = *m_targetBattleCharaData;
    if (!m_lifeGaugeObj) m_lifeGaugeObj = target.GetNode_LifeGauge();
    // A model still being built when the gauge was made offered only its root; its body node is taken once it is there,
    // so that every gauge of a kind of model hangs at the same height above it.
    if (!m_bodyObj || m_bodyObj == target.targetObj) m_bodyObj = target.GetNode_Body();
    if (m_lifeGaugeObj)
        Object()->SetPosition(BattleHud::HudPosition(m_lifeGaugeObj->Position()));
    else if (m_bodyObj)
        Object()->SetPosition(BattleHud::HudPosition(m_bodyObj->Position() + m_offset3D));
}

Routine Game_UI_LifeGauge_Base::DeathMethod(float waitTime) {
    co_await WaitSeconds{waitTime};
    if (m_targetBattleCharaData && m_targetBattleCharaData->IsDown()) Object()->SetActive(false);
}

void Game_UI_LifeGauge_Base::SetDrawUI(bool drawFlag_Now) {
    if (drawFlag_Now == m_drawFlag_Log) return;
    m_drawFlag_Log = drawFlag_Now;
    for (const Handle<SceneObject>& child : Object()->Children()) {
        if (child == m_serifObject) continue;
        if (child == m_lockOnMark) {
            child->SetActive(m_drawFlag_Log && m_drawFlag_LockOnMark);
            continue;
        }
        if (child == m_abnormalStateIcon) {
            if (const Handle<SceneObject> icon = child->FindChild(kStateTemplate))
                icon->SetActive(m_drawFlag_Log && m_drawFlag_AbnormalStateIcon);
            continue;
        }
        if (m_weakIcon && child == m_weakIcon->Object()) continue;
        child->SetActive(m_drawFlag_Log);
    }
    m_serifSec_Now = 0;
}

void Game_UI_LifeGauge_Base::SetSerifWidth(Handle<SceneObject> line, const std::string& text) {
    if (const Handle<SceneObject> base = BattleHud::Find(line, kSerifBase))
        if (const Handle<Widget> widget = base->Get<Widget>())
            widget->SetWidth(static_cast<float>(Unicode::Length(text) * kSerifLetterWidth + kSerifPadding));
}

// The text of a balloon may be a player's; it is drawn as it is.
void Game_UI_LifeGauge_Base::SetSerif(const std::string& text) {
    if (!m_serifObject) return;
    if (m_textLabel_Serif) {
        m_textLabel_Serif->markup = false;
        m_textLabel_Serif->text = text;
    }
    SetSerifWidth(m_serifObject, text);
    m_serifObject->SetActive(true);
    m_serifSec_Now = m_serifSec_Max;
}

void Game_UI_LifeGauge_Base::SetSerif(const List<std::string>& textList) {
    if (!m_serif00Object) return;
    Serif00Off();
    m_serifSec00_Now = m_multiSerifSec_Max;
    const Handle<SceneObject> holder = m_serif00Object->Parent();
    int n = 5;
    for (const std::string& text : textList) {
        const Handle<SceneObject> line = Instantiate(m_serif00Object, holder);
        line->SetName(std::to_string(n));
        if (const Handle<Label> label = line->GetInChildren<Label>(Inactive::Include)) {
            label->markup = false;
            label->text = text;
        }
        SetSerifWidth(line, text);
        if (n <= 4)
            if (const Handle<SceneObject> base = BattleHud::Find(line, kSerifBase))
                BattleHud::SetActive(base, "fukidashi", false);
        line->SetActive(true);
        --n;
    }
    if (holder)
        if (const Handle<ChildLayout> grid = holder->Get<ChildLayout>()) grid->LayOut();
}

void Game_UI_LifeGauge_Base::Serif00Off() {
    if (!m_serif00RootObject) return;
    const std::string keep = m_serif00Object ? m_serif00Object->Name() : std::string();
    for (const Handle<SceneObject>& child : m_serif00RootObject->Children())
        if (child->Name() != keep) Destroy(child);
}

void Game_UI_LifeGauge_Base::SetSerifOff() {
    if (m_textLabel_Serif) m_textLabel_Serif->text.clear();
    if (m_serifObject) {
        SetSerifWidth(m_serifObject, "");
        m_serifObject->SetActive(false);
    }
    m_serifSec_Now = 0;
    Serif00Off();
    m_serifSec00_Now = 0;
}

void Game_UI_LifeGauge_Base::SetLockOnMark(bool drawFlag) {
    m_drawFlag_LockOnMark = drawFlag;
    if (m_lockOnMark) m_lockOnMark->SetActive(m_drawFlag_Log && drawFlag);
}

void Game_UI_LifeGauge_Base::LayOutStates() {
    if (!m_abnormalStateIcon) return;
    if (const Handle<ChildLayout> grid = m_abnormalStateIcon->Get<ChildLayout>()) {
        grid->SetEnabled(true);
        grid->LayOut();
    }
}

void Game_UI_LifeGauge_Base::SetAbnormalStateIcon(Ref<MultiPlay_BattleMemberData> member,
                                                  List<Ref<AbnormalState>> stateList) {
    if (!member || !m_abnormalStateIcon) return;
    auto removed = List<int>::Empty();
    for (const int id : m_StateIconList) {
        if (member->IsState(id)) continue;
        if (const Handle<SceneObject> icon = m_abnormalStateIcon->FindChild(StateName(id))) {
            icon->SetParent(nullptr);
            Destroy(icon);
        }
        LayOutStates();
        removed.Add(id);
    }
    for (const int id : removed) m_StateIconList.Remove(id);
    const List<Ref<AbnormalState>>& states = stateList.IsNull() ? member->GetStateList() : stateList;
    const Handle<SceneObject> source = m_abnormalStateIcon->FindChild(kStateTemplate);
    auto added = List<int>::Empty();
    for (const Ref<AbnormalState>& state : states) {
        if (!state || m_StateIconList.Contains(state->id) || added.Contains(state->id) || !source) continue;
        const Handle<SceneObject> icon = Instantiate(source, m_abnormalStateIcon);
        icon->SetName(StateName(state->id));
        if (const Handle<Sprite> sprite = icon->Get<Sprite>()) sprite->sprite = state->icon;
        icon->SetActive(true);
        LayOutStates();
        added.Add(state->id);
    }
    for (const int id : added) m_StateIconList.Add(id);
}

void Game_UI_LifeGauge_Base::SetAbnormalStateIcon(bool drawFlag, int id) {
    if (!m_abnormalStateIcon) return;
    if (drawFlag) {
        const Handle<SceneObject> source = m_abnormalStateIcon->FindChild(kStateTemplate);
        if (IsIcon(id) || !source) return;
        const Handle<SceneObject> icon = Instantiate(source, m_abnormalStateIcon);
        icon->SetName(StateName(id));
        const Ref<AbnormalState> row = MasterData::AbnormalState ? MasterData::AbnormalState->Find(id) : nullptr;
        if (const Handle<Sprite> sprite = icon->Get<Sprite>(); sprite && row) sprite->sprite = row->icon;
        icon->SetActive(true);
    } else if (const Handle<SceneObject> icon = m_abnormalStateIcon->FindChild(StateName(id))) {
        icon->SetParent(nullptr);
        Destroy(icon);
    }
    LayOutStates();
}

bool Game_UI_LifeGauge_Base::IsIcon(int id) const {
    return m_abnormalStateIcon && static_cast<bool>(m_abnormalStateIcon->FindChild(StateName(id)));
}
