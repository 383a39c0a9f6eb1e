/*
 * Lets the player arrange the party by pairing a character from the roster with one of the party's
 * slots, or by swapping two slots. The page keeps two pending choices, m_iChooseChara and
 * m_sSetTarget, and acts as soon as both are set or a second slot is tapped. A change is made on a
 * copy of the formation and sent to the server; the slots and rows are redrawn from the shared
 * party state only after a reply without error. Throughout, slot 1 is the leader and must not
 * become empty.
 */
#include "game/party/party_edit_formation.h"

#include "game/equipment/equip_marks.h"
#include "game/ui/animation_controller.h"

#include <algorithm>

#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/items/sort/sort_bar.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/party.h"
#include "game/net/schema/response.h"
#include "game/net/schema/stats.h"
#include "game/party/party_edit_manager.h"
#include "game/party/skill_list_window.h"
#include "game/party/training_limitbreak_mark.h"
#include "game/tutorial/tutorial_define.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/lock_mark.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_long_tap_button.h"
#include "game/ui/widgets/ui_widget_update_color.h"

COMPONENT(PartyEditFormationChara, Component,
          FIELDS(m_txCharaIcon, m_goSelectMark, m_sRoleName, m_sRolePlate, m_sRoleFrame, m_sLevel, m_sStatus,
                 m_sStatusIcon, m_sSelectButton, m_sName, m_sLimitbreak, m_sWeaponInfo))
COMPONENT(PartyEditFormationMember, PartyEditFormationChara, FIELDS(m_goInfoRoot, m_goEmptyMark, m_sRemoveButton))
COMPONENT(PartyEditFormationTarget, PartyEditFormationChara,
          FIELDS(m_sEditEquipButton, m_sEditEquipLock, m_sTrainingButton, m_sTrainingLock, m_goEnableGrowBadge,
                 m_goDisable, m_goTreasureMark))
COMPONENT(PartyEditFormation, UIWrapListBase,
          FIELDS(m_goPrefab, m_iDispPrefabNum, m_sAnim, m_sPartyMember, m_asStateInfo, m_sCharaDetail, m_sSortBar),
          METHODS(OnChooseTargetChara, OnChooseSetTarget, OnRemoveTarget, OnCharaDetail, OnDismissEnd))

namespace {

// A kind added here also needs its case in SortValue, for the order, and in SetSortKind, for the
// value shown on each row.
const List<ESortKind> kSorts{ESortKind::eLEVEL, ESortKind::eRARITY, ESortKind::eHP,    ESortKind::eATK,
                             ESortKind::eATK_M, ESortKind::eDEF,    ESortKind::eDEF_M, ESortKind::eSPD};
// Each filter except eALL needs its case in WeaponOf; without one it filters nothing.
const List<EFilterKind> kFilters{EFilterKind::eALL,   EFilterKind::eMACE, EFilterKind::eROD,
                                 EFilterKind::eSWORD, EFilterKind::eBOW,  EFilterKind::eLANCE};

int RoleOf(const PartyMember& member) {
    // A member without a role counts as free: editable at home, but not on the field.
    return member.ROLE ? member.ROLE->ROLETYPE : MemberRole::kFree;
}

// Whether the member may be placed: on the field only the battle party is, at home all but those away.
bool IsEditable(const PartyMember& member, bool field) {
    return field ? RoleOf(member) == MemberRole::kInParty : RoleOf(member) != MemberRole::kOnExpedition;
}

bool IsTrainingUnlocked() {
    // The preference counts by being present; its value is not read.
    return Tutorial::IsDone(eTutorial::First_Unlock_Training) || Preferences::HasKey(GameDefine::sKEY_IGNORE_TUTORIAL);
}

Ref<CharaSpec> SpecOf(const PartyMember& member) {
    const Ref<MasterChara> row = MasterData::Chara->Load(member.DF);
    // Without a master row the result is an empty spec and not null, so callers can read the stats
    // without a check.
    return row ? row->GetParam(member.LV, member.FDM) : MakeRef<CharaSpec>();
}

std::optional<ESubCategory> WeaponOf(EFilterKind filter) {
    switch (filter) {
        case EFilterKind::eMACE: return ESubCategory::eMACE;
        case EFilterKind::eSWORD: return ESubCategory::eSWORD;
        case EFilterKind::eROD: return ESubCategory::eROD;
        case EFilterKind::eBOW: return ESubCategory::eBOW;
        case EFilterKind::eLANCE: return ESubCategory::eLANCE;
        // No weapon means no filtering, which is what eALL relies on.
        default: return std::nullopt;
    }
}

bool Wields(const PartyMember& member, ESubCategory weapon) {
    const Ref<MasterChara> row = MasterData::Chara->Load(member.DF);
    // A weapon entry of eNONE matches every filter, while a character without a master row matches
    // none.
    return row && row->WEAPON.Exists(
                      [weapon](const auto& wpn) { return wpn->GEN == weapon || wpn->GEN == ESubCategory::eNONE; });
}

// The value that a sort compares first; ties go by level, grade and id.
std::optional<int> SortValue(ESortKind sort, const PartyMember& member) {
    switch (sort) {
        case ESortKind::eLEVEL: return member.LV;
        case ESortKind::eRARITY: return member.GRD;
        case ESortKind::eHP: return SpecOf(member)->HP;
        case ESortKind::eATK: return SpecOf(member)->SATK;
        case ESortKind::eATK_M: return SpecOf(member)->MATK;
        case ESortKind::eDEF: return SpecOf(member)->SDEF;
        case ESortKind::eDEF_M: return SpecOf(member)->MDEF;
        case ESortKind::eSPD: return SpecOf(member)->SPD;
        // Whether a value comes back depends on the sort kind alone and not on the member; Arrange
        // relies on this when it asks about just one member.
        default: return std::nullopt;
    }
}

Ref<FormationInfo> EntryOf(const Formation& form, int df) {
    // The result is the formation's own entry and not a copy, so changing it changes the
    // formation. It is null when the character is not in the party.
    return form.Find([df](const Ref<FormationInfo>& entry) { return entry->DF == df; });
}

Ref<FormationInfo> SlotOf(const Formation& form, int no) {
    return form.Find([no](const Ref<FormationInfo>& entry) { return entry->NO == no; });
}

int LeaderOf(const Formation& form) {
    const Ref<FormationInfo> leader = SlotOf(form, 1);
    // 0 stands for no leader.
    return leader ? leader->DF : 0;
}

void PlayCharaVoice(int df, ESystemVoiceID voice) {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlayVoice(df, voice);
}

}  // namespace

// --- Rows and slots

void PartyEditFormationChara::Init(Ref<PartyMember> info, int formIndex, ESortKind sort, bool select) {
    // The spec and the member have to be set before SetSortKind, which reads both.
    m_sSpec = SpecOf(*info);
    m_sInfo = info;
    const Ref<MasterChara> row = MasterData::Chara->Load(info->DF);
    if (m_sName)
        m_sName->text = info->MK && !info->MK->NAME.empty() ? std::string(info->MK->NAME)
                        : row                               ? std::string(row->NAME)
                                                            : std::string();
    if (m_sWeaponInfo) m_sWeaponInfo->Init(info->EQU);
    if (m_txCharaIcon) UIAssetBundleTexture::Regist(UIDefine::GetCharaBustupImagePath(info->DF), m_txCharaIcon);
    SetRole(formIndex);
    SetLimitbreak(info->GRD);
    SetSortKind(sort);
    Select(select, false);
}

void PartyEditFormationChara::SetRole(int index) {
    const bool leader = index == 1;
    (m_sRolePlate ? m_sRolePlate->Object() : m_sRoleName->Object())->SetActive(index != 0);
    if (index == 0) {
        m_sRoleName->text = "NONE";
        return;
    }
    m_sRoleName->text = leader ? "LEADER" : "MEMBER";
    if (m_sRolePlate) m_sRolePlate->color = leader ? ccLEADER_COLOR : ccMEMBER_COLOR;
    if (m_sRoleFrame) m_sRoleFrame->color = leader ? ccLEADER_FRAME_COLOR : ccMEMBER_FRAME_COLOR;
}

void PartyEditFormationChara::SetLimitbreak(int num) {
    m_sLimitbreak->Init(num);
}

void PartyEditFormationChara::SetSortKind(ESortKind kind) {
    const auto show = [this](int value, const char* icon) {
        m_sStatus->text = std::to_string(value);
        m_sStatusIcon->Object()->SetActive(icon != nullptr);
        if (icon) m_sStatusIcon->sprite = icon;
        // The level label and the status icon take turns: a stat shows its icon, a level has none
        // and shows the label.
        m_sLevel->Object()->SetActive(icon == nullptr);
    };
    switch (kind) {
        case ESortKind::eLEVEL:
        // Sorting by rarity still shows the level; the grade is already visible in the limit break
        // marks.
        case ESortKind::eRARITY: return show(m_sInfo->LV, nullptr);
        case ESortKind::eATK: return show(m_sSpec->SATK, "icon_status_01");
        case ESortKind::eATK_M: return show(m_sSpec->MATK, "icon_status_02");
        case ESortKind::eDEF: return show(m_sSpec->SDEF, "icon_status_03");
        case ESortKind::eDEF_M: return show(m_sSpec->MDEF, "icon_status_04");
        case ESortKind::eHP: return show(m_sSpec->HP, "icon_status_05");
        case ESortKind::eSPD: return show(m_sSpec->SPD, "icon_status_06");
        default: return;
    }
}

void PartyEditFormationChara::Select(bool sw, bool se) {
    m_goSelectMark->SetActive(sw);
    // Refreshes pass false for the sound, so only a player's tap is heard.
    if (se) SystemSound::Play(sw ? SystemSound::kPress : SystemSound::kClose);
}

bool PartyEditFormationChara::IsSelected() const {
    // The mark itself holds the state; there is no separate flag to keep in step.
    return m_goSelectMark->IsActive();
}

void PartyEditFormationMember::Init(Ref<PartyMember> info, int formIndex, ESortKind sort, bool select) {
    // The number is kept for an empty slot too, because placing and swapping ask the slot for its
    // index.
    m_iFormIndex = formIndex;
    m_goInfoRoot->SetActive(info != nullptr);
    m_goEmptyMark->SetActive(info == nullptr);
    if (info) {
        PartyEditFormationChara::Init(info, formIndex, sort, select);
        // The leader can be replaced but not removed, and on the field nobody can be removed.
        m_sRemoveButton->Object()->SetActive(formIndex != 1 && !System_MenuManager::IsField());
        return;
    }
    m_sRemoveButton->Object()->SetActive(false);
    // A null member is how the page's handlers recognise an empty slot, so the one shown before
    // must not remain here.
    m_sInfo = nullptr;
    SetRole(0);
    Select(select, false);
}

void PartyEditFormationTarget::Init(Ref<PartyMember> info, int formIndex, ESortKind sort, bool select, bool enable) {
    PartyEditFormationChara::Init(info, formIndex, sort, select);
    // Has to be set before SetEnable, which combines it with the page's own condition.
    m_bEnableEdit = IsEditable(*info, System_MenuManager::IsField());
    m_sEditEquipButton->interactable = m_bEnableEdit;
    m_sEditEquipLock->Init(!m_bEnableEdit, false);
    const bool unlocked = IsTrainingUnlocked();
    // Training needs both the unlocked feature and an editable member; the lock and the grow badge
    // below follow the button's final state.
    m_sTrainingButton->interactable = unlocked && m_bEnableEdit;
    m_sTrainingLock->Init(!m_sTrainingButton->interactable, !unlocked);
    m_goEnableGrowBadge->SetActive(GameUtil::IsGrowBadge(info->DF) && m_sTrainingButton->interactable);
    SetEnable(enable);
    UIWidgetUpdateColor::Regist(m_sEditEquipButton->Object());
    UIWidgetUpdateColor::Regist(m_sTrainingButton->Object());
    m_goTreasureMark->SetActive(RoleOf(*info) == MemberRole::kOnExpedition);
}

void PartyEditFormationTarget::SetEnable(bool sw) {
    // The page may ask for a row to be enabled, but a member who cannot be edited stays disabled
    // whatever it passes.
    const bool enable = sw && m_bEnableEdit;
    m_goDisable->SetActive(!enable);
    m_sSelectButton->IsClickEnabled = enable;
}

bool PartyEditFormationTarget::IsEnable() const {
    return !m_goDisable->IsActive();
}

// --- The page

void PartyEditFormation::OnWake() {
    MemberList& slots = m_sPartyMember;
    slots.vList.Clear();
    // The prefab itself serves as the first slot, so the loop makes one copy fewer than the
    // party's maximum. List position i is formation number i + 1, which InitParty counts on.
    slots.vList.Add(slots.goPrefab->Get<PartyEditFormationMember>());
    for (int i = 1; i < GameDefine::iPARTY_MAX; ++i) {
        const Handle<SceneObject> copy =
            Util::InstantiateInChildren(slots.goPrefab, slots.sGrid->Object(), false, false, false);
        copy->SetName(fmt::format("Slot{}", i + 1));
        slots.vList.Add(copy->Get<PartyEditFormationMember>());
    }
    slots.sGrid->LayOut();
}

void PartyEditFormation::Init() {
    Object()->SetActive(true);
    // Choices left from an earlier visit are dropped before the list is made, since each row reads
    // them to decide whether it is marked and enabled.
    if (m_sSetTarget) m_sSetTarget->Select(false, false);
    m_sSetTarget = nullptr;
    m_iChooseChara = 0;
    // The sort bar has to be ready first: MakeDispList takes the filter, sort and order from it.
    LoadSort();
    MakeDispList();
    CreateList();
    InitParty();
    UpdateInfo();
    Bringin();
}

void PartyEditFormation::Bringin() {
    Object()->SetActive(true);
    if (m_sAnim) m_sAnim->PlayInAnimation(true);
}

void PartyEditFormation::Dismiss() {
    // With no animation, or with the page already hidden, there is no clip whose end could be
    // awaited, so the page is finished at once.
    if (!m_sAnim || !Object()->IsActive()) return OnDismissEnd();
    // Passed by name, so the string has to follow any renaming of the method.
    m_sAnim->SetOnEndMethod(Object(), "OnDismissEnd");
    m_sAnim->PlayOutAnimation(true);
}

void PartyEditFormation::OnDismissEnd() {
    Object()->SetActive(false);
}

bool PartyEditFormation::IsDissmissEnd() const {
    // Stays false while the closing clip runs, because the object is switched off only at its end.
    return !Object()->IsActive();
}

void PartyEditFormation::LoadSort() {
    m_sSortBar->Init(SORT_PREFIX, kSorts, kFilters, {this, &PartyEditFormation::OnSortChanged}, ESortKind::eLEVEL,
                     EOrder::eDESC);
}

void PartyEditFormation::OnSortChanged() {
    MakeDispList();
    CreateList();
}

List<Ref<PartyMember>> PartyEditFormation::Arrange(const List<Ref<PartyMember>>& members, EFilterKind filter,
                                                   ESortKind sort, EOrder order, bool field) {
    // `members` must not be empty, as front() is read below; MakeDispList handles the empty party
    // itself.
    List<Ref<PartyMember>> list = members;
    if (const std::optional<ESubCategory> weapon = WeaponOf(filter))
        list = members.FindAll([&](const Ref<PartyMember>& member) { return Wields(*member, *weapon); });
    // The question goes to the unfiltered members because the filter may have left `list` empty.
    // If the sort has no value, the given order stays.
    if (SortValue(sort, *members.front())) {
        const auto key = [sort](const Ref<PartyMember>& member) {
            // Tuples compare from left to right, so a tie on the first value goes to the level,
            // then the grade, then the id. Of two members with 120 attack, at levels 30 and 35,
            // the one at 30 comes first.
            return std::tuple(*SortValue(sort, *member), member->LV, member->GRD, member->DF);
        };
        std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    }
    // Reversing the whole list turns the ties round too: in the example above the member at level
    // 35 now leads.
    if (order == EOrder::eDESC) std::reverse(list.begin(), list.end());
    // This comes after the reversal so that editable members lead in both orders. Being stable, it
    // keeps the sorted order within each group.
    std::stable_partition(list.begin(), list.end(),
                          [field](const Ref<PartyMember>& member) { return IsEditable(*member, field); });
    return list;
}

void PartyEditFormation::MakeDispList() {
    const List<Ref<PartyMember>>& members = GameStateManager::Instance()->sParty->MMB;
    m_vMember = members.empty() ? members
                                : Arrange(members, m_sSortBar->Filter(), m_sSortBar->Sort(), m_sSortBar->Order(),
                                          System_MenuManager::IsField());
    // A new filter may have hidden the chosen character. The choice is then dropped, so that a tap
    // on a slot cannot place someone the player no longer sees.
    if (!m_vMember.Exists([this](const Ref<PartyMember>& member) { return member->DF == m_iChooseChara; }))
        m_iChooseChara = 0;
    // The count has to match m_vMember before the list is created or updated from it.
    m_iItemNum = m_vMember.Count();
}

void PartyEditFormation::InitItem(int index, Handle<SceneObject> target) {
    // Rows without a member are switched off, and switched on again below when the list reaches
    // them.
    if (!m_vMember.HasIndex(index)) {
        target->SetActive(false);
        return;
    }
    target->SetActive(true);
    const Ref<PartyMember>& member = m_vMember[index];
    const Ref<FormationInfo> entry = EntryOf(GameStateManager::Instance()->sParty->FRM, member->DF);
    // A formation number of 0 marks a member outside the party.
    target->Get<PartyEditFormationTarget>()->Init(member, entry ? entry->NO : 0, m_sSortBar->Sort(),
                                                  member->DF == m_iChooseChara, IsEnableSelect(member->DF));
}

bool PartyEditFormation::IsEnableSelect(int df) const {
    if (!m_sSetTarget) return true;
    // With a filled slot selected, everyone but its occupant can be chosen, as placing that one
    // would change nothing.
    if (m_sSetTarget->Info()) return df != m_sSetTarget->Info()->DF;
    // With an empty slot selected the leader is ruled out, because the move would leave slot 1
    // empty; PlaceChara refuses it too.
    return df != LeaderOf(GameStateManager::Instance()->sParty->FRM);
}

void PartyEditFormation::InitParty() {
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    for (int i = 0; i < m_sPartyMember.vList.Count(); ++i) {
        const Handle<PartyEditFormationMember>& slot = m_sPartyMember.vList[i];
        const Ref<FormationInfo> entry = SlotOf(party->FRM, i + 1);
        // An entry whose member is not in the party's list is shown as an empty slot.
        const Ref<PartyMember> member = entry ? party->GetMember(entry->DF) : nullptr;
        if (member)
            slot->Init(member, entry->NO, m_sSortBar->Sort(), false);
        else
            slot->Init(nullptr, i + 1, ESortKind::eLEVEL, false);
    }
}

void PartyEditFormation::UpdateTargetList() {
    const Formation& form = GameStateManager::Instance()->sParty->FRM;
    // Updates the rows in place, without making the list anew. Hidden rows are passed over;
    // InitItem gives them the same state when they are next used.
    for (const Handle<SceneObject>& object : m_vPrefabList) {
        if (!object->IsActive()) continue;
        const Handle<PartyEditFormationTarget> row = object->Get<PartyEditFormationTarget>();
        if (!row->Info()) continue;
        const Ref<FormationInfo> entry = EntryOf(form, row->Info()->DF);
        row->SetRole(entry ? entry->NO : 0);
        row->Select(row->Info()->DF == m_iChooseChara, false);
        row->SetEnable(IsEnableSelect(row->Info()->DF));
    }
    UpdateInfo();
}

void PartyEditFormation::UpdateInfo() {
    // Being on the field goes before any choice. The value is used as an index into m_asStateInfo,
    // so the enum and that list must keep the same order.
    const ESelectState state = System_MenuManager::IsField() ? ESelectState::eDISABLE
                               : m_iChooseChara != 0         ? ESelectState::eSELECT_CHARA
                                                             : ESelectState::eSELECT_TARGET;
    for (int i = 0; i < m_asStateInfo.Count(); ++i) m_asStateInfo[i]->Object()->SetActive(i == static_cast<int>(state));
}

void PartyEditFormation::OnChooseTargetChara(Handle<PartyEditFormationTarget> row) {
    if (!row->Info()) return;
    // A second tap on the same character takes the choice back.
    if (row->Info()->DF == m_iChooseChara) {
        m_iChooseChara = 0;
    } else {
        m_iChooseChara = row->Info()->DF;
        // With a slot already selected this sends the change, and the rows are refreshed when the
        // reply comes. If nothing was sent they are refreshed right away.
        if (UpdateMember()) return;
    }
    UpdateTargetList();
}

void PartyEditFormation::OnChooseSetTarget(Handle<PartyEditFormationMember> slot) {
    // There are three cases: the selected slot again cancels the selection, another slot swaps
    // with it, and a first slot becomes the selection and takes the character already chosen, if
    // there is one.
    if (m_sSetTarget == slot) {
        slot->Select(false, true);
        m_sSetTarget = nullptr;
        UpdateTargetList();
    } else if (m_sSetTarget) {
        SwapMember(slot);
    } else {
        slot->Select(true, true);
        m_sSetTarget = slot;
        if (!UpdateMember()) UpdateTargetList();
    }
}

Formation PartyEditFormation::GetFormation() {
    // New entries are made because the helpers change them in place; sharing them would alter the
    // live party before the server has accepted the change.
    return GameStateManager::Instance()->sParty->FRM.Map(
        [](const Ref<FormationInfo>& entry) { return MakeRef(FormationInfo{entry->NO, entry->DF, entry->IA}); });
}

// Works on `form` in place and returns false with nothing changed if the move would empty the
// leader's slot. Take A in slot 1 and B in slot 2: placing B in slot 1 gives B, A; placing B in
// the empty slot 3 frees slot 2; placing A in slot 3 is refused.
bool PartyEditFormation::PlaceChara(Formation& form, int chara, int slot) {
    const Ref<FormationInfo> moved = EntryOf(form, chara);
    if (moved) {
        if (!SlotOf(form, slot) && moved->NO == 1) return false;
        // The entry is only taken out of the list; `moved` still holds it, and its number and IA
        // are used below.
        form.Remove(moved);
    }
    const Ref<FormationInfo> target = SlotOf(form, slot);
    if (!target) {
        form.Add(MakeRef(FormationInfo{slot, chara, 1}));
    } else if (moved) {
        // Both characters are in the party, so they trade places: the displaced one gets a new
        // entry under the old number of the one that moved, and each takes its IA along.
        form.Add(MakeRef(FormationInfo{moved->NO, target->DF, target->IA}));
        target->DF = chara;
        target->IA = moved->IA;
    } else {
        // The newcomer takes over the entry, and the character who held the slot is no longer in
        // the formation.
        target->DF = chara;
        target->IA = 1;
    }
    return true;
}

bool PartyEditFormation::UpdateMember() {
    // Needs both halves of the pair. True means that a request was sent, and callers then leave
    // the refresh to the reply.
    if (m_iChooseChara == 0 || !m_sSetTarget) return false;
    Formation next = GetFormation();
    if (!PlaceChara(next, m_iChooseChara, m_sSetTarget->Index())) {
        // After a refusal the slot stays selected and only the character is dropped, so the player
        // can pick another.
        m_iChooseChara = 0;
        return false;
    }
    // The greeting is found by comparing with the live formation, so it has to come before the
    // reply can replace that.
    PlayVoice(next);
    // The choices are cleared only after a successful save; after an error both remain.
    Send(next, {this, [this] {
                    ClearSetTarget();
                    m_iChooseChara = 0;
                }});
    return true;
}

bool PartyEditFormation::SwapSlots(Formation& form, int selected, int tapped) {
    const Ref<FormationInfo> a = SlotOf(form, selected);
    const Ref<FormationInfo> b = SlotOf(form, tapped);
    if (a && b) {
        // Two filled slots trade numbers, slot 1 included, so this can change the leader.
        std::swap(a->NO, b->NO);
    } else if (a && a->NO != 1) {
        a->NO = tapped;
    } else if (b && b->NO != 1) {
        b->NO = selected;
    } else {
        return false;
    }
    return true;
}

void PartyEditFormation::SwapMember(Handle<PartyEditFormationMember> slot) {
    Formation next = GetFormation();
    if (!SwapSlots(next, m_sSetTarget->Index(), slot->Index())) {
        // When no swap is possible, the tap counts as a new selection and the mark moves to the
        // tapped slot.
        m_sSetTarget->Select(false, false);
        slot->Select(true, true);
        m_sSetTarget = slot;
        UpdateTargetList();
        return;
    }
    PlayVoice(next);
    Send(next, {this, [this] { ClearSetTarget(); }});
}

// The player may have deselected the slot, or chosen another, while the change was being saved.
void PartyEditFormation::ClearSetTarget() {
    if (m_sSetTarget) m_sSetTarget->Select(false, false);
    m_sSetTarget = nullptr;
}

void PartyEditFormation::OnRemoveTarget(Handle<PartyEditFormationMember> slot) {
    // The leader's slot is refused here as well, although its remove button is hidden.
    if (slot->Index() == 1 || !slot->Info()) return;
    Formation next = GetFormation();
    const Ref<FormationInfo> removed = SlotOf(next, slot->Index());
    if (!removed) return;
    next.Remove(removed);
    SystemSound::Play(SystemSound::kClose);
    // The id is copied into the callback, and the farewell is heard only once the removal has been
    // saved.
    Send(next, {this, [df = removed->DF] { PlayCharaVoice(df, ESystemVoiceID::eGOODBY); }});
}

void PartyEditFormation::Send(const Formation& next, Callback<> onSaved) {
    const auto onReply = [this, onSaved](Ref<ResponseDataCommon> res) {
        // On an error nothing is redrawn, so the page goes on showing the formation from before
        // the request.
        if (res->ERR != 0) return;
        // Runs before the redraw, so that the rows and slots below are drawn with the choices
        // already cleared.
        onSaved();
        // The reply may have brought a party with more or fewer members in the roster's order.
        MakeDispList();
        UpdateList();
        InitParty();
        UpdateTargetList();
    };
    NetworkManager::PartyMemberChoose(next, {this, onReply});
}

PartyEditFormation::Greeting PartyEditFormation::GreetingOf(const Formation& now, const Formation& next) {
    for (const Ref<FormationInfo>& entry : next) {
        // Members who were already in the party are passed over; the first newcomer speaks, with
        // the leader's line if placed in slot 1.
        if (EntryOf(now, entry->DF)) continue;
        if (entry->DF < 1) break;
        return {entry->DF, entry->NO == 1 ? ESystemVoiceID::eREADER : ESystemVoiceID::eNICE_MEET_YOU};
    }
    const int leader = LeaderOf(next);
    // Nobody is new, so only a change of leader is worth a line. From A, B to B, A it is B who
    // speaks; a swap of slots 2 and 3 stays silent.
    if (leader != LeaderOf(now)) return {leader, ESystemVoiceID::eREADER};
    return {};
}

void PartyEditFormation::PlayVoice(const Formation& next) {
    const Greeting greeting = GreetingOf(GameStateManager::Instance()->sParty->FRM, next);
    if (greeting.df > 0) PlayCharaVoice(greeting.df, greeting.voice);
}

void PartyEditFormation::OnCharaDetail(Handle<PartyEditFormationChara> chara) {
    if (!chara->Info()) return;
    m_sCharaDetail.GetObject<SkillListWindow>()->InitCharaStatus(chara->Info());
}

void PartyEditFormation::OnDisable() {
    // The detail window is released whenever the page is disabled, so it does not outlast the
    // page.
    m_sCharaDetail.ReleaseInstance();
}
