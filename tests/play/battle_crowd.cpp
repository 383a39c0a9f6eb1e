/*
 * Reduces what the battle shows to flat rectangles and samples them on a grid to find how much of
 * each party member is covered. Model bodies, projected through the battle camera, and gauges,
 * laid out as widgets, are both brought into the local space of the life gauge manager's object,
 * so that they can be compared. Measure gathers bodies, gauges and HUD pieces in one pass, then
 * builds for each party body and gauge the list of things that may lie over it. HiddenShare turns
 * such a list into a share and the name of the main cover, and Measure keeps the largest.
 */
#include "play/battle_crowd.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image_widget.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/ui_rect.h"
#include "engine/widgets/ui_root.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/ui/information_manager.h"

namespace BattleCrowd {

namespace {

// The squares, in design units, in which what is drawn is told apart.
constexpr float kCell = 4;

// `around` must enclose all of `parts`: HiddenShare walks its grid over it and uses it to drop
// covers that cannot touch. `owner` counts party members from 0; enemies and HUD pieces keep -1,
// which is how they are left out when only members are compared.
struct Drawn {
    std::string name;
    std::vector<Rect> parts;
    Rect around;
    float depth = 0;  // from the camera, for a body
    bool party = false;
    int owner = -1;  // the party member whose body or name this is
};

// With no parts, low and high stay at their opposite extremes, so low.x > high.x and an empty
// rectangle comes back instead of an inverted one.
Rect Around(const std::vector<Rect>& parts) {
    Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const Rect& part : parts) {
        low = glm::min(low, part.Min());
        high = glm::max(high, part.Max());
    }
    return low.x > high.x ? Rect{} : Rect::FromCorners(low, high);
}

// The comparisons are strict, so rectangles that only share an edge do not meet: one from 0 to 10
// and one starting at 10 fail on 10 < 10.
bool Meets(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Taking the least and greatest of the corners gives an upright box even for a turned widget,
// which may then be larger than the widget itself.
Rect InSpace(const UiRect& rect, const SceneObject& space) {
    Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const Vec3& corner : rect.WorldCorners()) {
        const Vec2 local(space.ToLocal(corner));
        low = glm::min(low, local);
        high = glm::max(high, local);
    }
    return Rect::FromCorners(low, high);
}

// The meshes of a model round the corners that they draw, its shadow on the ground left out.
std::vector<Rect> BodyParts(const SceneObject& body, const SceneObject& space) {
    std::vector<Rect> parts;
    const BattleHud::HudProjection toHud = BattleHud::HudProjectionNow();
    const Mat4 toLocal = space.WorldToLocal();
    for (const Handle<MeshRenderer>& part : body.GetAllInChildren<MeshRenderer>()) {
        // A mesh without corners would leave low and high at their starting extremes, so it is
        // passed over along with those not drawn.
        if (!part->IsEnabled() || !part->mesh || part->mesh->Corners().empty()) continue;
        if (part->Object()->Name() == "chara_shadow") continue;
        const Mat4& toWorld = part->Object()->LocalToWorld();
        Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        for (const Vec3& corner : part->mesh->Corners()) {
            // Each corner goes from mesh to world, through the camera's projection to the HUD, and
            // then into `space`; Vec2 drops the depth. Every mesh keeps a box of its own, so gaps
            // between the meshes do not count as body.
            const Vec2 local(toLocal * Vec4(toHud(Vec3(toWorld * Vec4(corner, 1))), 1));
            low = glm::min(low, local);
            high = glm::max(high, local);
        }
        if (std::isnan(low.x) || std::isnan(low.y) || std::isnan(high.x) || std::isnan(high.y)) continue;
        parts.push_back(Rect::FromCorners(low, high));
    }
    return parts;
}

// A gauge's name, level, bars and marks; not its balloons nor its lock-on mark, which come and go.
std::vector<Rect> GaugeParts(const Game_UI_LifeGauge_Base& gauge, const SceneObject& space) {
    std::vector<Rect> parts;
    for (const Handle<UiRect>& part : gauge.Object()->GetAllInChildren<UiRect>()) {
        if (!part->Get<Label>() && !part->Get<ImageWidget>() && !part->Get<ProgressBar>()) continue;
        if (part->Size().x <= 0 || part->Size().y <= 0) continue;
        bool passing = false;
        // Climbs from the part towards the gauge, the part itself included, since a label may sit
        // several levels below a balloon's root. The climb ends before the gauge's own object.
        for (Handle<SceneObject> at = part->Object(); at && at != gauge.Object(); at = at->Parent())
            passing |= at == gauge.m_serifObject || at == gauge.m_serif00RootObject || at == gauge.m_lockOnMark;
        if (!passing) parts.push_back(InSpace(*part, space));
    }
    return parts;
}

// Players of one room may bring companions of one name: the slot tells them apart.
std::string NameOf(const MultiPlay_BattleMemberData& member) {
    // Without battle character data the slot reads -1; a member without a player record gets its
    // bare name.
    const int slot = member.BattleCharaData ? member.BattleCharaData->posId : -1;
    const Ref<MultiPlay_CharaData> player = member.CharaData();
    return player
               ? fmt::format("{} of {} in slot {}", std::string(member.Name()), std::string(player->DispName()), slot)
               : std::string(member.Name());
}

// The share of `what` that lies outside the window or under one of `over`, and the one that covers most of it.
std::pair<float, std::string> HiddenShare(const Drawn& what, const std::vector<const Drawn*>& over,
                                          const Rect& screen) {
    // Tests the centre of each square, and counts only squares whose centre lies in one of the
    // parts, so overlapping parts count once. A single 40 by 20 part at the origin has centres at
    // x 2, 6 ... 38 and y 2, 6 ... 18, 50 squares; a cover over its left 12 units takes three
    // columns, 15 squares, for a share of 0.3.
    int cells = 0, hidden = 0;
    std::vector<int> under(over.size(), 0);
    int outside = 0;
    // Only covers whose bounds meet the target are tested square by square. `nearIndex` leads back
    // to the position in `over`, by which `under` is tallied.
    std::vector<const Drawn*> near;
    std::vector<int> nearIndex;
    for (std::size_t i = 0; i < over.size(); ++i)
        if (Meets(over[i]->around, what.around)) {
            near.push_back(over[i]);
            nearIndex.push_back(static_cast<int>(i));
        }
    for (float y = what.around.y + kCell / 2; y < what.around.Max().y; y += kCell)
        for (float x = what.around.x + kCell / 2; x < what.around.Max().x; x += kCell) {
            const Vec2 at(x, y);
            if (std::ranges::none_of(what.parts, [&](const Rect& part) { return part.Contains(at); })) continue;
            ++cells;
            bool covered = false;
            if (!screen.Contains(at)) {
                ++outside;
                covered = true;
            }
            // Every cover at this point gets its tally, even outside the window or beneath another
            // cover, so the tallies may add up to more than `hidden`, which rises once per square.
            for (std::size_t i = 0; i < near.size(); ++i)
                if (std::ranges::any_of(near[i]->parts, [&](const Rect& part) { return part.Contains(at); })) {
                    ++under[static_cast<std::size_t>(nearIndex[i])];
                    covered = true;
                }
            hidden += covered ? 1 : 0;
        }
    // Parts too small or thin to catch a centre give no squares; they count as not hidden, and the
    // division below is avoided.
    if (cells == 0) return {0.0f, ""};
    std::string most = outside > 0 ? "the window's edge" : "";
    int largest = outside;
    // The comparison is strict, so a tie goes to the window's edge first and then to the earlier
    // entry of `over`. The name stays empty when nothing is hidden.
    for (std::size_t i = 0; i < over.size(); ++i)
        if (under[i] > largest) {
            largest = under[i];
            most = over[i]->name;
        }
    return {static_cast<float>(hidden) / static_cast<float>(cells), most};
}

}  // namespace

std::optional<Sight> Measure() {
    const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst();
    const Ref<MultiPlay_BattleData> battle = stage ? stage->BattleData() : nullptr;
    const Handle<Game_BA_CameraManager> rig = Game_BA_CameraManager::GetInst();
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    if (!battle || !rig || !hud || !hud->m_lifeGaugeManager) return std::nullopt;
    const Handle<Camera> lens = rig->GetEnableCamera();
    if (!lens) return std::nullopt;
    // The common space for everything measured: bodies and widgets are converted to it, while the
    // manager's HUD pieces are used as they come.
    const SceneObject& space = *hud->m_lifeGaugeManager->Object();
    const Vec3 eye = lens->Object()->Position(), ahead = lens->Object()->Forward();

    std::vector<Drawn> bodies, names, pieces;
    int members = 0;
    for (const auto& [key, member] : battle->MemberList) {
        if (!member->IsActive() || !member->BattleObject || !member->BattleObject->IsActiveInHierarchy()) continue;
        const bool party = member->IsChara();
        // Counted before the body's parts are checked, so a member with no drawable mesh still has
        // a number. Body and gauge share that number as `owner`.
        if (party) ++members;
        const int owner = party ? members - 1 : -1;
        Drawn body{NameOf(*member), BodyParts(*member->BattleObject, space), {}, 0, party, owner};
        body.around = Around(body.parts);
        // Depth runs along the camera's view direction, not straight to the body: with the eye at
        // the origin looking along z, a body at (3, 0, 4) has depth 4, not 5.
        body.depth = glm::dot(member->BattleObject->Position() - eye, ahead);
        if (!body.parts.empty()) bodies.push_back(std::move(body));
        const Handle<Game_UI_LifeGauge_Base> gauge =
            member->BattleCharaData ? member->BattleCharaData->lifeGaugeBase : nullptr;
        if (gauge && gauge->Object()->IsActiveInHierarchy() && gauge->IsDrawn()) {
            Drawn name{"the name of " + NameOf(*member), GaugeParts(*gauge, space), {}, 0, party, owner};
            name.around = Around(name.parts);
            if (!name.parts.empty()) names.push_back(std::move(name));
        }
    }
    // A battle with no active party member gives no result, rather than a share of 0 that would
    // read as nobody hidden.
    if (members == 0) return std::nullopt;
    for (const Rect& piece : hud->m_lifeGaugeManager->HudPieces())
        pieces.push_back(
            {fmt::format("the HUD's piece at {:.0f},{:.0f}", piece.Center().x, piece.Center().y), {piece}, piece});
    if (InformationManager::IsExist())
        if (const Handle<SceneObject> strip = InformationManager::Instance()->Object()->FindChild("Strip");
            strip && strip->IsActiveInHierarchy())
            if (const Handle<SceneObject> band = strip->FindChild("Band"))
                if (const Handle<UiRect> rect = band->Get<UiRect>()) {
                    const Rect box = InSpace(*rect, space);
                    pieces.push_back({"the notice", {box}, box});
                }

    const Rect screen = UiRoot::ScreenRect();
    Sight sight{members, 0, ""};
    // The window's edge and the HUD's pieces left out: what the members cover of each other.
    const Rect everywhere{-1e6f, -1e6f, 2e6f, 2e6f};
    // Measures each target twice: against everything and the real window, then against party
    // members' things only, in a rectangle so large that nothing falls outside. Either record
    // changes only on a strictly larger share, so the first of equals stays and the texts remain
    // empty while nothing is hidden.
    const auto consider = [&](const Drawn& what, const std::vector<const Drawn*>& over) {
        if (const auto [share, by] = HiddenShare(what, over, screen); share > sight.hidden) {
            sight.hidden = share;
            sight.worst = fmt::format("{} under {}", what.name, by);
        }
        std::vector<const Drawn*> members;
        for (const Drawn* other : over)
            if (other->owner >= 0) members.push_back(other);
        if (const auto [share, by] = HiddenShare(what, members, everywhere); share > sight.amongMembers) {
            sight.amongMembers = share;
            sight.worstAmongMembers = fmt::format("{} under {}", what.name, by);
        }
    };
    for (const Drawn& body : bodies) {
        if (!body.party) continue;
        std::vector<const Drawn*> over;
        // Only bodies nearer the camera can cover this one; at equal depth neither covers the
        // other.
        for (const Drawn& other : bodies)
            if (&other != &body && other.depth < body.depth) over.push_back(&other);
        // The member's own gauge is left out, as it belongs over its body. Enemy gauges, with
        // owner -1, always count.
        for (const Drawn& name : names)
            if (name.owner != body.owner || !name.party) over.push_back(&name);
        for (const Drawn& piece : pieces) over.push_back(&piece);
        consider(body, over);
    }
    for (const Drawn& name : names) {
        if (!name.party) continue;
        std::vector<const Drawn*> over;
        // Gauges have no depth here, so two that overlap each count as covering the other. Bodies
        // are not listed, since they never count as hiding a gauge.
        for (const Drawn& other : names)
            if (&other != &name) over.push_back(&other);
        for (const Drawn& piece : pieces) over.push_back(&piece);
        consider(name, over);
    }
    return sight;
}

}  // namespace BattleCrowd
