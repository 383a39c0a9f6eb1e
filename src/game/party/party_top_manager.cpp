#include "game/party/party_top_manager.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/equipment/equipment_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/items/party/party_item_manager.h"
#include "game/net/api/network_manager.h"
#include "game/net/api/replies.h"
#include "game/net/schema/equipment.h"
#include "game/net/schema/party.h"
#include "game/party/party_edit_manager.h"
#include "game/party/training_manager.h"

COMPONENT(PartyTopManager, Component,
          FIELDS(m_sTitle, m_sPartyEdit, m_sItemSet, m_sTraining, m_sEquipment, m_trDetailRoot), METHODS(OnBack))

void PartyTopManager::Init(Callback<> onClose, EPartyMode defaultMode) {
    Object()->SetActive(true);
    m_sOnClose = std::move(onClose);
    m_vModeTree.Clear();
    CopyMemberInfo();
    SetMode(defaultMode);
}

void PartyTopManager::SetMode(EPartyMode mode) {
    UpdateMultiMember();
    switch (mode) {
        case EPartyMode::eEDIT: return OpenEdit();
        case EPartyMode::eITEM_SET: return OpenItemSet();
        case EPartyMode::eTRAINING: return OpenTraining();
        case EPartyMode::eEQUIPMENT: return OpenEquipment();
        default: return;
    }
}

void PartyTopManager::OpenEdit() {
    const auto onReply = [this](Ref<ResponseDataCommon> res) {
        if (res->ERR != 0) return;
        m_sPartyEdit.GetObject<PartyEditManager>()->Init(res->PTY, Request());
        RegistMode(EPartyMode::eEDIT);
    };
    NetworkManager::PartyMemberInfo({this, onReply});
}

void PartyTopManager::OpenItemSet() {
    const auto onReply = [this](Ref<PartyItemResponse> res) {
        if (res->ERR != 0) return;
        const Handle<SceneObject> details =
            m_trDetailRoot ? m_trDetailRoot : Game_UI_Common::Instance()->m_trCancelEnableRoot;
        m_sItemSet.GetObject<PartyItemManager>()->Init(res->INV, res->API, Request(), details);
        RegistMode(EPartyMode::eITEM_SET);
    };
    NetworkManager::PartyItemInfo({this, onReply});
}

void PartyTopManager::OpenTraining() {
    const auto onShow = [this](Ref<GrowCharaShowResponse> res) {
        if (res->ERR != 0) return;
        const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
        const bool field = System_MenuManager::IsField();
        const List<Ref<PartyMember>> members = party->MMB.FindAll([field](const Ref<PartyMember>& member) {
            const int role = member->ROLE ? member->ROLE->ROLETYPE : MemberRole::kFree;
            return field ? role == MemberRole::kInParty : role != MemberRole::kOnExpedition;
        });
        m_sTraining.GetObject<TrainingManager>()->Init(members, res->INV->All(), res->API, Request());
        RegistMode(EPartyMode::eTRAINING);
    };
    const auto onInfo = [this, onShow](Ref<ResponseDataCommon> res) {
        if (res->ERR == 0) NetworkManager::GrowCharaShow(m_iTargetCharaDF, {this, onShow});
    };
    NetworkManager::GrowInfo({this, onInfo});
}

void PartyTopManager::OpenEquipment() {
    const auto onInfo = [this](Ref<ResponseDataCommon> info) {
        if (info->ERR != 0) return;
        const auto onDetail = [this, party = info->PTY](Ref<PartyMemberShowResponse> res) {
            if (res->ERR != 0) return;
            m_sEquipment.GetObject<EquipmentManager>()->Init(party, res->API, res->INV->All(), Request());
            RegistMode(EPartyMode::eEQUIPMENT);
        };
        NetworkManager::PartyMemberDetail(m_iTargetCharaDF, {this, onDetail});
    };
    NetworkManager::PartyMemberInfo({this, onInfo});
}

void PartyTopManager::RegistMode(EPartyMode mode) {
    if (m_vModeTree.empty() || m_vModeTree.back() != mode) m_vModeTree.Add(mode);
}

void PartyTopManager::OnBack() {
    if (!m_vModeTree.empty()) m_vModeTree.RemoveAt(m_vModeTree.Count() - 1);
    if (!m_vModeTree.empty()) return SetMode(m_vModeTree.back());
    m_sOnClose();
    UpdateMultiMember();
    Object()->SetActive(false);
}

void PartyTopManager::OnRequest(EPartyMode next, int charaDF) {
    m_iTargetCharaDF = charaDF;
    if (next != EPartyMode::eNONE)
        SetMode(next);
    else
        OnBack();
}

void PartyTopManager::CopyMemberInfo() {
    m_vPrevMember.Clear();
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    if (!party) return;
    for (const Ref<FormationInfo>& entry : party->FRM) {
        const Ref<PartyMember> member = party->GetMember(entry->DF);
        const Ref<PartyMember> copy = MakeRef<PartyMember>();
        copy->DF = entry->DF;
        if (member && member->EQU) copy->EQU = member->EQU->Clone();
        m_vPrevMember.Add(copy);
    }
}

void PartyTopManager::UpdateMultiMember() {
    // Away from the field there is no room to tell.
    if (!System_MenuManager::IsField()) return;
    // The room keeps no record of the party's members yet, so there is nothing to bring up to date but the snapshot.
    CopyMemberInfo();
}

void PartyTopManager::OnDisable() {
    for (SpawnPrefabData* page : {&m_sPartyEdit, &m_sItemSet, &m_sTraining, &m_sEquipment}) page->ReleaseInstance();
    m_vPrevMember.Clear();
}
