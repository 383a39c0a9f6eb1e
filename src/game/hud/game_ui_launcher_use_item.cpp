/*
 * Runs the launcher's page for items that heal or cure in the field. The page owns the widgets and
 * two tab objects, which it makes on the first UpdateItemList and keeps. Each tab lists the
 * carried items by range, holds the current choice and calls back into the page to set labels,
 * buttons and the circle effect. A use goes from the page's OnUseItem to the tab's, then through
 * Use to the tab's own server request, and the reply ends in OnUsed. The lists have to be built
 * before a tab's Init, which chooses from them.
 */
#include "game/hud/game_ui_launcher_use_item.h"

#include <algorithm>

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_world.h"
#include "game/audiofx/effect_define.h"
#include "game/battle/engine/battle_kinds.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/hud/abnormal_state_icon_list.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/response.h"
#include "game/ui/dialog_common.h"

COMPONENT(Game_UI_Launcher_UseItem, Game_UI_Launcher_SubMenu,
          FIELDS(m_scrButtonAry, m_scrArrowButton, m_scrLabelAry, m_goSelectObjAry, m_scrStateIcon),
          METHODS(OnHeal, OnCure, Next, Prev, ChangeRange, OnUseItem))

namespace {

using FieldUseItem::eItemMode;
using FieldUseItem::eItemRange;
using FieldUseItem::eUseItemEffect;
using FieldUseItem::ItemInfo;
using FieldUseItemSubBase = Game_UI_Launcher_UseItem::FieldUseItemSubBase;

constexpr const char* kLockedQuestion = "保護設定されているアイテムを使用します\nよろしいですか？";
// The circle around the avatar, by eUseItemEffect, that shows everybody how far an item for others reaches.
constexpr std::array sr_eEffectAry{eEffectKind::CureCircle, eEffectKind::CureConditionCircle};

// Null members are left out here, so CountUseNum can use each entry unchecked. Without own
// character data the list is empty and no item counts as needed.
List<Ref<MultiPlay_CharaMemberData>> OwnMembers() {
    List<Ref<MultiPlay_CharaMemberData>> members = List<Ref<MultiPlay_CharaMemberData>>::Empty();
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData())
        for (const auto& [place, member] : own->MemberList)
            if (member) members.Add(member);
    return members;
}

// The inventory entries of one item. Their number is taken as the number carried, and each has its
// own ID, quality and lock.
List<Ref<InventoryInfo>> Carried(int df) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<InventoryList> inventory = state ? state->Inventory() : nullptr;
    return inventory ? inventory->FindRck(df) : List<Ref<InventoryInfo>>::Empty();
}

// The healing tab. The base class does the listing, paging and choosing; this class supplies the
// item rows, the rule for who needs one, the request and the circle.
class FieldUseItemSubHeal : public FieldUseItemSubBase {
public:
    void UpdateCircleEffect(bool bOthers) override {
        if (!m_scrParent) return;
        if (bOthers) {
            m_scrParent->MakeCircleEffect(eUseItemEffect::HealCircle);
            // The other circle goes, so that only the one belonging to the shown item remains.
            m_scrParent->RemoveCircleEffect(eUseItemEffect::RecoveryCircle);
        } else {
            // EnumMax stands for every circle: an item that is not for others shows none.
            m_scrParent->RemoveCircleEffect(eUseItemEffect::EnumMax);
        }
    }

protected:
    List<Ref<FieldItem>> GetFieldItemList() override {
        return MasterData::FieldItem ? MasterData::FieldItem->FindList(eFieldItemUse::HPHeal)
                                     : List<Ref<FieldItem>>::Empty();
    }
    int CountUseNum(int iCountMax, const FieldItem& clsUseItem) override {
        return FieldUseItem::CountUseNum(eItemMode::Heal, iCountMax, clsUseItem, OwnMembers());
    }
    void UseItemAPI(List<int64_t> lUseItemAry, List<float> fHealRateAry, List<int> iHealStateAry,
                    bool bOthers) override {
        const int range = static_cast<int>(m_eRange);
        NetworkManager::ItemHeal(
            lUseItemAry,
            {m_scrParent, [this, fHealRateAry, iHealStateAry, range, bOthers](Ref<ResponseDataCommon> res) {
                 OnUsed(std::move(res), 0, fHealRateAry, iHealStateAry, range, bOthers);
             }});
    }
};

// The curing tab, built like the healing one but with the recovery rows, the states as the measure
// of need, and the other circle.
class FieldUseItemSubCure : public FieldUseItemSubBase {
public:
    void UpdateCircleEffect(bool bOthers) override {
        if (!m_scrParent) return;
        if (bOthers) {
            m_scrParent->MakeCircleEffect(eUseItemEffect::RecoveryCircle);
            m_scrParent->RemoveCircleEffect(eUseItemEffect::HealCircle);
        } else {
            m_scrParent->RemoveCircleEffect(eUseItemEffect::EnumMax);
        }
    }

protected:
    List<Ref<FieldItem>> GetFieldItemList() override {
        return MasterData::FieldItem ? MasterData::FieldItem->FindList(eFieldItemUse::Recovery)
                                     : List<Ref<FieldItem>>::Empty();
    }
    int CountUseNum(int iCountMax, const FieldItem& clsUseItem) override {
        return FieldUseItem::CountUseNum(eItemMode::Recovery, iCountMax, clsUseItem, OwnMembers());
    }
    void UseItemAPI(List<int64_t> lUseItemAry, List<float> fHealRateAry, List<int> iHealStateAry,
                    bool bOthers) override {
        const int range = static_cast<int>(m_eRange);
        NetworkManager::ItemCure(
            lUseItemAry,
            {m_scrParent, [this, fHealRateAry, iHealStateAry, range, bOthers](Ref<ResponseDataCommon> res) {
                 // The 1 is the use type that OnUsed passes on in the message to the room; healing
                 // passes 0.
                 OnUsed(std::move(res), 1, fHealRateAry, iHealStateAry, range, bOthers);
             }});
    }
};

}  // namespace

FieldUseItem::ItemInfo::ItemInfo(int iNum, int iUseNum, bool bOthers, Ref<MasterItem> clsMaster,
                                 List<EAbnormalState> eStateList)
    : iNum(iNum),
      iUseNum(iUseNum),
      bOthers(bOthers),
      clsMaster(std::move(clsMaster)),
      eStateList(std::move(eStateList)) {}

// How many of an item one use would spend. A single-target item takes one for each member in need,
// up to the number carried: with 3 carried, 2 hurt members need 2 and 5 hurt members get 3. An
// item for all takes 1 as soon as anybody needs it. The result 0 means the item is useless now.
int FieldUseItem::CountUseNum(eItemMode mode, int iCountMax, const FieldItem& row,
                              const List<Ref<MultiPlay_CharaMemberData>>& members) {
    int count = 0;
    for (const Ref<MultiPlay_CharaMemberData>& member : members) {
        if (count >= iCountMax) break;
        bool needs = false;
        if (mode == eItemMode::Heal) needs = member->HP() < member->HPMax();
        // A member with several of the item's states still counts once, since the loop only sets a
        // flag.
        for (const EAbnormalState state : row.eStateList)
            if (mode == eItemMode::Recovery && member->IsState(static_cast<int>(state))) needs = true;
        if (!needs) continue;
        ++count;
        if (row.eRange == eFieldItemRange::All) return 1;
    }
    return count;
}

// ---- One tab's logic

void FieldUseItemSubBase::UpdateItemList() {
    // The lists are rebuilt from nothing, so a pointer from Selected() must not be kept across
    // this call.
    for (std::vector<ItemInfo>& list : m_clsItemListAry) list.clear();
    if (!MasterData::Item) return;
    for (const Ref<FieldItem>& row : GetFieldItemList()) {
        const Ref<MasterItem> master = row ? MasterData::Item->Load(row->iItemId) : nullptr;
        if (!master) continue;
        const int num = Carried(row->iItemId).Count();
        // Items not carried are left out, while carried ones that nobody needs stay listed with a
        // use count of 0.
        if (num < 1) continue;
        m_clsItemListAry[static_cast<int>(row->eRange == eFieldItemRange::All ? eItemRange::All : eItemRange::One)]
            .emplace_back(num, CountUseNum(num, *row), row->bOthers, master, row->eStateList);
    }
}

// Carrying an item is enough to enable the tab, even if nobody needs it at the moment.
bool FieldUseItemSubBase::IsEnableMode() const {
    return !m_clsItemListAry[0].empty() || !m_clsItemListAry[1].empty();
}

// The item shown last in the range, unless it is gone or useless, when the first that can be used.
void FieldUseItemSubBase::Init(bool bEnable) {
    // Only the tab on show changes its range by itself: when the current range is empty it takes
    // the first that has items, One before All.
    if (m_clsNowItemList().empty() && bEnable)
        for (const eItemRange range : {eItemRange::One, eItemRange::All})
            if (!m_clsItemListAry[static_cast<int>(range)].empty()) {
                m_eRange = range;
                m_iNowIndex = 0;
                break;
            }
    const std::vector<ItemInfo>& list = m_clsNowItemList();
    const int remembered = m_iPrevItemDF[static_cast<int>(m_eRange)];
    // Stays 0 when the remembered item is no longer listed.
    int index = 0;
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (list[i].clsMaster->DF == remembered) index = i;
    // With use counts 0, 0, 2 and the second item remembered, the choice moves on to the third. If
    // no item can be used, the remembered one stays chosen.
    if (index < static_cast<int>(list.size()) && list[index].iUseNum == 0)
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            if (list[i].iUseNum >= 1) {
                index = i;
                break;
            }
    m_iNowIndex = index;
    InitUI(bEnable);
}

// The result points into the current range's list and is null when that list is empty, so callers
// test it first.
const ItemInfo* FieldUseItemSubBase::Selected() const {
    const std::vector<ItemInfo>& list = m_clsNowItemList();
    return m_iNowIndex >= 0 && m_iNowIndex < static_cast<int>(list.size()) ? &list[m_iNowIndex] : nullptr;
}

void FieldUseItemSubBase::InitUI(bool bEnable) {
    if (!m_scrParent) return;
    m_scrParent->SetLabelText(FieldUseItem::eLabel::Range, m_eRange == eItemRange::One ? "個人" : "範囲");
    const ItemInfo* item = Selected();
    if (bEnable) {
        UpdateItemUI(item);
        UpdateCircleEffect(item && item->bOthers);
        m_scrParent->SetActiveArrow(m_clsNowItemList().size() > 1);
    }
    // What counts is the range the button would switch to, not the one on show: it is enabled only
    // if that other list has an item.
    m_scrParent->SetEnableButton(FieldUseItem::eButton::Range,
                                 !m_clsItemListAry[static_cast<int>(GetNextRange())].empty());
}

void FieldUseItemSubBase::UpdateItemUI(const ItemInfo* item) {
    if (!m_scrParent) return;
    using FieldUseItem::eButton;
    using FieldUseItem::eLabel;
    if (item) {
        m_scrParent->SetLabelText(eLabel::ItemName, std::string(item->clsMaster->NAME));
        m_scrParent->SetLabelText(eLabel::NowNum, std::to_string(item->iNum));
        // What would be left after the use: 5 carried and 2 needed show 3. It cannot go below 0,
        // since the use count never exceeds the number carried.
        m_scrParent->SetLabelText(eLabel::AfterNum, std::to_string(item->iNum - item->iUseNum));
        m_scrParent->MakeStateObj(item->eStateList);
        m_scrParent->SetEnableButton(eButton::Use, item->iUseNum >= 1);
        // Remembered by item and separately for each range, because an index would point elsewhere
        // once the list is rebuilt.
        m_iPrevItemDF[static_cast<int>(m_eRange)] = item->clsMaster->DF;
    } else {
        m_scrParent->SetLabelText(eLabel::NowNum, "0");
        m_scrParent->SetLabelText(eLabel::AfterNum, "0");
        m_scrParent->SetEnableButton(eButton::Use, false);
    }
}

void FieldUseItemSubBase::Next() {
    const int count = static_cast<int>(m_clsNowItemList().size());
    // Guards the remainder below, which would otherwise divide by zero.
    if (count == 0) return;
    m_iNowIndex = (m_iNowIndex + 1) % count;
    const ItemInfo* item = Selected();
    UpdateItemUI(item);
    // Every item shown brings its own circle, or none, so that paging never leaves the last one's.
    UpdateCircleEffect(item && item->bOthers);
}

void FieldUseItemSubBase::Prev() {
    const int count = static_cast<int>(m_clsNowItemList().size());
    if (count == 0) return;
    // Adding the count keeps the left side from going negative: from index 0 of 3, (0 - 1 + 3) % 3
    // gives 2, the last item.
    m_iNowIndex = (m_iNowIndex - 1 + count) % count;
    const ItemInfo* item = Selected();
    UpdateItemUI(item);
    UpdateCircleEffect(item && item->bOthers);
}

// A new range starts at its first item, not at the remembered one, because InitUI draws the index
// as it stands while Init would search for it.
void FieldUseItemSubBase::ChangeRange(eItemRange range, bool bInitUI) {
    m_eRange = range;
    m_iNowIndex = 0;
    if (bInitUI) InitUI(true);
}

// The remainder by 2 flips between the two ranges, One and All, which also index the two item
// lists.
eItemRange FieldUseItemSubBase::GetNextRange() const {
    return static_cast<eItemRange>((static_cast<int>(m_eRange) + 1) % 2);
}

void FieldUseItemSubBase::OnDismiss() {
    if (const ItemInfo* item = Selected(); item && m_iNowIndex > 0)
        m_iPrevItemDF[static_cast<int>(m_eRange)] = item->clsMaster->DF;
}

void FieldUseItemSubBase::OnUseItem() {
    const ItemInfo* item = Selected();
    if (!item || item->iUseNum < 1) return;
    // The entries are fetched afresh, but the number to take is the one counted when the list was
    // last built.
    const List<Ref<InventoryInfo>> carried = FieldUseItem::TakeForUse(Carried(item->clsMaster->DF), item->iUseNum);
    // TakeForUse puts unlocked entries first, so the question comes only when those do not
    // suffice: 3 needed with 2 unlocked and 1 locked asks, 2 needed does not.
    const bool locked = std::ranges::any_of(carried, [](const auto& entry) { return entry->HLD != 0; });
    if (!locked) return Use(carried);
    // The chosen entries travel with the callback, so a yes spends the ones the question was
    // about.
    DialogCommon::CreateYesNODialog(kLockedQuestion, {m_scrParent, [this, carried](EButtonKind result) {
                                                          if (result == EButtonKind::eDECIDE) Use(carried);
                                                      }});
}

// Chooses which entries to spend: unlocked before locked, then lower QUA, then lower TRT, with
// ties left in inventory order. From unlocked entries with QUA 50 and 20 and a locked one with 10,
// a count of 2 takes the 20 and then the 50.
List<Ref<InventoryInfo>> FieldUseItem::TakeForUse(List<Ref<InventoryInfo>> carried, int count) {
    std::stable_sort(carried.begin(), carried.end(), [](const auto& a, const auto& b) {
        if ((a->HLD != 0) != (b->HLD != 0)) return a->HLD == 0;
        if (a->QUA != b->QUA) return a->QUA < b->QUA;
        return a->TRT < b->TRT;
    });
    // A negative count takes nothing, and one above the number carried takes them all.
    carried.resize(std::min<size_t>(carried.size(), static_cast<size_t>(std::max(count, 0))));
    return carried;
}

void FieldUseItemSubBase::Use(List<Ref<InventoryInfo>> taken) {
    // Looked up again because the player may have answered a question in between; with no item
    // selected, nothing is sent.
    const ItemInfo* item = Selected();
    if (!item || taken.empty()) return;
    List<int64_t> ids = List<int64_t>::Empty();
    List<float> rates = List<float>::Empty();
    for (const Ref<InventoryInfo>& entry : taken) {
        ids.Add(entry->ID);
        // The skills depend on the entry's own QTY, so two entries of one item can heal by
        // different rates. An item without HP recovery still adds a 0, which keeps the rates in
        // step with the IDs.
        float rate = 0;
        for (const Ref<ActiveSkill>& skill : item->clsMaster->GetSkillList(entry->QTY))
            if (skill && skill->effect == EBattleEffectKind::eHP_RECOVERY) rate += skill->effectValue;
        rates.Add(rate);
    }
    List<int> states = List<int>::Empty();
    for (const EAbnormalState state : item->eStateList) states.Add(static_cast<int>(state));
    // The tab's own override decides here between the healing and the curing request.
    UseItemAPI(ids, rates, states, item->bOthers);
}

// The range and the others' share are those of the moment of the use, not of the reply.
void FieldUseItemSubBase::OnUsed(Ref<ResponseDataCommon> res, int useType, List<float> fHealRateAry,
                                 List<int> iHealStateAry, int range, bool bOthers) {
    // The page closes whatever the reply says. Only a reply without an error goes on to send the
    // use to the room and refresh the field's count of healing items.
    if (m_scrParent) m_scrParent->Dismiss();
    if (!res || res->ERR != 0) return;
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData())
        PhotonView_MultiPlay::Send_CharaItemUse(own->ID(), fHealRateAry, iHealStateAry, useType, range, bOthers);
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->UpdateHealItemCount();
}

// ---- The page

void Game_UI_Launcher_UseItem::UpdateItemList() {
    // Both tabs are made together, so testing the first is enough. They outlive a closing of the
    // page, and with them the items they remember.
    if (!m_clsSubAry[0]) {
        m_clsSubAry[0] = std::make_unique<FieldUseItemSubHeal>();
        m_clsSubAry[1] = std::make_unique<FieldUseItemSubCure>();
        for (const auto& sub : m_clsSubAry) sub->SetParent(this);
    }
    for (int mode = 0; mode < 2; ++mode) {
        m_clsSubAry[mode]->UpdateItemList();
        // Only the current mode's tab draws its item. After Dismiss the mode is EnumMax, which
        // matches neither, so both merely settle their choice.
        m_clsSubAry[mode]->Init(static_cast<int>(m_eNowMode) == mode);
    }
    UpdateButtonEnable();
}

void Game_UI_Launcher_UseItem::UpdateButtonEnable() {
    SetEnableButton(eButton::Heal, IsEnableMode(eItemMode::Heal));
    SetEnableButton(eButton::Recovery, IsEnableMode(eItemMode::Recovery));
}

bool Game_UI_Launcher_UseItem::IsEnableMode(eItemMode mode) const {
    const FieldUseItemSubBase* sub = Sub(mode);
    return sub && sub->IsEnableMode();
}

// Opens a tab, which has to be Heal or Recovery, as Sub's result is used unchecked. The lists are
// built here only if the tabs do not exist yet; otherwise the tab shows what the last
// UpdateItemList found.
void Game_UI_Launcher_UseItem::Init(eItemMode mode) {
    if (!m_clsSubAry[0]) UpdateItemList();
    for (int i = 0; i < m_goSelectObjAry.Count(); ++i)
        if (m_goSelectObjAry[i]) m_goSelectObjAry[i]->SetActive(i == static_cast<int>(mode));
    m_eNowMode = mode;
    Sub(mode)->Init(true);
}

void Game_UI_Launcher_UseItem::Bringin() {
    Game_UI_Launcher_SubMenu::Bringin();
}

void Game_UI_Launcher_UseItem::Dismiss() {
    // The tab is told first, while m_eNowMode still names it; once the mode is EnumMax no tab is
    // current.
    if (FieldUseItemSubBase* now = Now()) now->OnDismiss();
    for (const Handle<SceneObject>& mark : m_goSelectObjAry)
        if (mark) mark->SetActive(false);
    // Takes away both circles, so none stays around the avatar after the page has closed.
    RemoveCircleEffect(eUseItemEffect::EnumMax);
    m_eNowMode = eItemMode::EnumMax;
    Game_UI_Launcher_SubMenu::Dismiss();
}

void Game_UI_Launcher_UseItem::Next() {
    if (FieldUseItemSubBase* now = Now()) now->Next();
}

void Game_UI_Launcher_UseItem::Prev() {
    if (FieldUseItemSubBase* now = Now()) now->Prev();
}

void Game_UI_Launcher_UseItem::ChangeRange() {
    if (FieldUseItemSubBase* now = Now()) now->ChangeNextRange();
}

void Game_UI_Launcher_UseItem::OnUseItem() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    // The choice can be paged at any time, but an item is used only while the field allows the
    // player to move.
    if (!field || !field->IsMoveOK()) return;
    if (FieldUseItemSubBase* now = Now()) now->OnUseItem();
}

void Game_UI_Launcher_UseItem::SetLabelText(eLabel kind, const std::string& text) {
    const int i = static_cast<int>(kind);
    // A label that the layout lacks is passed over, so the tabs can set every text without asking.
    if (i < m_scrLabelAry.Count() && m_scrLabelAry[i]) m_scrLabelAry[i]->text = text;
}

void Game_UI_Launcher_UseItem::SetEnableButton(eButton kind, bool enable) {
    const int i = static_cast<int>(kind);
    if (i >= m_scrButtonAry.Count() || !m_scrButtonAry[i]) return;
    m_scrButtonAry[i]->interactable = enable;
    // The look is not touched here: a button switched several times in one frame is redrawn once,
    // in OnLateUpdate.
    m_bUpdateButton = true;
}

void Game_UI_Launcher_UseItem::SetActiveArrow(bool b) {
    for (const Handle<Button>& arrow : m_scrArrowButton)
        if (arrow) arrow->Object()->SetActive(b);
}

void Game_UI_Launcher_UseItem::MakeStateObj(const List<EAbnormalState>& states) {
    if (!m_scrStateIcon) return;
    List<int> kinds = List<int>::Empty();
    for (const EAbnormalState state : states) kinds.Add(static_cast<int>(state));
    m_scrStateIcon->MakeObject(kinds);
}

// The effect indexes the table directly, so it has to be a real circle; EnumMax means all of them
// only in RemoveCircleEffect.
void Game_UI_Launcher_UseItem::MakeCircleEffect(eUseItemEffect effect) {
    PhotonView_MultiPlay::Send_CreateCharaEffect(
        PhotonView_MultiPlay::PlayerID(), static_cast<int>(sr_eEffectAry[static_cast<int>(effect)]), Vec3(0), -1);
}

void Game_UI_Launcher_UseItem::RemoveCircleEffect(eUseItemEffect effect) {
    // EnumMax matches every turn of the loop and removes both circles, while HealCircle or
    // RecoveryCircle matches one turn and removes just that.
    for (int i = 0; i < static_cast<int>(eUseItemEffect::EnumMax); ++i)
        if (effect == eUseItemEffect::EnumMax || static_cast<int>(effect) == i)
            PhotonView_MultiPlay::Send_RemoveCharaEffect(PhotonView_MultiPlay::PlayerID(),
                                                         static_cast<int>(sr_eEffectAry[i]), -1);
}

// A button's look follows its state once the frame's changes are all made.
void Game_UI_Launcher_UseItem::OnLateUpdate() {
    Game_UI_Launcher_SubMenu::OnLateUpdate();
    if (!m_bUpdateButton) return;
    m_bUpdateButton = false;
    for (const Handle<Button>& button : m_scrButtonAry)
        if (button) button->SnapLook();
}
