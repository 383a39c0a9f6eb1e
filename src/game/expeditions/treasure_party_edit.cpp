/*
 * Lets the player edit one expedition's formation against a sortable, filterable list of
 * candidates. A tapped slot is kept in m_sMember and a tapped row in m_iChooseChara; once both are
 * set, UpdateMember writes the pair into the form inside m_sInfo and DecideMember sends it. An
 * accepted reply replaces m_sInfo through Apply, while a refused one restores the copy in
 * m_sSavedForm. Init has to run first, since the handlers read m_sInfo, and OnCloseEnd hands that
 * record to the callback. Sort and filter settings are stored in Preferences and reach the list
 * through LoadSort and BuildList.
 */
#include "game/expeditions/treasure_party_edit.h"

#include <algorithm>

#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/equipment/equip_marks.h"
#include "game/items/sort/sort_bar.h"
#include "game/items/sort/sort_filter_window.h"
#include "game/items/sort/sort_util.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/party.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(TreasurePartyEditMember, TreasurePartyEditChara, FIELDS(m_sRemoveButton, m_goMemberMark))
COMPONENT(TreasurePartyEditMemberTarget, TreasurePartyEditChara,
          FIELDS(m_goBattleMember, m_goOtherTreasure, m_goSelectMember, m_sButton))
COMPONENT(TreasurePartyEdit, UIWrapListBase,
          FIELDS(m_sScuccessRate, m_sMemberGrid, m_sSortState, m_sFilterName, m_trSortWindowRoot, m_sCondition),
          METHODS(OnClose, OnCloseEnd, OnRecommend, OnSortButton, OnFilterButton, OnSelectTarget, OnSelectMember,
                  OnRemove))

namespace {

using Members = List<Ref<PartyMember>>;
using Formation = List<Ref<FormationInfo>>;

constexpr int kAvatar = 1;

int RoleOf(const PartyMember& member) {
    return member.ROLE ? member.ROLE->ROLETYPE : MemberRole::kFree;
}

bool IsBonus(const List<List<int>>& bonus, int df) {
    return std::ranges::any_of(bonus, [df](const List<int>& list) { return list.Contains(df); });
}

// Ascending by LV, then GRD, then DF: LV 30 against LV 28 gives 2. Ending on DF fixes the order of
// two different characters that are otherwise equal.
int DefaultCompare(const Ref<PartyMember>& a, const Ref<PartyMember>& b) {
    if (a->LV != b->LV) return a->LV - b->LV;
    if (a->GRD != b->GRD) return a->GRD - b->GRD;
    return a->DF - b->DF;
}

// Copies the entries, not just their Refs. The handlers write DF into entries in place, so a copy
// sharing them would change with the edit and could not bring the old formation back.
Formation CopyOf(const Formation& form) {
    return form.Map([](const Ref<FormationInfo>& entry) { return MakeRef(*entry); });
}

const Members& PartyMembers() {
    static const Members none = Members::Empty();
    const Ref<PartyInfo>& party = GameStateManager::Instance()->sParty;
    return party ? party->MMB : none;
}

}  // namespace

// Slots and rows.

void TreasurePartyEditMember::Init(int index, Ref<FormationInfo> form) {
    TreasurePartyEditChara::Init(index, form);
    const bool removable = !form || form->DF > 0;
    if (m_sRemoveButton) m_sRemoveButton->SetActive(removable);
    if (m_goMemberMark) m_goMemberMark->SetActive(removable);
}

void TreasurePartyEditMember::Init(int index) {
    TreasurePartyEditChara::Init(index);
    if (m_sRemoveButton) m_sRemoveButton->SetActive(false);
    if (m_goMemberMark) m_goMemberMark->SetActive(false);
}

void TreasurePartyEditMemberTarget::Init(const Ref<PartyMember>& member) {
    m_iChara = member->DF;
    if (m_goEmptyMark) m_goEmptyMark->SetActive(false);
    if (m_goInfoRoot) m_goInfoRoot->SetActive(true);
    if (m_sLevel) m_sLevel->text = std::to_string(member->LV);
    if (m_txCharaIcon) UIAssetBundleTexture::Regist(UIDefine::GetCharaBustupImagePath(member->DF), m_txCharaIcon);
    if (m_sWeaponInfo) m_sWeaponInfo->Init(member->EQU);
    SetLimitbreak(member->GRD);
    const int role = RoleOf(*member);
    if (m_goBattleMember) m_goBattleMember->SetActive(role == MemberRole::kInParty);
    if (m_goOtherTreasure) m_goOtherTreasure->SetActive(role == MemberRole::kOnExpedition);
    if (m_sButton) m_sButton->interactable = role != MemberRole::kInParty && role != MemberRole::kOnExpedition;
    // Clears what an earlier character may have left on the row; InitItem sets the real marks once
    // this returns.
    SetMember(false);
    ResetBonus();
}

void TreasurePartyEditMemberTarget::SetMember(bool sw) {
    if (m_goSelectMember) m_goSelectMember->SetActive(sw);
}

// The panel.

Members TreasurePartyEdit::MakeDispList(const Members& members, ESortKind sort, EFilterKind filter, EOrder order,
                                        const List<List<int>>& bonus) {
    Members list;
    if (filter == EFilterKind::eBONUS)
        list = members.FindAll([&](const auto& member) { return IsBonus(bonus, member->DF); });
    else if (filter == EFilterKind::eROLE_NONE)
        list = members.FindAll([](const auto& member) { return RoleOf(*member) == MemberRole::kFree; });
    else
        list = members;
    list.RemoveAll([](const auto& member) { return member->DF == kAvatar; });
    if (sort == ESortKind::eBONUS)
        std::ranges::stable_sort(list, [&](const auto& a, const auto& b) {
            // Ascending puts bonus characters last, so that the reversal brings them to the top. A
            // bonus character of LV 10 and one of LV 50 without a bonus sort as 50, 10 and show as
            // 10, 50 in eDESC.
            const bool ba = IsBonus(bonus, a->DF), bb = IsBonus(bonus, b->DF);
            return ba != bb ? bb : DefaultCompare(a, b) < 0;
        });
    else if (sort == ESortKind::eLEVEL)
        std::ranges::stable_sort(list, [](const auto& a, const auto& b) { return DefaultCompare(a, b) < 0; });
    if (order == EOrder::eDESC) std::ranges::reverse(list);
    // Grouping comes after the reversal, so the groups keep their order in both directions and
    // each stays sorted inside. Free characters of LV 20 and 40 and a party member of LV 60 in
    // eDESC give 40, 20, 60.
    Members ordered = list.FindAll([](const auto& m) { return RoleOf(*m) != 1 && RoleOf(*m) != 2; });
    ordered.AddRange(list.FindAll([](const auto& m) { return RoleOf(*m) == MemberRole::kInParty; }));
    ordered.AddRange(list.FindAll([](const auto& m) { return RoleOf(*m) == MemberRole::kOnExpedition; }));
    return ordered;
}

void TreasurePartyEdit::Init(Ref<HuntInfo> info, Callback<Ref<HuntInfo>> onResult) {
    Object()->SetActive(true);
    if (const Handle<UITweenReset> tween = Object()->Get<UITweenReset>()) tween->ResetTweenForward();
    m_sOnResult = std::move(onResult);
    m_sInfo = std::move(info);
    m_iChooseChara = 0;
    m_sMember = nullptr;
    m_vBonusChara = m_sInfo->GetBonusChara(PartyMembers());
    // Taken before the first edit, so that even the first refusal has something to return to.
    m_sSavedForm = MakeRef(CopyOf(Form()));
    // The rates of the formation as it stands, until an edit brings the server's new ones.
    if (m_sScuccessRate) m_sScuccessRate->Init(m_sInfo->HRT, true);
    InitMember();
    LoadSort();
    BuildList();
    SystemSound::Play(SystemSound::kOpen);
}

List<Ref<FormationInfo>>& TreasurePartyEdit::Form() {
    // Creates a missing form or list inside m_sInfo, so callers can edit the result in place. The
    // reference must not be kept across a reply, because Apply replaces the record it belongs to.
    if (!m_sInfo->HFM) m_sInfo->HFM = MakeRef<HuntForm>();
    if (m_sInfo->HFM->FRM.IsNull()) m_sInfo->HFM->FRM = Formation::Empty();
    return m_sInfo->HFM->FRM;
}

List<Handle<TreasurePartyEditMember>> TreasurePartyEdit::Slots() const {
    // Hidden slots count too: InitMember takes a slot's number from its place in this list, and
    // leaving one out would shift the ones after it.
    return m_sMemberGrid->GetAllInChildren<TreasurePartyEditMember>(Inactive::Include);
}

void TreasurePartyEdit::InitMember() {
    const List<Handle<TreasurePartyEditMember>> slots = Slots();
    for (int i = 0; i < slots.Count(); ++i) {
        // Slot numbers start at 1 and the form may have gaps, so entries are found by NO. With
        // entries 1 and 3 the first and third slots are filled and the second is shown empty.
        const Ref<FormationInfo> entry =
            m_sInfo->HFM ? m_sInfo->HFM->FRM.Find([i](const auto& e) { return e->NO == i + 1; }) : nullptr;
        if (entry) {
            slots[i]->Init(i + 1, entry);
            slots[i]->SetBonus(m_vBonusChara);
        } else {
            slots[i]->Init(i + 1);
        }
        slots[i]->SetSelect(slots[i] == m_sMember);
    }
    m_sCondition.Init(m_sInfo);
}

void TreasurePartyEdit::LoadSort() {
    // Runs on opening and after a confirmed change, so the fields, the filter name and the sort
    // display come from the same stored values.
    const std::string key = SORT_PREFIX;
    m_eSortKind = static_cast<ESortKind>(Preferences::GetInt(key + "SORT", static_cast<int>(ESortKind::eLEVEL)));
    m_eFilterKind = static_cast<EFilterKind>(Preferences::GetInt(key + "FILTER", 0));
    m_eOrderKind = static_cast<EOrder>(Preferences::GetInt(key + "ORDER", 1));
    m_sFilterName->text = SortDefine::GetFilterName(m_eFilterKind);
    m_sSortState->Init(m_eOrderKind, m_eSortKind);
}

void TreasurePartyEdit::BuildList() {
    m_vMember = MakeDispList(PartyMembers(), m_eSortKind, m_eFilterKind, m_eOrderKind, m_vBonusChara);
    // A choice hidden by the new filter is dropped, or the next slot tap would place a character
    // no longer listed.
    if (m_iChooseChara > 0 && !m_vMember.Exists([this](const auto& m) { return m->DF == m_iChooseChara; }))
        m_iChooseChara = 0;
    m_iItemNum = m_vMember.Count();
    CreateList();
}

void TreasurePartyEdit::InitItem(int index, Handle<SceneObject> target) {
    const Handle<TreasurePartyEditMemberTarget> row = target->GetInChildren<TreasurePartyEditMemberTarget>();
    // A negative index counts by its absolute value, so -3 shows m_vMember[3]; an index past the
    // end leaves the row untouched.
    if (!row || !m_vMember.HasIndex(std::abs(index))) return;
    const Ref<PartyMember>& member = m_vMember[std::abs(index)];
    row->Init(member);
    row->SetBonus(m_vBonusChara);
    row->SetSelect(member->DF == m_iChooseChara);
    row->SetMember(m_sInfo->HFM && m_sInfo->HFM->FRM.Exists([&](const auto& e) { return e->DF == member->DF; }));
}

void TreasurePartyEdit::UpdateTargetList() {
    for (const Handle<SceneObject>& line : m_vPrefabList) {
        if (!line->IsActiveInHierarchy()) continue;
        const Handle<TreasurePartyEditMemberTarget> row = line->GetInChildren<TreasurePartyEditMemberTarget>();
        if (!row) continue;
        const int df = row->CharaID();
        row->SetSelect(df == m_iChooseChara);
        row->SetMember(m_sInfo->HFM && m_sInfo->HFM->FRM.Exists([df](const auto& e) { return e->DF == df; }));
    }
}

void TreasurePartyEdit::OnSelectTarget(Handle<TreasurePartyEditMemberTarget> target) {
    target->SetSelect(!target->IsSelect());
    // Read after the toggle, so a second tap on the same row clears the choice. UpdateTargetList
    // takes the highlight off the row chosen before.
    m_iChooseChara = target->IsSelect() ? target->CharaID() : 0;
    UpdateMember();
    SystemSound::Play(SystemSound::kPress);
}

void TreasurePartyEdit::OnSelectMember(Handle<TreasurePartyEditMember> member) {
    // A second tap on the selected slot lets it go. With another slot selected, the two exchange
    // characters, or the selection moves over if both are empty. Otherwise the slot is selected,
    // and UpdateMember fills it if a candidate is already chosen.
    member->SetSelect(!member->IsSelect());
    if (!member->IsSelect()) {
        m_sMember = nullptr;
        UpdateMember();
    } else if (m_sMember && m_sMember != member) {
        if (m_sMember->CharaID() > 0 || member->CharaID() > 0) {
            List<Ref<FormationInfo>>& form = Form();
            const auto entryOf = [&form](int no) {
                Ref<FormationInfo> entry = form.Find([no](const auto& e) { return e->NO == no; });
                if (!entry) form.Add(entry = MakeRef(FormationInfo{.NO = no}));
                return entry;
            };
            const Ref<FormationInfo> earlier = entryOf(m_sMember->Index()), tapped = entryOf(member->Index());
            const int former = member->CharaID();
            // With 101 in the selected slot 1 and slot 3 empty, entry 1 gets 0 and entry 3 gets
            // 101; DecideMember then drops entry 1.
            earlier->DF = member->CharaID();
            tapped->DF = m_sMember->CharaID();
            DecideMember();
            if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst(); sound && former > 0)
                sound->PlayVoice(former, ESystemVoiceID::eNICE_MEET_YOU);
        } else {
            m_sMember->SetSelect(false);
            m_sMember = member;
            UpdateMember();
        }
    } else {
        m_sMember = member;
        UpdateMember();
    }
    SystemSound::Play(SystemSound::kPress);
}

void TreasurePartyEdit::UpdateMember() {
    // Placing needs both a slot and a candidate; until then nothing is sent.
    if (!m_sMember || m_iChooseChara == 0) return UpdateTargetList();
    List<Ref<FormationInfo>>& form = Form();
    const int no = m_sMember->Index();
    const Ref<FormationInfo> slot = form.Find([no](const auto& e) { return e->NO == no; });
    const Ref<FormationInfo> chosen = form.Find([this](const auto& e) { return e->DF == m_iChooseChara; });
    if (slot) {
        // A candidate already in another slot trades places with the occupant, which must be
        // passed on before slot->DF is overwritten. With 101 in slot 1 and 205 in slot 2, choosing
        // 101 for slot 2 leaves 205 in slot 1.
        if (chosen && slot->DF > 0) chosen->DF = slot->DF;
        slot->DF = m_iChooseChara;
    } else {
        // The slot has no entry, so the candidate moves here; without removing its old entry it
        // would stand in the formation twice.
        if (chosen) form.Remove(chosen);
        form.Add(MakeRef(FormationInfo{.NO = no, .DF = m_iChooseChara}));
    }
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
        sound->PlayVoice(m_iChooseChara, ESystemVoiceID::eNICE_MEET_YOU);
    DecideMember();
}

void TreasurePartyEdit::OnRemove(Handle<TreasurePartyEditMember> member) {
    const int df = member->CharaID();
    Form().RemoveAll([df](const auto& e) { return e->DF == df; });
    member->SetSelect(false);
    m_sMember = nullptr;
    DecideMember();
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst(); sound && df > 0)
        sound->PlayVoice(df, ESystemVoiceID::eGOODBY);
    SystemSound::Play(SystemSound::kClose);
}

// The formation as last saved is kept: a refused change goes back to it, so that what the slots show is what the
// server holds.
void TreasurePartyEdit::DecideMember() {
    // Entries left without a character by an exchange are not sent. Form() also makes sure that
    // HFM exists, which the next statement relies on.
    Form().RemoveAll([](const auto& e) { return e->DF == 0; });
    NetworkManager::HuntMemberChoose(m_sInfo->HUNTID, m_sInfo->HFM->FID, m_sInfo->HFM->FRM,
                                     {this, [this](Ref<HuntMemberChooseResponse> res) {
                                          if (res->ERR != 0 || !res->API || !res->API->HUNT) {
                                              // Restored as a fresh copy, so later edits cannot
                                              // reach m_sSavedForm and a second refusal works too.
                                              // m_sMember and m_iChooseChara are left as they are
                                              // on this path.
                                              if (m_sSavedForm) m_sInfo->HFM->FRM = CopyOf(*m_sSavedForm);
                                              InitMember();
                                              UpdateTargetList();
                                              return;
                                          }
                                          // Cleared ahead of Apply, which redraws the highlights
                                          // from these two.
                                          m_iChooseChara = 0;
                                          m_sMember = nullptr;
                                          Apply(res->API->HUNT);
                                      }});
}

void TreasurePartyEdit::Apply(Ref<HuntInfo> hunt) {
    m_sInfo = std::move(hunt);
    if (m_sInfo->HFM) m_sSavedForm = MakeRef(CopyOf(m_sInfo->HFM->FRM));
    m_sScuccessRate->Init(m_sInfo->HRT, false);
    InitMember();
    UpdateTargetList();
}

void TreasurePartyEdit::OnRecommend() {
    NetworkManager::HuntRecommend(m_sInfo->HUNTID, m_sInfo->HFM ? m_sInfo->HFM->FID : 0, Form(),
                                  {this, [this](Ref<HuntRecommendResponse> res) {
                                       // The form has not been edited for this request, so a
                                       // failure needs no rollback.
                                       if (res->ERR != 0 || !res->API || !res->API->HUNT) return;
                                       const Ref<HuntInfo>& hunt = res->API->HUNT;
                                       if (!hunt->HFM || hunt->HFM->FRM.empty())
                                           DialogCommon::CreateOKDialog("設定できるキャラクターがいませんでした");
                                       else if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
                                           sound->PlayVoice(hunt->HFM->FRM.front()->DF, ESystemVoiceID::eNICE_MEET_YOU);
                                       Apply(hunt);
                                   }});
    SystemSound::Play(SystemSound::kSwitch);
}

void TreasurePartyEdit::OnSortButton() {
    // One window, created on first use, serves both the sort and the filter button; Setup decides
    // what it offers.
    if (!m_sSortFilterWindow) m_sSortFilterWindow = SortFilterWindow::Create(m_trSortWindowRoot);
    m_sSortFilterWindow->Setup({ESortKind::eLEVEL, ESortKind::eBONUS}, {});
    m_sSortFilterWindow->Init(m_eSortKind, m_eOrderKind, m_eFilterKind, {this, &TreasurePartyEdit::OnSortDecide});
}

void TreasurePartyEdit::OnFilterButton() {
    if (!m_sSortFilterWindow) m_sSortFilterWindow = SortFilterWindow::Create(m_trSortWindowRoot);
    m_sSortFilterWindow->Setup({EFilterKind::eALL, EFilterKind::eBONUS, EFilterKind::eROLE_NONE});
    // All three settings go in although only filters are offered here, because OnSortDecide reads
    // all three back and stores them.
    m_sSortFilterWindow->Init(m_eSortKind, m_eOrderKind, m_eFilterKind, {this, &TreasurePartyEdit::OnSortDecide});
}

void TreasurePartyEdit::OnSortDecide(bool update) {
    if (!update) return;
    const std::string key = SORT_PREFIX;
    Preferences::SetInt(key + "SORT", static_cast<int>(m_sSortFilterWindow->Sort()));
    Preferences::SetInt(key + "FILTER", static_cast<int>(m_sSortFilterWindow->Filter()));
    Preferences::SetInt(key + "ORDER", static_cast<int>(m_sSortFilterWindow->Order()));
    Preferences::Save();
    // Reading the stored values back keeps the fields and the saved settings in step.
    LoadSort();
    BuildList();
}

// The panel goes out behind a touch blocker; what it hands back is what it holds once the motion ends.
void TreasurePartyEdit::OnClose() {
    // The blocker doubles as the sign that closing is under way, so a second call does nothing
    // until OnCloseEnd has cleared it.
    if (m_goCollision) return;
    SystemSound::Play(SystemSound::kClose);
    m_goCollision = GameUtil::CreateTouchBlockCollision();
    const Handle<UITweenReset> tween = Object()->Get<UITweenReset>();
    if (!tween) return OnCloseEnd();
    tween->SetOnFinish({this, &TreasurePartyEdit::OnCloseEnd});
    tween->ResetTweenReverse();
}

void TreasurePartyEdit::OnCloseEnd() {
    // Init plays the same tween forward, and a handler left on it would close the panel at the end
    // of the next opening.
    if (const Handle<UITweenReset> tween = Object()->Get<UITweenReset>()) tween->ResetOnFinish();
    m_sOnResult(m_sInfo);
    if (m_goCollision) Destroy(m_goCollision);
    m_goCollision = nullptr;
    Object()->SetActive(false);
}
