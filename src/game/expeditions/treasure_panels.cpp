/*
 * Fills and runs the panels an expedition passes through: choosing a target, preparing a party,
 * confirming the departure and paying for an early return. One HuntInfo record is handed from
 * panel to panel, and the small parts of TreasureTargetInfoBase draw themselves from it. A chosen
 * row opens the preparation panel, which opens the dialog and sends the request once the dialog
 * reports a choice. An eHuntReturnType then travels back through the close callbacks, panel to
 * list to opener, with None for no change. Closing normally plays a reversed tween first and hides
 * and reports in OnCloseEnd.
 */
#include "game/expeditions/treasure_panels.h"

#include "game/expeditions/treasure_party_edit.h"
#include "game/expeditions/treasure_result.h"

#include <algorithm>
#include <cmath>

#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_wealth.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/equipment/equip_marks.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/list/item_wrap_list.h"
#include "game/items/row/item_bar.h"
#include "game/items/row/item_bar_list.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/party.h"
#include "game/ui/animation_controller.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(TreasureTargetInfoBase, Component, FIELDS(m_sName, m_goEventMark))
COMPONENT(TreasureTargetItem, TreasureTargetInfoBase,
          FIELDS(m_sTime, m_sReward, m_sCondition, m_goRunning, m_goDecideButton, m_goTimeRoot))
COMPONENT(TreasureTargetList, UIListView, FIELDS(m_sAnim, m_sPreparation, m_sFeatureList, m_sDetail),
          METHODS(OnSelect, OnFeatureList, OnDetail, OnClose, OnCloseEnd))
COMPONENT(TreasureDetail, TreasureTargetInfoBase, FIELDS(m_sDetailRoot, m_sCondition, m_sBonus), METHODS(OnClose))
COMPONENT(TreasureTicket, Game_UI_Status_Base, FIELDS(m_txTicketIcon, m_sTicket))
COMPONENT(TreasureFeatureList, UIWrapListBase, FIELDS(m_trDetailRoot), METHODS(OnClose))
COMPONENT(TreasureSuccessRate, Component,
          FIELDS(m_asRateFrame, m_sSuccessPercent, m_sSuccessKind, m_asGraphs, m_sChangeAnim, m_fLerpRate))
COMPONENT(TreasureMemberInfo, Component,
          FIELDS(m_goInfoRoot, m_goEmptyMark, m_txCharaIcon, m_sLevel, m_sLimitbreakGrid, m_sWeaponInfo))
COMPONENT(TreasurePartyEditChara, TreasureMemberInfo, FIELDS(m_goSelect, m_goBonusRoot, m_agoBonus))
COMPONENT(TreasurePreparation, TreasureTargetItem,
          FIELDS(m_sCost, m_txCostIcon, m_sSuccessRate, m_sBonus, m_sParty, m_sDecideButton, m_sRecommendButton,
                 m_sPartyEditoButton, m_sImmidiateButton, m_sGiveupButton, m_sAnim, m_sRateAnim),
          METHODS(OnRecommend, OnChooseParty, OnDecide, OnImmidiate, OnGiveup, OnBack, OnCloseEnd))
COMPONENT(TreasureDialogPriceItem, Component, FIELDS(m_sNum, m_sHave, m_txIcon, m_sButton))
COMPONENT(TreasureDialog, Component,
          FIELDS(m_sDepartureConfirm, m_txIcon, m_sCost, m_sHave, m_sImmidiateButton, m_sImmidiate, m_sRemainTime,
                 m_vPrice, m_sWealthCompensation, m_sWealthFree, m_sPaymentConfirm, m_sPayContent, m_sPayRemainTime,
                 m_txPayIcon, m_sPayPrice, m_sPayHave, m_sPayHaveName, m_goPayComp, m_sPayComp, m_txPayFace),
          METHODS(OnDecide, OnCancel, OnImmidiate, OnSelectWealth, OnImmidiateCancel, OnPaymentDecide, OnPaymentCancel))

namespace {

// The one wealth kind that the dialog shows split into a free part and a paid part.
constexpr int kCall = 1;
// Marks a price that the player cannot meet.
const Color kShortColor = Color::FromRgb(0xff0000);

std::string Amount(int value) {
    return Format::Number(value, "N0");
}

const List<Ref<PartyMember>>& PartyMembers() {
    // The function returns a reference, so the empty list has to outlive the call.
    static const List<Ref<PartyMember>> none = List<Ref<PartyMember>>::Empty();
    const Ref<PartyInfo>& party = GameStateManager::Instance()->sParty;
    return party ? party->MMB : none;
}

// A reward's popup: the item at level 1, with its quality and trait.
void ShowItemDetail(Handle<ItemBar> bar, Handle<SceneObject> root) {
    SystemSound::Play(SystemSound::kPress);
    // Without a root of its own, the popup goes under the root of the tapped bar.
    ItemDetailWindow::Create(root ? root : bar->Object()->Root())
        ->Init(bar->ItemDF(), 1, bar->ItemQuality(), bar->ItemSpecialSkill());
}

void ShowDetailOnTap(const Handle<ItemBar>& bar) {
    bar->SetEnableSelect(true);
    // The handler captures nothing and calls a free function, so it needs no owning component.
    bar->InitSelectEvent(Unowned([](Handle<ItemBar> tapped) { ShowItemDetail(tapped, nullptr); }));
}

Ref<PartyMember> MemberOf(int df) {
    const Ref<PartyInfo>& party = GameStateManager::Instance()->sParty;
    return party ? party->GetMember(df) : nullptr;
}

// If the kind is not found in the master data, the picture is left as it is.
void ShowWealthIcon(int kind, const Handle<Picture>& target) {
    if (!target) return;
    const Ref<MasterWealth> master = MasterData::Wealth ? MasterData::Wealth->Find(kind) : nullptr;
    if (master) UIAssetBundleTexture::Regist(UIDefine::GetWealthIconPath(master->ICON), target, true);
}

void Say(int chara, ESystemVoiceID voice) {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlayVoice(chara, voice);
}

}  // namespace

// --- One target or formation

void TreasureTargetInfoBase::Init(Ref<HuntInfo> info) {
    // The record is kept for the derived classes, which read it after this call. A null record
    // hides the event mark and leaves the name untouched.
    m_sInfo = std::move(info);
    if (!m_sInfo) {
        if (m_goEventMark) m_goEventMark->SetActive(false);
        return;
    }
    if (m_sName) m_sName->text = m_sInfo->NAME;
    if (m_goEventMark) m_goEventMark->SetActive(m_sInfo->IsEvent());
}

// Hides the time and all three marks, then shows the one that fits the status: 0 or no record for
// none, 1 for running, 2 for done. Any other status shows no mark.
void TreasureTargetInfoBase::RemainTime::Init(const Ref<HuntInfo>& info) {
    // The label is switched through its parent, so that whatever stands beside the time goes with
    // it.
    if (sTime) sTime->Object()->Parent()->SetActive(false);
    for (const Handle<SceneObject>& mark : {goRunning, goNone, goDone})
        if (mark) mark->SetActive(false);
    const Handle<SceneObject> shown = !info            ? goNone
                                      : info->STS == 2 ? goDone
                                      : info->STS == 1 ? goRunning
                                      : info->STS == 0 ? goNone
                                                       : nullptr;
    // The remaining time is shown only while the expedition runs.
    if (info && info->STS == 1 && sTime) {
        sTime->text = info->GetRemainText();
        sTime->Object()->Parent()->SetActive(true);
    }
    if (shown) shown->SetActive(true);
}

void TreasureTargetInfoBase::Member::Init(const List<Ref<FormationInfo>>& member) {
    for (int i = 0; i < atxIcon.Count(); ++i) {
        const Handle<Picture>& icon = atxIcon[i];
        icon->Object()->SetActive(false);
        // Places count from 1 and icons from 0, so the entry with NO 2 fills atxIcon[1]. A place
        // without an entry keeps the icon hidden above.
        const Ref<FormationInfo> entry = member.Find([i](const auto& form) { return form->NO == i + 1; });
        if (!entry) continue;
        icon->Object()->SetActive(true);
        UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(entry->DF), icon);
    }
}

// Words a condition from its values: the first is required, the second optional. A condition
// without values or of an unknown type gives an empty string.
std::string TreasureTargetInfoBase::ConditionText(const JoinCondition& condition) {
    const List<int>& values = condition.VALS;
    if (values.empty()) return {};
    const std::string p = std::to_string(values[0]);
    const std::string q = values.Count() > 1 ? std::to_string(values[1]) : std::string();
    switch (condition.TYPE) {
        case eConditionType::TotalLv: return "合計Lv" + p + "以上の編成";
        case eConditionType::CharaCnt: return p + "人以上のキャラを編成";
        // The first value is the character and the second, if given, the level that character
        // needs.
        case eConditionType::TargetChara: {
            const Ref<MasterChara> chara = MasterData::Chara ? MasterData::Chara->Load(values[0]) : nullptr;
            const std::string name = chara ? chara->NAME : std::string();
            return q.empty() ? name + "の編成" : "Lv" + q + "以上の" + name + "の編成";
        }
        case eConditionType::MinLv:
            // The values 30 and 2 read "Lv30以上のキャラを2人以上編成"; 30 alone leaves out the head count.
            return q.empty() ? "Lv" + p + "以上のキャラを編成" : "Lv" + p + "以上のキャラを" + q + "人以上編成";
        default: return {};
    }
}

// Lists the conditions whose ESS equals `essential`, one to a label, so required and bonus
// conditions share this code. Conditions beyond the last label are not shown, and a null record
// hides all rows.
void TreasureTargetInfoBase::Bonus::Show(const Ref<HuntInfo>& info, int essential) {
    List<Ref<JoinCondition>> conditions;
    if (info)
        conditions =
            info->Conditions().FindAll([essential](const auto& condition) { return condition->ESS == essential; });
    for (int i = 0; i < asLabel.Count(); ++i) {
        // The label's parent is the row, so hiding it takes away more than the text.
        const Handle<SceneObject> row = asLabel[i]->Object()->Parent();
        if (!conditions.HasIndex(i)) {
            row->SetActive(false);
            continue;
        }
        const std::string text = ConditionText(*conditions[i]);
        if (!text.empty()) asLabel[i]->text = text;
        row->SetActive(true);
    }
    // The marks follow the same filtered order as the labels. ACVBNS above 0 counts as met, which
    // is why TreasurePreparation::Init sets it back to 0 for a new party.
    for (int i = 0; i < agoCheck.Count() && i < conditions.Count(); ++i)
        agoCheck[i]->SetActive(conditions[i]->ACVBNS > 0);
}

// Either container may be absent. The first shows a single entry of TRS, the second the items of
// ITM, and a null reward leaves both empty.
void TreasureTargetInfoBase::Reward::Init(const Ref<HuntReward>& reward) {
    if (sFeature) {
        sFeature->Clear();
        if (reward && !reward->TRS.empty()) {
            const Ref<PresentItemInfo>& first = reward->TRS[0];
            const Handle<ItemBar> bar = sFeature->GetObject();
            bar->Init(first->DF, first->QTY, first->TRT, first->CNT);
            ShowDetailOnTap(bar);
        }
        sFeature->Reposition();
    }
    if (!sGrid) return;
    sGrid->Clear();
    // An item may be listed more than once and gets one bar, with the values of its first entry:
    // items 5, 7, 5 give bars for 5 and 7.
    List<int> seen;
    if (reward)
        for (const Ref<PresentItemInfo>& item : reward->ITM) {
            if (seen.Contains(item->DF)) continue;
            seen.Add(item->DF);
            const Handle<ItemBar> bar = sGrid->GetObject();
            bar->Init(item->DF, item->QTY, item->TRT, item->CNT);
            ShowDetailOnTap(bar);
        }
    sGrid->Reposition();
}

// Whole hours, however many, and the minutes in two digits: 25 hours read 25:00.
std::string TreasureTargetItem::DurationText(int64_t seconds) {
    // Seconds left over are dropped: 3725 seconds read 1:02.
    return std::to_string(seconds / 3600) + ":" + Format::Number(seconds % 3600 / 60, "D2");
}

// Needs a record, unlike the base Init. Status 0 shows the duration and the decide button; any
// other status shows the running mark instead.
void TreasureTargetItem::Init(Ref<HuntInfo> info) {
    if (m_sTime) m_sTime->text = DurationText(info->TM);
    m_sReward.Init(info->RWD);
    m_sCondition.Init(info);
    if (m_goTimeRoot) m_goTimeRoot->SetActive(info->STS == 0);
    TreasureTargetInfoBase::Init(info);
    if (m_goRunning) m_goRunning->SetActive(info->STS != 0);
    if (m_goDecideButton) m_goDecideButton->SetActive(info->STS == 0);
}

// --- The target list

void TreasureTargetList::Init(List<Ref<HuntInfo>> targetList, int formID, Callback<eHuntReturnType> onClose) {
    // Drops the hook that an earlier OnClose set; otherwise the end of the tween started below
    // could close the list again.
    m_sAnim->ResetOnFinish();
    m_iFormID = formID;
    m_sOnCloseEvent = std::move(onClose);
    // Stays None unless the preparation panel reports something, so closing the list by hand tells
    // the opener that nothing changed.
    m_eResult = eHuntReturnType::None;
    m_vList = std::move(targetList);
    // Status 0, which can still be chosen, comes before the others. Within a status, higher EVE
    // values lead and a target without a mark counts as -1, so EVE 3 stands before EVE 0 and that
    // before no mark. HUNTID settles the rest.
    std::stable_sort(m_vList.begin(), m_vList.end(), [](const Ref<HuntInfo>& a, const Ref<HuntInfo>& b) {
        if (a->STS != b->STS) return a->STS < b->STS;
        const int ea = a->MRK ? a->MRK->EVE : -1;
        const int eb = b->MRK ? b->MRK->EVE : -1;
        if (ea != eb) return ea > eb;
        return a->HUNTID < b->HUNTID;
    });
    Object()->SetActive(true);
    Clear();
    for (const Ref<HuntInfo>& target : m_vList) GetObject()->Init(target);
    Reposition();
    m_sAnim->ResetTweenForward();
    SystemSound::Play(SystemSound::kOpen);
}

bool TreasureTargetList::IsShown() const {
    // The object's own active flag is the only record of this; the list has no separate state that
    // could drift from it.
    return Object()->IsActive();
}

// A row names only the required conditions it has room for; its details name them all, and the bonus ones too.
void TreasureTargetList::OnDetail(Handle<TreasureTargetItem> target) {
    if (!m_sDetail || !target->Info()) return;
    m_sDetail->Object()->SetActive(true);
    m_sDetail->Init(target->Info());
    SystemSound::Play(SystemSound::kOpen);
}

void TreasureDetail::Init(Ref<HuntInfo> info) {
    // The record is moved away here, so the lines below have to read m_sInfo and not the
    // parameter.
    TreasureTargetInfoBase::Init(std::move(info));
    // Rows left from another target would read as this one's.
    m_sCondition.Init(m_sInfo);
    m_sBonus.Init(m_sInfo);
    if (m_sDetailRoot) m_sDetailRoot->SetActive(true);
}

void TreasureDetail::OnClose() {
    Object()->SetActive(false);
    SystemSound::Play(SystemSound::kClose);
}

// --- The tickets held

void TreasureTicket::OnEnable() {
    if (!MasterData::Wealth) return;
    // Starts at the number held, so the display has nothing to catch up with when it appears.
    // Later changes are followed in OnUpdate.
    if (const Handle<GameStateManager> state = GameStateManager::Instance())
        m_iDispTicket = state->GetWealth(ciTICKET_ID);
    if (m_sTicket) {
        m_sTicket->text = Amount(m_iDispTicket);
        m_sTicket->color = m_sDefaultColor;
    }
    ShowWealthIcon(ciTICKET_ID, m_txTicketIcon);
}

void TreasureTicket::OnUpdate() {
    // The held number is read anew on each update, so spending or gaining tickets elsewhere needs
    // no notice to this display.
    if (const Handle<GameStateManager> state = GameStateManager::Instance())
        Lerp(m_sTicket, m_iDispTicket, state->GetWealth(ciTICKET_ID));
}

void TreasureTargetList::OnFeatureList(Handle<TreasureTargetItem> target) {
    // The row itself shows only the first of these rewards; this opens the full list.
    if (!m_sFeatureList || !target->Info() || !target->Info()->RWD) return;
    m_sFeatureList->Init(target->Info()->RWD->TRS);
}

void TreasureFeatureList::Init(List<Ref<PresentItemInfo>> items) {
    Object()->SetActive(true);
    // A null list becomes an empty one, so that Count can be called on it below.
    m_vItem = items.IsNull() ? List<Ref<PresentItemInfo>>::Empty() : std::move(items);
    // Rounds up to whole lines. If a line held 5 items, 10 items would take 2 lines, 11 would take
    // 3 and none would take 0.
    m_iItemNum = (m_vItem.Count() + ciITEM_MAX - 1) / ciITEM_MAX;
    // InitItem reads m_vItem and the line count is derived from it, so both are set before the
    // list is built.
    CreateList();
    SystemSound::Play(SystemSound::kOpen);
}

void TreasureFeatureList::InitItem(int index, Handle<SceneObject> target) {
    // Only the size of the index counts: -2 and 2 both stand for the third line.
    const int first = std::abs(index) * ciITEM_MAX;
    const int count = std::clamp(m_vItem.Count() - first, 0, ciITEM_MAX);
    constexpr float kCell = 124;
    const Handle<InventoryListItemBar> line = target->Get<InventoryListItemBar>();
    line->SetCells(ciITEM_MAX, kCell);
    const List<Handle<ItemBar>> bars = line->Init(count);
    for (int j = 0; j < count; ++j) {
        const Ref<PresentItemInfo>& item = m_vItem[first + j];
        // The last argument is fixed at 1 here, where the reward row passes the item's CNT.
        bars[j]->Init(item->DF, item->QTY, item->TRT, 1);
        bars[j]->SetEnableSelect(true);
        bars[j]->InitSelectEvent({this, &TreasureFeatureList::OnDetail});
    }
}

void TreasureFeatureList::OnDetail(Handle<ItemBar> target) {
    // Uses the panel's own root for the popup, and falls back to the bar's root if none is set.
    ShowItemDetail(target, m_trDetailRoot);
}

void TreasureFeatureList::OnClose() {
    Object()->SetActive(false);
    SystemSound::Play(SystemSound::kClose);
}

void TreasureTargetList::OnSelect(Handle<TreasureTargetItem> target) {
    SystemSound::Play(SystemSound::kPress);
    // m_iFormID, kept since Init, ties the chosen target to the slot from which the list was
    // opened.
    m_sPreparation->Init(m_iFormID, target->Info(), {this, [this](eHuntReturnType result) {
                                                         m_eResult = result;
                                                         // The preparation panel was closed without a
                                                         // departure, so the list stays open for another
                                                         // choice.
                                                         if (result == eHuntReturnType::None) return;
                                                         // An immediate return has already played its result,
                                                         // so the list goes at once; any other result closes
                                                         // it with the usual tween.
                                                         if (result == eHuntReturnType::Immediate)
                                                             OnCloseEnd();
                                                         else
                                                             OnClose();
                                                     }});
}

// The list goes out behind a touch blocker, so that no row is chosen on the way.
void TreasureTargetList::OnClose() {
    SystemSound::Play(SystemSound::kClose);
    m_sAnim->ResetOnFinish();
    // The hook is set before the tween starts, so that its end cannot be missed.
    m_sAnim->SetOnFinish({this, &TreasureTargetList::OnCloseEnd});
    m_sAnim->ResetTweenReverse();
    // A second call during the tween keeps the blocker that is already there.
    if (!m_goCollision) m_goCollision = GameUtil::CreateTouchBlockCollision();
}

// Reached at the end of the tween, or straight from OnSelect after an immediate return, when there
// may be no blocker to drop.
void TreasureTargetList::OnCloseEnd() {
    m_sAnim->ResetOnFinish();
    DropBlocker();
    // Hidden before the callback runs, so an opener that asks IsShown gets false.
    Object()->SetActive(false);
    if (m_sOnCloseEvent) m_sOnCloseEvent(m_eResult);
}

void TreasureTargetList::OnDisable() {
    // If the list is disabled in the middle of its tween, OnCloseEnd may not come, and the blocker
    // would go on catching touches.
    DropBlocker();
}

void TreasureTargetList::DropBlocker() {
    if (m_goCollision) Destroy(m_goCollision);
    // Cleared so that the next OnClose creates a new blocker.
    m_goCollision = nullptr;
}

// --- The success rate

std::string TreasureSuccessRate::RateName(int grade) {
    switch (grade) {
        case 1: return "成功確率";
        case 2: return "大成功確率";
        case 3: return "超成功確率";
        default: return {};
    }
}

// Grade 1 and unknown grades share the default colour.
Color TreasureSuccessRate::RateColor(int grade) {
    switch (grade) {
        case 2: return Color::FromRgb(0xf9d975);
        case 3: return Color::FromRgb(0xf4bac7);
        default: return Color::FromRgb(0x87dd96);
    }
}

// Turns the rates into running totals, one per graph: rates of 50, 30 and 20 for grades 1 to 3
// give the targets 0.5, 0.8 and 1.0. The number shown belongs to the highest grade that has a
// chance at all, here 20 percent for grade 3.
void TreasureSuccessRate::Init(List<Ref<HuntRate>> rates, bool immidiate) {
    // Sorted by grade, so that the last rate with a chance is the highest grade.
    std::stable_sort(rates.begin(), rates.end(), [](const auto& a, const auto& b) { return a->SCS < b->SCS; });
    int sum = 0;
    for (const Ref<HuntRate>& rate : rates) sum += rate->RATE;
    m_afTargetValue = List<float>::Filled(m_asGraphs.Count(), 0.0f);
    int running = 0;
    for (int i = 0; i < m_asGraphs.Count(); ++i) {
        const Ref<HuntRate> rate = rates.Find([i](const auto& r) { return r->SCS == i + 1; });
        // Without any rates the sum is 0, and this check keeps it from being divided by. A grade
        // that has no rate keeps the target 0.
        if (sum >= 1 && rate) {
            running += rate->RATE;
            m_afTargetValue[i] = static_cast<float>(running) / static_cast<float>(sum);
        }
        // Set at once when the panel opens; otherwise OnUpdate moves the graph to its target.
        if (immidiate) m_asGraphs[i]->SetValue(m_afTargetValue[i]);
    }
    const List<Ref<HuntRate>> shared = rates.FindAll([](const auto& rate) { return rate->RATE > 0; });
    const Handle<SceneObject> percentRoot = m_sSuccessPercent->Object()->Parent();
    if (shared.empty()) {
        // Nothing to name, as for an empty party. m_iSuccessKind keeps the last grade, so the
        // change animation waits for a different one.
        percentRoot->SetActive(false);
        return;
    }
    const Ref<HuntRate>& top = shared.back();
    percentRoot->SetActive(true);
    // Rounds up, so that a small chance does not read as 0: a rate of 1 out of 3 shows 34.
    const double percent = std::ceil(static_cast<double>(top->RATE) / sum * 100.0);
    m_sSuccessPercent->text = std::to_string(static_cast<int>(percent));
    for (const Handle<Sprite>& frame : m_asRateFrame) frame->color = RateColor(top->SCS);
    m_sSuccessKind->text = RateName(top->SCS);
    // The animation marks a change of grade only; a new percentage within the same grade leaves it
    // alone.
    if (top->SCS != m_iSuccessKind) {
        m_iSuccessKind = top->SCS;
        if (m_sChangeAnim) m_sChangeAnim->ResetTweenForward();
    }
}

void TreasureSuccessRate::OnUpdate() {
    // Before the first Init the targets may be fewer than the graphs, so both counts limit the
    // loop.
    for (int i = 0; i < m_asGraphs.Count() && i < m_afTargetValue.Count(); ++i) {
        const float fill = m_asGraphs[i]->Value();
        const float target = m_afTargetValue[i];
        if (fill == target) continue;
        // Covers a fixed share of the remaining distance on each update, so the steps shrink. With
        // a rate of 0.1, a graph going from 0 to 0.5 passes 0.05 and 0.095.
        const float next = fill + (target - fill) * m_fLerpRate;
        // Shrinking steps alone would hardly ever arrive, so a step of 0.001 or less jumps to the
        // target; at a rate of 0.1 that happens within 0.01 of it.
        m_asGraphs[i]->SetValue(std::abs(next - fill) <= 0.001f ? target : next);
    }
}

// --- Character cards

void TreasureMemberInfo::Init(int index, Ref<FormationInfo> form) {
    // The picture comes from the formation entry, while level, weapon and limit breaks come from
    // the player's own member. If that member is not found, the level is blank, the weapon hidden
    // and no limit break mark is lit.
    m_iIndex = index;
    if (m_goEmptyMark) m_goEmptyMark->SetActive(false);
    if (m_goInfoRoot) m_goInfoRoot->SetActive(true);
    const Ref<PartyMember> member = form ? MemberOf(form->DF) : nullptr;
    if (m_sLevel) m_sLevel->text = member ? std::to_string(member->LV) : std::string();
    if (m_txCharaIcon && form) UIAssetBundleTexture::Regist(UIDefine::GetCharaBustupImagePath(form->DF), m_txCharaIcon);
    if (m_sWeaponInfo) {
        m_sWeaponInfo->Object()->SetActive(member != nullptr);
        if (member) m_sWeaponInfo->Init(member->EQU);
    }
    SetLimitbreak(member ? member->GRD : 0);
}

// Shows the first `num` marks and hides the rest. Calling it again with a smaller number takes
// marks away.
void TreasureMemberInfo::SetLimitbreak(int num) {
    if (!m_sLimitbreakGrid) return;
    constexpr int kMarks = 6;
    List<Handle<SceneObject>> marks = m_sLimitbreakGrid->Object()->Children();
    // Copies the first mark until there are six. A grid without a single mark has nothing to copy
    // and stays empty. Adding each copy to `marks` is also what ends the loop.
    while (!marks.empty() && marks.Count() < kMarks)
        marks.Add(Util::InstantiateInChildren(marks.front(), m_sLimitbreakGrid->Object()));
    for (int k = 0; k < marks.Count(); ++k) {
        marks[k]->SetActive(k < num);
        if (k < num)
            if (const Handle<Sprite> sprite = marks[k]->Get<Sprite>())
                sprite->sprite = GameUtil::GetLimitBreakSpriteName(num, k);
    }
    // Laid out last, once it is settled which marks are visible.
    m_sLimitbreakGrid->LayOut();
}

// Reads the sprites back from the active marks, so the answer is what the card shows, in the order
// of the children.
List<std::string> TreasureMemberInfo::LimitbreakSprites() const {
    List<std::string> sprites = List<std::string>::Empty();
    if (!m_sLimitbreakGrid) return sprites;
    for (const Handle<SceneObject>& mark : m_sLimitbreakGrid->Object()->Children())
        if (mark->IsActive())
            if (const Handle<Sprite> sprite = mark->Get<Sprite>()) sprites.Add(sprite->sprite);
    return sprites;
}

// Turns the card into an empty place. The details are only hidden and keep their old values until
// the next Init with an entry.
void TreasureMemberInfo::Init(int index) {
    m_iIndex = index;
    if (m_goEmptyMark) m_goEmptyMark->SetActive(true);
    if (m_goInfoRoot) m_goInfoRoot->SetActive(false);
}

void TreasurePartyEditChara::Init(int index, Ref<FormationInfo> form) {
    // Kept for SetBonus, which looks this character up; 0 stands for an empty place.
    m_iChara = form ? form->DF : 0;
    TreasureMemberInfo::Init(index, form);
    // The base Init knows nothing of selection and bonus marks, so a reused card would keep those
    // of the character before.
    ResetBonus();
}

void TreasurePartyEditChara::Init(int index) {
    m_iChara = 0;
    TreasureMemberInfo::Init(index);
    ResetBonus();
}

void TreasurePartyEditChara::ResetBonus() {
    if (m_goBonusRoot) m_goBonusRoot->SetActive(false);
    SetSelect(false);
}

void TreasurePartyEditChara::SetSelect(bool sw) {
    if (m_goSelect) m_goSelect->SetActive(sw);
}

bool TreasurePartyEditChara::IsSelect() const {
    // The mark itself holds the selection, so a card without one never counts as selected.
    return m_goSelect && m_goSelect->IsActive();
}

// Each inner list names the characters that earn one bonus: with {3} and {3, 8}, character 8 gets
// the second mark only. It has to follow Init, which sets m_iChara and clears the old marks.
void TreasurePartyEditChara::SetBonus(const List<List<int>>& bonus) {
    bool any = false;
    for (int i = 0; i < m_agoBonus.Count(); ++i) {
        const bool shown = bonus.HasIndex(i) && bonus[i].Contains(m_iChara);
        m_agoBonus[i]->SetActive(shown);
        any = any || shown;
    }
    // The frame around the marks shows only if at least one of them does.
    if (m_goBonusRoot) m_goBonusRoot->SetActive(any);
}

// --- Preparation

void TreasurePreparation::Party::Init(const Ref<HuntInfo>& info) {
    // Worked out once for the whole party, then handed to each filled card.
    const List<List<int>> bonus = info->GetBonusChara(PartyMembers());
    for (int i = 0; i < asMember.Count(); ++i) {
        // Places count from 1 and cards from 0, so the entry with NO 1 goes to asMember[0].
        const Ref<FormationInfo> entry =
            info->HFM ? info->HFM->FRM.Find([i](const auto& form) { return form->NO == i + 1; }) : nullptr;
        if (entry) {
            asMember[i]->Init(i + 1, entry);
            asMember[i]->SetBonus(bonus);
        } else {
            asMember[i]->Init(i + 1);
        }
    }
}

// Opens the panel for a new departure. The record is the one the target list shows, so a party,
// rates and met conditions left from an earlier try are cleared on it first.
void TreasurePreparation::Init(int formID, Ref<HuntInfo> info, Callback<eHuntReturnType> onClose) {
    info->HFM = MakeRef(HuntForm{formID, List<Ref<FormationInfo>>::Empty()});
    info->HRT = List<Ref<HuntRate>>::Empty();
    for (const Ref<JoinCondition>& condition : info->Conditions()) condition->ACVBNS = 0;
    Open(std::move(info), std::move(onClose), false);
}

void TreasurePreparation::InitDetail(Ref<HuntInfo> info, Callback<eHuntReturnType> onClose) {
    // For an expedition already sent out: its party and rates are shown as they are.
    Open(std::move(info), std::move(onClose), true);
}

void TreasurePreparation::Open(Ref<HuntInfo> hunt, Callback<eHuntReturnType> onClose, bool detail) {
    // OnBack switched all buttons off. This has to come before Show, which switches the decide
    // button off again if the party is not ready or the cost cannot be paid.
    for (const Handle<Button>& button : Object()->GetAllInChildren<Button>(Inactive::Include))
        button->interactable = true;
    // An editor left open would take the first back press, as OnBack asks it before closing the
    // panel.
    if (const Handle<TreasurePartyEdit> editor = PartyEditor()) editor->Object()->SetActive(false);
    Object()->SetActive(true);
    // Stores the record in m_sInfo, which the lines below read.
    Show(hunt, true);
    m_sOnCloseEvent = std::move(onClose);
    m_iFormID = m_sInfo->HFM ? m_sInfo->HFM->FID : 0;
    m_eResult = eHuntReturnType::None;
    m_sDecideButton->Object()->SetActive(!detail);
    m_sRecommendButton->Object()->SetActive(!detail);
    // Unlike the other buttons, this one stays visible in the detail view and just stops
    // responding.
    if (m_sPartyEditoButton) m_sPartyEditoButton->interactable = !detail;
    m_sImmidiateButton->Object()->SetActive(detail);
    m_sGiveupButton->Object()->SetActive(detail);
    // Only a running expedition can be brought back early or given up; for a finished one both
    // buttons are shown but dead.
    m_sImmidiateButton->interactable = m_sGiveupButton->interactable = m_sInfo->STS == 1;
    UpdateRate(true);
    m_sAnim->ResetOnFinish();
    m_sAnim->ResetTweenForward();
    if (m_sRateAnim) m_sRateAnim->PlayForceInAnimation();
    SystemSound::Play(SystemSound::kOpen);
}

// Redraws the panel for a record. The order matters: the first call sets m_sInfo for the others,
// and InitCost sets m_bEnableCost, which UpdateRate reads.
void TreasurePreparation::Show(const Ref<HuntInfo>& hunt, bool immidiate) {
    TreasureTargetItem::Init(hunt);
    m_sParty.Init(m_sInfo);
    m_sBonus.Init(m_sInfo);
    InitCost();
    UpdateRate(immidiate);
}

bool TreasurePreparation::IsShown() const {
    return Object()->IsActive();
}

void TreasurePreparation::InitCost() {
    const Ref<DfCntInfo>& cost = m_sInfo->DEPWTH;
    // A record without a cost counts as a price of 0, which shows as payable with any balance from
    // 0 up.
    const int kind = cost ? cost->DF : 0;
    const int price = cost ? cost->CNT : 0;
    ShowWealthIcon(kind, m_txCostIcon);
    m_sCost->text = Amount(price);
    m_bEnableCost = GameStateManager::Instance()->GetWealth(kind) >= price;
    // The label's normal colour is taken on the first call only; later it may already be the
    // warning colour.
    if (!m_bColorKept) m_cEnough = m_sCost->color;
    m_bColorKept = true;
    m_sCost->color = m_bEnableCost ? m_cEnough : kShortColor;
}

void TreasurePreparation::UpdateRate(bool immidiate) {
    m_sCondition.Init(m_sInfo);
    m_sSuccessRate->Init(m_sInfo->HRT, immidiate);
    // The party has to be ready and the cost covered; either one missing blocks the departure.
    m_sDecideButton->interactable = m_sInfo->IsReady() && m_bEnableCost;
}

void TreasurePreparation::UpdateInfo(Ref<HuntInfo> info) {
    // The graphs glide from the old rates to the new ones, so the effect of a changed party can be
    // seen.
    Show(info, false);
}

// The slot's formation as the shown record names it, or as the panel was opened for.
int TreasurePreparation::FormID() const {
    return m_sInfo->HFM ? m_sInfo->HFM->FID : m_iFormID;
}

void TreasurePreparation::OnRecommend() {
    const List<Ref<FormationInfo>> party = m_sInfo->HFM ? m_sInfo->HFM->FRM : List<Ref<FormationInfo>>::Empty();
    NetworkManager::HuntRecommend(m_sInfo->HUNTID, m_iFormID, party,
                                  {this, [this](Ref<HuntRecommendResponse> res) {
                                       // A reply without the formation is a failed exchange: the panel keeps
                                       // the one it shows.
                                       if (res->ERR != 0 || !res->API || !res->API->HUNT || !res->API->HUNT->HFM)
                                           return;
                                       // This record takes the place of the shown one, so later
                                       // requests are built from it.
                                       const Ref<HuntInfo>& hunt = res->API->HUNT;
                                       if (hunt->HFM->FRM.empty())
                                           DialogCommon::CreateOKDialog("設定できるキャラクターがいませんでした");
                                       else
                                           Say(hunt->HFM->FRM[0]->DF, ESystemVoiceID::eNICE_MEET_YOU);
                                       // Runs for an empty formation too, after the notice: the
                                       // panel then shows no party.
                                       UpdateInfo(hunt);
                                   }});
    SystemSound::Play(SystemSound::kSwitch);
}

void TreasurePreparation::OnDecide() {
    // Nothing is sent yet; the request waits for the dialog's answer in OnDecideResult.
    TreasureDialog::Create()->InitDepartureConfirm(m_sInfo, {this, &TreasurePreparation::OnDecideResult});
}

// TimeElapsed sends the party out for the usual time. Immediate pays for its return along with the
// start, and the outcome comes in the same reply.
void TreasurePreparation::OnDecideResult(bool decide, eHuntReturnType result, int wealthKind) {
    if (!decide) return;
    const Ref<HuntForm>& form = m_sInfo->HFM;
    // The leader is the first entry of the list, or 0 if there is none.
    const int leader = !form || form->FRM.empty() || !form->FRM[0] ? 0 : form->FRM[0]->DF;
    NetworkManager::HuntStart(m_sInfo->HUNTID, FormID(), result, wealthKind, leader, m_sInfo->TM,
                              {this, [this, result, leader](Ref<HuntStartResponse> res) {
                                   if (res->ERR != 0 || !res->API) return;
                                   // An immediate return without a result counts as failed: the
                                   // panel stays open and m_eResult unchanged.
                                   if (result == eHuntReturnType::Immediate && !res->API->RSLT) return;
                                   // Set before either way out, since OnBack and OnCloseEnd both
                                   // read it.
                                   m_eResult = result;
                                   if (result == eHuntReturnType::Immediate)
                                       ShowResult(res->API->RSLT);
                                   else
                                       OnBack();
                                   Say(leader, ESystemVoiceID::eDO_OUT_BEST);
                               }});
}

void TreasurePreparation::OnImmidiate() {
    TreasureDialog::Create()->InitImmidiate(m_sInfo, {this, &TreasurePreparation::OnImmidiateConfirmResult});
}

// For an expedition already under way, so the formation number is enough to name it and no start
// is sent.
void TreasurePreparation::OnImmidiateConfirmResult(bool decide, eHuntReturnType result, int wealthKind) {
    if (!decide) return;
    NetworkManager::HuntResult(FormID(), result, wealthKind, {this, [this, result](Ref<HuntResultResponse> res) {
                                                                  if (res->ERR != 0 || !res->API || !res->API->RSLT)
                                                                      return;
                                                                  // Has to be set before the result opens, because
                                                                  // OnBack runs when that ends and reads it.
                                                                  m_eResult = result;
                                                                  ShowResult(res->API->RSLT);
                                                              }});
}

void TreasurePreparation::OnGiveup() {
    DialogCommon::CreateYesNODialog(
        "探索を途中で棄権しますか？",
        "途中棄権すると、探索を強制終了して\r\nキャラクターを帰還できます。\r\nただし、報酬は獲得できません。",
        {this, [this](EButtonKind button) {
             if (button != EButtonKind::eDECIDE) return;
             NetworkManager::HuntResult(FormID(), eHuntReturnType::Retire, 0,
                                        {this, [this](Ref<HuntResultResponse> res) {
                                             if (res->ERR != 0) return;
                                             DialogCommon::CreateOKDialog("探索を棄権しました");
                                             // Tells the opener that the expedition is gone, so
                                             // that it asks for the status again; with None it
                                             // would keep the old slot.
                                             m_eResult = eHuntReturnType::Retire;
                                             OnBack();
                                         }});
         }});
}

// The result covers the screen in a scene of its own; the panel closes behind it once the player has seen it.
void TreasurePreparation::ShowResult(Ref<HuntResult> result) {
    // Ends in OnBack, which after an Immediate result skips the out tween.
    TreasureResultObserver::Create(m_sInfo, std::move(result), {this, &TreasurePreparation::OnBack});
}

// The editor sends every change itself; what it hands back is the server's last record.
void TreasurePreparation::OnChooseParty() {
    const Handle<TreasurePartyEdit> editor = PartyEditor();
    if (!editor) return;
    // The editor may hand back a record more than once; UpdateInfo redraws the whole panel for
    // each.
    editor->Init(m_sInfo, {this, &TreasurePreparation::UpdateInfo});
}

Handle<TreasurePartyEdit> TreasurePreparation::PartyEditor() const {
    // Searched from the root and with inactive objects, so that the editor is found while it is
    // closed.
    return Object()->Root()->GetInChildren<TreasurePartyEdit>(Inactive::Include);
}

void TreasurePreparation::OnBack() {
    const Handle<TreasurePartyEdit> editor = Object()->Root()->GetInChildren<TreasurePartyEdit>();
    // An open editor lies over the panel and takes the back press for itself.
    if (editor && editor->Object()->IsActiveInHierarchy()) return editor->OnClose();
    // The result has just covered the panel, so it closes without a tween.
    if (m_eResult == eHuntReturnType::Immediate) return OnCloseEnd();
    // No button may start another request while the panel goes out; Open switches them on again.
    for (const Handle<Button>& button : Object()->GetAllInChildren<Button>(Inactive::Include))
        button->interactable = false;
    m_sAnim->ResetOnFinish();
    m_sAnim->SetOnFinish({this, &TreasurePreparation::OnCloseEnd});
    m_sAnim->ResetTweenReverse();
    if (m_sRateAnim) m_sRateAnim->PlayForceOutAnimation();
    SystemSound::Play(SystemSound::kClose);
}

void TreasurePreparation::OnCloseEnd() {
    m_sAnim->ResetOnFinish();
    // Hidden first and reported second, so the opener's callback may open something else at once.
    Object()->SetActive(false);
    if (m_sOnCloseEvent) m_sOnCloseEvent(m_eResult);
}

// --- Dialogs

int TreasureDialog::ImmidiatePrice(int remainSec, int secondsPerUnit) {
    // Keeps the division below from a zero or negative divisor; such an offer costs 0.
    if (secondsPerUnit <= 0) return 0;
    // A unit that has begun is charged in full: at 600 seconds to the unit, 3600 seconds cost 6
    // and 3601 cost 7.
    return static_cast<int>(std::ceil(static_cast<double>(remainSec) / secondsPerUnit));
}

void TreasureDialogPriceItem::Init(int remainSec, const Ref<DfCntInfo>& price) {
    m_iWealthKind = price->DF;
    // CNT is not the price here but the number of seconds that one unit of this wealth covers.
    const int cost = TreasureDialog::ImmidiatePrice(remainSec, price->CNT);
    const int have = GameStateManager::Instance()->GetWealth(m_iWealthKind);
    m_sNum->text = Amount(cost);
    // As in the preparation panel, the normal colour is read once, before the warning colour can
    // have replaced it.
    if (!m_bColorKept) m_cEnough = m_sNum->color;
    m_bColorKept = true;
    m_sNum->color = have < cost ? kShortColor : m_cEnough;
    // An offer that the player cannot pay stays visible, with its price marked, but cannot be
    // chosen.
    m_sButton->interactable = have >= cost;
    ShowWealthIcon(m_iWealthKind, m_txIcon);
    if (m_sHave) m_sHave->text = Amount(have);
}

Handle<TreasureDialog> TreasureDialog::Create() {
    // Makes a new dialog on each call; it destroys itself in OnCloseEnd.
    return Resources::Instantiate<TreasureDialog>("UI/Dialog/Dialog_Treasure");
}

void TreasureDialog::InitDepartureConfirm(Ref<HuntInfo> info, ConfirmResult onResult) {
    m_sInfo = std::move(info);
    m_sOnResult = std::move(onResult);
    m_bClose = false;
    m_sImmidiate->SetActive(false);
    m_sPaymentConfirm->SetActive(false);
    const Ref<DfCntInfo>& cost = m_sInfo->DEPWTH;
    const int kind = cost ? cost->DF : 0;
    ShowWealthIcon(kind, m_txIcon);
    m_sCost->text = Amount(cost ? cost->CNT : 0);
    m_sHave->text = Amount(GameStateManager::Instance()->GetWealth(kind));
    // An immediate return is offered only if the record lists at least one way to pay for it.
    m_sImmidiateButton->SetActive(!m_sInfo->INSWTH.empty());
    Bring(m_sDepartureConfirm);
    SystemSound::Play(SystemSound::kOpen);
}

// Opens straight on the prices, for an expedition under way. The departure part is not used, so
// cancelling closes the dialog instead of going back.
void TreasureDialog::InitImmidiate(Ref<HuntInfo> info, ConfirmResult onResult) {
    m_sInfo = std::move(info);
    m_sOnResult = std::move(onResult);
    m_sDepartureConfirm->SetActive(false);
    m_sPaymentConfirm->SetActive(false);
    OpenImmidiate(true);
}

void TreasureDialog::OpenImmidiate(bool close) {
    // Read by OnImmidiateCloseEnd: true closes the dialog on cancel, false goes back to the
    // departure confirmation.
    m_bClose = close;
    // Rows from an earlier opening may outnumber the offers, so all are hidden and only those in
    // use shown again.
    for (const Handle<TreasureDialogPriceItem>& row : m_vPrice) row->Object()->SetActive(false);
    m_sRemainTime->text = m_sInfo->GetRemainText();
    for (int j = 0; j < m_sInfo->INSWTH.Count(); ++j) {
        // Further rows are copies of the first, so the dialog must come with at least one. Copies
        // stay in the list and are used again.
        if (!m_vPrice.HasIndex(j)) {
            const Handle<SceneObject> copy = Instantiate(m_vPrice[0]->Object(), m_vPrice[0]->Object()->Parent());
            m_vPrice.Add(copy->Get<TreasureDialogPriceItem>());
        }
        m_vPrice[j]->Object()->SetActive(true);
        m_vPrice[j]->Init(m_sInfo->LEFTTM, m_sInfo->INSWTH[j]);
    }
    const GameStateManager& state = *GameStateManager::Instance();
    // The total includes the paid part: 500 held with 200 of them paid show as 200 and 300.
    const int paid = state.GetWealthCompensation(kCall);
    m_sWealthCompensation->text = Amount(paid);
    m_sWealthFree->text = Amount(state.GetWealth(kCall) - paid);
    Bring(m_sImmidiate);
    SystemSound::Play(SystemSound::kOpen);
}

// Shows one part of the dialog and plays it in. It also ends the block that Take set up, so each
// step from one part to the next should finish here or in OnCloseEnd.
void TreasureDialog::Bring(const Handle<SceneObject>& part) {
    Unblock();
    part->SetActive(true);
    if (const Handle<UITweenReset> motion = part->Get<UITweenReset>()) {
        // The tween may still carry the hook of an earlier Take, which would run at the end of
        // this forward run.
        motion->ResetOnFinish();
        motion->ResetTweenForward();
    }
}

// Plays a part out with touches blocked and runs `then` at the end. The part itself is not hidden
// here; that is left to `then`.
void TreasureDialog::Take(const Handle<SceneObject>& part, Callback<> then) {
    if (!m_goCollision) m_goCollision = GameUtil::CreateTouchBlockCollision();
    const Handle<UITweenReset> motion = part->Get<UITweenReset>();
    // Without a tween there is nothing to wait for, so `then` has already run when Take returns.
    if (!motion) return then();
    motion->ResetOnFinish();
    motion->SetOnFinish(std::move(then));
    motion->ResetTweenReverse();
}

void TreasureDialog::Unblock() {
    if (m_goCollision) Destroy(m_goCollision);
    // Cleared so that the next Take creates a new blocker.
    m_goCollision = nullptr;
}

// The opener hears the choice at once, so that its request goes out while the dialog is still on its way out.
void TreasureDialog::Report(bool decide, eHuntReturnType result, int wealthKind) {
    if (m_sOnResult) m_sOnResult(decide, result, wealthKind);
}

void TreasureDialog::OnCloseEnd() {
    // The blocker is removed by hand before the dialog's own object goes.
    Unblock();
    Destroy(Object());
}

void TreasureDialog::OnDecide() {
    if (IsClosing()) return;
    Take(m_sDepartureConfirm, {this, &TreasureDialog::OnCloseEnd});
    // An ordinary departure: the party returns when its time is up, so no wealth kind is named.
    Report(true, eHuntReturnType::TimeElapsed, 0);
    SystemSound::Play(SystemSound::kDecide);
}

void TreasureDialog::OnCancel() {
    if (IsClosing()) return;
    Take(m_sDepartureConfirm, {this, &TreasureDialog::OnCloseEnd});
    // The opener checks `decide` first and ignores the other two values.
    Report(false, eHuntReturnType::TimeElapsed, 0);
    SystemSound::Play(SystemSound::kClose);
}

void TreasureDialog::OnImmidiate() {
    if (IsClosing()) return;
    SystemSound::Play(SystemSound::kPress);
    // Nothing is reported yet; the choice is made only on the payment page.
    Take(m_sDepartureConfirm, {this, &TreasureDialog::OnNext});
}

void TreasureDialog::OnNext() {
    m_sDepartureConfirm->SetActive(false);
    // Passes false, so that cancelling on the prices leads back to the departure confirmation.
    OpenImmidiate(false);
}

void TreasureDialog::OnSelectWealth(Handle<TreasureDialogPriceItem> target) {
    if (IsClosing()) return;
    SystemSound::Play(SystemSound::kClose);
    // Only the kind is kept. DispSelectWealth looks the offer up again once the prices have gone
    // out, and OnPaymentDecide reports this field.
    m_iSelectWealth = target->WealthKind();
    Take(m_sImmidiate, {this, &TreasureDialog::DispSelectWealth});
}

void TreasureDialog::DispSelectWealth() {
    const Ref<DfCntInfo> way =
        m_sInfo->INSWTH.Find([&](const auto& offered) { return offered->DF == m_iSelectWealth; });
    // Worked out by the same rule as in the price row, so both pages agree. A kind that is not on
    // offer gives 0.
    const int price = way ? ImmidiatePrice(m_sInfo->LEFTTM, way->CNT) : 0;
    const GameStateManager& state = *GameStateManager::Instance();
    const int have = state.GetWealth(m_iSelectWealth);
    // Of the paid currency, the free part is what is spent first.
    const int shown = m_iSelectWealth == kCall ? have - state.GetWealthCompensation(kCall) : have;
    // Without master data the sentence is shown without the name, and no face appears.
    const Ref<MasterWealth> master = MasterData::Wealth ? MasterData::Wealth->Find(m_iSelectWealth) : nullptr;
    m_sPayContent->text = (master ? master->NAME : Text()) + "を消費して\r\n探索キャラクターを即帰還させます。";
    m_sPayRemainTime->text = m_sInfo->GetRemainText();
    ShowWealthIcon(m_iSelectWealth, m_txPayIcon);
    m_sPayPrice->text = Amount(price);
    m_sPayHave->text = Amount(shown);
    // For the split kind the number is the free part and is labelled so; for the others it is all
    // that is held.
    if (m_sPayHaveName) m_sPayHaveName->text = m_iSelectWealth == kCall ? "無償" : "所持";
    if (m_goPayComp) m_goPayComp->SetActive(m_iSelectWealth == kCall);
    if (m_sPayComp) m_sPayComp->text = Amount(state.GetWealthCompensation(kCall));
    // Wealth that belongs to a character also shows that character's face; a CHARA below 1 means
    // there is none.
    const bool face = m_iSelectWealth != kCall && master && master->CHARA >= 1;
    if (m_txPayFace) {
        m_txPayFace->Object()->SetActive(face);
        if (face) UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(master->CHARA, true), m_txPayFace);
    }
    // The prices have only been played out by Take and are still active, so they are hidden before
    // the next part comes in.
    m_sImmidiate->SetActive(false);
    Bring(m_sPaymentConfirm);
    SystemSound::Play(SystemSound::kOpen);
}

// Paid for, the return is reported and the dialog goes; turned down, the prices come back.
void TreasureDialog::OnPaymentDecide() {
    if (IsClosing()) return;
    SystemSound::Play(SystemSound::kDecide);
    // Unlike OnDecide, this reports after the part has gone out. The report comes before
    // OnCloseEnd, which destroys the dialog.
    Take(m_sPaymentConfirm, {this, [this] {
                                 Report(true, eHuntReturnType::Immediate, m_iSelectWealth);
                                 OnCloseEnd();
                             }});
}

void TreasureDialog::OnPaymentCancel() {
    if (IsClosing()) return;
    SystemSound::Play(SystemSound::kClose);
    Take(m_sPaymentConfirm, {this, [this] {
                                 m_sPaymentConfirm->SetActive(false);
                                 // Brings the part back without OpenImmidiate, so the prices and
                                 // the remaining time are those from when it was opened.
                                 Bring(m_sImmidiate);
                                 SystemSound::Play(SystemSound::kOpen);
                             }});
}

// Stand-alone, cancelling reports nothing; from the departure confirmation it goes back there.
void TreasureDialog::OnImmidiateCancel() {
    if (IsClosing()) return;
    SystemSound::Play(SystemSound::kClose);
    Take(m_sImmidiate, {this, &TreasureDialog::OnImmidiateCloseEnd});
}

void TreasureDialog::OnImmidiateCloseEnd() {
    // m_bClose tells the two ways in apart: opened alone, the dialog ends here; reached from a
    // departure, it returns to that page with its contents as they were.
    if (m_bClose) return OnCloseEnd();
    m_sImmidiate->SetActive(false);
    Bring(m_sDepartureConfirm);
}
