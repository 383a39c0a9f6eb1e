#include "game/party/party_edit_manager.h"

#include "engine/device/preferences.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_skill.h"
#include "game/battle/engine/battle_kinds.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/equipment/equip_marks.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/chara.h"
#include "game/net/schema/inventory.h"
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
                 m_sUseItemToggle, m_sSkillList, m_goGrowMark, m_sGrowButton, m_sGrowLock, m_sWeaponInfo,
                 m_goButtonRoot))
COMPONENT(PartyEditMemberList, Component, FIELDS(m_goPrefab, m_asLocRoot))
COMPONENT(PartyEditManager, Component,
          FIELDS(m_sTitle, m_sMemberEditButton, m_sAnim, m_goMainMenu, m_sMemberList, m_sFormationChange),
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
    for (const Handle<SceneObject>& part : {m_goButtonRoot, m_sGrowButton->Object(), m_sUseItemToggle->Object()})
        part->SetActive(member != nullptr);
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

    m_goGrowMark->SetActive(GameUtil::IsGrowBadge(member->DF));
    const bool unlocked = IsTrainingUnlocked();
    m_sGrowButton->interactable = unlocked;
    UIWidgetUpdateColor::Regist(m_sGrowButton->Object());
    m_sGrowLock->Init(!unlocked, !unlocked);

    const Ref<CharaDetail> detail = MakeRef<CharaDetail>();
    detail->DF = member->DF;
    detail->EQU = member->EQU;
    detail->STT->LV = member->LV;
    detail->STT->FDM = member->FDM;
    m_sHP->text = std::to_string(GameUtil::GetTotalParam(detail, member->EQU, nullptr, inv).HP);

    m_sUseItemToggle->Object()->SetActive(IsUseItem());
    if (form) m_sUseItemToggle->SetValue(form->IA > 0, Notify::No);
    m_sWeaponInfo->Init(member->EQU);
}

void PartyEditMemberInfo::Init(int charaID, Ref<FormationInfo> form) {
    Object()->SetActive(true);
    m_sInfo = nullptr;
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

// --- The cards

void PartyEditMemberList::CreateMemberInfoList() {
    if (!m_vInfoList.empty()) return;
    for (const Handle<SceneObject>& place : m_asLocRoot) {
        const Handle<SceneObject> card = Util::InstantiateInChildren(m_goPrefab, place, false, false, true);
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
        m_asLocRoot[i]->SetActive(true);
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
    for (const Handle<SceneObject>& place : m_asLocRoot) place->SetActive(true);
}

void PartyEditMemberList::Dismiss() {
    for (const Handle<SceneObject>& place : m_asLocRoot) place->SetActive(false);
    Object()->SetActive(false);
}

bool PartyEditMemberList::IsAnimEnd() const {
    return !Object()->IsActive();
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
        m_goMainMenu->SetActive(false);
        m_sFormationChange->Init();
    } else {
        m_sTitle->text = kMainTitle;
        m_sMemberList->Init(info);
        m_sFormationChange->Object()->SetActive(false);
        m_goMainMenu->SetActive(true);
    }
    m_sAnim->PlayInAnimation();
    SystemSound::Play(SystemSound::kOpen);
}

void PartyEditManager::OnMemberChange() {
    if (m_eStatus == EStatus::eSELECT) return;
    m_eStatus = EStatus::eSELECT;
    m_sTitle->text = kFormationTitle;
    m_sMemberList->Dismiss();
    m_goMainMenu->SetActive(false);
    StartRoutine(ToFormation());
}

Routine PartyEditManager::ToFormation() {
    co_await WaitUntil{[this] { return m_sMemberList->IsAnimEnd(); }};
    m_sFormationChange->Init();
    SystemSound::Play(SystemSound::kSwitch);
}

void PartyEditManager::OnCancel() {
    if (m_eStatus != EStatus::eSELECT) return OnClose();
    if (m_sExitMemberCoroutine) return;
    m_sExitMemberCoroutine = StartRoutine(ExitMember());
}

Routine PartyEditManager::ExitMember() {
    m_sFormationChange->Dismiss();
    co_await WaitUntil{[this] { return m_sFormationChange->IsDissmissEnd(); }};
    m_eStatus = EStatus::eDISP;
    m_sTitle->text = kMainTitle;
    m_sPartyInfo = GameStateManager::Instance()->sParty;
    m_sMemberList->Init(m_sPartyInfo);
    m_goMainMenu->SetActive(true);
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
