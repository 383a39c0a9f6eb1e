/*
 * Times the skill chain and shows its length. Build makes the bar and the cut-in once, hidden;
 * Init and Chain show them with the bar full, and OnUpdate drains it until Last hides both again.
 * The bar's value is the only clock: Remaining and SetTime read it, so whatever sets the bar also
 * decides whether a reservation is taken. The cut-in finds its tweens by group number and keeps
 * them for later chains, so its Init must run before Chain can animate it.
 */
#include "game/battle/presentation/hud/battle_skill_chain_gauge_manager.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/progress_bar.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/battle/presentation/hud/battle_skill_gauge_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/ui/ngui_wrapper_tween.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(SkillChainGauge, UIBase, METHODS(OnFinished))
COMPONENT(SkillChainCutIn, UIBase, METHODS(OnChain, OnFinished))
COMPONENT(SkillChainCount, UIBase, METHODS(OnFinished))
COMPONENT(BattleSkillChainGaugeManager, UIBase)

namespace {

// Starts the tweens of one group, either on the object alone or also on its children, inactive
// ones included.
void PlayGroup(Handle<SceneObject> object, int group, bool children) {
    for (const Handle<UITweenReset>& tween :
         children ? object->GetAllInChildren<UITweenReset>(Inactive::Include) : object->GetAll<UITweenReset>())
        if (tween->m_tweenGroup == group) tween->ResetTweenForward();
}

}  // namespace

// --- The manager

void BattleSkillChainGaugeManager::OnStart() {
    Build();
}

void BattleSkillChainGaugeManager::Build() {
    // OnStart, Init and Chain all call this, whichever comes first; once the gauge exists the
    // later calls do nothing.
    if (m_gaugeObj) return;
    m_gaugeObj = Resources::Instantiate(kGauge, Object());
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    // The cut-in hangs under the whole battle display when there is one, not under this gauge.
    m_chainObj = Resources::Instantiate(kCutIn, hud ? hud->Object() : Object());
    if (m_gaugeObj) {
        m_slider = m_gaugeObj->GetInChildren<ProgressBar>(Inactive::Include);
        m_gaugeObj->Add<SkillChainGauge>();
    }
    if (m_chainObj) m_chainObj->Add<SkillChainCutIn>();
    Last();
}

void BattleSkillChainGaugeManager::Init() {
    Build();
    m_battleData = BattleHud::CurrentBattle();
    const int count = m_battleData ? m_battleData->SkillChainCount() : 0;
    if (m_gaugeObj) m_gaugeObj->Get<SkillChainGauge>()->Init();
    if (m_chainObj) m_chainObj->Get<SkillChainCutIn>()->Init(count);
    if (m_slider) m_slider->SetValue(1, Notify::No);
    // Forgets the skill last reserved, so the next reservation with a nonzero df counts as another
    // skill in SetTime.
    m_skilldf = 0;
}

void BattleSkillChainGaugeManager::Chain() {
    Build();
    // The battle taken at the last chain's start may be an earlier one, as for a player who joins a battle in the
    // middle of a chain: its count would be shown, not this battle's.
    if (const Ref<MultiPlay_BattleData> shown = BattleHud::CurrentBattle();
        !m_battleData || (shown && shown != m_battleData)) {
        m_battleData = shown;
        if (m_chainObj && m_battleData) m_chainObj->Get<SkillChainCutIn>()->Init(m_battleData->SkillChainCount());
    }
    const int count = m_battleData ? m_battleData->SkillChainCount() : 0;
    if (m_gaugeObj) m_gaugeObj->Get<SkillChainGauge>()->Init();
    // Comes after the cut-in's Init above, which hides the bonus panel and the effects that Chain
    // shows.
    if (m_chainObj) m_chainObj->Get<SkillChainCutIn>()->Chain(count);
    if (m_slider) m_slider->SetValue(1, Notify::No);
    m_skilldf = 0;
}

void BattleSkillChainGaugeManager::OnUpdate() {
    if (!m_slider) return;
    // Hides one update after the bar has run out, and repeats that on later updates, with no
    // further effect. At 60 updates a second each takes 1/60 / 3, about 0.0056, so 180 of them
    // empty a full bar.
    if (m_slider->Value() <= 0) {
        Last();
        return;
    }
    m_slider->SetValue(m_slider->Value() - Time::Delta() / kWindow, Notify::No);
}

// In seconds: a bar at 0.5 has 1.5 seconds left.
float BattleSkillChainGaugeManager::Remaining() const {
    return m_slider ? m_slider->Value() * kWindow : 0;
}

bool BattleSkillChainGaugeManager::SetTime(int df) {
    if (!m_slider || m_slider->Value() <= 0) return false;
    // After a chain starts, df 12 differs from 0 and cancels a reserved skill if there is one; a
    // second call with 12 cancels nothing.
    if (df != m_skilldf)
        if (const Handle<BattleSkillGaugeManager> gauges = BattleSkillGaugeManager::GetInst())
            if (const Handle<BattleSkillGaugeListItem> reserved = gauges->GetReserveSkill())
                PhotonView_MultiPlay::Send_BattleInterruptSkillCancel(reserved->GetMember());
    m_skilldf = df;
    return true;
}

void BattleSkillChainGaugeManager::Last() {
    if (m_gaugeObj) m_gaugeObj->SetActive(false);
    if (m_chainObj) m_chainObj->SetActive(false);
}

// --- The gauge and the cut-in

void SkillChainGauge::Init() {
    Object()->SetActive(true);
    PlayGroup(Object(), 0, true);
}

void SkillChainGauge::Delete() {
    // Played on the parent, as this object is destroyed on the next line and could not show an
    // animation.
    if (Object()->Parent()) PlayGroup(Object()->Parent(), 1, false);
    Destroy(Object());
}

void SkillChainGauge::OnFinished() {
    Destroy(Object());
}

void SkillChainCutIn::Init(int count) {
    Object()->SetActive(true);
    BattleHud::SetText(Object(), "Chain_Num_Lab", std::to_string(count));
    BattleHud::SetActive(Object(), "02_Chain_Info", false);
    BattleHud::SetActive(Object(), "Efc_4Chain", false);
    BattleHud::SetActive(Object(), "Efc_7Chain", false);
    for (const Handle<UITweenReset>& tween : Object()->GetAll<UITweenReset>()) {
        tween->FindTweener();
        // Put back to the start before the hooks are set, since the same cut-in is used again for
        // later chains.
        tween->Reset();
        if (tween->m_tweenGroup == 1) {
            m_deleteTween = tween;
            // Set rather than added, so that another Init doesn't stack up a second call.
            tween->SetOnFinish({this, &SkillChainCutIn::OnFinished});
        } else if (tween->m_tweenGroup == 5) {
            m_chainTween = tween;
            tween->SetOnFinish({this, &SkillChainCutIn::OnChain});
        } else if (tween->m_tweenGroup == 40) {
            m_4chainTween = tween;
        }
    }
    if (m_chainTween) m_chainTween->ResetTweenForward();
}

void SkillChainCutIn::Chain(int count) {
    Object()->SetActive(true);
    BattleHud::SetActive(Object(), "02_Chain_Info", true);
    BattleHud::SetText(Object(), "Chain_Num_Lab", std::to_string(count));
    // The first skill of a chain earns nothing and each further one 20 percent: 1 gives 0, 2 gives
    // 20, 4 gives 60.
    BattleHud::SetText(Object(), "Chain_Percent_Num_Lab", std::to_string(count * 20 - 20) + "％");
    BattleHud::SetActive(Object(), "Efc_7Chain", count >= 7);
    BattleHud::SetActive(Object(), "Efc_4Chain", count >= 4 && count < 7);
    // The effects exclude each other, 4 to 6 or 7 and up, but this tween plays for both ranges.
    if (count >= 4 && m_4chainTween) m_4chainTween->ResetTweenForward();
    if (m_chainTween) m_chainTween->ResetTweenForward();
}

void SkillChainCutIn::Delete() {
    if (m_deleteTween) m_deleteTween->ResetTweenForward();
    Destroy(Object());
}

// Reads the count again when the animation ends, since the chain may have grown while it ran.
void SkillChainCutIn::OnChain() {
    if (const Ref<MultiPlay_BattleData> battle = BattleHud::CurrentBattle())
        BattleHud::SetText(Object(), "Chain_Num_Lab", std::to_string(battle->SkillChainCount()));
}

void SkillChainCutIn::OnFinished() {
    Destroy(Object());
}

// The tween's end is what destroys this object, so it needs a tween on the object itself.
void SkillChainCount::Init(int count) {
    BattleHud::SetText(Object(), "Chain_Num_Lab", std::to_string(count));
    if (const Handle<UITweenReset> tween = Object()->Get<UITweenReset>()) {
        tween->SetOnFinish({this, &SkillChainCount::OnFinished});
        tween->ResetTweenForward();
    }
}

void SkillChainCount::OnFinished() {
    Destroy(Object());
}
