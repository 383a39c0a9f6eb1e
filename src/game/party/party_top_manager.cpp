/*
 * Runs the menu as a stack of modes. Opening a mode first requests its data; when the replies
 * carry no error, the page is filled and its mode is pushed on the stack. The pages answer through
 * OnRequest, either with the next mode or with eNONE to go one step back. On each switch
 * UpdateMultiMember compares the party with the room's record and with the snapshot from
 * CopyMemberInfo, so the snapshot has to be taken before the first switch and renewed after each
 * comparison.
 */
#include "game/party/party_top_manager.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/equipment/equipment_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/area_name_text.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/items/party/party_item_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/api/replies.h"
#include "game/net/schema/chara.h"
#include "game/net/schema/equipment.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/party.h"
#include "game/party/party_edit_manager.h"
#include "game/party/training_manager.h"

COMPONENT(PartyTopManager, Component,
          FIELDS(m_sTitle, m_sPartyEdit, m_sItemSet, m_sTraining, m_sEquipment, m_trDetailRoot), METHODS(OnBack))

void PartyTopManager::Init(Callback<> onClose, EPartyMode defaultMode) {
    Object()->SetActive(true);
    // The place's name would stay over the menu.
    if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst(); hud && hud->m_areaName)
        hud->m_areaName->SetDeactivate(AreaNameText::eUIKind::EnumMax);
    m_sOnClose = std::move(onClose);
    // An empty history makes the first page the bottom one, so going back from it closes the menu.
    m_vModeTree.Clear();
    // SetMode compares with this snapshot at once, so it must be taken first.
    CopyMemberInfo();
    SetMode(defaultMode);
}

void PartyTopManager::SetMode(EPartyMode mode) {
    // Runs before the request goes out, so what the last page changed is recorded even if the next
    // page fails to open.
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
        // An error opens nothing and leaves the history as it is.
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
        // The members come from the game state, not from the reply. On the field just those in the
        // party can train; elsewhere everyone except those on an expedition. A member without ROLE
        // counts as kFree, so it is offered at home but not on the field.
        const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
        const bool field = System_MenuManager::IsField();
        const List<Ref<PartyMember>> members = party->MMB.FindAll([field](const Ref<PartyMember>& member) {
            const int role = member->ROLE ? member->ROLE->ROLETYPE : MemberRole::kFree;
            return field ? role == MemberRole::kInParty : role != MemberRole::kOnExpedition;
        });
        m_sTraining.GetObject<TrainingManager>()->Init(members, res->INV->All(), res->API, Request());
        RegistMode(EPartyMode::eTRAINING);
    };
    // The second request is sent only when the first has succeeded. It reads m_iTargetCharaDF at
    // that moment, not when the page was asked for.
    const auto onInfo = [this, onShow](Ref<ResponseDataCommon> res) {
        if (res->ERR == 0) NetworkManager::GrowCharaShow(m_iTargetCharaDF, {this, onShow});
    };
    NetworkManager::GrowInfo({this, onInfo});
}

void PartyTopManager::OpenEquipment() {
    const auto onInfo = [this](Ref<ResponseDataCommon> info) {
        if (info->ERR != 0) return;
        // The party of the first reply is captured here because Init needs it together with the
        // second reply.
        const auto onDetail = [this, party = info->PTY](Ref<PartyMemberShowResponse> res) {
            if (res->ERR != 0) return;
            m_sEquipment.GetObject<EquipmentManager>()->Init(party, res->API, res->INV->All(), Request());
            RegistMode(EPartyMode::eEQUIPMENT);
        };
        NetworkManager::PartyMemberDetail(m_iTargetCharaDF, {this, onDetail});
    };
    NetworkManager::PartyMemberInfo({this, onInfo});
}

// Going back reopens a mode that is already on top, and that must not lengthen the history: from
// [eEDIT, eTRAINING] OnBack leaves [eEDIT], and opening eEDIT again keeps it at one entry. A mode
// lying deeper in the stack is pushed again.
void PartyTopManager::RegistMode(EPartyMode mode) {
    if (m_vModeTree.empty() || m_vModeTree.back() != mode) m_vModeTree.Add(mode);
}

// Drops the current mode and opens the one beneath through SetMode, which fetches its data anew.
void PartyTopManager::OnBack() {
    if (!m_vModeTree.empty()) m_vModeTree.RemoveAt(m_vModeTree.Count() - 1);
    if (!m_vModeTree.empty()) return SetMode(m_vModeTree.back());
    m_sOnClose();
    // This path does not pass through SetMode, so the last page's changes are recorded here. It
    // must come before the menu is switched off, because OnDisable empties the snapshot.
    UpdateMultiMember();
    Object()->SetActive(false);
}

void PartyTopManager::OnRequest(EPartyMode next, int charaDF) {
    // Stored before the switch, since the training and equipment requests read it. It is stored
    // for eNONE as well, so a page reopened by going back gets the character just worked on.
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
        // A clone, because a shared object would change along with the member and no difference
        // would ever show.
        if (member && member->EQU) copy->EQU = member->EQU->Clone();
        m_vPrevMember.Add(copy);
    }
}

namespace {

// Missing equipment reads as 0, so putting on a first weapon or taking off the last one counts as
// a change.
int64_t EquippedIn(const Ref<EquipData>& equip, EEquipPart part) {
    return equip ? equip->Get(part) : 0;
}

}  // namespace

// What a sub-screen changed reaches the room's record of the party: looks, the gauges of a changed weapon or shield,
// the maximum HP of the new equipment, and the leader the avatar shows.
void PartyTopManager::UpdateMultiMember() {
    // Away from the field there is no room to tell.
    if (!System_MenuManager::IsField()) return;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<PartyInfo> party = state->sParty;
    if (!party) return;
    const GameUtil::Items items = state->Inventory() ? state->Inventory()->All() : GameUtil::Items::Empty();
    // Without a record the members are skipped, but the leader check and the new snapshot below
    // still run.
    if (const Ref<MultiPlay_CharaData> record = PhotonView_MultiPlay::CurrentCharaData()) {
        for (const Ref<FormationInfo>& entry : party->FRM) {
            if (!entry) continue;
            const Ref<MultiPlay_CharaMemberData> md = record->GetCharaMemberDataFromDF(entry->DF);
            const Ref<PartyMember> member = party->GetMember(entry->DF);
            if (!md || !member) continue;
            // Matched by character and not by place, as the formation may have been reordered. A
            // character new to the formation has no earlier entry, and its gauges stay as they
            // are.
            const Ref<PartyMember> prev =
                m_vPrevMember.Find([&](const Ref<PartyMember>& held) { return held && held->DF == entry->DF; });
            // The look is compared with the record itself, not with the snapshot.
            if (const Ref<MakeCharaData> look = GameUtil::ConvertFromCharaDetail(member, items)) {
                const Ref<MakeCharaData> held = md->GetMakeCharaData();
                if (!held || !look->Compare(*held)) {
                    Log::Info("キャラを更新する {}", member->DF);
                    md->UpdateFromMakeCharaData(look);
                }
            }
            // SP0 goes with the weapon and SP1 with the shield: replacing weapon 501 by 502 sets
            // SP0 to 0 and leaves SP1 alone.
            if (prev) {
                if (EquippedIn(member->EQU, EEquipPart::eWEAPON) != EquippedIn(prev->EQU, EEquipPart::eWEAPON)) {
                    Log::Info("武器変更 {}", member->DF);
                    md->SetSP0(0);
                }
                if (EquippedIn(member->EQU, EEquipPart::eSHILED) != EquippedIn(prev->EQU, EEquipPart::eSHILED)) {
                    Log::Info("盾 {}", member->DF);
                    md->SetSP1(0);
                }
            }
            const auto detail = MakeRef<CharaDetail>();
            detail->DF = member->DF;
            if (member->EQU) detail->EQU = member->EQU;
            detail->STT = MakeRef<CharaStatus>(CharaStatus{.LV = member->LV, .FDM = member->FDM});
            const CharaSpec spec = GameUtil::GetTotalParam(detail, member->EQU, List<Ref<SubEquip>>::Empty(), items);
            // HP is read before the new maximum is set, then clamped to it: 900 HP with a new
            // maximum of 800 becomes 800, and with 1200 it stays 900.
            const int hp = md->HP();
            md->SetHPMax(spec.HP);
            md->SetHP(std::clamp(hp, 0, spec.HP));
        }
    }
    // The leader: the avatar is rebuilt when its look is not the leader's any more.
    const Ref<FormationInfo> leader =
        party->FRM.Find([](const Ref<FormationInfo>& entry) { return entry && entry->NO == 1; });
    const Ref<PartyMember> leaderMember = leader ? party->GetMember(leader->DF) : nullptr;
    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    if (leaderMember && avatar) {
        const Ref<MakeCharaData> look = GameUtil::ConvertFromCharaDetail(leaderMember, items);
        const Ref<MakeCharaData> shown = avatar->GetMakeCharaData();
        // An avatar that has no look yet counts as different.
        if (look && (!shown || !look->Compare(*shown))) {
            Log::Info("リーダーキャラを更新する");
            PhotonView_MultiPlay::ChangeLeader(PhotonView_MultiPlay::PlayerID(), UIDefine::GetCharaID(leader->DF));
        }
    }
    // Without a new snapshot the next call would find the same weapon change again and empty the
    // gauge a second time.
    CopyMemberInfo();
}

// The page instances are released with the menu. The history is left alone here, as Init clears
// it.
void PartyTopManager::OnDisable() {
    for (SpawnPrefabData* page : {&m_sPartyEdit, &m_sItemSet, &m_sTraining, &m_sEquipment}) page->ReleaseInstance();
    m_vPrevMember.Clear();
}
