#include "game/battle/presentation/game_ui_ba_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/animation/clip_player.h"
#include "engine/animation/tween.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/ui_rect.h"
#include "engine/widgets/ui_root.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_state.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/battle/presentation/battle_result_manager.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/hud/battle_escape_manager.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/battle/presentation/hud/battle_item_manager.h"
#include "game/battle/presentation/hud/battle_reaction_manager.h"
#include "game/battle/presentation/hud/battle_skill_chain_gauge_manager.h"
#include "game/battle/presentation/hud/battle_skill_gauge_manager.h"
#include "game/battle/presentation/hud/battle_skill_reserve_manager.h"
#include "game/battle/presentation/hud/battle_target_manager.h"
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/battle/presentation/hud/game_ui_skill_name.h"
#include "game/battle/presentation/hud/game_ui_strategy_manager.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(Game_UI_BA_Manager, Component,
          FIELDS(m_lifeGaugeManager, m_damageNumSpawner, m_skillNameScr, m_skillNameEnemyScr, m_pursuitScr,
                 m_duplicateScr, m_wdrawScr, m_shinshikiScr, m_resultManager, m_overHeadRoot, SkillGaugeRoot,
                 m_zoneRoot, m_timeScaleToggle))
COMPONENT(DamageNumber, Component, METHODS(OnFinished))
COMPONENT(Game_UI_DamageNumber, Component, FIELDS(m_sNumber, m_sShadow), METHODS(OnFinished))
COMPONENT(Game_UI_DamageNumber_Spawner, Component, FIELDS(m_goPrefab, m_goPrefabRecov))
COMPONENT(Game_UI_RecoveryNumber, Game_UI_DamageNumber, METHODS(OnFinished))

namespace {

// The end colour and the start colour of the value label's tween, for elements 1 to 6.
constexpr std::array<std::pair<uint32_t, uint32_t>, 6> kElementColors = {{
    {0xD22525, 0xD26C6C},  // fire
    {0x1D75DB, 0x84ADDD},  // water
    {0x287E3A, 0x74BC83},  // wind
    {0x7E602A, 0xB89D6D},  // earth
    {0xF9F42C, 0xF6EB94},  // light
    {0x9043D4, 0xC68BF9},  // dark
}};

struct DamageTemplate {
    const char* path;
    const char* label;
    const char* weak;
};

constexpr DamageTemplate kNormal = {Game_UI_BA_Manager::kDamageNum, "UI_BA_Damage_Num_Tween/UI_BA_Damage_Num_Lab",
                                    "UI_BA_Damage_Num_Tween/UI_BA_Damage_Weak"};
constexpr DamageTemplate kCritical = {Game_UI_BA_Manager::kDamageCritical,
                                      "UI_BA_Damage_Critical_Num_Tween/UI_BA_Damage_Critical_Num_Lab",
                                      "UI_BA_Damage_Critical_Num_Tween/UI_BA_Damage_Weak"};

void SetLabel(Handle<SceneObject> root, std::string_view name, const std::string& text) {
    if (const Handle<SceneObject> found = root->FindDescendant(name))
        if (const Handle<Label> label = found->Get<Label>()) label->text = text;
}

// Between a number and the life gauge that it was moved below.
constexpr float kBelowGaugeGap = 4;

// Where a number is drawn over the whole of its jump, in its own frame: its labels as they start, and as far up as the
// jump takes them. Empty for a number with nothing to draw.
Rect JumpReach(const SceneObject& number) {
    const Handle<PositionTween> jump = number.GetInChildren<PositionTween>(Inactive::Include);
    const auto jumps = [&](const SceneObject& part) {
        for (const SceneObject* at = &part; jump && at; at = at->Parent().Get())
            if (at == jump->Object().Get()) return true;
        return false;
    };
    // Only what rides on the jump is taken back to its start and along its travel: what stands still beside it, as
    // the number's own panel, reaches the same place in every frame, so the reach does not grow as the jump rises.
    const Vec2 back = jump ? Vec2(jump->from) - Vec2(jump->Object()->LocalPosition()) : Vec2(0);
    const Vec2 travel = jump ? Vec2(jump->to) - Vec2(jump->from) : Vec2(0);
    Vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const Handle<UiRect>& rect : number.GetAllInChildren<UiRect>()) {
        const bool riding = jumps(*rect->Object());
        for (const Vec3& corner : rect->WorldCorners()) {
            const Vec2 local(number.ToLocal(corner));
            min = glm::min(min, riding ? local + back + glm::min(travel, Vec2(0)) : local);
            max = glm::max(max, riding ? local + back + glm::max(travel, Vec2(0)) : local);
        }
    }
    if (min.x > max.x) return {};
    return Rect::FromCorners(min, max);
}

// The height at which a number moved only downwards, or only upwards, covers no gauge. Each move leaves it past one
// more gauge for good, so it ends after as many rounds as there are gauges.
float MovedOffGauges(Vec2 at, const Rect& reach, const List<Rect>& gauges, bool down) {
    for (int round = 0; round <= gauges.Count(); ++round) {
        bool moved = false;
        for (const Rect& gauge : gauges) {
            const Vec2 low = at + reach.Min(), high = at + reach.Max();
            if (!(low.x < gauge.Max().x && gauge.x < high.x && low.y < gauge.Max().y && gauge.y < high.y)) continue;
            at.y = down ? gauge.y - kBelowGaugeGap - reach.Max().y : gauge.Max().y + kBelowGaugeGap - reach.Min().y;
            moved = true;
        }
        if (!moved) break;
    }
    return at.y;
}

// The same sideways: where at its own height, to the right or to the left, a number covers no gauge.
float MovedBesideGauges(Vec2 at, const Rect& reach, const List<Rect>& gauges, bool right) {
    for (int round = 0; round <= gauges.Count(); ++round) {
        bool moved = false;
        for (const Rect& gauge : gauges) {
            const Vec2 low = at + reach.Min(), high = at + reach.Max();
            if (!(low.x < gauge.Max().x && gauge.x < high.x && low.y < gauge.Max().y && gauge.y < high.y)) continue;
            at.x = right ? gauge.Max().x + kBelowGaugeGap - reach.Min().x : gauge.x - kBelowGaugeGap - reach.Max().x;
            moved = true;
        }
        if (!moved) break;
    }
    return at.x;
}

// How many gauges a number moved only up or down from `at` to `y` is carried past.
int GaugesPassed(Vec2 at, float y, const Rect& reach, const List<Rect>& gauges) {
    const float from = std::min(at.y, y) + reach.Min().y, to = std::max(at.y, y) + reach.Max().y;
    int passed = 0;
    for (const Rect& gauge : gauges)
        if (at.x + reach.Min().x < gauge.Max().x && gauge.x < at.x + reach.Max().x && from < gauge.Max().y &&
            gauge.y < to)
            ++passed;
    return passed;
}

// How many gauges a number moved only sideways from `at` to `x` is carried past.
int GaugesPassedAside(Vec2 at, float x, const Rect& reach, const List<Rect>& gauges) {
    const float from = std::min(at.x, x) + reach.Min().x, to = std::max(at.x, x) + reach.Max().x;
    int passed = 0;
    for (const Rect& gauge : gauges)
        if (at.y + reach.Min().y < gauge.Max().y && gauge.y < at.y + reach.Max().y && from < gauge.Max().x &&
            gauge.x < to)
            ++passed;
    return passed;
}

// What an object draws, with all that it shows beside it, in the frame of `space`.
Rect DrawnBounds(const SceneObject& shown, const SceneObject& space) {
    Vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const Handle<UiRect>& part : shown.GetAllInChildren<UiRect>())
        for (const Vec3& corner : part->WorldCorners()) {
            const Vec2 local(space.ToLocal(corner));
            min = glm::min(min, local);
            max = glm::max(max, local);
        }
    return Rect::FromCorners(min, max);
}

// Higher than any number is moved: what stands at the top of the battle reaches up to here, so that a number keeps
// below it rather than being moved over it, off the top of the window.
constexpr float kUpToTheTop = 1e6f;

// A number that would be drawn on a combatant's name or life bar at any point of its jump stands clear of the gauges,
// and off a skill's banner, the shorter way off them. The skill chain's bar and its count, and the turn order, near the
// top, it keeps below.
void KeepOffGauges(SceneObject& number) {
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    const Handle<SceneObject> space = number.Parent();
    if (!hud || !hud->m_lifeGaugeManager || !space) return;
    const Rect reach = JumpReach(number);
    Vec3 at = number.LocalPosition();
    if (reach.width <= 0 || std::isnan(at.x) || std::isnan(at.y)) return;
    List<Rect> gauges = List<Rect>::Empty();
    for (const Handle<SceneObject>& gauge : hud->m_lifeGaugeManager->Object()->Children()) {
        // A gauge that is not drawn, as a hidden member's, leaves its place free.
        const Handle<Game_UI_LifeGauge_Base> shown = gauge->Get<Game_UI_LifeGauge_Base>();
        if (!shown || !gauge->IsActiveInHierarchy() || !shown->IsDrawn()) continue;
        // With what it shows beside its plate, such as its turn mark.
        gauges.Add(DrawnBounds(*gauge, *space));
    }
    if (const Handle<BattleSkillChainGaugeManager> chain = hud->m_skillChainGaugeManager)
        for (const Handle<SceneObject>& shown : {chain->GaugeObject(), chain->ChainObject()}) {
            if (!shown || !shown->IsActiveInHierarchy()) continue;
            const Rect drawn = DrawnBounds(*shown, *space);
            if (drawn.width > 0) gauges.Add(Rect::FromCorners(drawn.Min(), Vec2(drawn.Max().x, kUpToTheTop)));
        }
    // Nor on the turn order at the top, which a narrow window brings down to the heads of the back row.
    if (hud->m_turnManager && hud->m_turnManager->Object()->IsActiveInHierarchy()) {
        const Rect drawn = DrawnBounds(*hud->m_turnManager->Object(), *space);
        if (drawn.width > 0) gauges.Add(Rect::FromCorners(drawn.Min(), Vec2(drawn.Max().x, kUpToTheTop)));
    }
    // Nor is a number drawn over the name of the skill that a banner shows.
    for (const Handle<Game_UI_SkillName>& banner : {hud->m_skillNameScr, hud->m_skillNameEnemyScr})
        if (banner && banner->IsShown() && banner->Object()->IsActiveInHierarchy()) {
            const Rect drawn = DrawnBounds(*banner->Object(), *space);
            if (drawn.width > 0) gauges.Add(drawn);
        }
    // Nor on the buttons at the top right, ×2 and the one beside it, with their captions: a number moved along the
    // top past the chain's bar would stand on them.
    for (const Handle<SceneObject>& button : {hud->m_timeScaleToggle ? hud->m_timeScaleToggle->Object() : nullptr,
                                              hud->m_escapeManager ? hud->m_escapeManager->Object() : nullptr})
        if (button && button->IsActiveInHierarchy()) {
            const Rect drawn = DrawnBounds(*button, *space);
            if (drawn.width > 0) gauges.Add(drawn);
        }
    // Nor on the party's skill gauges along the bottom, where a critical hit's caption on an enemy in front reached.
    if (hud->m_skillGaugeManager && hud->m_skillGaugeManager->Object()->IsActiveInHierarchy()) {
        const Rect drawn = DrawnBounds(*hud->m_skillGaugeManager->Object(), *space);
        if (drawn.width > 0) gauges.Add(drawn);
    }
    // Nor on a number that came before it, over the whole of that one's jump, as the party's recoveries of one skill
    // would stand on each other once moved aside. The later one gives way, so that neither leaps about.
    for (const Handle<SceneObject>& other : space->Children()) {
        if (other.Get() == &number) break;
        if (!other->IsActiveInHierarchy() || (!other->Get<DamageNumber>() && !other->Get<Game_UI_DamageNumber>()))
            continue;
        const Rect jump = JumpReach(*other);
        const Vec2 stands(other->LocalPosition());
        if (jump.width > 0 && !std::isnan(stands.x) && !std::isnan(stands.y))
            gauges.Add(Rect::FromCorners(stands + jump.Min(), stands + jump.Max()));
    }
    // The screen in the numbers' frame, so that none is moved off its edge and cut there. The HUD has no root above
    // it: the interface's cameras look at the world's origin, a design unit being UiRoot::Scale() of the world.
    const Rect design = UiRoot::ScreenRect();
    const Rect screen = Rect::FromCorners(Vec2(space->ToLocal(Vec3(design.Min() * UiRoot::Scale(), 0))),
                                          Vec2(space->ToLocal(Vec3(design.Max() * UiRoot::Scale(), 0))));
    const Vec2 placed = Game_UI_BA_Manager::PlaceOffGauges(Vec2(at), reach, gauges, screen);
    number.SetLocalPosition(Vec3(placed, at.z));
}

// Copies a template under the HUD with its local placement, and scale 1.
Handle<SceneObject> MakeUnder(Handle<SceneObject> parent, Handle<SceneObject> source) {
    if (!source) return nullptr;
    const Handle<SceneObject> copy = Instantiate(source, parent);
    if (copy) copy->SetLocalScale(Vec3(1));
    return copy;
}

}  // namespace

// --- The root

void Game_UI_BA_Manager::OnWake() {
    g_scrInst = Handle<Game_UI_BA_Manager>(this);
    if (!m_resultManager)
        if (const Handle<SceneObject> screen = Resources::Instantiate(kResultScreen)) {
            m_resultScreen = screen;
            m_resultManager = screen->GetInChildren<BattleResultManager>(Inactive::Include);
        }
}

void Game_UI_BA_Manager::OnStart() {
    FindPieces();
}

void Game_UI_BA_Manager::FindPieces() {
    if (m_found) return;
    m_found = true;
    const Handle<SceneObject> root = Object();
    m_skillGaugeManager = root->GetInChildren<BattleSkillGaugeManager>(Inactive::Include);
    m_skillReserveManager = root->GetInChildren<BattleSkillReserveManager>(Inactive::Include);
    m_skillChainGaugeManager = root->GetInChildren<BattleSkillChainGaugeManager>(Inactive::Include);
    m_itemManager = root->GetInChildren<BattleItemManager>(Inactive::Include);
    m_haveItemManager = root->GetInChildren<BattleHaveItemManager>(Inactive::Include);
    m_reactionManager = root->GetInChildren<BattleReactionManager>(Inactive::Include);
    m_turnManager = root->GetInChildren<BattleTurnIconManger>(Inactive::Include);
    m_targetManager = root->GetInChildren<BattleTargetManager>(Inactive::Include);
    m_escapeManager = root->GetInChildren<BattleEscapeManager>(Inactive::Include);
    if (const Handle<SceneObject> anchor = root->FindChild("Anchors_U_L"))
        m_strategyManager = Resources::Instantiate<Game_UI_Strategy_Manager>(kStrategy, anchor);
}

void Game_UI_BA_Manager::OnDestroy() {
    if (m_resultScreen) Destroy(m_resultScreen);
    if (g_scrInst.Get() == this) g_scrInst = nullptr;
}

bool Game_UI_BA_Manager::TimeScaleToggle() const {
    return m_timeScaleToggle && m_timeScaleToggle->Value();
}

void Game_UI_BA_Manager::SetTimeScaleToggle(bool on) {
    if (m_timeScaleToggle) m_timeScaleToggle->SetValue(on, Notify::No);
}

void Game_UI_BA_Manager::ShowTimeScaleToggle(bool show) {
    if (m_timeScaleToggle) m_timeScaleToggle->Object()->SetActive(show);
}

namespace {

void Banner(const Handle<Game_UI_SkillName>& banner, bool activeFlag, const std::string& skillName) {
    if (!banner) return;
    if (!activeFlag) {
        banner->Dismiss();
        return;
    }
    banner->SetInfo(skillName);
    banner->Bringin();
}

void Caption(const Handle<Game_UI_Pursuit>& caption, bool sw) {
    if (caption) caption->SetEnable(sw);
}

}  // namespace

void Game_UI_BA_Manager::SetSkillName(bool activeFlag, const std::string& skillName) {
    // The party's banner stands under the tactics, above the heads of its back row. A battle without tactics, as the
    // practice wood's, whose party stands nearer and taller, gives it their place at the top, clear of the heads.
    if (activeFlag && m_skillNameScr) {
        const bool tactics = m_strategyManager && m_strategyManager->m_mainButton &&
                             m_strategyManager->m_mainButton->Object()->IsActiveInHierarchy();
        const float lift = tactics ? 0 : kPartyBannerLift;
        const Handle<SceneObject> banner = m_skillNameScr->Object();
        banner->SetLocalPosition(banner->LocalPosition() + Vec3(0, lift - m_partyBannerLift, 0));
        m_partyBannerLift = lift;
    }
    Banner(m_skillNameScr, activeFlag, skillName);
}

void Game_UI_BA_Manager::SetSkillNameEnemy(bool activeFlag, const std::string& skillName) {
    Banner(m_skillNameEnemyScr, activeFlag, skillName);
}

void Game_UI_BA_Manager::DispPursuitText(bool sw) {
    Caption(m_pursuitScr, sw);
}

void Game_UI_BA_Manager::DispDuplicatetText(bool sw) {
    Caption(m_duplicateScr, sw);
}

void Game_UI_BA_Manager::DispWdrawText(bool sw) {
    Caption(m_wdrawScr, sw);
}

void Game_UI_BA_Manager::DispShinshikiText(bool sw) {
    Caption(m_shinshikiScr, sw);
}

Handle<SceneObject> Game_UI_BA_Manager::MakeAttackMark(Vec3 targetPos) {
    const Handle<SceneObject> mark = Resources::Instantiate(kAttackMark, Object());
    if (!mark) return nullptr;
    mark->SetLocalScale(Vec3(1));
    mark->SetPosition(BattleHud::HudPosition(targetPos));
    return mark;
}

Handle<SceneObject> Game_UI_BA_Manager::SkillChainCount(int chain) {
    const Handle<SceneObject> counter = Resources::Instantiate(kChain, Object());
    if (!counter) return nullptr;
    counter->Add<::SkillChainCount>()->Init(chain);
    return counter;
}

void Game_UI_BA_Manager::AddSkillGauge() {
    if (!SkillGaugeRoot) return;
    Resources::Instantiate(kGaugeRow, SkillGaugeRoot->Object());
    SkillGaugeRoot->RequestLayOut();
}

Handle<SceneObject> Game_UI_BA_Manager::DamageCreate(Handle<SceneObject> root, int value, int elementID, bool weak,
                                                     int result) {
    const Vec3 at = root ? root->Position() : Vec3(0);
    if (result == 2) {
        const Handle<SceneObject> miss = Resources::Instantiate(kDamageMiss, Object());
        if (!miss) return nullptr;
        miss->Add<DamageNumber>()->Init(at);
        return miss;
    }
    const bool critical = result == 1;
    const DamageTemplate& shape = critical ? kCritical : kNormal;
    const Handle<SceneObject> shown = Resources::Instantiate(shape.path, Object());
    if (!shown) return nullptr;
    const Handle<DamageNumber> number = shown->Add<DamageNumber>();
    number->Init(at);
    number->SetDamage(value, critical ? 1 : 0);
    if (const Handle<SceneObject> label = shown->FindChild(shape.label))
        DamageColorChange(label->Get<ColorTween>(), elementID);
    if (weak)
        if (const Handle<SceneObject> mark = shown->FindChild(shape.weak)) {
            mark->SetActive(true);
            Log::Info("弱点");
        }
    return shown;
}

void Game_UI_BA_Manager::DamageColorChange(Handle<ColorTween> tweencolor, int elementID) {
    if (!tweencolor || elementID == 0) return;
    if (elementID < 1 || elementID > static_cast<int>(kElementColors.size())) {
        tweencolor->to = Color::Clear();
        tweencolor->from = Color::Clear();
        return;
    }
    const auto& [end, start] = kElementColors[elementID - 1];
    tweencolor->to = Color::FromRgb(end);
    tweencolor->from = Color::FromRgb(start);
}

Vec3 Game_UI_BA_Manager::HudPosition(Vec3 worldPos) {
    return BattleHud::HudPosition(worldPos);
}

float Game_UI_BA_Manager::HeightOffGauges(Vec2 at, const Rect& reach, const List<Rect>& gauges) {
    const float below = MovedOffGauges(at, reach, gauges, true);
    const float above = MovedOffGauges(at, reach, gauges, false);
    return std::abs(above - at.y) < std::abs(below - at.y) ? above : below;
}

Vec2 Game_UI_BA_Manager::PlaceOffGauges(Vec2 at, const Rect& reach, const List<Rect>& gauges, const Rect& screen) {
    const auto inside = [&](Vec2 place) {
        return place.x + reach.Min().x >= screen.x && place.x + reach.Max().x <= screen.Max().x &&
               place.y + reach.Min().y >= screen.y && place.y + reach.Max().y <= screen.Max().y;
    };
    // Pushed back in from the edges it would be cut at; one wider than the screen keeps its middle.
    const auto whole = [&](Vec2 place) {
        const Vec2 low = screen.Min() - reach.Min(), high = screen.Max() - reach.Max();
        for (int axis = 0; axis < 2; ++axis)
            place[axis] =
                low[axis] <= high[axis] ? std::clamp(place[axis], low[axis], high[axis]) : (low[axis] + high[axis]) / 2;
        return place;
    };
    // Pushed in first: one struck at the top edge, over ×2, and only pushed in once placed would come down onto the
    // button that it was kept off.
    at = whole(at);
    Vec2 upright(at.x, HeightOffGauges(at, reach, gauges));
    if (upright.y == at.y) return at;
    // The other way up or down where the shorter one leaves the window, as above ×2 at its top edge: pushed back in,
    // it would stand on what it was moved off.
    if (!inside(upright)) {
        const float below = MovedOffGauges(at, reach, gauges, true), above = MovedOffGauges(at, reach, gauges, false);
        const Vec2 otherWay(at.x, upright.y == below ? above : below);
        if (inside(otherWay)) upright = otherWay;
    }
    const Vec2 right(MovedBesideGauges(at, reach, gauges, true), at.y);
    const Vec2 left(MovedBesideGauges(at, reach, gauges, false), at.y);
    const bool rightNearer = std::abs(right.x - at.x) <= std::abs(left.x - at.x);
    Vec2 beside = rightNearer ? right : left;
    if (!inside(beside) && inside(rightNearer ? left : right)) beside = rightNearer ? left : right;
    const bool farUpright = GaugesPassed(at, upright.y, reach, gauges) > 1;
    const bool nearer = glm::distance(beside, at) < glm::distance(upright, at);
    // Beside is past one gauge at most, or the number no longer stands over whom it counts: a recovery of the whole
    // party under the skill's banner was carried past every gauge and number of the row to the top right.
    const bool stepAside = GaugesPassedAside(at, beside.x, reach, gauges) <= 1;
    // The nearer way is taken sideways only while the number still stands over where it was struck: a longer step
    // aside, as a back member's recovery that the turn order keeps from rising, stands it over a neighbour.
    const bool staysOver = beside.x + reach.Min().x <= at.x && at.x <= beside.x + reach.Max().x;
    const bool sideways = stepAside && ((nearer && staysOver) || farUpright);
    const Vec2 chosen = sideways ? beside : upright, other = sideways ? upright : beside;
    return whole(!inside(chosen) && inside(other) ? other : chosen);
}

// --- Damage numbers

void DamageNumber::Init(Vec3 position) {
    m_position = position + Vec3(0, 0.5f, 0);
    WorldToScreen(m_position);
    if (const Handle<UITweenReset> tween = Object()->Get<UITweenReset>()) {
        tween->AddOnFinish({this, &DamageNumber::OnFinished});
        tween->ResetTweenForward();
    }
}

void DamageNumber::SetDamage(int damage, int critical) {
    const std::string text = std::to_string(damage);
    if (critical == 1) {
        SetLabel(Object(), "UI_BA_Damage_Critical_Num_Lab", text);
        SetLabel(Object(), "UI_BA_Damage_Critical_Num_Shadow_Lab", text);
    } else {
        SetLabel(Object(), "UI_BA_Damage_Num_Lab", text);
        SetLabel(Object(), "UI_BA_Damage_Num_Shadow_Lab", text);
    }
}

void DamageNumber::WorldToScreen(Vec3 position) {
    Object()->SetPosition(Game_UI_BA_Manager::HudPosition(position));
    KeepOffGauges(*Object());
}

void DamageNumber::OnLateUpdate() {
    WorldToScreen(m_position);
}

void DamageNumber::OnFinished() {
    Destroy(Object());
}

void Game_UI_DamageNumber::Init(Vec3 pos, int num, bool) {
    const std::string text = std::to_string(num);
    if (m_sNumber) m_sNumber->text = text;
    if (m_sShadow) m_sShadow->text = text;
    m_vOffset = Vec3(Random::Range(-0.2f, 0.2f), 0.5f, Random::Range(-0.2f, 0.2f));
    m_vTarget = pos;
    ChangePos(m_vTarget + m_vOffset);
    Object()->SetActive(true);
    if (const Handle<UITweenReset> tween = Object()->Get<UITweenReset>()) {
        tween->SetOnFinish({this, &Game_UI_DamageNumber::OnFinished});
        tween->ResetTweenForward();
    }
}

void Game_UI_DamageNumber::ChangePos(Vec3 pos) {
    Object()->SetPosition(Game_UI_BA_Manager::HudPosition(pos));
    KeepOffGauges(*Object());
}

void Game_UI_DamageNumber::OnLateUpdate() {
    ChangePos(m_vTarget + m_vOffset);
}

void Game_UI_DamageNumber::OnFinished() {
    Object()->SetActive(false);
}

Handle<Game_UI_DamageNumber_Spawner> Game_UI_DamageNumber_Spawner::GetInst() {
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    return hud ? hud->m_damageNumSpawner : nullptr;
}

Handle<Game_UI_DamageNumber> Game_UI_DamageNumber_Spawner::CreateRecov(Vec3 pos, int num) {
    const Handle<SceneObject> copy = MakeUnder(Object(), m_goPrefabRecov);
    const Handle<Game_UI_DamageNumber> number = copy ? copy->Get<Game_UI_DamageNumber>() : nullptr;
    if (number) number->Init(pos, num, false);
    return number;
}

Handle<Game_UI_DamageNumber> Game_UI_DamageNumber_Spawner::CreateSPRecov(Vec3 pos, int num) {
    const Handle<SceneObject> copy = MakeUnder(Object(), m_goPrefab);
    if (!copy) return nullptr;
    if (const Handle<ColorTween> colour =
            copy->Get<ColorTween>() ? copy->Get<ColorTween>() : copy->GetInChildren<ColorTween>(Inactive::Include)) {
        colour->from = kSPColor;
        colour->to = kSPColor;
    }
    const Handle<Game_UI_DamageNumber> number = copy->Get<Game_UI_DamageNumber>();
    if (number) number->Init(pos, num, false);
    return number;
}

void Game_UI_RecoveryNumber::OnFinished() {
    Destroy(Object());
}

namespace {

constexpr int kZoneEffectLayer = 21;
constexpr int kZoneValueLines = 5;
constexpr float kZoneBaseHeight = 111;
constexpr float kZoneLineHeight = 20;

}  // namespace

// The zone panel shows the zone in force: its name, each of its effects green when it helps and red when it
// hinders, and the zone's own effect over the stage. The previous zone's effect goes first; the panel, made of
// sprites, stays and is shown again, so that its motion plays for the new zone. A zone without a row hides it.
void Game_UI_BA_Manager::ShowZone(int zoneID) {
    const Handle<SceneObject> root = m_zoneRoot;
    if (!root) return;
    for (const Handle<SceneObject>& child : root->Children())
        if (!child->GetInChildren<Sprite>(Inactive::Include)) Destroy(child);
    const Ref<Zone> zone = MasterData::Zone ? MasterData::Zone->Find(zoneID) : nullptr;
    const Handle<SceneObject> panel = root->FindChild("Zone_ui");
    if (!panel) return (void)Log::Problem("ゾーンの表示がない");
    panel->SetActive(false);
    if (!zone) {
        if (zoneID != 0) Log::Warning("Zone {} はマスターにない", zoneID);
        return;
    }
    panel->SetActive(true);
    if (const Handle<ClipPlayer> motion = panel->Get<ClipPlayer>())
        for (const Ref<ClipState>& state : motion->States()) state->events = List<ClipEvent>::Empty();
    if (const Handle<SceneObject> name = panel->FindChild("Zone_matome/Zone_Name"))
        if (const Handle<Label> label = name->Get<Label>()) label->text = zone->name;
    if (!zone->effect.empty())
        if (const Handle<System_EffectManager> effects = System_EffectManager::GetInst())
            effects->MakeEffect(root, zone->effect, Vec3(0), kZoneEffectLayer);
    std::string lines;
    int shown = 0;
    for (const int id : zone->effectlist) {
        const Ref<ZoneEffect> effect = MasterData::ZoneEffect ? MasterData::ZoneEffect->Find(id) : nullptr;
        if (!effect) {
            Log::Warning("ZoneEffect {} はマスターにない", id);
            continue;
        }
        lines += fmt::format("{}{}[-][/c]\n", effect->value > 0 ? "[c][04FFC0]" : "[c][F05656]", effect->name);
        ++shown;
    }
    if (const Handle<SceneObject> value = panel->FindChild("Zone_matome/Zone_Value"))
        if (const Handle<Label> label = value->Get<Label>()) {
            label->maxLines = kZoneValueLines;
            label->text = lines;
        }
    if (const Handle<SceneObject> base = panel->FindChild("Zone_matome/base_widget_change"))
        if (const Handle<Sprite> sprite = base->Get<Sprite>())
            sprite->SetHeight(kZoneLineHeight * shown + kZoneBaseHeight);
}
