/*
 * Shows the outcome of an expedition in a scene of its own, loaded over the running one.
 * TreasureResultObserver loads that scene, hides what lies beneath, awaits TreasureResult::Play
 * and then puts the screens back. Play fills the characters, rewards and experience bars through
 * Init, runs an animation whose events start UpdateItem and UpdateEXP, shows the level-up windows
 * and waits for m_bExit. m_bSkip ends the two update routines early, while Skip itself sets the
 * final state. Retry sends three requests in turn and either starts Play again with a new result
 * or raises m_bExit.
 */
#include "game/expeditions/treasure_result.h"

#include <algorithm>

#include "engine/animation/clip_player.h"
#include "engine/base/format.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/progress_bar.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/audiofx/sound_manager.h"
#include "game/battle/presentation/battle_result_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/expeditions/treasure_manager.h"
#include "game/expeditions/treasure_panels.h"
#include "game/home/academy_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/party.h"
#include "game/party/level_up_manager.h"
#include "game/shop/gacha/gacha_model.h"
#include "game/ui/loading_manager.h"
#include "game/ui/system_sound.h"

COMPONENT(TreasureResultExpItem, Component, FIELDS(m_sName, m_sLv, m_sMaxLv, m_txFaceIcon, m_sExpGauge, m_goLvUp))
COMPONENT(TreasureResultExpList, UIListView)
COMPONENT(TreasureResult, Component,
          FIELDS(m_sEndButton, m_goRetryButton, m_goButtonRoot, m_agoTitle, m_sAnim, m_s3DAnim, m_goRewardPrefab,
                 m_sRewardGrid, m_sGetEther, m_sExp, m_atrCharaRoot, m_atr2CharaRoot, m_atr4CharaRoot),
          METHODS(Skip, OnExit, OnRetry, StartUpdateItem, StartUpdateEXP))
COMPONENT(TreasureResultAnimEvent, Component, FIELDS(m_sManager), METHODS(StartUpdateItem, StartUpdateEXP))
COMPONENT(TreasureResultObserver, Component)

namespace {

constexpr float kFade = 0.5f;
constexpr int kEther = 2;
// The time the experience bars take from the old value to the new, however much was gained.
constexpr float kExpSeconds = 0.7f;
constexpr float kIconFrames = 3.0f;  // an icon about every other frame
constexpr int kTreasureBox = 2;
constexpr int kItemBox = 1;
// The layers that the interface camera leaves out while the result covers the expedition screen.
constexpr int kHiddenLayer = 1;

// Not clamped: Lerp needs to see 1 or more to notice a filled bar, so 150 within 100 to 200 gives
// 0.5 and 250 gives 1.5. An empty range gives 1, which shows a level without a next threshold as
// full.
float Ratio(double value, double low, double high) {
    return high > low ? static_cast<float>((value - low) / (high - low)) : 1.0f;
}

Ref<FormationInfo> EntryOf(const Ref<HuntForm>& form, int no) {
    return form ? form->FRM.Find([no](const auto& entry) { return entry && entry->NO == no; }) : nullptr;
}

Ref<InventoryInfo> ItemOf(const PresentItemInfo& reward) {
    const auto item = MakeRef<InventoryInfo>();
    item->DF = reward.DF;
    item->QTY = reward.QTY;
    item->TRT = reward.TRT;
    return item;
}

}  // namespace

// --- A member's bar

void TreasureResultExpItem::Init(const Ref<BattleResultCharaInfo>& data, int charaDF) {
    // BF holds the state before the expedition and AF the one after. Both must be present, which
    // TreasureResultExpList::Init checks before it calls this.
    m_sData = data;
    m_iCount = 0;
    m_sName->text = GameUtil::GetCharacterName(charaDF);
    m_sLv->text = std::to_string(data->BF->LV);
    m_sMaxLv->text = std::to_string(data->BF->LVCAP);
    m_sExpGauge->SetValue(Ratio(data->BF->EXP, data->BF->THR_L, data->BF->THR_H), Notify::No);
    if (m_txFaceIcon) UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(charaDF, true), m_txFaceIcon);
    if (m_goLvUp) m_goLvUp->SetActive(false);
}

// The bar counts a level each time it fills, but never past the level the member reached: a member at its cap fills
// its last bar and stays there.
void TreasureResultExpItem::Lerp(float time) {
    // m_iCount is the number of levels counted so far and picks the range the bar runs in. Take a
    // rise from LV 10 with 150 EXP in 100 to 200, to LV 12 with 450 in 300 to 500: the bar fills
    // at 200 and counts LV 11, fills again at 300 and counts LV 12, then runs to (450 - 300) / 200
    // = 0.75.
    const BattleResultExp& before = *m_sData->BF;
    const BattleResultExp& after = *m_sData->AF;
    const double e = before.EXP + (after.EXP - before.EXP) * static_cast<double>(std::clamp(time, 0.0f, 1.0f));
    const int gained = std::max(0, after.LV - before.LV);
    float gauge = 0;
    if (m_iCount == 0) {
        gauge = Ratio(e, before.THR_L, before.THR_H);
    } else if (m_iCount >= gained) {
        gauge = Ratio(e, after.THR_L, after.THR_H);
    } else {
        // The levels between: each takes an equal share of the way from the first level's end to the last's start.
        const int between = gained - 1;
        // Reached with m_iCount between 1 and gained - 1, so gained is at least 2 and the divisor
        // at least 1. With three levels gained, a first level ending at 200 and a last one
        // starting at 500, each of the two between spans 150.
        const double span = static_cast<double>(after.THR_L - before.THR_H) / between;
        gauge = span > 0 ? static_cast<float>((e - before.THR_H - (m_iCount - 1) * span) / span) : 1.0f;
    }
    if (gauge >= 1 && m_iCount < gained) {
        if (m_goLvUp) m_goLvUp->SetActive(true);
        ++m_iCount;
        m_sLv->text = std::to_string(before.LV + m_iCount);
        // The last level starts where the count stands; at a cap without a next level that is a full bar.
        gauge = m_iCount < gained ? 0.0f : Ratio(e, after.THR_L, after.THR_H);
    }
    m_sExpGauge->SetValue(std::clamp(gauge, 0.0f, 1.0f), Notify::No);
}

void TreasureResultExpItem::SetSkip() {
    // The level and the bar come from AF alone, so the end state is right no matter how far Lerp
    // had come.
    const BattleResultExp& after = *m_sData->AF;
    m_sLv->text = std::to_string(after.LV);
    m_sMaxLv->text = std::to_string(after.LVCAP);
    m_sExpGauge->SetValue(std::clamp(Ratio(after.EXP, after.THR_L, after.THR_H), 0.0f, 1.0f), Notify::No);
    m_iCount = 0;
    // Hidden and shown again, so that the level-up text plays from its start.
    if (m_goLvUp) m_goLvUp->SetActive(false);
    if (m_goLvUp && m_sData->BF->LV < after.LV) m_goLvUp->SetActive(true);
}

float TreasureResultExpItem::Gauge() const {
    return m_sExpGauge->Value();
}

std::string TreasureResultExpItem::LevelText() const {
    return m_sLv->text;
}

bool TreasureResultExpItem::IsLevelUpShown() const {
    return m_goLvUp && m_goLvUp->IsActive();
}

void TreasureResultExpList::Init(const Ref<HuntForm>& party, const List<Ref<BattleResultCharaInfo>>& exp) {
    Clear();
    if (party) {
        for (int i = 0; i < party->FRM.Count(); ++i) {
            // Gains and formation entries are matched by NO, not by position. A member without a
            // gain record, or with half of one, gets no bar.
            const Ref<BattleResultCharaInfo> gain =
                exp.Find([&](const auto& pt) { return pt && pt->NO == party->FRM[i]->NO; });
            if (!gain || !gain->BF || !gain->AF) continue;
            const Handle<TreasureResultExpItem> bar = GetObject();
            bar->Object()->SetName(Format::Composite("Chara_EXP_{0:D2}", i));
            bar->Init(gain, party->FRM[i]->DF);
        }
    }
    Reposition();
}

void TreasureResultExpList::Lerp(float time) {
    for (int i = 0; i < UseCount(); ++i) Get(i)->Lerp(time);
}

void TreasureResultExpList::SetSkip() {
    for (int i = 0; i < UseCount(); ++i) Get(i)->SetSkip();
}

// --- The presentation

void TreasureResult::OnEnable() {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlayMusic(eMusicID::Story_Victory, true);
}

void TreasureResult::OnDisable() {
    // Play loads the battle voices, and this is where they are released again, together with the
    // return to the earlier music.
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) {
        sound->ReleaseBattleVoice();
        sound->PlayPrevMusic(true);
    }
}

bool TreasureResult::IsFinished() const {
    return m_bFinished;
}

void TreasureResult::Init() {
    // Also runs for a retry in the same scene, so what the last presentation left behind is reset
    // here.
    m_bFinished = false;
    if (m_sEndButton) m_sEndButton->SetActive(true);
    if (m_goButtonRoot) m_goButtonRoot->SetActive(false);
    // Sorted by NO so that models, anchors and bars follow slot order and the first model belongs
    // to the lowest slot that has one; Play uses that character's voice. Has to come before
    // InitChara and InitEXP. Null entries sort as 0.
    if (m_sMember)
        std::ranges::stable_sort(m_sMember->FRM, {}, [](const auto& entry) { return entry ? entry->NO : 0; });
    if (m_sInfo) std::ranges::stable_sort(m_sInfo->PT, {}, [](const auto& pt) { return pt ? pt->NO : 0; });
    // SCS counts from 1: a value of 2 shows m_agoTitle[1] alone. Without a result no title is
    // shown.
    for (int i = 0; i < m_agoTitle.Count(); ++i)
        if (m_agoTitle[i]) m_agoTitle[i]->SetActive(m_sInfo && m_sInfo->SCS == i + 1);
    const List<Ref<ClipState>>& states = m_sAnim ? m_sAnim->States() : List<Ref<ClipState>>::Empty();
    // Kept for Skip, which moves this state to its end. With several states the last one is taken.
    m_sPlayAnim = states.empty() ? nullptr : states.back();
    InitChara();
    InitItem();
    InitEXP();
    m_bSkip = false;
    m_bExit = false;
    // Retry is offered only if the player's wealth covers the departure cost; without a cost
    // record the button stays hidden.
    const Ref<DfCntInfo> cost = m_sHuntInfo ? m_sHuntInfo->DEPWTH : nullptr;
    if (m_goRetryButton)
        m_goRetryButton->SetActive(cost && GameStateManager::Instance()->GetWealth(cost->DF) >= cost->CNT);
}

void TreasureResult::InitChara() {
    for (const Handle<GachaModel>& model : m_vModel)
        if (model) DestroyImmediate(model->Object());
    m_vModel.Clear();
    const List<Ref<FormationInfo>> form = m_sMember ? m_sMember->FRM : List<Ref<FormationInfo>>::Empty();
    // Formations of four and two have anchor sets of their own, and other sizes share the general
    // one. A member beyond the last anchor gets no model.
    const List<Handle<SceneObject>>& anchors = form.Count() == 4   ? m_atr4CharaRoot
                                               : form.Count() == 2 ? m_atr2CharaRoot
                                                                   : m_atrCharaRoot;
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory();
    for (int i = 0; i < form.Count(); ++i) {
        if (!form[i] || !anchors.HasIndex(i) || !anchors[i]) continue;
        const Ref<PartyMember> member = party ? party->GetMember(form[i]->DF) : nullptr;
        const Handle<GachaModel> model = GachaModel::Create(anchors[i]);
        if (!model) continue;
        // A character turns its model, not itself: it stands unturned in the world and faces the way of its anchor.
        model->Object()->SetRotation(Math::kNoRotation);
        model->StartRotate(anchors[i]->Euler().y, 0);
        // A character found in the party is built from its own data and the inventory; if either
        // is missing, default data for its DF is used.
        model->MakeCharaObject(member && inventory ? GameUtil::ConvertFromCharaDetail(member, inventory->All())
                                                   : MakeCharaData::MakeDefaultData(form[i]->DF, ""),
                               true, true, eAnimator::EnumMax);
        m_vModel.Add(model);
    }
}

void TreasureResult::InitItem() {
    m_bRareDrop = false;
    if (m_sRewardGrid) {
        const Handle<SceneObject> grid = m_sRewardGrid->Object();
        for (int i = grid->ChildCount() - 1; i >= 0; --i) DestroyImmediate(grid->Child(i));
    }
    m_vRewards.Clear();
    int ether = 0;
    if (m_sInfo && m_sInfo->RWD) {
        const auto add = [this](const Ref<PresentItemInfo>& reward, int boxKind) {
            if (!reward || !m_goRewardPrefab || !m_sRewardGrid) return;
            const Handle<SceneObject> made = Instantiate(m_goRewardPrefab, m_sRewardGrid->Object());
            const Handle<BattleResultItemIcon> icon = made ? made->Get<BattleResultItemIcon>() : nullptr;
            if (!icon) return;
            made->SetName(Format::Number(m_vRewards.Count(), "D2"));
            made->SetActive(true);
            icon->Init(ItemOf(*reward), boxKind, reward->CNT);
            m_vRewards.Add(icon);
        };
        for (const Ref<PresentItemInfo>& treasure : m_sInfo->RWD->TRS) {
            add(treasure, kTreasureBox);
            m_bRareDrop = true;
        }
        for (const Ref<PresentItemInfo>& item : m_sInfo->RWD->ITM) add(item, kItemBox);
        const Ref<DfCntInfo> got =
            m_sInfo->RWD->WTH.Find([](const auto& wealth) { return wealth && wealth->DF == kEther; });
        if (got) ether = got->CNT;
    }
    if (m_sRewardGrid) m_sRewardGrid->LayOut();
    if (m_sGetEther) m_sGetEther->text = Format::Number(ether, "N0");
}

void TreasureResult::InitEXP() {
    m_sExp->Init(m_sMember, m_sInfo ? m_sInfo->PT : List<Ref<BattleResultCharaInfo>>::Empty());
}

void TreasureResult::StartUpdateItem() {
    StartRoutine(UpdateItem());
}

void TreasureResult::StartUpdateEXP() {
    StartRoutine(UpdateEXP());
}

// The chests open one after the other: each waits until three frames' time has gathered, counting the frame in which
// the one before it opened.
Routine TreasureResult::UpdateItem() {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
        sound->PlaySound(m_bRareDrop ? eSoundID::menu_006 : eSoundID::menu_004);
    float gathered = 0;
    // Walks a list of its own, since InitItem can clear m_vRewards while this routine is
    // suspended.
    for (const Handle<BattleResultItemIcon>& icon : List<Handle<BattleResultItemIcon>>(m_vRewards)) {
        for (;;) {
            // Skip has already called AnimEnd on the icons, so nothing is left to open here.
            if (m_bSkip) co_return;
            const float delta = Time::Delta();
            gathered += delta;
            // The delta test keeps a frame without elapsed time from dividing by zero; the chest
            // then simply waits. With 0.25 s per frame, 0.25, 0.5 and 0.75 gather, and 0.75 / 0.25
            // = 3 opens the chest.
            if (delta > 0 && gathered / delta >= kIconFrames) break;
            co_await NextFrame{};
        }
        gathered = 0;
        if (icon) icon->AnimStart();
    }
}

Routine TreasureResult::UpdateEXP() {
    for (float p = 0; p < 1;) {
        // Tested before the first step as well, so a routine started after Skip leaves the final
        // bars alone.
        if (m_bSkip) co_return;
        // With 0.07 s per frame p grows by 0.1. The value that reaches or passes 1 is still handed
        // to Lerp before the loop ends, so the experience arrives at its full gain.
        p += Time::Delta() / kExpSeconds;
        m_sExp->Lerp(p);
        co_await NextFrame{};
    }
}

Routine TreasureResult::LevelUp() {
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    // Members whose level differs before and after get a window, one at a time and in the order of
    // PT.
    const List<Ref<BattleResultCharaInfo>> rose =
        m_sInfo ? m_sInfo->PT.FindAll([](const auto& pt) { return pt && pt->BF && pt->AF && pt->AF->LV != pt->BF->LV; })
                : List<Ref<BattleResultCharaInfo>>::Empty();
    for (const Ref<BattleResultCharaInfo>& gain : rose) {
        const Ref<FormationInfo> entry = EntryOf(m_sMember, gain->NO);
        const Ref<PartyMember> member = entry && party ? party->GetMember(entry->DF) : nullptr;
        if (!member) continue;
        const auto detail = MakeRef<CharaDetail>();
        detail->DF = member->DF;
        detail->EQU = member->EQU;
        detail->STT = MakeRef<CharaStatus>();
        // The window starts from the level before the expedition, so LV comes from BF, while the
        // equipment and FDM come from the party member.
        detail->STT->LV = gain->BF->LV;
        detail->STT->FDM = member->FDM;
        const Handle<LevelUpManager> window = LevelUpManager::Create(Game_UI_Common::Instance()->m_trCancelEnableRoot);
        if (!window) continue;
        window->Init(detail, gain->AF->LV);
        co_await WaitUntil{[window] { return !window || !window->Object()->IsActive(); }};
        co_await NextFrame{};
    }
}

Routine TreasureResult::Play(Ref<HuntInfo> info, Ref<HuntResult> result) {
    LoadingManager::Enable(kFade);
    // Init destroys and builds models, so it waits until the screen is black.
    co_await WaitUntil{[] { return LoadingManager::IsBlackOut(); }};

    m_sHuntInfo = std::move(info);
    m_sInfo = std::move(result);
    m_sMember = m_sHuntInfo ? m_sHuntInfo->HFM : nullptr;
    Init();
    const Ref<MakeCharaData> first = !m_vModel.empty() && m_vModel[0] ? m_vModel[0]->GetMakeCharaData() : nullptr;
    const int leader = first ? first->charaId : 0;
    const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
    if (sound && leader > 0) {
        sound->LoadBattleVoice({leader});
        // Loading ends under the black screen, so the victory line is ready when it is played. The
        // sound manager may go away during the wait, which ends it too.
        co_await WaitUntil{[sound] { return !sound || !sound->IsLoadingVoice(); }};
    }
    LoadingManager::Disable(kFade);

    for (const Handle<GachaModel>& model : List<Handle<GachaModel>>(m_vModel)) {
        co_await WaitUntil{[model] { return !model || model->IsLoaded(); }};
        if (model) model->PlaySilent(false);
    }
    if (sound && leader > 0) sound->PlayVoice(leader, EBattleVoiceID::eBATTLEVICTORY);
    if (m_sAnim) {
        m_sAnim->SetEnabled(true);
        m_sAnim->Stop();
        m_sAnim->Play();
    }
    if (m_s3DAnim) {
        m_s3DAnim->Stop();
        m_s3DAnim->Play();
    }
    co_await WaitUntil{[this] { return !m_sAnim || !m_sAnim->IsPlaying(); }};
    co_await LevelUp();

    if (m_sEndButton) m_sEndButton->SetActive(false);
    if (m_goButtonRoot) m_goButtonRoot->SetActive(true);
    m_bFinished = true;
    GameStateManager::Instance()->DispAllNotice(true);
    // m_bExit comes from OnExit, or from Retry for a return kind other than Immediate; the caller
    // of Play goes on after that.
    co_await WaitUntil{[this] { return m_bExit; }};
}

void TreasureResult::Skip() {
    SystemSound::Play(SystemSound::kPress);
    // Raised first so that the running routines stop at their next check and do not work against
    // the end state set below.
    m_bSkip = true;
    if (m_sPlayAnim) m_sPlayAnim->SetNormalizedTime(1);
    for (const Handle<BattleResultItemIcon>& icon : m_vRewards)
        if (icon) icon->AnimEnd();
    m_sExp->SetSkip();
}

void TreasureResult::OnExit() {
    SystemSound::Play(SystemSound::kDecide);
    m_bExit = true;
}

void TreasureResult::OnRetry() {
    if (!m_sHuntInfo) return;
    SystemSound::Play(SystemSound::kPress);
    // LEFTTM is set back to TM, the value HuntStart will send, before the dialog is given the
    // record.
    m_sHuntInfo->LEFTTM = m_sHuntInfo->TM;
    TreasureDialog::Create()->InitDepartureConfirm(m_sHuntInfo, {this, &TreasureResult::Retry});
}

// The same party to the same target: the summary first, then the party, then the start.
void TreasureResult::Retry(bool decide, eHuntReturnType kind, int wealthKind) {
    if (!decide || !m_sHuntInfo || !m_sMember) return;
    // Held apart from the members and captured by the lambdas, so all three requests speak of the
    // same expedition and party even if the members change in between.
    const Ref<HuntInfo> hunt = m_sHuntInfo;
    const Ref<HuntForm> form = m_sMember;
    NetworkManager::HuntSummary(
        {this, [this, hunt, form, kind, wealthKind](Ref<HuntSummaryResponse> summary) {
             // An error at any of the three stages ends the chain and leaves the result on screen
             // with its buttons.
             if (summary->ERR != 0) return;
             NetworkManager::HuntMemberChoose(
                 hunt->HUNTID, form->FID, form->FRM,
                 {this, [this, hunt, form, kind, wealthKind](Ref<HuntMemberChooseResponse> chosen) {
                      if (chosen->ERR != 0) return;
                      const int leader = form->FRM.empty() || !form->FRM.front() ? 0 : form->FRM.front()->DF;
                      NetworkManager::HuntStart(hunt->HUNTID, form->FID, kind, wealthKind, leader, hunt->TM,
                                                {this, [this, kind, leader](Ref<HuntStartResponse> started) {
                                                     if (started->ERR != 0 || !started->API) return;
                                                     if (kind == eHuntReturnType::Immediate) {
                                                         // A new presentation of the new result, in this scene.
                                                         StopAllRoutines();
                                                         StartRoutine(Play(started->API->HUNT, started->API->RSLT));
                                                         return;
                                                     }
                                                     if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
                                                         sound && leader > 0)
                                                         sound->PlayVoice(leader, ESystemVoiceID::eDO_OUT_BEST);
                                                     m_bExit = true;
                                                 }});
                  }});
         }});
}

// --- The animation's events

void TreasureResultAnimEvent::OnWake() {
    // A manager already assigned wins, then one among the parents, and last the first one found
    // anywhere.
    if (!m_sManager) m_sManager = GetInParents<TreasureResult>(Inactive::Include);
    if (!m_sManager) m_sManager = SceneObject::FindFirst<TreasureResult>();
}

void TreasureResultAnimEvent::StartUpdateItem() {
    if (m_sManager) m_sManager->StartUpdateItem();
}

void TreasureResultAnimEvent::StartUpdateEXP() {
    if (m_sManager) m_sManager->StartUpdateEXP();
}

// --- The observer

Handle<TreasureResultObserver> TreasureResultObserver::Create(Ref<HuntInfo> info, Ref<HuntResult> result,
                                                              Callback<> onFinish) {
    const Handle<SceneObject> holder = SceneObject::Create("TreasureResultObserver");
    // The routine runs on an object of its own, apart from the home object that Execute switches
    // off. Execute destroys it at the end.
    const Handle<TreasureResultObserver> observer = holder->Add<TreasureResultObserver>();
    observer->Init(std::move(info), std::move(result), std::move(onFinish));
    return observer;
}

void TreasureResultObserver::Init(Ref<HuntInfo> info, Ref<HuntResult> result, Callback<> onFinish) {
    StartRoutine(Execute(std::move(info), std::move(result), std::move(onFinish)));
}

Routine TreasureResultObserver::Execute(Ref<HuntInfo> info, Ref<HuntResult> result, Callback<> onFinish) {
    LoadingManager::Enable(kFade);
    co_await WaitUntil{[] { return LoadingManager::IsBlackOut(); }};
    // Loaded additively, so the home and expedition screens stay in memory and come back without a
    // reload.
    const Ref<SceneOperation> load = Scenes::LoadAdditiveAsync(std::string("Scenes/") + TreasureResult::kScene);
    co_await WaitUntil{[load] { return load->isDone; }};

    const Handle<Academy_Manager> home = SceneObject::FindFirst<Academy_Manager>();
    const Handle<TreasureManager> screen = SceneObject::FindFirst<TreasureManager>();
    // Remembered for the way back: the screen stays active and just changes its layer, while home
    // is switched off.
    const int screenLayer = screen ? screen->Object()->Layer() : 0;
    if (screen) Util::SetLayerRecursively(screen->Object(), kHiddenLayer);
    if (home) home->Object()->SetActive(false);
    LoadingManager::Disable(kFade);

    // If no presentation is found once the scene is loaded, the flow goes straight on to the way
    // out.
    if (const Handle<TreasureResult> presentation = SceneObject::FindFirst<TreasureResult>())
        co_await presentation->Play(std::move(info), std::move(result));

    LoadingManager::Enable(kFade);
    co_await WaitUntil{[] { return LoadingManager::IsBlackOut(); }};
    // Called under the black screen and before the scene is unloaded, so changes the caller makes
    // to its screens are not seen happening.
    if (onFinish) onFinish();
    const Ref<SceneOperation> unload = Scenes::UnloadAsync(TreasureResult::kScene);
    co_await WaitUntil{[unload] { return unload->isDone; }};

    if (screen) Util::SetLayerRecursively(screen->Object(), screenLayer);
    if (home) home->Object()->SetActive(true);
    LoadingManager::Disable(kFade);
    // Comes last, because this object carries the routine.
    Destroy(Object());
}
