#include "game/party/party_edit_manager.h"

#include "engine/device/preferences.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_skill.h"
#include "game/battle/engine/battle_kinds.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/equipment/equip_marks.h"
#include "game/field/player/game_chara_equip_base.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/chara.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/party.h"
#include "game/net/schema/response.h"
#include "game/net/schema/stats.h"
#include "game/party/party_edit_formation.h"
#include "game/party/training_limitbreak_mark.h"
#include "game/tutorial/tutorial_define.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/lock_mark.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_widget_update_color.h"

COMPONENT(PartyEditActiveSkillItem, Component, FIELDS(m_txIcon))
COMPONENT(PartyEditActiveSkillList, UIListView)
COMPONENT(PartyEditMemberInfo, Component,
          FIELDS(m_sName, m_sLimitbreak, m_sRoleName, m_sRoleColor, m_goUIRoot, m_goNoneMark, m_sLevel, m_sHP,
                 m_sUseItemToggle, m_sSkillList, m_goGrowMark, m_sGrowButton, m_sGrowLock, m_sWeaponInfo, m_trModelRoot,
                 m_goButtonRoot))
COMPONENT(PartyEditMemberList, Component, FIELDS(m_goPrefab, m_asLocRootAnim), METHODS(OnDissmissEnd))
COMPONENT(PartyEditCharaChange, Component,
          FIELDS(m_sAnim, m_goPrefab, m_sRootGrid, m_sNextArrow, m_sPrevArrow, m_goListRoot, m_sPageNum),
          METHODS(OnNextPage, OnPrevPage, Dismiss, OnDismissEnd))
COMPONENT(PartyEditManager, Component,
          FIELDS(m_sTitle, m_sMemberEditButton, m_sAnim, m_sMainMenuAnim, m_sMemberList, m_sFormationChange),
          METHODS(OnMemberChange, OnCancel, OnClose, OnCloseEnd, OnEditBattleItem, OnCardTraining, OnCardEquipment,
                  OnRowTraining, OnRowEquipment, OnSwitchUsetItem))

namespace {

constexpr const char* kMainTitle = "パーティ編成";
constexpr const char* kFormationTitle = "メンバー編成";

bool IsTrainingUnlocked() {
    return Tutorial::IsDone(eTutorial::First_Unlock_Training) || Preferences::HasKey(GameDefine::sKEY_IGNORE_TUTORIAL);
}

}  // namespace

// --- A card

void PartyEditActiveSkillItem::Init(const Ref<ActiveSkill>& skill) {
    m_txIcon->texture = Resources::Load<Texture>(UIDefine::GetActiveSkillIconPath(skill->iconPath));
}

void PartyEditActiveSkillList::Init(const List<Ref<ActiveSkill>>& skillList) {
    Clear();
    for (const Ref<ActiveSkill>& skill : skillList)
        if (skill && skill->type == EBattleType::eACTIVESKILL) GetObject()->Init(skill);
    Reposition();
}

void PartyEditMemberInfo::Init(const List<Ref<InventoryInfo>>& inv, Ref<PartyMember> member, Ref<FormationInfo> form) {
    Object()->SetActive(true);
    m_sInfo = nullptr;
    m_trModelRoot->SetActive(false);
    // A card that only shows a character, as on the member change page, has no buttons.
    if (m_goButtonRoot) m_goButtonRoot->SetActive(member != nullptr);
    if (m_sGrowButton) m_sGrowButton->Object()->SetActive(member != nullptr);
    if (m_sUseItemToggle) m_sUseItemToggle->Object()->SetActive(member != nullptr);
    m_goUIRoot->SetActive(member != nullptr);
    m_goNoneMark->SetActive(member == nullptr);
    if (!member) return;
    const Ref<MasterChara> row = MasterData::Chara->Load(member->DF);
    m_sName->text = member->MK && !member->MK->NAME.empty() ? std::string(member->MK->NAME)
                    : row                                   ? std::string(row->NAME)
                                                            : std::string();
    m_sLimitbreak->Init(member->GRD);
    m_sInfo = member;
    m_sLevel->text = std::to_string(member->LV);
    m_sSkillList->Init(GameUtil::GetSkillList(member->DF, member->LV, member->EQU, inv));

    if (m_sGrowButton) {
        m_goGrowMark->SetActive(GameUtil::IsGrowBadge(member->DF));
        const bool unlocked = IsTrainingUnlocked();
        m_sGrowButton->interactable = unlocked;
        UIWidgetUpdateColor::Regist(m_sGrowButton->Object());
        m_sGrowLock->Init(!unlocked, !unlocked);
    }

    const Ref<CharaDetail> detail = MakeRef<CharaDetail>();
    detail->DF = member->DF;
    detail->EQU = member->EQU;
    detail->STT->LV = member->LV;
    detail->STT->FDM = member->FDM;
    m_sHP->text = std::to_string(GameUtil::GetTotalParam(detail, member->EQU, nullptr, inv).HP);

    StopAllRoutines();
    StartRoutine(LoadModel(GameUtil::ConvertFromCharaDetail(member, inv)));

    if (m_sUseItemToggle) {
        m_sUseItemToggle->Object()->SetActive(IsUseItem());
        if (form) m_sUseItemToggle->SetValue(form->IA > 0, Notify::No);
    }
    m_sWeaponInfo->Init(member->EQU);
}

void PartyEditMemberInfo::Init(int charaID, Ref<FormationInfo> form) {
    Object()->SetActive(true);
    m_sInfo = nullptr;
    m_trModelRoot->SetActive(false);
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<PartyMember> member = charaID != 0 ? state->sParty->GetMember(charaID) : nullptr;
    Init(state->Inventory()->All(), member, form);
}

bool PartyEditMemberInfo::IsUseItem() const {
    const Ref<MasterChara> row = m_sInfo ? MasterData::Chara->Load(m_sInfo->DF) : nullptr;
    if (!row) return false;
    for (const int id : row->GetSkillList(m_sInfo->LV)) {
        const Ref<ActiveSkill> skill = FindSkill(id);
        if (!skill) continue;
        for (const EBattleEffectKind kind :
             {EBattleEffectKind::eAUTO_BOMB, EBattleEffectKind::eAUTO_RECOVER, EBattleEffectKind::eAUTO_SUPPORT})
            if (skill->IsIncludeEffectKind(kind)) return true;
    }
    return false;
}

void PartyEditMemberInfo::SetRole(ERole role) {
    m_sRoleColor->Object()->SetActive(role != ERole::eNONE);
    if (role == ERole::eNONE) {
        m_sRoleName->text.clear();
        return;
    }
    const bool leader = role == ERole::eLEADER;
    m_sRoleName->text = leader ? "LEADER" : "MEMBER";
    m_sRoleColor->color = leader ? PartyEditFormationChara::ccLEADER_COLOR : PartyEditFormationChara::ccMEMBER_COLOR;
}

void PartyEditMemberInfo::OnClose() {
    Object()->SetActive(false);
}

// The character in its idle pose for its weapon, made once and built again for each character shown.
Routine PartyEditMemberInfo::LoadModel(Ref<MakeCharaData> data) {
    m_trModelRoot->SetActive(true);
    if (!m_sModel) m_sModel = Game_Chara_Equip_Base::Create(m_trModelRoot, true, false, false);
    m_sModel->MakeCharaObject(data, true, false, eAnimator::EnumMax);
    m_sModel->SetAnime(data->weaponKind);
    co_await WaitUntil{[this] { return !m_sModel || m_sModel->IsLoaded(); }};
}

void PartyEditMemberInfo::OnDisable() {
    if (m_sModel) Destroy(m_sModel->Object());
    m_sModel = nullptr;
}

// --- The cards

void PartyEditMemberList::CreateMemberInfoList() {
    if (!m_vInfoList.empty()) return;
    for (const Handle<AnimationController>& place : m_asLocRootAnim) {
        const Handle<SceneObject> card = Util::InstantiateInChildren(m_goPrefab, place->Object(), false, false, true);
        card->SetName(m_goPrefab->Name());
        m_vInfoList.Add(card->GetInChildren<PartyEditMemberInfo>(Inactive::Include));
    }
}

void PartyEditMemberList::Init(Ref<PartyInfo> party) {
    Object()->SetActive(true);
    CreateMemberInfoList();
    for (int i = 0; i < m_vInfoList.Count(); ++i) {
        m_vInfoList[i]->Init(0, nullptr);
        m_vInfoList[i]->Object()->SetLocalPosition({});
        m_asLocRootAnim[i]->PlayInAnimation(true);
    }
    for (const Ref<FormationInfo>& entry : party->FRM) {
        if (!m_vInfoList.HasIndex(entry->NO - 1)) continue;
        const Handle<PartyEditMemberInfo>& card = m_vInfoList[entry->NO - 1];
        card->Init(entry->DF, entry);
        card->SetRole(entry->NO == 1 ? PartyEditMemberInfo::ERole::eLEADER : PartyEditMemberInfo::ERole::eNONE);
    }
}

void PartyEditMemberList::Bringin() {
    Object()->SetActive(true);
    for (const Handle<AnimationController>& place : m_asLocRootAnim) place->PlayInAnimation(true);
}

// The places' motions are alike, so the first one's end stands for all.
void PartyEditMemberList::Dismiss() {
    if (m_asLocRootAnim.empty()) return;
    m_asLocRootAnim[0]->SetOnEndMethod(Object(), "OnDissmissEnd");
    for (const Handle<AnimationController>& place : m_asLocRootAnim) place->PlayOutAnimation(true);
}

void PartyEditMemberList::OnDissmissEnd() {
    DisableChara();
}

void PartyEditMemberList::OnDisable() {
    DisableChara();
}

void PartyEditMemberList::DisableChara() {
    for (const Handle<AnimationController>& place : m_asLocRootAnim) {
        place->StopAnimation();
        place->Object()->SetActive(false);
    }
}

bool PartyEditMemberList::IsAnimEnd() const {
    return !m_asLocRootAnim.Exists([](const Handle<AnimationController>& place) { return !place->IsAnimationEnd(); });
}

// --- The member change page

void PartyEditCharaChange::Bringin() {
    if (m_vInfoList.empty()) {
        for (int i = 0; i < ciDISPMAX; ++i) {
            const Handle<SceneObject> card =
                Util::InstantiateInChildren(m_goPrefab, m_sRootGrid->Object(), false, false, true);
            card->SetName(m_goPrefab->Name());
            m_vInfoList.Add(card->GetInChildren<PartyEditMemberInfo>(Inactive::Include));
        }
        m_sRootGrid->LayOut();
    }
    Object()->SetActive(true);
    m_goListRoot->SetActive(false);
}

void PartyEditCharaChange::Dismiss() {
    m_sAnim->SetOnEndMethod(Object(), "OnDismissEnd");
    m_sAnim->PlayOutAnimation(true);
}

void PartyEditCharaChange::OnDismissEnd() {
    Object()->SetActive(false);
}

void PartyEditCharaChange::Init(int target, Ref<PartyInfo> party) {
    m_goListRoot->SetActive(true);
    m_sPartyInfo = party;
    const Formation& form = party ? party->FRM : Formation{};
    const auto inFormation = [&form](int df) {
        return form.Exists([df](const Ref<FormationInfo>& entry) { return entry->DF == df; });
    };
    m_vMemberList.Clear();
    if (party) {
        const bool field = System_MenuManager::IsField();
        for (const Ref<PartyMember>& member : party->MMB)
            if (!field || inFormation(member->DF)) m_vMemberList.Add(member);
        if (target == 0) {
            const Ref<FormationInfo> leader = form.Find([](const Ref<FormationInfo>& entry) { return entry->NO == 1; });
            target = leader ? leader->DF : 0;
        }
    }
    const int drop = m_vMemberList.FindIndex([target](const Ref<PartyMember>& member) { return member->DF == target; });
    if (drop >= 0) m_vMemberList.RemoveAt(drop);
    m_iPageMax = (m_vMemberList.Count() + ciDISPMAX - 1) / ciDISPMAX;
    m_sNextArrow->Object()->SetActive(m_iPageMax > 1);
    m_sPrevArrow->Object()->SetActive(m_iPageMax > 1);
    PageInit(0);
    m_sAnim->PlayInAnimation(true);
}

// Without a candidate there is no page to show: the cards are hidden and the label reads 0/0.
void PartyEditCharaChange::PageInit(int page) {
    m_iPageIndex = m_iPageMax > 0 ? ((page % m_iPageMax) + m_iPageMax) % m_iPageMax : 0;
    const int first = m_iPageIndex * ciDISPMAX;
    const int end = std::min(first + ciDISPMAX, m_vMemberList.Count());
    const Formation& form = m_sPartyInfo ? m_sPartyInfo->FRM : Formation{};
    const Ref<FormationInfo> leader = form.Find([](const Ref<FormationInfo>& entry) { return entry->NO == 1; });
    for (int i = 0; i < m_vInfoList.Count(); ++i) {
        const Handle<PartyEditMemberInfo>& card = m_vInfoList[i];
        if (first + i >= end) {
            card->OnClose();
            continue;
        }
        const int df = m_vMemberList[first + i]->DF;
        card->Init(df, nullptr);
        using ERole = PartyEditMemberInfo::ERole;
        const bool inFormation = form.Exists([df](const Ref<FormationInfo>& entry) { return entry->DF == df; });
        card->SetRole(leader && leader->DF == df ? ERole::eLEADER : inFormation ? ERole::eMEMBER : ERole::eNONE);
    }
    m_sPageNum->text = fmt::format("{}/{}", m_iPageMax > 0 ? m_iPageIndex + 1 : 0, m_iPageMax);
}

void PartyEditCharaChange::OnNextPage() {
    PageInit(m_iPageIndex + 1);
}

void PartyEditCharaChange::OnPrevPage() {
    PageInit(m_iPageIndex - 1);
}

// --- The screen

void PartyEditManager::Init(Ref<PartyInfo> info, PartyEditRequest req) {
    Object()->SetActive(true);
    m_sRequest = std::move(req);
    m_eNext = EPartyMode::eNONE;
    m_sMemberEditButton->interactable = info->MMB.Count() > 1;
    UIWidgetUpdateColor::Regist(m_sMemberEditButton->Object());
    m_sPartyInfo = info;
    if (m_eStatus == EStatus::eSELECT) {
        m_sTitle->text = kFormationTitle;
        m_sMemberList->Object()->SetActive(false);
        m_sMainMenuAnim->Object()->SetActive(false);
        m_sFormationChange->Init();
    } else {
        m_sTitle->text = kMainTitle;
        m_sMemberList->Init(info);
        m_sFormationChange->Object()->SetActive(false);
        m_sMainMenuAnim->PlayInAnimation(true);
    }
    m_sAnim->PlayInAnimation();
    SystemSound::Play(SystemSound::kOpen);
}

void PartyEditManager::OnMemberChange() {
    if (m_eStatus == EStatus::eSELECT) return;
    m_eStatus = EStatus::eSELECT;
    m_sTitle->text = kFormationTitle;
    m_sMemberList->Dismiss();
    m_sMainMenuAnim->PlayOutAnimation(true);
    m_sToFormation = StartRoutine(ToFormation());
}

// The formation editor comes in once the menu has gone; the menu's buttons are switched off with it, since a clear
// button still takes taps.
Routine PartyEditManager::ToFormation() {
    co_await WaitUntil{[this] { return m_sMainMenuAnim->IsOutAnimationEnd(); }};
    m_sMainMenuAnim->Object()->SetActive(false);
    m_sFormationChange->Init();
    SystemSound::Play(SystemSound::kSwitch);
    m_sToFormation = nullptr;
}

void PartyEditManager::OnCancel() {
    if (m_eStatus != EStatus::eSELECT) return OnClose();
    if (m_sExitMemberCoroutine) return;
    m_sExitMemberCoroutine = StartRoutine(ExitMember());
}

// Back while the cards were still going out: the formation editor, which had not come in yet, no longer comes.
Routine PartyEditManager::ExitMember() {
    StopRoutine(m_sToFormation);
    m_sFormationChange->Dismiss();
    co_await WaitUntil{[this] { return m_sFormationChange->IsDissmissEnd(); }};
    m_eStatus = EStatus::eDISP;
    m_sTitle->text = kMainTitle;
    m_sPartyInfo = GameStateManager::Instance()->sParty;
    m_sMemberList->Init(m_sPartyInfo);
    m_sMainMenuAnim->PlayInAnimation(true);
    SystemSound::Play(SystemSound::kClose);
    m_sExitMemberCoroutine = nullptr;
}

void PartyEditManager::OnClose() {
    Util::SetEnableButton(Object(), false);
    m_sAnim->SetOnEndMethod(Object(), "OnCloseEnd");
    m_sAnim->PlayOutAnimation();
    SystemSound::Play(SystemSound::kClose);
}

void PartyEditManager::OnCloseEnd() {
    Util::SetEnableButton(Object(), true);
    Object()->SetActive(false);
    m_sRequest(m_eNext, m_iTargetChara);
}

void PartyEditManager::OnEditBattleItem() {
    m_eNext = EPartyMode::eITEM_SET;
    OnClose();
}

void PartyEditManager::OnTraining(const Ref<PartyMember>& target) {
    if (target) StartRoutine(LeaveFor(EPartyMode::eTRAINING, target->DF));
}

void PartyEditManager::OnEquipment(const Ref<PartyMember>& target) {
    if (target) StartRoutine(LeaveFor(EPartyMode::eEQUIPMENT, target->DF));
}

void PartyEditManager::OnCardTraining(Handle<PartyEditMemberInfo> card) {
    OnTraining(card->Info());
}

void PartyEditManager::OnCardEquipment(Handle<PartyEditMemberInfo> card) {
    OnEquipment(card->Info());
}

void PartyEditManager::OnRowTraining(Handle<PartyEditFormationChara> row) {
    OnTraining(row->Info());
}

void PartyEditManager::OnRowEquipment(Handle<PartyEditFormationChara> row) {
    OnEquipment(row->Info());
}

Routine PartyEditManager::LeaveFor(EPartyMode mode, int chara) {
    StopRoutine(m_sToFormation);
    m_eNext = mode;
    m_iTargetChara = chara;
    if (m_eStatus == EStatus::eSELECT) {
        m_sFormationChange->Dismiss();
        co_await WaitUntil{[this] { return m_sFormationChange->IsDissmissEnd(); }};
    }
    OnClose();
}

void PartyEditManager::OnSwitchUsetItem(Handle<PartyEditMemberInfo> select) {
    if (!select->Info()) return;
    const int df = select->Info()->DF;
    const Ref<FormationInfo> entry =
        m_sPartyInfo->FRM.Find([df](const Ref<FormationInfo>& each) { return each->DF == df; });
    if (!entry) return;
    SystemSound::Play(SystemSound::kSwitch);
    entry->IA = entry->IA < 1 ? 1 : 0;
    NetworkManager::PartyMemberChoose(m_sPartyInfo->FRM, {this, [](Ref<ResponseDataCommon>) {}});
}
