/*
 * Runs the expedition screen: it asks the server for the formations' status, fills the list of
 * slots from it and picks a character to speak. InitInfo stores and sorts the records, and
 * InitTalk reads that same list, so it has to run second. OnResult and OnImmidiate leave the
 * chosen record in m_sSelectInfo for the request and the result scene that follow, and a changed
 * expedition leads to a fresh status request rather than a local edit of the list. Closing takes
 * two halves: OnBack starts the out animation, and OnCloseEnd hides the screen and hands the last
 * status to the opener.
 */
#include "game/expeditions/treasure_manager.h"

#include "game/expeditions/treasure_result.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/typewriter.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_texts.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/web_view_window.h"
#include "game/core/util/ui_define.h"
#include "game/home/academy_manager.h"
#include "game/net/api/network_define.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/party.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/dialog_common.h"
#include "game/ui/loading_manager.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(TreasurePartyItem, TreasureTargetInfoBase, FIELDS(m_sMemberList, m_sRemainTime, m_sRunningInfo, m_sNoneInfo))
COMPONENT(TreasurePartyList, UIListView)
COMPONENT(TreasureManager, Component,
          FIELDS(m_txCharacter, m_sTalk, m_sTalkerName, m_sTypewriter, m_sAnim, m_sSerifAnim, m_sList, m_sTargetList,
                 m_sPreparation),
          METHODS(OnReset, OnHowtoURL, OnSelectForm, OnResult, OnDetail, OnGiveup, OnImmidiate, OnBack, OnCloseEnd))

namespace {

// Free slots fill the list up to this number, and it scrolls only when more than this are in use.
constexpr int kShownSlots = 3;

// Keeps each half of a slot's name at two characters for values from 0 to 99: priority 1 and
// formation 7 give 0107.
std::string TwoDigits(int value) {
    return Format::Number(value, "D2");
}

}  // namespace

// --- One slot

void TreasurePartyItem::RunningInfo::Init(EStat stat) {
    const bool done = stat == EStat::eDONE;
    const bool running = stat == EStat::eRUNNING;
    // The root shows for a running or a finished expedition and is hidden for eNONE.
    goRoot->SetActive(done || running);
    sDoneButton->SetActive(done);
    sGiveupButton->SetActive(running);
    sImmidiateReturnButton->SetActive(running);
    sDetailButton->SetActive(true);
}

// Fills the slot from a record. Any status but 0 shows members, time and the buttons for that
// status; status 0 turns the slot into a free one that keeps nothing but its formation number.
void TreasurePartyItem::Init(Ref<HuntInfo> info) {
    TreasureTargetInfoBase::Init(info);
    // A record without a form counts as formation 0. The free branch below builds its blank record
    // from this number, so it is set first.
    m_iNo = info->HFM ? info->HFM->FID : 0;
    if (info->STS != 0) {
        m_sMemberList.Init(info->HFM ? info->HFM->FRM : List<Ref<FormationInfo>>::Empty());
        m_sRemainTime.Init(info);
        m_sRunningInfo.Init(static_cast<EStat>(info->STS));
        m_sNoneInfo.goRoot->SetActive(false);
        return;
    }
    // Replaces the record the base Init has just stored, so that a free slot carries no members or
    // rewards over from it.
    m_sInfo = MakeRef(HuntInfo{.HFM = MakeRef(HuntForm{m_iNo, List<Ref<FormationInfo>>::Empty()})});
    m_sMemberList.Init(List<Ref<FormationInfo>>::Empty());
    m_sRemainTime.Init(m_sInfo);
    m_sRunningInfo.Init(EStat::eNONE);
    m_sNoneInfo.goRoot->SetActive(true);
}

// Wraps the bare number in a record and goes through the other Init, so that both kinds of slot
// are set up by the same code.
void TreasurePartyItem::Init(int no) {
    if (m_sName) m_sName->text.clear();
    Init(MakeRef(
        HuntInfo{.MRK = MakeRef<EventInfo>(), .HFM = MakeRef(HuntForm{no, List<Ref<FormationInfo>>::Empty()})}));
}

// --- The screen

void TreasureManager::Init(Ref<HuntStatus> stat, Callback<Ref<HuntStatus>> onResult) {
    // The one-argument Init leaves this callback alone, so a later reload through Init() still
    // reports to the same opener.
    m_sOnCloseEvent = std::move(onResult);
    Init(std::move(stat));
}

void TreasureManager::Init(Ref<HuntStatus> stat) {
    SystemSound::Play(SystemSound::kOpen);
    Object()->SetActive(true);
    // OnBack switches the buttons off on the way out, so a reopened screen has to switch them on
    // again.
    SetButtonsEnabled(true);
    // OnBack hooks OnCloseEnd to the animation; a hook left over from it could hide the screen
    // that is being opened here.
    m_sAnim->ClearOutEndMethod();
    m_sAnim->PlayForceInAnimation();
    m_sSerifAnim->Object()->SetActive(true);
    m_sSerifAnim->ResetTweenForward();
    InitInfo(stat);
    InitTalk();
    TutorialManager::Instance()->ExecTutorial(eTutorial::First_Treasure);
}

// On success this replays the whole opening, with sound, animation and tutorial check. On an error
// the screen stays as it was.
void TreasureManager::Init() {
    NetworkManager::HuntStatus({this, [this](Ref<HuntStatusResponse> res) {
                                    if (res->ERR == 0) Init(res->API);
                                }});
}

// Refreshes in place, without the opening sound and animation of Init().
void TreasureManager::ResetInfo() {
    NetworkManager::HuntStatus({this, [this](Ref<HuntStatusResponse> res) {
                                    // With an error the screen object is destroyed directly,
                                    // without the out animation or OnCloseEnd.
                                    if (res->ERR != 0) return Destroy(Object());
                                    InitInfo(res->API);
                                    InitTalk();
                                }});
}

void TreasureManager::OnWake() {
    // One preparation panel serves both ways in: OnDetail opens it here for an expedition under
    // way, and the target list opens it for a new one.
    if (m_sTargetList) m_sTargetList->m_sPreparation = m_sPreparation;
}

void TreasureManager::OnEnable() {
    SetButtonsEnabled(true);
    // OnBack and OnAppPause ask the panels whether they are shown, so one left active from an
    // earlier visit would count as open.
    if (m_sPreparation) m_sPreparation->Object()->SetActive(false);
    if (m_sTargetList) m_sTargetList->Object()->SetActive(false);
}

void TreasureManager::SetButtonsEnabled(bool enabled) {
    // Inactive children are included, so that a button hidden at the moment has the right state
    // when it appears.
    for (const Handle<Button>& button : Object()->GetAllInChildren<Button>(Inactive::Include))
        button->interactable = enabled;
}

// Rebuilds the list: busy formations first, then free ones. With formation 1 running and a free
// record for formation 2, the slots are 1, 2 and a made-up formation 3.
void TreasureManager::InitInfo(const Ref<HuntStatus>& stat) {
    m_sInfo = stat;
    // A missing status or list becomes an empty list, so neither the loops below nor InitTalk need
    // a null check.
    m_vInfoList = stat && !stat->STS.IsNull() ? stat->STS : List<Ref<HuntInfo>>::Empty();
    m_sList->Clear();
    const auto fid = [](const Ref<HuntInfo>& info) { return info->HFM ? info->HFM->FID : 0; };
    // Higher priority comes first, then the lower formation number; records equal in both keep the
    // order they came in.
    std::stable_sort(m_vInfoList.begin(), m_vInfoList.end(), [&](const Ref<HuntInfo>& a, const Ref<HuntInfo>& b) {
        if (a->GetPrio() != b->GetPrio()) return a->GetPrio() > b->GetPrio();
        return fid(a) < fid(b);
    });
    for (const Ref<HuntInfo>& info : m_vInfoList) {
        if (info->STS == 0) continue;
        const Handle<TreasurePartyItem> slot = m_sList->GetObject();
        slot->Init(info);
        slot->Object()->SetName(TwoDigits(info->GetPrio()) + TwoDigits(fid(info)));
    }
    const List<Ref<HuntInfo>> free = m_vInfoList.FindAll([](const auto& info) { return info->STS == 0; });
    // UseCount still counts only the busy slots here. With 0, 1 or 2 of them it leaves room for 3,
    // 2 or 1 free slots, and with 3 or more one free slot is still added.
    const int shown = std::max(1, kShownSlots - m_sList->UseCount());
    int next = 1;
    // One above the highest number in use, busy or free: formations 1 and 4 give 5, so gaps are
    // not filled. An empty list gives 1.
    for (const Ref<HuntInfo>& info : m_vInfoList) next = std::max(next, fid(info) + 1);
    for (int k = 0; k < shown; ++k) {
        const Handle<TreasurePartyItem> slot = m_sList->GetObject();
        // Free records are used up before numbers are made up; those beyond the count above get no
        // slot.
        if (free.HasIndex(k)) {
            slot->Init(free[k]);
            slot->Object()->SetName("00" + TwoDigits(fid(free[k])));
        } else {
            slot->Init(next);
            // The number goes up only after the slot and its name have used it, so the next
            // made-up slot gets a different one.
            slot->Object()->SetName("00" + TwoDigits(next++));
        }
    }
    m_sList->Reposition();
    if (const Handle<ScrollView> scroll = m_sList->Scroll()) {
        scroll->ResetPosition();
        m_sList->SetEnableScroll(m_sList->UseCount() > kShownSlots);
    }
}

// Draws an entry, then one of its members. The result is null when the drawn entry has no members,
// even if another entry has some, or when there is no party data. The list must not be empty,
// which both callers check.
Ref<PartyMember> TreasureManager::GetTalkTarget(const List<Ref<HuntInfo>>& entries) const {
    const Ref<HuntInfo>& entry = entries[Random::Range(0, entries.Count())];
    const List<Ref<FormationInfo>> members = entry->HFM ? entry->HFM->FRM : List<Ref<FormationInfo>>::Empty();
    if (members.empty()) {
        Log::Error("パーティ情報が取得できなかった : {}", entry->HFM ? entry->HFM->FID : 0);
        return nullptr;
    }
    const Ref<PartyInfo>& party = GameStateManager::Instance()->sParty;
    return party ? party->GetMember(members[Random::Range(0, members.Count())]->DF) : nullptr;
}

// Looks for a speaker in a fixed order: a member of a finished expedition, then of a running one,
// then somebody from the player's party. Each step runs only if the ones before it found nobody.
void TreasureManager::InitTalk() {
    m_sTalk->text.clear();
    // This name stays, with an empty text, when no speaker is found.
    m_sTalkerName->text = "？？？";
    ETreasureTalkKind kind = ETreasureTalkKind::eREADY;
    Ref<PartyMember> talker;
    const List<Ref<HuntInfo>> done = m_vInfoList.FindAll([](const auto& info) { return info->STS == 2; });
    const List<Ref<HuntInfo>> running = m_vInfoList.FindAll([](const auto& info) { return info->STS == 1; });
    if (!done.empty()) {
        kind = ETreasureTalkKind::eDONE;
        talker = GetTalkTarget(done);
    }
    if (!talker && !running.empty()) {
        kind = ETreasureTalkKind::eRUNNING;
        talker = GetTalkTarget(running);
    }
    const Ref<PartyInfo>& party = GameStateManager::Instance()->sParty;
    if (!talker && party) {
        const auto withRole = [&](int role) {
            // A member without a role record is treated as role 0.
            return party->MMB.FindAll(
                [role](const Ref<PartyMember>& member) { return (member->ROLE ? member->ROLE->ROLETYPE : 0) == role; });
        };
        List<Ref<PartyMember>> candidates = withRole(MemberRole::kFree);
        // Members who are in the party speak only when nobody is free.
        if (candidates.empty()) candidates = withRole(MemberRole::kInParty);
        if (!candidates.empty()) talker = candidates[Random::Range(0, candidates.Count())];
    }
    if (!talker) return;
    UIAssetBundleTexture::Regist(UIDefine::GetCharaImagePath(talker->DF), m_txCharacter);
    // Finish comes before the text changes and Restart after it, so that the effect runs over the
    // new line and not the old one.
    if (m_sTypewriter) m_sTypewriter->Finish();
    if (MasterData::Treasure) m_sTalk->text = MasterData::Treasure->GetContent(talker->DF, static_cast<int>(kind));
    m_sTalkerName->text = GameUtil::GetCharacterName(talker->DF);
    if (m_sTypewriter) m_sTypewriter->Restart();
}

void TreasureManager::OnReset() {
    SystemSound::Play(SystemSound::kSwitch);
    ResetInfo();
}

void TreasureManager::OnHowtoURL() {
    WebViewWindow::Create()->Init(URLDefine::csTREASURE_GUIDE());
}

void TreasureManager::OnSelectForm(Handle<TreasurePartyItem> slot) {
    SystemSound::Play(SystemSound::kPress);
    NetworkManager::HuntSummary({this, [this, slot](Ref<HuntSummaryResponse> res) {
                                     // The list may have been rebuilt while the request was on its
                                     // way, so the slot's handle is checked along with the error.
                                     if (res->ERR != 0 || !slot) return;
                                     // The list lies over the screen, which stays shown beneath it.
                                     m_sSerifAnim->ResetTweenReverse();
                                     m_sEditTarget = slot;
                                     m_sTargetList->Init(res->API->SUMMARY, slot->No(),
                                                         {this, [this](eHuntReturnType result) {
                                                              // Any result but None means that an expedition was
                                                              // sent out or came back, so the status is loaded
                                                              // again. After None the tween reversed above just
                                                              // runs forward again.
                                                              if (result != eHuntReturnType::None)
                                                                  Init();
                                                              else
                                                                  m_sSerifAnim->ResetTweenForward();
                                                          }});
                                 }});
}

void TreasureManager::OnResult(Handle<TreasurePartyItem> slot) {
    SystemSound::Play(SystemSound::kDecide);
    m_sSelectInfo = slot->Info();
    // A finished expedition needs no confirmation, so this calls the dialog's callback directly,
    // with wealth kind 0.
    OnImmidiateConfirmResult(true, eHuntReturnType::TimeElapsed, 0);
}

void TreasureManager::OnImmidiate(Handle<TreasurePartyItem> slot) {
    SystemSound::Play(SystemSound::kPress);
    // The dialog's answer does not carry the record; OnImmidiateConfirmResult takes it from this
    // field.
    m_sSelectInfo = slot->Info();
    TreasureDialog::Create()->InitImmidiate(m_sSelectInfo, {this, &TreasureManager::OnImmidiateConfirmResult});
}

// Both OnResult and OnImmidiate end here. A cancelled dialog sends nothing.
void TreasureManager::OnImmidiateConfirmResult(bool decide, eHuntReturnType result, int wealthKind) {
    if (!decide || !m_sSelectInfo) return;
    NetworkManager::HuntResult(m_sSelectInfo->HFM->FID, result, wealthKind, {this, [this](Ref<HuntResultResponse> res) {
                                                                                 if (res->ERR != 0) return;
                                                                                 StartRoutine(Result(res->API));
                                                                             }});
}

void TreasureManager::OnGiveup(Handle<TreasurePartyItem> slot) {
    // The lambdas below hold the record and not the slot, so the right formation is given up even
    // if the slot is refilled while the question is open.
    const Ref<HuntInfo> info = slot->Info();
    DialogCommon::CreateYesNODialog(
        "探索を途中で棄権しますか？",
        "途中棄権すると、探索を強制終了して\r\nキャラクターを帰還できます。\r\nただし、報酬は獲得できません。",
        {this, [this, info](EButtonKind button) {
             if (button != EButtonKind::eDECIDE) return;
             // Giving up uses the same request as collecting, but the reply's result is not
             // played: a notice and a refresh follow instead.
             NetworkManager::HuntResult(info->HFM->FID, eHuntReturnType::Retire, 0,
                                        {this, [this](Ref<HuntResultResponse> res) {
                                             if (res->ERR != 0) return;
                                             DialogCommon::CreateOKDialog("探索を棄権しました");
                                             ResetInfo();
                                         }});
         }});
}

void TreasureManager::OnDetail(Handle<TreasurePartyItem> slot) {
    m_sPreparation->InitDetail(slot->Info(), {this, [this](eHuntReturnType result) {
                                                  // None means that the panel was closed without any
                                                  // change, so no request is needed.
                                                  if (result != eHuntReturnType::None) ResetInfo();
                                              }});
}

// The result plays in its own scene; the slots are asked for again behind the curtain, before the scene goes.
Routine TreasureManager::Result(Ref<HuntResultInfo> result) {
    const Handle<TreasureResultObserver> observer = TreasureResultObserver::Create(
        m_sSelectInfo, result ? result->RSLT : nullptr, {this, &TreasureManager::ResetInfo});
    // Keeps the routine alive until the result scene is gone; the lambda holds its own copy of the
    // handle.
    co_await WaitUntil{[observer] { return !observer; }};
}

void TreasureManager::OnBack() {
    // An open target list takes the back press for itself, and the screen stays.
    if (m_sTargetList->IsShown()) {
        m_sTargetList->OnClose();
        return;
    }
    SetButtonsEnabled(false);
    SystemSound::Play(SystemSound::kClose);
    m_sSerifAnim->Object()->SetActive(false);
    // The hook is a method name in a string, so renaming OnCloseEnd means changing it here too.
    m_sAnim->SetOnEndMethod(Object(), "OnCloseEnd");
    m_sAnim->PlayForceOutAnimation();
}

void TreasureManager::OnCloseEnd() {
    m_sAnim->ClearOutEndMethod();
    // Hidden before the callback runs, so the opener finds the screen already closed.
    Object()->SetActive(false);
    if (m_sOnCloseEvent) m_sOnCloseEvent(m_sInfo);
}

void TreasureManager::OnAppPause(bool paused) {
    // Repeated notices of the same state are dropped, so each pause leads to one refresh at most.
    if (paused == m_bSuspended) return;
    m_bSuspended = paused;
    // Time has gone by during the pause, so the status is asked for again, but not under an open
    // panel, whose slot would be rebuilt beneath it.
    if (!paused && !m_sTargetList->IsShown() && !m_sPreparation->IsShown()) ResetInfo();
}
