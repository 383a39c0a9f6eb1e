#include "game/expeditions/treasure_result.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/toggle.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/expeditions/treasure_panels.h"
#include "game/hud/game_ui_common.h"
#include "game/items/row/item_bar.h"
#include "game/items/row/item_bar_list.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/party.h"
#include "game/party/level_up_manager.h"
#include "game/shop/gacha/gacha_model.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(TreasureResultExpItem, Component, FIELDS(m_sName, m_sLv, m_sMaxLv, m_txFaceIcon, m_sExpGauge, m_goLvUp))
COMPONENT(TreasureResultExpList, UIListView)
COMPONENT(TreasureResult, Component,
          FIELDS(m_sEndButton, m_goRetryButton, m_goButtonRoot, m_agoTitle, m_sRewardGrid, m_sGetEther, m_sExp,
                 m_atrCharaRoot, m_atr2CharaRoot, m_atr4CharaRoot, m_vStand),
          METHODS(Skip, OnExit, OnRetry))

namespace {

constexpr int kEther = 2;
constexpr float kExpSeconds = 0.7f;
constexpr float kIconFrames = 3.0f;  // an icon about every other frame

float Ratio(double value, double low, double high) {
    return high > low ? static_cast<float>((value - low) / (high - low)) : 1.0f;
}

Ref<FormationInfo> EntryOf(const Ref<HuntInfo>& info, int no) {
    return info && info->HFM ? info->HFM->FRM.Find([no](const auto& entry) { return entry->NO == no; }) : nullptr;
}

}  // namespace

// A member's bar.

void TreasureResultExpItem::Init(const Ref<BattleResultCharaInfo>& data, int charaDF) {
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
        const double span = static_cast<double>(after.THR_L - before.THR_H) / between;
        gauge = span > 0 ? static_cast<float>((e - before.THR_H - (m_iCount - 1) * span) / span) : 1.0f;
    }
    if (gauge >= 1 && m_iCount < gained) {
        if (m_goLvUp) m_goLvUp->SetActive(true);
        ++m_iCount;
        m_sLv->text = std::to_string(before.LV + m_iCount);
        gauge = 0;
    }
    m_sExpGauge->SetValue(std::clamp(gauge, 0.0f, 1.0f), Notify::No);
}

void TreasureResultExpItem::SetSkip() {
    const BattleResultExp& after = *m_sData->AF;
    m_sLv->text = std::to_string(after.LV);
    m_sMaxLv->text = std::to_string(after.LVCAP);
    m_sExpGauge->SetValue(std::clamp(Ratio(after.EXP, after.THR_L, after.THR_H), 0.0f, 1.0f), Notify::No);
    if (m_goLvUp) m_goLvUp->SetActive(m_sData->BF->LV < after.LV);
    m_iCount = 0;
}

float TreasureResultExpItem::Gauge() const {
    return m_sExpGauge->Value();
}

std::string TreasureResultExpItem::LevelText() const {
    return m_sLv->text;
}

void TreasureResultExpList::Init(const Ref<HuntForm>& party, const List<Ref<BattleResultCharaInfo>>& exp) {
    Clear();
    if (party) {
        for (int i = 0; i < party->FRM.Count(); ++i) {
            const Ref<BattleResultCharaInfo> gain =
                exp.Find([&](const auto& pt) { return pt->NO == party->FRM[i]->NO; });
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

// The presentation.

bool TreasureResult::IsShown() const {
    return Object()->IsActive();
}

void TreasureResult::Open() {
    m_bExit = false;
    Object()->SetActive(true);
    if (const Handle<UITweenReset> tween = Object()->Get<UITweenReset>()) tween->ResetTweenForward();
}

void TreasureResult::Init() {
    if (m_sEndButton) m_sEndButton->SetActive(true);
    if (m_goButtonRoot) m_goButtonRoot->SetActive(false);
    if (m_sHuntInfo && m_sHuntInfo->HFM)
        std::ranges::stable_sort(m_sHuntInfo->HFM->FRM, {}, [](const auto& entry) { return entry->NO; });
    if (m_sInfo) std::ranges::stable_sort(m_sInfo->PT, {}, [](const auto& pt) { return pt ? pt->NO : 0; });
    for (int i = 0; i < m_agoTitle.Count(); ++i) m_agoTitle[i]->SetActive(m_sInfo && m_sInfo->SCS == i + 1);
    InitChara();
    InitItem();
    m_sExp->Init(m_sHuntInfo ? m_sHuntInfo->HFM : nullptr,
                 m_sInfo ? m_sInfo->PT.FindAll([](const auto& pt) { return pt != nullptr; })
                         : List<Ref<BattleResultCharaInfo>>::Empty());
    m_bSkip = false;
    m_bExit = false;
    const Ref<DfCntInfo> cost = m_sHuntInfo ? m_sHuntInfo->DEPWTH : nullptr;
    if (m_goRetryButton)
        m_goRetryButton->SetActive(cost && GameStateManager::Instance()->GetWealth(cost->DF) >= cost->CNT);
}

void TreasureResult::InitChara() {
    const List<Ref<FormationInfo>> form =
        m_sHuntInfo && m_sHuntInfo->HFM ? m_sHuntInfo->HFM->FRM : List<Ref<FormationInfo>>::Empty();
    const List<Handle<SceneObject>>& anchors = form.Count() == 4   ? m_atr4CharaRoot
                                               : form.Count() == 2 ? m_atr2CharaRoot
                                                                   : m_atrCharaRoot;
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory();
    for (const Handle<GachaModel>& model : m_vModel)
        if (model) DestroyImmediate(model->Object());
    m_vModel.Clear();
    for (int i = 0; i < m_vStand.Count(); ++i) {
        const bool shown = form.HasIndex(i) && anchors.HasIndex(i);
        m_vStand[i]->SetActive(shown);
        if (!shown) continue;
        m_vStand[i]->SetLocalPosition(anchors[i]->LocalPosition());
        const Ref<PartyMember> member = party ? party->GetMember(form[i]->DF) : nullptr;
        const Handle<GachaModel> model = GachaModel::Create(m_vStand[i]->FindDescendant("Root"));
        model->MakeCharaObject(member && inventory ? GameUtil::ConvertFromCharaDetail(member, inventory->All())
                                                   : MakeCharaData::MakeDefaultData(form[i]->DF, ""),
                               true, true, eAnimator::EnumMax);
        m_vModel.Add(model);
    }
}

void TreasureResult::InitItem() {
    m_bRareDrop = false;
    m_sRewardGrid->Clear();
    m_vRewards.Clear();
    int ether = 0;
    if (m_sInfo && m_sInfo->RWD) {
        for (const Ref<PresentItemInfo>& item : m_sInfo->RWD->TRS) {
            const Handle<ItemBar> icon = m_sRewardGrid->GetObject();
            icon->Init(item->DF, item->QTY, item->TRT, item->CNT);
            m_vRewards.Add(icon->Object());
            m_bRareDrop = true;
        }
        for (const Ref<PresentItemInfo>& item : m_sInfo->RWD->ITM) {
            const Handle<ItemBar> icon = m_sRewardGrid->GetObject();
            icon->Init(item->DF, item->QTY, item->TRT, item->CNT);
            m_vRewards.Add(icon->Object());
        }
        const Ref<DfCntInfo> got =
            m_sInfo->RWD->WTH.Find([](const auto& wealth) { return wealth && wealth->DF == kEther; });
        if (got) ether = got->CNT;
    }
    for (int i = 0; i < m_vRewards.Count(); ++i) m_vRewards[i]->SetName(Format::Number(i, "D2"));
    m_sRewardGrid->Reposition();
    for (const Handle<SceneObject>& icon : m_vRewards) icon->SetActive(false);
    m_sGetEther->text = Format::Number(ether, "N0");
}

Routine TreasureResult::UpdateItem() {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
        sound->PlaySound(m_bRareDrop ? eSoundID::menu_006 : eSoundID::menu_004);
    for (const Handle<SceneObject>& icon : m_vRewards) {
        if (m_bSkip) co_return;
        for (float frames = 0; frames < kIconFrames && !m_bSkip; ++frames) co_await NextFrame{};
        icon->SetActive(true);
    }
}

Routine TreasureResult::UpdateEXP() {
    for (float p = 0; p < 1 && !m_bSkip;) {
        p += Time::Delta() / kExpSeconds;
        m_sExp->Lerp(p);
        co_await NextFrame{};
    }
}

Routine TreasureResult::LevelUp() {
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    for (const Ref<BattleResultCharaInfo>& gain : m_sInfo ? m_sInfo->PT : List<Ref<BattleResultCharaInfo>>::Empty()) {
        if (!gain || !gain->BF || !gain->AF || gain->AF->LV == gain->BF->LV) continue;
        const Ref<FormationInfo> entry = EntryOf(m_sHuntInfo, gain->NO);
        const Ref<PartyMember> member = entry && party ? party->GetMember(entry->DF) : nullptr;
        if (!member) continue;
        const auto detail = MakeRef<CharaDetail>();
        detail->DF = member->DF;
        detail->EQU = member->EQU;
        detail->STT = MakeRef<CharaStatus>();
        detail->STT->LV = gain->BF->LV;
        detail->STT->FDM = member->FDM;
        const Handle<LevelUpManager> window = LevelUpManager::Create(Game_UI_Common::Instance()->m_trCancelEnableRoot);
        window->Init(detail, gain->AF->LV);
        co_await WaitUntil{[window] { return !window || !window->Object()->IsActive(); }};
        co_await NextFrame{};
    }
}

Routine TreasureResult::Play(Ref<HuntInfo> info, Ref<HuntResult> result) {
    Open();
    m_sHuntInfo = std::move(info);
    m_sInfo = std::move(result);
    for (;;) {
        m_sRetried = nullptr;
        Init();
        const int leader =
            m_sHuntInfo && m_sHuntInfo->HFM && !m_sHuntInfo->HFM->FRM.empty() ? m_sHuntInfo->HFM->FRM.front()->DF : 0;
        if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst(); sound && leader > 0)
            sound->PlayVoice(leader, EBattleVoiceID::eBATTLEVICTORY);
        // Each member performs once its model stands.
        for (const Handle<GachaModel>& model : m_vModel) {
            co_await WaitUntil{[model] { return !model || model->IsLoaded(); }};
            if (model) model->PlaySilent(false);
        }
        SystemSound::Play(SystemSound::kOpen);
        const RoutineHandle items = StartRoutine(UpdateItem());
        co_await UpdateEXP();
        co_await WaitUntil{[this, items] { return m_bSkip || !items; }};
        if (m_bSkip) Skip();
        co_await LevelUp();
        if (m_sEndButton) m_sEndButton->SetActive(false);
        if (m_goButtonRoot) m_goButtonRoot->SetActive(true);
        GameStateManager::Instance()->DispAllNotice(true);
        co_await WaitUntil{[this] { return m_bExit || m_sRetried; }};
        if (!m_sRetried || !m_sRetried->RSLT) break;
        if (m_sRetried->HUNT) m_sHuntInfo = m_sRetried->HUNT;
        m_sInfo = m_sRetried->RSLT;
    }
    Object()->SetActive(false);
}

void TreasureResult::Skip() {
    if (!m_bSkip) SystemSound::Play(SystemSound::kPress);
    m_bSkip = true;
    for (const Handle<SceneObject>& icon : m_vRewards) icon->SetActive(true);
    m_sExp->SetSkip();
}

void TreasureResult::OnExit() {
    SystemSound::Play(SystemSound::kDecide);
    m_bExit = true;
}

void TreasureResult::OnRetry() {
    if (!m_sHuntInfo) return;
    SystemSound::Play(SystemSound::kPress);
    m_sHuntInfo->LEFTTM = m_sHuntInfo->TM;
    TreasureDialog::Create()->InitDepartureConfirm(m_sHuntInfo, {this, &TreasureResult::Retry});
}

// The same party to the same target: the summary first, then the party, then the start.
void TreasureResult::Retry(bool decide, eHuntReturnType kind, int wealthKind) {
    if (!decide) return;
    const Ref<HuntInfo> hunt = m_sHuntInfo;
    NetworkManager::HuntSummary(
        {this, [this, hunt, kind, wealthKind](Ref<HuntSummaryResponse> summary) {
             if (summary->ERR != 0) return;
             NetworkManager::HuntMemberChoose(
                 hunt->HUNTID, hunt->HFM->FID, hunt->HFM->FRM,
                 {this, [this, hunt, kind, wealthKind](Ref<HuntMemberChooseResponse> chosen) {
                      if (chosen->ERR != 0) return;
                      const int leader = hunt->HFM->FRM.empty() ? 0 : hunt->HFM->FRM.front()->DF;
                      NetworkManager::HuntStart(hunt->HUNTID, hunt->HFM->FID, kind, wealthKind, leader,
                                                static_cast<int>(hunt->TM),
                                                {this, [this, kind, leader](Ref<HuntStartResponse> started) {
                                                     if (started->ERR != 0 || !started->API) return;
                                                     if (kind == eHuntReturnType::Immediate && started->API->RSLT) {
                                                         m_sRetried = started->API;
                                                         return;
                                                     }
                                                     if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
                                                         sound->PlayVoice(leader, ESystemVoiceID::eDO_OUT_BEST);
                                                     m_bExit = true;
                                                 }});
                  }});
         }});
}
