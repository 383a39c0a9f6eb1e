/*
 * Fills a window with one player's profile and sends the actions taken in it to the server. Each
 * public Init overload leads to Open, keeps the profile in m_sUserDetail, fills the labels and
 * ends by setting one close callback and clearing the other. Leader data from a profile or from a
 * ranking party meets in SetLeaderPart, which feeds the model, the stats and the total power.
 * Server replies change m_bMute and m_eFriendState, and InitRequestButton redraws the buttons from
 * these two. Closing takes two steps: OnClose starts the out animations, and OnCloseEnd reports
 * the block flag and relation before hiding the window.
 */
#include "game/social/player_detail_manager.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/toggle.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/battle/engine/battle_kinds.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/equipment/equip_skill_list.h"
#include "game/equipment/equipment_model.h"
#include "game/equipment/equipment_param_list.h"
#include "game/items/detail/item_detail_equipment_mini.h"
#include "game/items/detail/item_detail_window.h"
#include "game/messages/social/ranking.h"
#include "game/net/api/network_manager.h"
#include "game/quests/missions/degree_icon.h"
#include "game/quests/missions/set_degree_window.h"
#include "game/ui/animation_controller.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_long_tap_button.h"

// The closing animations get "OnCloseEnd" as a string, so renaming that method means changing both
// the METHODS lists and those strings. Members that are set or created at run time, such as
// m_bClosing, m_sData and m_sDegreeIcon, are not listed in FIELDS.
COMPONENT(EditCommentWindow, Component, FIELDS(m_sComment, m_sAnim), METHODS(OnDecide, OnClose, OnCloseEnd))
COMPONENT(PlayerDetailEquipItem, Component, FIELDS(m_trDetailRoot), METHODS(OnDetail))
COMPONENT(PlayerDetailMemberIcon, Component, FIELDS(m_goChara, m_goNone, m_sFace, m_sLv))
COMPONENT(PlayerDetailManager, Component,
          FIELDS(m_asAnim, m_goMyInfoRoot, m_goFriendInfoRoot, m_sCommentEditWindow, m_sDegreeSelectWindow,
                 m_sMuteToggle, m_sFriendReqButton, m_sFriendReqCancelButton, m_sFriendReqCancelText, m_sUserName,
                 m_sComment, m_sMyID, m_goFriendMark, m_sTitleDegreeIcon, m_trDegreeRoot, m_goDegreeEffectRare,
                 m_goDegreeEffectHighRare, m_sJobIcon, m_sLeaderName, m_sLeaderLevel, m_sLeaderLevelMax, m_sLeaderParam,
                 m_sLeaderModel, m_sTotalPower, m_sMemberList, m_goSkillPrefab, m_atrActiveSkillRoot, m_vEquipList,
                 m_trItemDetailRoot),
          METHODS(OnClose, OnCloseEnd, OnItemDetail, OnChangeComment, OnChangeTitle, OnChangeMute, OnFriendRequest,
                  OnFriendRequestCancel))

namespace {

// Counts the members besides the leader, who is entry 0 of the party.
constexpr int kMembersShown = 3;
// Both rarity limits are exclusive: a title of rarity 5 gets the high effect, 3 and 4 get the rare
// one, and 2 gets none.
constexpr int kHighRare = 4;
constexpr int kRare = 2;

// An id of 0 marks an empty slot and gives null without a search. Null entries in the list are
// skipped, so callers may pass lists with gaps.
Ref<InventoryInfo> ItemOf(const List<Ref<InventoryInfo>>& items, int64_t id) {
    if (id == 0) return nullptr;
    return items.Find([&](const Ref<InventoryInfo>& item) { return item && item->ID == id; });
}

// The result has one id for each EEquipPart in enum order, so an index into it is also the part
// number. A null `equ` gives a list of the same length filled with zeros, which ItemOf then reads
// as empty slots.
List<int64_t> MainIds(const Ref<EquipData>& equ) {
    auto ids = List<int64_t>::Empty();
    for (int part = 0; part < static_cast<int>(EEquipPart::eNUM); ++part)
        ids.Add(equ ? equ->Get(static_cast<EEquipPart>(part)) : 0);
    return ids;
}

}  // namespace

// --- The comment editor

void EditCommentWindow::Init(Text comment, Callback<Text> closeEvent) {
    Object()->SetActive(true);
    // A flag left over from an earlier showing would make OnClose return at once.
    m_bClosing = false;
    // Kept as the text to hand back, so closing without a successful save returns the comment
    // unchanged.
    m_sDefaultComment = comment;
    m_sComment->SetValue(comment, Notify::Yes);
    m_sOnCloseEvent = std::move(closeEvent);
    // Undoes the disabling that OnClose did the last time the window was used.
    ChangeButtonEnabled(true);
    m_sAnim->PlayForceInAnimation();
    SystemSound::Play(SystemSound::kOpen);
}

// The window closes only when the server accepts the text; on an error it stays open with what the
// player typed. The text is copied before sending, so typing during the request cannot change what
// is stored. For example, with "Hi" stored and "Hello" sent, a reply with ERR 0 makes OnCloseEnd
// return "Hello", while after an error a plain close still returns "Hi".
void EditCommentWindow::OnDecide() {
    SystemSound::Play(SystemSound::kDecide);
    const Text comment = m_sComment->Value();
    NetworkManager::SetProfileComment(comment, {this, [this, comment](Ref<ResponseDataCommon> res) {
                                                    if (res->ERR != 0) return;
                                                    m_sDefaultComment = comment;
                                                    OnClose();
                                                }});
}

void EditCommentWindow::OnClose() {
    // A second tap, or a save reply that arrives during the out animation, must not start the
    // closing again.
    if (m_bClosing) return;
    m_bClosing = true;
    ChangeButtonEnabled(false);
    m_sAnim->SetOnEndMethod(Object(), "OnCloseEnd");
    m_sAnim->PlayOutAnimation();
    SystemSound::Play(SystemSound::kClose);
}

void EditCommentWindow::OnCloseEnd() {
    // Reads and clears the flag in one step, so the callback runs once for each close and an end
    // signal outside a close does nothing.
    if (!std::exchange(m_bClosing, false)) return;
    // Runs for a cancelled edit too, so the receiver must accept a text that has not changed.
    m_sOnCloseEvent(m_sDefaultComment);
    Object()->SetActive(false);
}

void EditCommentWindow::ChangeButtonEnabled(bool sw) {
    Util::SetEnableButton(Object(), sw);
}

// --- Slots and members

void PlayerDetailEquipItem::Show(EEquipPart part, Ref<InventoryInfo> item) {
    // The slot widget is made on the first call and reused afterwards. The tap handler is added in
    // the same branch, because adding it on every call would open several detail windows for one
    // tap.
    if (!m_sData) {
        m_sData = ItemDetailEquipmentMini::Create(Object());
        m_sData->SelectButton()->m_sEvent.Add({this, &PlayerDetailEquipItem::OnDetail});
    }
    m_sData->SetEmptyKind(1);
    if (item) {
        m_sData->Init(part, item, 1);
        m_sData->SetEnableEquip(true);
    } else {
        m_sData->InitNone(part);
    }
}

// Does nothing before the first Show or for an empty slot. An item without status data is shown at
// level 1, and without a detail root the slot itself becomes the parent.
void PlayerDetailEquipItem::OnDetail() {
    const Ref<InventoryInfo> item = m_sData ? m_sData->Inventory() : nullptr;
    if (!item) return;
    ItemDetailWindow::Create(m_trDetailRoot ? m_trDetailRoot : Object())
        ->Init(item->DF, item->STT ? item->STT->LV : 1, item->QTY, item->TRT);
}

// A null entry or a DF below 1 counts as an empty place. The early return then leaves the face and
// level as they were, inside the hidden character object.
void PlayerDetailMemberIcon::Init(const Ref<PartyCharaInfo>& info) {
    const bool filled = info && info->DF >= 1;
    m_goChara->SetActive(filled);
    m_goNone->SetActive(!filled);
    if (!filled) return;
    UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(info->DF), m_sFace);
    m_sLv->text = std::to_string(info->LV);
}

// --- The window

void PlayerDetailManager::OthersProfile_Photon::printDebug() const {
    Log::Info("equ:{} cd_equ:{} cd_v:{} equInvList:{} cd_equInvList:{}", equ != nullptr, cd_equ != nullptr,
              cd_v.Count(), equInvList.Count(), cd_equInvList.Count());
}

// The new window holds no profile yet; the caller has to follow with one of the Init overloads.
Handle<PlayerDetailManager> PlayerDetailManager::Create(Handle<SceneObject> root) {
    return Resources::Instantiate<PlayerDetailManager>(csPATH, root);
}

// Shared first step of the Init overloads. It clears the closing flag, without which OnClose would
// be ignored, and hides both child windows in case they were still open from an earlier showing.
void PlayerDetailManager::Open() {
    Object()->SetActive(true);
    m_bClosing = false;
    if (m_sCommentEditWindow) m_sCommentEditWindow->Object()->SetActive(false);
    if (m_sDegreeSelectWindow) m_sDegreeSelectWindow->Object()->SetActive(false);
    for (const Handle<AnimationController>& anim : m_asAnim) anim->PlayForceInAnimation();
    SystemSound::Play(SystemSound::kOpen);
}

void PlayerDetailManager::Init(Ref<PlayerInfo> myInfo, Callback<> onCloseEvent) {
    Open();
    // OnChangeComment and OnChangeTitle later write their results into this same object.
    m_sUserDetail = myInfo;
    m_sUserName->text = myInfo->NA;
    m_sComment->text = myInfo->CMT;
    m_sMyID->text = fmt::format("ID : {}", myInfo->UID);
    m_sMyID->Object()->SetActive(true);
    m_goFriendMark->SetActive(false);
    SetLeader(*myInfo);
    m_goMyInfoRoot->SetActive(true);
    m_goFriendInfoRoot->SetActive(false);
    // These are the titles that OnChangeTitle offers for choice.
    m_sEnableDegree = myInfo->TTLS;
    m_sOnMyCloseEvent = std::move(onCloseEvent);
    // OnCloseEnd calls both callbacks, so the one not in use is cleared; otherwise a reused window
    // would also notify the caller of an earlier profile.
    m_sOnCloseEvent = nullptr;
}

void PlayerDetailManager::Init(Ref<FriendDetail> info, Callback<int, int> onCloseEvent) {
    Open();
    m_sUserDetail = info;
    m_sUserName->text = info->NA;
    m_sComment->text = info->CMT;
    m_sMyID->Object()->SetActive(false);
    m_goFriendMark->SetActive(info->FRD == EFriendState::eFRIEND);
    SetLeader(*info);
    m_goMyInfoRoot->SetActive(false);
    m_goFriendInfoRoot->SetActive(true);
    // The relation and the block flag have to be set before InitRequestButton, which reads both.
    // Any IGN above 0 counts as blocked.
    m_eFriendState = info->FRD;
    m_bMute = info->IGN > 0;
    InitRequestButton();
    SetMuteToggle(m_bMute);
    m_sOnCloseEvent = std::move(onCloseEvent);
    m_sOnMyCloseEvent = nullptr;
}

void PlayerDetailManager::Init(Ref<FriendDetail> info, Ref<OthersProfile_Photon> pInfo,
                               Callback<int, int> onCloseEvent) {
    // The merge comes first because the other Init draws the equipment from `info`. It changes the
    // caller's object in place.
    CombineFriendDetailWithPhotonInfo(info, pInfo);
    Init(std::move(info), std::move(onCloseEvent));
}

void PlayerDetailManager::Init(Ref<RankingPartyInfoData> info, Ref<PlayerInfo> myInfo,
                               Callback<int, int> onCloseEvent) {
    Open();
    // A missing profile is replaced by a blank one, so the labels below and later uses of
    // m_sUserDetail have an object to read.
    const Ref<UserDetailBase> profile = info->RANKING_PROFILE ? info->RANKING_PROFILE : MakeRef<UserDetailBase>();
    m_sUserDetail = profile;
    m_sUserName->text = profile->NA;
    m_sComment->text = profile->CMT;
    m_sMyID->Object()->SetActive(myInfo != nullptr);
    if (myInfo) m_sMyID->text = fmt::format("ID : {}", profile->UID);
    m_goFriendMark->SetActive(false);

    const List<Ref<PartyCharaInfo>>& party = info->RANK_PARTY_INFO;
    // Entry 0 is the leader. The name and the title come from the ranking profile, the level and
    // the equipment from the party entry.
    if (!party.empty() && party[0]) {
        const PartyCharaInfo& leader = *party[0];
        SetLeaderPart(leader.DF, leader.LV, leader.LVCAP, leader.FDM, profile->NA, leader.EQU, leader.SUB, leader.INV,
                      leader.MK, leader.CD_EQU, leader.CD_V);
        InitDegree(profile->TTL);
        SetActiveSkill(leader.EQU, leader.INV);
        SetEquipList(leader.EQU, leader.INV);
        SetMembers(party);
    }
    m_goMyInfoRoot->SetActive(myInfo != nullptr);
    m_goFriendInfoRoot->SetActive(false);
    // For the player's own entry the full list of titles is offered, for another player's just the
    // one being worn.
    m_sEnableDegree = myInfo ? myInfo->TTLS : List<Ref<DegreeInfo>>{profile->TTL};
    InitRequestButton();
    SetMuteToggle(m_bMute);
    m_sOnCloseEvent = std::move(onCloseEvent);
    m_sOnMyCloseEvent = nullptr;
}

// Without room data the profile keeps its own equipment. Otherwise the equipment is replaced and
// both item lists are joined into INV without their gaps: {A, null, B} and {C} become {A, B, C}.
// Losing the slot positions does no harm, because SetEquipList and SetActiveSkill find items by
// the ids in EQU.
void PlayerDetailManager::CombineFriendDetailWithPhotonInfo(const Ref<FriendDetail>& info,
                                                            const Ref<OthersProfile_Photon>& pInfo) {
    if (!pInfo) return;
    info->EQU = pInfo->equ;
    info->CD_EQU = pInfo->cd_equ;
    info->CD_V = pInfo->cd_v;
    info->INV = List<Ref<InventoryInfo>>::Empty();
    for (const List<Ref<InventoryInfo>>* slots : {&pInfo->equInvList, &pInfo->cd_equInvList})
        for (const Ref<InventoryInfo>& item : *slots)
            if (item) info->INV.Add(item);
}

void PlayerDetailManager::SetLeader(const UserDetail& detail) {
    SetLeaderPart(detail.DF, detail.LV, detail.LVCAP, detail.FDM, detail.NA, detail.EQU, detail.SUB, detail.INV,
                  detail.MK, detail.CD_EQU, detail.CD_V);
    InitDegree(detail.TTL);
    SetActiveSkill(detail.EQU, detail.INV);
    SetEquipList(detail.EQU, detail.INV);
    // A single profile has no party, so a member list left from a ranking entry is hidden.
    m_sMemberList->SetActive(false);
}

// Builds a temporary CharaDetail from loose values, so that a user profile and a ranking party
// entry can share the same drawing code.
void PlayerDetailManager::SetLeaderPart(int df, int lv, int lvcap, int fdm, const Text& playerName,
                                        const Ref<EquipData>& equ, const List<Ref<SubEquip>>& sub,
                                        const List<Ref<InventoryInfo>>& inv, const Ref<AppearanceInfo>& mk,
                                        const Ref<EquipData>& cdEqu, const List<int>& cdV) {
    const Ref<MasterChara> master = MasterData::Chara ? MasterData::Chara->Load(df) : nullptr;
    m_sLeaderLevel->text = std::to_string(lv);
    m_sLeaderLevelMax->text = fmt::format("/{}", lvcap);
    // The character with DF 1 carries the player's own name; others take theirs from the master
    // table, or stay blank when there is no row.
    m_sLeaderName->text = df == 1 ? std::string(playerName) : master ? std::string(master->NAME) : std::string();

    const auto chara = MakeRef<CharaDetail>();
    chara->DF = df;
    // A missing `equ` or `sub` is not copied, which keeps the value that CharaDetail starts with.
    if (equ) chara->EQU = equ;
    if (!sub.IsNull()) chara->SUB = sub;
    chara->MK = mk;
    chara->CD_EQU = cdEqu;
    chara->CD_V = cdV;
    chara->STT = MakeRef(CharaStatus{.LV = lv, .FDM = fdm, .LVCAP = lvcap});
    m_sLeaderParam->Init(chara, inv);
    if (m_sLeaderModel) m_sLeaderModel->Init(chara, inv, false);

    // Total power counts main and sub equipment, not the visual set in `cdEqu`. With main ids 11,
    // 0 and 12 and sub id 13, an inventory of 11 to 14 gives the items 11, 12 and 13. The filter
    // walks the inventory, so an entry counts once even if two slots name its id.
    List<int64_t> equipped = MainIds(equ);
    for (const Ref<SubEquip>& slot : sub)
        if (slot) equipped.Add(slot->ID);
    m_sJobIcon->sprite = master ? UIDefine::GetJobIconPath(master->BTST) : "";
    const auto worn = inv.FindAll([&](const Ref<InventoryInfo>& item) { return item && equipped.Contains(item->ID); });
    m_sTotalPower->text = std::to_string(GameUtil::GetTotalPower(worn));
}

void PlayerDetailManager::InitDegree(const Ref<DegreeInfo>& degree) {
    // The icon is created once and reused, since InitDegree runs again after a change of title.
    // Without an icon or a root to put it under, nothing is drawn.
    if (!m_sDegreeIcon && m_trDegreeRoot) m_sDegreeIcon = DegreeIcon::Create(m_trDegreeRoot);
    if (!m_sDegreeIcon) return;
    const Ref<MasterDegreeInfo> row =
        degree && degree->DF >= 1 && MasterData::Degree ? MasterData::Degree->Find(degree) : nullptr;
    // A worn title without its row would be an empty plate: it is hidden as no title is.
    m_sDegreeIcon->Object()->SetActive(row != nullptr);
    if (!row) return;
    m_sDegreeIcon->Init(row);
    if (m_sTitleDegreeIcon) {
        m_sTitleDegreeIcon->texture = Resources::Load<Texture>(UIDefine::GetDegreeIconPath(row));
        m_sTitleDegreeIcon->Object()->SetActive(true);
    }
    // The two conditions exclude each other, so at most one effect is on.
    m_goDegreeEffectHighRare->SetActive(row->RTY > kHighRare);
    m_goDegreeEffectRare->SetActive(row->RTY <= kHighRare && row->RTY > kRare);
}

// Gathers the active skills of the main equipment in slot order, then deals them out to the skill
// roots by index. Slots without an item or a master row add nothing, and skills beyond the number
// of roots are not shown.
void PlayerDetailManager::SetActiveSkill(const Ref<EquipData>& equ, const List<Ref<InventoryInfo>>& invList) {
    auto skills = List<Ref<ActiveSkill>>::Empty();
    for (const int64_t id : MainIds(equ)) {
        const Ref<InventoryInfo> item = ItemOf(invList, id);
        const Ref<MasterItem> row = item && MasterData::Item ? MasterData::Item->Find(item->DF) : nullptr;
        if (!row) continue;
        for (const Ref<ActiveSkill>& skill : row->GetSkillList(item->QTY))
            if (skill && skill->type == EBattleType::eACTIVESKILL) skills.Add(skill);
    }
    for (int i = 0; i < m_atrActiveSkillRoot.Count(); ++i) {
        const Handle<SceneObject>& parent = m_atrActiveSkillRoot[i];
        // The search includes inactive rows, so a hidden row is found and reused instead of a
        // second one being added next to it.
        Handle<EquipSkillItem> row = parent->GetInChildren<EquipSkillItem>(Inactive::Include);
        if (!row && m_goSkillPrefab)
            row = Util::InstantiateInChildren<EquipSkillItem>(m_goSkillPrefab, parent, false, false, true);
        if (!row) continue;
        row->Object()->SetActive(true);
        // There may be fewer skills than roots, so the index can run past the end of the list:
        // with two skills and three roots, the last row asks for entry 2.
        row->Init(skills.At(i));
    }
}

// The index stands for both the slot widget and the equipment part, so m_vEquipList must be in
// EEquipPart order. Parts without an item are passed on as null and drawn empty.
void PlayerDetailManager::SetEquipList(const Ref<EquipData>& equ, const List<Ref<InventoryInfo>>& invList) {
    const List<int64_t> ids = MainIds(equ);
    for (int i = 0; i < m_vEquipList.Count() && i < ids.Count(); ++i)
        m_vEquipList[i]->Show(static_cast<EEquipPart>(i), ItemOf(invList, ids[i]));
}

void PlayerDetailManager::SetMembers(const List<Ref<PartyCharaInfo>>& party) {
    // The list is switched on before the icons are looked up, because that lookup does not ask for
    // inactive children.
    m_sMemberList->SetActive(true);
    const List<Handle<PlayerDetailMemberIcon>> icons = m_sMemberList->GetAllInChildren<PlayerDetailMemberIcon>();
    // The offset of 1 skips the leader: icon 0 shows party entry 1 and icon 2 shows entry 3. An
    // icon given null shows its empty place.
    for (int i = 0; i < kMembersShown && i < icons.Count(); ++i) icons[i]->Init(party.At(i + 1));
}

// A stranger who is not blocked gets the request button; a friend or a player already asked gets
// the cancel button. A blocked stranger, or any other relation, gets neither. Call it after each
// change of m_eFriendState or m_bMute, as it reads nothing else.
void PlayerDetailManager::InitRequestButton() {
    const bool stranger = m_eFriendState == EFriendState::eSTRANGER;
    const bool linked = m_eFriendState == EFriendState::eFRIEND || m_eFriendState == EFriendState::eREQUESTED;
    m_sFriendReqButton->Object()->SetActive(stranger && !m_bMute);
    m_sFriendReqButton->interactable = !m_bMute;
    m_sFriendReqCancelButton->Object()->SetActive(linked);
    m_sFriendReqCancelButton->interactable = !m_bMute;
    // One button serves two cases: for a friend its text speaks of ending the friendship,
    // otherwise of withdrawing the request.
    m_sFriendReqCancelText->text = m_eFriendState == EFriendState::eFRIEND ? "解除" : "申請解除";
}

// The value is set without notifying, so that a change made by code is not taken for one made by
// the player. The objects tied to the toggle are therefore switched by hand.
void PlayerDetailManager::SetMuteToggle(bool on) {
    m_sMuteToggle->SetValue(on, Notify::No);
    if (const Handle<ToggledObjects> objects = m_sMuteToggle->Get<ToggledObjects>()) objects->Apply(on);
}

// The direction follows m_bMute, the last state the server confirmed, and not the toggle's
// position. If a block request fails, m_bMute is still false and the toggle is put back to off.
void PlayerDetailManager::OnChangeMute() {
    const int64_t uid = m_sUserDetail->UID;
    if (m_bMute) {
        NetworkManager::FriendMuteCancel(uid, {this, [this](Ref<ResponseDataCommon> res) {
                                                   if (res->ERR != 0) return SetMuteToggle(m_bMute);
                                                   m_bMute = false;
                                                   SetMuteToggle(false);
                                                   InitRequestButton();
                                                   DialogCommon::CreateOKDialog("ブロックリストから削除しました。");
                                               }});
    } else {
        NetworkManager::FriendMute(uid, {this, [this](Ref<ResponseDataCommon> res) {
                                             if (res->ERR != 0) return SetMuteToggle(m_bMute);
                                             m_bMute = true;
                                             // Blocking also ends any relation, so the friend mark
                                             // goes and InitRequestButton then hides both buttons.
                                             // Unblocking does not bring the relation back; the
                                             // player stays a stranger and can be sent a new
                                             // request.
                                             m_eFriendState = EFriendState::eSTRANGER;
                                             m_goFriendMark->SetActive(false);
                                             SetMuteToggle(true);
                                             InitRequestButton();
                                             DialogCommon::CreateOKDialog("ブロックリストに追加しました。");
                                         }});
    }
}

// The relation changes only after a successful reply; the request button then gives way to the one
// that withdraws the request.
void PlayerDetailManager::OnFriendRequest() {
    NetworkManager::FriendRequest(m_sUserDetail->UID, {this, [this](Ref<ResponseDataCommon> res) {
                                                           if (res->ERR != 0) return;
                                                           m_eFriendState = EFriendState::eREQUESTED;
                                                           InitRequestButton();
                                                           DialogCommon::CreateOKDialog("フレンド申請を送りました。");
                                                       }});
}

// The same server call ends a friendship and withdraws a request.
void PlayerDetailManager::OnFriendRequestCancel() {
    NetworkManager::FriendDelete(m_sUserDetail->UID,
                                 {this, [this](Ref<ResponseDataCommon> res) {
                                      if (res->ERR != 0) return;
                                      // The message depends on the old relation, so it must be
                                      // chosen before m_eFriendState is reset below.
                                      DialogCommon::CreateOKDialog(m_eFriendState == EFriendState::eFRIEND
                                                                       ? "フレンドを解除しました。"
                                                                       : "フレンド申請を解除しました。");
                                      m_eFriendState = EFriendState::eSTRANGER;
                                      InitRequestButton();
                                      m_goFriendMark->SetActive(false);
                                  }});
}

// The editor calls back on every finished close. After a cancel it returns the old text, and the
// assignments change nothing.
void PlayerDetailManager::OnChangeComment() {
    m_sCommentEditWindow->Init(m_sUserDetail->CMT, {this, [this](Text comment) {
                                                        m_sUserDetail->CMT = comment;
                                                        m_sComment->text = comment;
                                                    }});
}

// The title worn on opening is captured, so a close without a new choice is recognised and skips
// the redraw. A new title is stored in the profile, from which the next opening reads it.
void PlayerDetailManager::OnChangeTitle() {
    const Ref<DegreeInfo> worn = m_sUserDetail->TTL;
    m_sDegreeSelectWindow->Init(worn, m_sEnableDegree, {this, [this, worn](Ref<DegreeInfo> chosen) {
                                                            if (chosen == worn) return;
                                                            m_sUserDetail->TTL = chosen;
                                                            InitDegree(chosen);
                                                        }});
}

// A missing target, one without a slot widget and an empty slot are all ignored.
void PlayerDetailManager::OnItemDetail(Handle<SceneObject> target) {
    const Handle<ItemDetailEquipmentMini> slot = target ? target->GetInChildren<ItemDetailEquipmentMini>() : nullptr;
    const Ref<InventoryInfo> item = slot ? slot->Inventory() : nullptr;
    if (!item) return;
    ItemDetailWindow::Create(m_trItemDetailRoot)->Init(item, nullptr);
}

void PlayerDetailManager::OnClose() {
    if (m_bClosing) return;
    m_bClosing = true;
    for (const Handle<AnimationController>& anim : m_asAnim) {
        // Every animation reports its end to the same method; the first report completes the
        // close, and the flag in OnCloseEnd drops the others.
        anim->SetOnEndMethod(Object(), "OnCloseEnd");
        anim->PlayOutAnimation();
    }
    // Keeps the player from sending further actions while the window animates out.
    Util::SetEnableButton(Object(), false);
    SystemSound::Play(SystemSound::kClose);
}

void PlayerDetailManager::OnCloseEnd() {
    if (!std::exchange(m_bClosing, false)) return;
    m_sOnMyCloseEvent();
    // The caller gets the final state even if nothing changed: a blocked player is reported as 1
    // with the stranger relation if the block was made here.
    m_sOnCloseEvent(m_bMute ? 1 : 0, static_cast<int>(m_eFriendState));
    // Open does not enable the buttons, so they are restored here for the next showing; the window
    // is only hidden and can be used again.
    Util::SetEnableButton(Object(), true);
    Object()->SetActive(false);
}
