/*
 * Drives the equipment screen with a step machine in OnUpdate. Buttons that lead to another view
 * just set m_eRequestStat; OnUpdate then slides the old windows out, has InitScene request the
 * data for the new view, waits for the answer and brings the new windows in. m_bRequestNow locks
 * the input from the tap until that is finished, so each path that takes the lock must also lead
 * to its release. The panels share m_sSelectCharacter, which is replaced by the character in a
 * server reply or by one handed back from the favourites or auto-equip.
 */
#include "game/equipment/equipment_manager.h"

#include <fmt/format.h>

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/equipment/equipment_auto_dialog.h"
#include "game/equipment/equipment_favorite.h"
#include "game/equipment/equipment_list.h"
#include "game/equipment/equipment_model.h"
#include "game/equipment/equipment_select.h"
#include "game/equipment/equipment_visual_setting.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/items/detail/item_detail_equipment_mini.h"
#include "game/items/row/item_bar.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/party.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(EquipmentManager, Component,
          FIELDS(m_sCharaName, m_sCharaCount, m_agoPage, m_goCharaUI, m_goChangeCharaButton, m_sEditStat,
                 m_goSwitchEditMode, m_goSelectDecideButton, m_sTitle, m_sStatus, m_sEquipList, m_sEquipSelect,
                 m_sFavorite, m_sModel, m_sVisual, m_sFavButton, m_sAutoDialog, m_goDisplayModeRoot,
                 m_sDisplayButtonTween, m_sDisplayText),
          METHODS(OnChangeEquip, OnChangeSubEquip, OnChangeCharaLeft, OnChangeCharaRight, OnSwitchVisualMode,
                  OnSwitchDisplayUIMode, OnRecommended, OnFavorite, OnClear, OnBack, OnDecideSelect,
                  OnSwitchVisualOnOff))

namespace {

using Chat = Game_UI_Chat_Manager;

Ref<InventoryList> Inventory() {
    return GameStateManager::Instance()->Inventory();
}

std::string NameOf(const Ref<CharaDetail>& detail) {
    // The player's own character takes its name from its own data and the others from the master
    // table. A missing row gives an empty name.
    if (detail->DF == GameUtil::kPlayerDF && detail->MK) return detail->MK->NAME;
    const Ref<MasterChara> row = FindRow(MasterData::Chara, detail->DF);
    return row ? std::string(row->NAME) : std::string();
}

}  // namespace

void EquipmentManager::OnWake() {
    // Inactive windows are included, because Init hides them all and they must still be found for
    // sliding in later.
    m_asWindowList = GetAllInChildren<EquipmentWindow>(Inactive::Include);
}

void EquipmentManager::OnDisable() {
    // The replies are needed just while a view is being built, so they are let go when the screen
    // is disabled.
    m_sChangeResponse = nullptr;
    m_sFavoriteResponse = nullptr;
}

bool EquipmentManager::IsActive() const {
    return Object()->IsActive();
}

List<Ref<PartyMember>> EquipmentManager::GetEditableMemberList() {
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    if (!party) return List<Ref<PartyMember>>::Empty();
    const bool field = System_MenuManager::IsField();
    return party->MMB.FindAll([field](const Ref<PartyMember>& member) {
        // A member without role data counts as free. On the field just the members in the party
        // can be edited, so a free one is left out; elsewhere a free one is included and those on
        // an expedition are not.
        const int role = member->ROLE ? member->ROLE->ROLETYPE : MemberRole::kFree;
        return field ? role == MemberRole::kInParty : role != MemberRole::kOnExpedition;
    });
}

void EquipmentManager::ChangeMember(int charaID, MsgPackResponse<PartyMemberShowResponse> callback) {
    NetworkManager::PartyMemberDetail(charaID, std::move(callback));
}

EEquipKind EquipmentManager::ListKind() const {
    return m_sEquipList->Kind();
}

void EquipmentManager::Init(Ref<PartyInfo>, Ref<PartyMemberShow> first, List<Ref<InventoryInfo>>,
                            PartyEditRequest req) {
    // The chat stays hidden until StepOut shows it again.
    Chat::SetActive(false, Chat::eActiveOrder::UI);
    for (const Handle<EquipmentWindow>& window : m_asWindowList) window->Object()->SetActive(false);
    m_sRequest = std::move(req);
    m_sChangeResponse = nullptr;
    m_sFavoriteResponse = nullptr;

    Object()->SetActive(true);
    m_sModel->Object()->SetActive(true);
    m_goCharaUI->SetActive(true);
    m_goDisplayModeRoot->SetActive(true);
    // Input is locked from the start and opens when the first windows have come in.
    m_bRequestNow = true;

    m_iCharaID = first->CH->DF;
    const List<Ref<PartyMember>> members = GetEditableMemberList();
    m_iCharacterNum = members.Count();
    // The index refers to the filtered list of editable members and not to the whole party. PageTo
    // uses the same list.
    m_iCharaIndex = members.FindIndex([this](const Ref<PartyMember>& member) { return member->DF == m_iCharaID; });
    for (const Handle<SceneObject>& arrow : m_agoPage) arrow->SetActive(m_iCharacterNum > 1);

    m_bVisualMode = false;
    m_sEditStat->text = "見た目";
    // With both states equal, eWAIT has nothing to do until a button asks for another view.
    m_eStat = m_eRequestStat = EEquipUIStatus::eNOW;
    m_eStep = EStep::eGETINFO;
    m_eEnableWindow = EEquipWindowKind::eSTATUS;
    m_sVisual->Object()->SetActive(false);

    // Resets the list to the main tab. This comes before InitScene, which reads ListKind() for the
    // title.
    m_sEquipList->Init();
    m_sStatus->Init();
    InitScene(false);
    m_sTitle->Bringin();
}

// Requests the data for the view in m_eStat. The old replies and m_bInitComplete are cleared
// before the request goes out, so that OnUpdate cannot mistake an earlier success for this one.
void EquipmentManager::InitScene(bool) {
    m_sChangeResponse = nullptr;
    m_sFavoriteResponse = nullptr;
    m_sTitle->Init(m_eStat, ListKind(), m_iSelectIndex, m_bVisualMode);
    m_bInitComplete = false;
    switch (m_eStat) {
        case EEquipUIStatus::eNOW: ChangeMember(m_iCharaID, {this, &EquipmentManager::ReflectChangeMemberInit}); break;
        case EEquipUIStatus::eCHANGE:
            // For sub-equipment the character is enough, while a main or visual slot also needs
            // the category that belongs to its part.
            if (ListKind() == EEquipKind::eSUB)
                NetworkManager::PartyEquipSubInfo(
                    m_iCharaID, {this, [this](Ref<SubEquipInfoResponse> res) { OnChangeResponse(res); }});
            else
                NetworkManager::PartyEquipInfo(m_iCharaID,
                                               static_cast<int>(EquipmentSelect::GetSelectCategory(m_iSelectIndex)),
                                               {this, &EquipmentManager::OnChangeResponse});
            break;
        case EEquipUIStatus::eFAV:
            m_sFavorite->PreInit(m_sSelectCharacter);
            NetworkManager::PartyFavoriteInfo(m_iCharaID, {this, &EquipmentManager::OnFavoriteResponse});
            break;
    }
}

void EquipmentManager::ReflectChangeMemberInit(Ref<PartyMemberShowResponse> res) {
    // Leaves m_bInitComplete false when the request fails. OnUpdate sees this as soon as no
    // request is running and closes the screen.
    if (res->ERR != 0 || !res->API || !res->API->CH) return;
    ReflectMember(res->API->CH);
    m_bInitComplete = true;
}

// Serves both the main and the sub-equipment request, so it takes the common base type. DataInit
// reads the candidates from it.
void EquipmentManager::OnChangeResponse(Ref<ResponseDataCommon> res) {
    if (res->ERR != 0) return;
    m_sChangeResponse = res;
    m_bInitComplete = true;
}

void EquipmentManager::OnFavoriteResponse(Ref<PartyEquipFavoListResponse> res) {
    if (res->ERR != 0) return;
    m_sFavoriteResponse = res;
    m_bInitComplete = true;
}

// --- The step machine

// The equipment lesson comes first, the first change of equipment after it.
void EquipmentManager::StartTutorials() {
    const auto changeEquip = [](eTutorial, bool, bool) {
        TutorialManager::Instance()->ExecTutorial(eTutorial::First_ChangeEquip, nullptr, false);
    };
    // A lesson that does not start calls back at once, and the change of equipment is tried all the same.
    if (!TutorialManager::Instance()->GetFlag(eTutorial::Main10_Equip))
        TutorialManager::Instance()->ExecTutorial(eTutorial::Main10_Equip, {this, changeEquip}, false);
    else
        changeEquip(eTutorial::Main10_Equip, false, false);
}

// The usual round is eGETINFO, eBRINGIN, eWAIT, eDISMISS and back to eGETINFO. OnClose leaves it
// through eOUT, which ends in eEND, where nothing more happens until Init starts over.
void EquipmentManager::OnUpdate() {
    switch (m_eStep) {
        case EStep::eGETINFO:
            if (NetworkManager::IsExec()) return;
            // No request is running and yet no usable reply has come in, so the view cannot be
            // built and the screen closes.
            if (!m_bInitComplete) return OnClose();
            Bringin();
            DataInit();
            m_eStep = EStep::eBRINGIN;
            return;
        case EStep::eBRINGIN:
            if (!IsWindowAnimationEnd()) return;
            StartTutorials();
            // The lock taken by Init or by the button opens here, when the windows stand still.
            m_bRequestNow = false;
            m_eStep = EStep::eWAIT;
            return;
        case EStep::eWAIT:
            if (m_eRequestStat == m_eStat) return;
            // Dismiss compares the old state with the requested one, so it has to run before
            // m_eStat is overwritten.
            Dismiss();
            m_eStat = m_eRequestStat;
            m_eStep = EStep::eDISMISS;
            return;
        case EStep::eDISMISS:
            if (!IsWindowAnimationEnd()) return;
            // The new request waits until the old windows are out, because its reply may refill
            // panels that would still be visible.
            InitScene(false);
            m_eStep = EStep::eGETINFO;
            return;
        case EStep::eOUT:
            if (!IsWindowAnimationEnd() || !m_sTitle->IsAnimEnd()) return;
            StepOut();
            return;
        default: return;
    }
}

void EquipmentManager::StepOut() {
    m_eStep = EStep::eEND;
    m_sRequest(EPartyMode::eNONE, 1);
    // Undoes the disabling in OnClose. Otherwise the buttons would still be off the next time the
    // screen opens.
    Util::SetEnableButton(Object(), true);
    Object()->SetActive(false);
    Chat::SetActive(true, Chat::eActiveOrder::UI);
    m_bRequestNow = false;
}

void EquipmentManager::WindownInOut(EEquipWindowKind kind, bool bringin) {
    for (const Handle<EquipmentWindow>& window : m_asWindowList) {
        // Several windows may share a kind, and they all move together.
        if (window->m_eStatus != kind) continue;
        if (bringin)
            window->Bringin();
        else
            window->Dismiss();
    }
}

// The right side shows one of two windows, depending on visual mode.
void EquipmentManager::RightWindowInOut(bool bringin) {
    WindownInOut(m_bVisualMode ? EEquipWindowKind::eVISUAL : EEquipWindowKind::eSTATUS, bringin);
}

bool EquipmentManager::IsWindowAnimationEnd() const {
    // True when no window is moving, which includes the case where none had to move at all.
    return !m_asWindowList.Exists([](const Handle<EquipmentWindow>& window) { return !window->IsAnimEnd(); });
}

void EquipmentManager::Bringin() {
    switch (m_eStat) {
        case EEquipUIStatus::eNOW:
            WindownInOut(EEquipWindowKind::eNOW, true);
            RightWindowInOut(true);
            m_goChangeCharaButton->SetActive(true);
            m_goSelectDecideButton->SetActive(false);
            m_goSwitchEditMode->SetActive(true);
            m_goDisplayModeRoot->SetActive(true);
            break;
        case EEquipUIStatus::eCHANGE:
            WindownInOut(EEquipWindowKind::eSELECT, true);
            RightWindowInOut(true);
            m_goChangeCharaButton->SetActive(false);
            m_goSelectDecideButton->SetActive(true);
            m_goSwitchEditMode->SetActive(false);
            m_goDisplayModeRoot->SetActive(false);
            break;
        case EEquipUIStatus::eFAV:
            // The buttons and the display switch keep the state of the view before.
            WindownInOut(EEquipWindowKind::eFAV, true);
            RightWindowInOut(true);
            break;
    }
    // Plays the sound just when a window has really started to move.
    if (!IsWindowAnimationEnd()) SystemSound::Play(SystemSound::kOpen);
}

void EquipmentManager::DataInit() {
    m_sTitle->Init(m_eStat, ListKind(), m_iSelectIndex, m_bVisualMode);
    const Ref<InventoryList> inventory = Inventory();
    // The replies can be read without a null check, because eGETINFO gets here only after
    // m_bInitComplete was set, and the handlers store the reply first. The eNOW view needs no
    // branch, as its handler has already filled the panels.
    if (m_eStat == EEquipUIStatus::eCHANGE) {
        const Ref<InventoryList> candidates = m_sChangeResponse->INV;
        m_sEquipSelect->Init(ListKind(), m_iSelectIndex, m_sSelectCharacter, m_sSelectInventory,
                             candidates ? candidates->All() : List<Ref<InventoryInfo>>::Empty(), inventory->All(),
                             m_bVisualMode);
    } else if (m_eStat == EEquipUIStatus::eFAV) {
        // Items of a stored set may lie in the container, so it is searched along with the bag and
        // the items that came with the reply.
        List<Ref<InventoryInfo>> items = inventory->AllAndContainer();
        if (m_sFavoriteResponse->INV) items.AddRange(m_sFavoriteResponse->INV->AllAndContainer());
        m_sFavorite->Init(m_sSelectCharacter, m_sFavoriteResponse->API, items, m_bVisualMode, ListKind(),
                          {this, &EquipmentManager::EquipFavo});
    }
}

// Handles the pairs of states that need windows moved. Going from eNOW to eFAV matches none of
// them, so the windows of the worn equipment stay where they are.
void EquipmentManager::Dismiss() {
    const EEquipUIStatus from = m_eStat;
    const EEquipUIStatus to = m_eRequestStat;
    if (from == EEquipUIStatus::eFAV) {
        WindownInOut(EEquipWindowKind::eFAV, false);
    } else if (from == EEquipUIStatus::eCHANGE && to == EEquipUIStatus::eNOW) {
        WindownInOut(EEquipWindowKind::eSTATUS, false);
        WindownInOut(EEquipWindowKind::eSELECT, false);
        SystemSound::Play(SystemSound::kClose);
    } else if (from == EEquipUIStatus::eNOW && to == EEquipUIStatus::eCHANGE) {
        WindownInOut(EEquipWindowKind::eNOW, false);
        WindownInOut(EEquipWindowKind::eSTATUS, false);
        SystemSound::Play(SystemSound::kClose);
    }
    if (!IsWindowAnimationEnd()) SystemSound::Play(SystemSound::kClose);
}

// --- The character

void EquipmentManager::ReflectMember(const Ref<CharaDetail>& chara) {
    // InitChara sets m_sSelectCharacter, which the list below is filled from.
    InitChara(chara);
    m_sEquipList->Object()->SetActive(true);
    m_sEquipList->Init(m_sSelectCharacter, Inventory()->All(), m_bVisualMode, false);
}

void EquipmentManager::InitChara(const Ref<CharaDetail>& detail) {
    m_sSelectCharacter = detail;
    m_iCharaID = detail->DF;
    m_sCharaName->text = NameOf(detail);
    // The index counts from 0 and the display from 1, so index 0 of 5 reads "1/5". m_iCharaIndex
    // must therefore be set before the character is shown.
    m_sCharaCount->text = fmt::format("{}/{}", m_iCharaIndex + 1, m_iCharacterNum);
    m_sStatus->Init(detail);
    m_sModel->Init(detail, Inventory()->All(), false);
    m_sVisual->Init(detail);
}

void EquipmentManager::OnChangeCharaLeft() {
    if (m_bRequestNow || m_iCharacterNum < 1) return;
    // The count is added first so that the remainder cannot turn negative. With 5 characters,
    // index 0 goes to (5 + 0 - 1) % 5 = 4, the last one.
    PageTo((m_iCharacterNum + m_iCharaIndex - 1) % m_iCharacterNum);
}

void EquipmentManager::OnChangeCharaRight() {
    if (m_bRequestNow || m_iCharacterNum < 1) return;
    PageTo((m_iCharaIndex + 1) % m_iCharacterNum);
}

void EquipmentManager::PageTo(int index) {
    m_bRequestNow = true;
    SystemSound::Play(SystemSound::kSwitch);
    m_iCharaIndex = index;
    const List<Ref<PartyMember>> members = GetEditableMemberList();
    // The list is built anew and may have become shorter than m_iCharacterNum since Init. In that
    // case nothing is requested and the lock is released here.
    if (!members.HasIndex(index)) {
        m_bRequestNow = false;
        return;
    }
    ChangeMember(members[index]->DF, {this, &EquipmentManager::ReflectChangeMember});
}

void EquipmentManager::ReflectChangeMember(Ref<PartyMemberShowResponse> res) {
    if (res->ERR == 0 && res->API && res->API->CH) ReflectMember(res->API->CH);
    // Released on failure as well, since no step change follows that would do it.
    m_bRequestNow = false;
}

// --- Slots and sets

void EquipmentManager::OnChangeEquip(Handle<EquipmentListItem> target) {
    if (m_bRequestNow) return;
    m_bRequestNow = true;
    // Null for an empty slot. DataInit later hands it to the selection panel together with the
    // index.
    m_sSelectInventory = target->Data()->Inventory();
    m_iSelectIndex = static_cast<int>(target->Data()->PartKind());
    SystemSound::Play(SystemSound::kSwitch);
    // Just asks for the change. OnUpdate carries it out, and the lock stays on until the selection
    // windows are in.
    m_eRequestStat = EEquipUIStatus::eCHANGE;
}

void EquipmentManager::OnChangeSubEquip(Handle<EquipmentSubListItem> target) {
    if (m_bRequestNow) return;
    m_bRequestNow = true;
    m_sSelectInventory = target->Data()->Object()->IsActive() ? target->Data()->Info() : nullptr;
    // Here the index is the slot's number, counted from 1, while for the main and visual sets it
    // is an EEquipPart value. ListKind() tells which meaning holds.
    m_iSelectIndex = target->Index();
    SystemSound::Play(SystemSound::kSwitch);
    m_eRequestStat = EEquipUIStatus::eCHANGE;
}

void EquipmentManager::OnFavorite() {
    if (m_bRequestNow) return;
    m_bRequestNow = true;
    m_eRequestStat = EEquipUIStatus::eFAV;
}

void EquipmentManager::OnBack() {
    if (m_bRequestNow) return;
    m_bRequestNow = true;
    // In the main view back leaves the screen, and in the other views it returns to the main one.
    if (m_eStat == EEquipUIStatus::eNOW)
        OnClose();
    else
        m_eRequestStat = EEquipUIStatus::eNOW;
}

// Receives the character after a favourite set was put on. OnBack needs the lock to be open and
// takes it itself. The return to eNOW then requests the character afresh, which also refills the
// list on the left.
void EquipmentManager::EquipFavo(Ref<CharaDetail> chara) {
    m_sSelectCharacter = chara;
    m_sStatus->Init(chara);
    m_sModel->Init(chara, Inventory()->All(), true);
    m_sVisual->Init(chara);
    OnBack();
}

void EquipmentManager::OnDecideSelect() {
    if (m_bRequestNow) return;
    m_bRequestNow = true;
    SystemSound::Play(eSoundID::menu_026);
    // The lock stays on until the reply: OnEquipComplete releases it on failure, or moves on to
    // the main view on success.
    OnDecideSelectExecute(m_sEquipSelect->EditData());
}

void EquipmentManager::OnDecideSelectExecute(const Ref<CharaDetail>& data) {
    Send(data, ListKind(), m_bVisualMode);
}

void EquipmentManager::Send(const Ref<CharaDetail>& data, EEquipKind kind, bool visual) {
    m_sSendData = data->Clone();
    const Response done{this, &EquipmentManager::OnEquipComplete};
    // The kind is tested first, as visual mode applies to the main tab alone. All three requests
    // send a whole set, not the difference, and their replies go to the same handler.
    if (kind == EEquipKind::eSUB)
        NetworkManager::PartyEquipSubChoose(data->DF, data->SUB, done);
    else if (visual)
        NetworkManager::PartyVisualEquipChoose(data->DF, data->CD_EQU, data->CD_V, done);
    else
        NetworkManager::PartyEquipChoose(data->DF, data->EQU, done);
}

void EquipmentManager::OnEquipComplete(Ref<ResponseDataCommon> res) {
    if (res->ERR != 0) {
        m_bRequestNow = false;
        return;
    }
    // In the main view the state does not change, so no new request would follow from OnUpdate.
    // The member is therefore requested here, and its reply releases the lock. From the selection
    // view, the change to eNOW below brings both about.
    if (m_eStat == EEquipUIStatus::eNOW) ChangeMember(m_iCharaID, {this, &EquipmentManager::ReflectChangeMember});
    m_sModel->PlayChangeEffect();
    m_eRequestStat = EEquipUIStatus::eNOW;
}

void EquipmentManager::OnClear() {
    if (m_bRequestNow) return;
    m_bRequestNow = true;
    // The lock is held while the question is open. OnClearAnswer releases it on refusal, and on
    // consent it lasts until the reply.
    DialogCommon::CreateYesNODialog("全ての装備を外しますか？", {this, &EquipmentManager::OnClearAnswer});
}

void EquipmentManager::OnClearAnswer(EButtonKind result) {
    if (result != EButtonKind::eDECIDE) {
        m_bRequestNow = false;
        return;
    }
    // The emptied character serves as the data for the request. What the screen shows afterwards
    // comes from the member requested in OnEquipComplete.
    const Ref<CharaDetail> copy = m_sSelectCharacter->Clone();
    if (ListKind() == EEquipKind::eSUB) {
        copy->SUB.Clear();
    } else if (m_bVisualMode) {
        // A character may have no visual set yet, so one is created before it is written to.
        if (!copy->CD_EQU) copy->CD_EQU = MakeRef<EquipData>();
        copy->CD_EQU->SetArray(nullptr);
    } else {
        copy->EQU->SetArray(nullptr);
        bool cannot = false;
        GameUtil::RemoveCannotEquip(copy, Inventory()->All(), cannot);
    }
    Send(copy, ListKind(), m_bVisualMode);
}

void EquipmentManager::OnRecommended() {
    m_sAutoDialog->Init(m_sSelectCharacter, ListKind(), {this, &EquipmentManager::ChangeEquip});
}

// The auto-equip dialog returns the changed character. It is shown directly, and tabKind opens the
// tab it belongs to.
void EquipmentManager::ChangeEquip(Ref<CharaDetail> chara, EEquipKind tabKind) {
    InitChara(chara);
    m_sEquipList->Object()->SetActive(true);
    m_sEquipList->Init(m_sSelectCharacter, Inventory()->All(), m_bVisualMode, tabKind, false);
    m_bInitComplete = true;
    m_sModel->PlayChangeEffect();
    DialogCommon::CreateOKDialog("おまかせ装備に変更しました。");
}

// --- Looks and the interface

void EquipmentManager::OnSwitchVisualMode() {
    if (m_bRequestNow) return;
    m_bRequestNow = true;
    m_bVisualMode = !m_bVisualMode;
    m_sEditStat->text = m_bVisualMode ? "装備" : "見た目";
    // Entering visual mode may switch the list from sub-equipment to the main tab, so this runs
    // before the title reads ListKind() below.
    m_sEquipList->Init(m_sSelectCharacter, Inventory()->All(), m_bVisualMode, false);
    if (m_bVisualMode) {
        m_sVisual->Init(m_sSelectCharacter);
        WindownInOut(EEquipWindowKind::eVISUAL, true);
        WindownInOut(EEquipWindowKind::eSTATUS, false);
        // Remembers which window is on the right, so that OnClose slides out the correct one.
        m_eEnableWindow = EEquipWindowKind::eVISUAL;
    } else {
        WindownInOut(EEquipWindowKind::eVISUAL, false);
        WindownInOut(EEquipWindowKind::eSTATUS, true);
        m_eEnableWindow = EEquipWindowKind::eSTATUS;
    }
    m_sTitle->Init(m_eStat, ListKind(), m_iSelectIndex, m_bVisualMode);
    SystemSound::Play(SystemSound::kSwitch);
    // The step machine stays in eWAIT during this switch, so the routine releases the lock in its
    // place.
    StartRoutine(DetectAnimationEnd());
}

void EquipmentManager::OnSwitchVisualOnOff(Handle<EquipmentVisualItem> target) {
    if (m_bRequestNow) return;
    m_bRequestNow = true;
    // A reference into the selected character, so the flag changes there directly and not in a
    // copy.
    List<int>& flags = m_sSelectCharacter->CD_V;
    // The list may be shorter than the number of parts. It is filled up with zeros, which means
    // not shown, so that the index below is valid.
    if (flags.Count() < static_cast<int>(EEquipVisualPart::eNUM))
        flags.resize(static_cast<int>(EEquipVisualPart::eNUM), 0);
    flags[static_cast<int>(target->Part())] = target->IsVisual() ? 0 : 1;
    if (!m_sSelectCharacter->CD_EQU) m_sSelectCharacter->CD_EQU = MakeRef<EquipData>();
    // The request carries the visual set along with the flags, so the set has to exist even if it
    // is empty.
    NetworkManager::PartyVisualEquipChoose(m_sSelectCharacter->DF, m_sSelectCharacter->CD_EQU, flags,
                                           {this, &EquipmentManager::OnEquipComplete});
    SystemSound::Play(SystemSound::kSwitch);
}

void EquipmentManager::OnSwitchDisplayUIMode() {
    if (m_bRequestNow) return;
    m_bRequestNow = true;
    m_bDisplayUIMode = !m_bDisplayUIMode;
    // The label names what the next tap does: "OFF" while the interface is visible, "ON" while it
    // is hidden.
    m_sDisplayText->text = m_bDisplayUIMode ? "OFF" : "ON";
    WindownInOut(EEquipWindowKind::eNOW, m_bDisplayUIMode);
    RightWindowInOut(m_bDisplayUIMode);
    m_sTitle->Object()->SetActive(m_bDisplayUIMode);
    m_goCharaUI->SetActive(m_bDisplayUIMode);
    m_sModel->ExpandCollider(!m_bDisplayUIMode);
    if (m_bDisplayUIMode) {
        m_sDisplayButtonTween->TweenReverse();
        SystemSound::Play(SystemSound::kOpen);
    } else {
        m_sDisplayButtonTween->TweenForward();
        SystemSound::Play(SystemSound::kClose);
    }
    // As with the visual switch, the state stays the same and the routine has to release the lock.
    StartRoutine(DetectAnimationEnd());
}

// Checks once per frame until both the windows and the display button are still. If nothing is
// moving, the lock opens without waiting for a frame.
Routine EquipmentManager::DetectAnimationEnd() {
    while (!IsWindowAnimationEnd() || !m_sDisplayButtonTween->IsAnimEnd()) co_await NextFrame{};
    m_bRequestNow = false;
}

void EquipmentManager::OnClose() {
    WindownInOut(EEquipWindowKind::eNOW, false);
    // Status or visual, whichever window is on the right at the moment.
    WindownInOut(m_eEnableWindow, false);
    m_sTitle->Dismiss();
    m_sModel->Object()->SetActive(false);
    m_goCharaUI->SetActive(false);
    m_goDisplayModeRoot->SetActive(false);
    // Also reached from OnUpdate after a failed request. The object stays active until the windows
    // and the title have slid out, and StepOut then finishes.
    m_eStep = EStep::eOUT;
    SystemSound::Play(SystemSound::kClose);
    // No button can be pressed during the closing animation. StepOut enables them again.
    Util::SetEnableButton(Object(), false);
}
