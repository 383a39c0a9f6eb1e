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
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/response.h"
#include "game/ui/dialog_common.h"

COMPONENT(Game_UI_Launcher_UseItem, Game_UI_Launcher_SubMenu,
          FIELDS(m_sRangeLabel, m_sItemName, m_sNowNum, m_sAfterNum, m_sUseButton, m_sRangeButton, m_sHealButton,
                 m_sCureButton, m_goArrows, m_goSelectObjAry),
          METHODS(OnHeal, OnCure, Next, Prev, ChangeRange, OnUseItem))

namespace {

using FieldUseItem::eItemMode;
using FieldUseItem::eItemRange;
using FieldUseItem::ItemInfo;

constexpr const char* kLockedQuestion = "保護設定されているアイテムを使用します\nよろしいですか？";
constexpr std::array kCircles{eEffectKind::CureCircle, eEffectKind::CureConditionCircle};

List<Ref<MultiPlay_CharaMemberData>> OwnMembers() {
    List<Ref<MultiPlay_CharaMemberData>> members = List<Ref<MultiPlay_CharaMemberData>>::Empty();
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData())
        for (const auto& [place, member] : own->MemberList)
            if (member) members.Add(member);
    return members;
}

List<Ref<InventoryInfo>> Carried(int df) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<InventoryList> inventory = state ? state->Inventory() : nullptr;
    return inventory ? inventory->FindRck(df) : List<Ref<InventoryInfo>>::Empty();
}

void SetText(Handle<Label> label, const std::string& text) {
    if (label) label->text = text;
}

void Enable(Handle<Button> button, bool enable) {
    if (button) button->interactable = enable;
}

}  // namespace

int FieldUseItem::CountUseNum(eItemMode mode, int iCountMax, const FieldItem& row,
                              const List<Ref<MultiPlay_CharaMemberData>>& members) {
    int count = 0;
    for (const Ref<MultiPlay_CharaMemberData>& member : members) {
        if (count >= iCountMax) break;
        bool needs = false;
        if (mode == eItemMode::Heal) needs = member->HP() < member->HPMax();
        for (const EAbnormalState state : row.eStateList)
            if (mode == eItemMode::Recovery && member->IsState(static_cast<int>(state))) needs = true;
        if (!needs) continue;
        ++count;
        if (row.eRange == eFieldItemRange::All) return 1;
    }
    return count;
}

// ---- Lists

void Game_UI_Launcher_UseItem::BuildList(eItemMode mode) {
    const int m = static_cast<int>(mode);
    for (ItemList& list : m_aLists[m]) list.clear();
    if (!MasterData::FieldItem || !MasterData::Item) return;
    const auto use = mode == eItemMode::Heal ? eFieldItemUse::HPHeal : eFieldItemUse::Recovery;
    const List<Ref<MultiPlay_CharaMemberData>> members = OwnMembers();
    for (const Ref<FieldItem>& row : MasterData::FieldItem->FindList(use)) {
        const Ref<MasterItem> master = MasterData::Item->Load(row->iItemId);
        const int num = master ? Carried(row->iItemId).Count() : 0;
        if (num < 1) continue;
        const ItemInfo info{.iNum = num,
                            .iUseNum = FieldUseItem::CountUseNum(mode, num, *row, members),
                            .bOthers = row->bOthers,
                            .clsMaster = master,
                            .row = row};
        Items(m, row->eRange == eFieldItemRange::All ? eItemRange::All : eItemRange::One).push_back(info);
    }
}

void Game_UI_Launcher_UseItem::UpdateItemList() {
    BuildList(eItemMode::Heal);
    BuildList(eItemMode::Recovery);
    Enable(m_sHealButton, IsEnableMode(eItemMode::Heal));
    Enable(m_sCureButton, IsEnableMode(eItemMode::Recovery));
    if (m_eNowMode != eItemMode::EnumMax) SelectFirst(m_eNowMode);
}

bool Game_UI_Launcher_UseItem::IsEnableMode(eItemMode mode) const {
    const auto& lists = m_aLists[static_cast<int>(mode)];
    return !lists[0].empty() || !lists[1].empty();
}

// The item shown last in the range, unless it is gone or useless, when the first that can be used.
void Game_UI_Launcher_UseItem::SelectFirst(eItemMode mode) {
    const int m = static_cast<int>(mode);
    if (Items(m, m_aRange[m]).empty())
        for (const eItemRange range : {eItemRange::One, eItemRange::All})
            if (!Items(m, range).empty()) {
                m_aRange[m] = range;
                break;
            }
    const ItemList& list = Items(m, m_aRange[m]);
    const int remembered = m_aPrevItemDF[m][static_cast<int>(m_aRange[m])];
    int index = 0;
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (list[i].clsMaster->DF == remembered) index = i;
    if (index < static_cast<int>(list.size()) && list[index].iUseNum == 0)
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            if (list[i].iUseNum >= 1) {
                index = i;
                break;
            }
    m_aIndex[m] = index;
    ShowItem();
}

void Game_UI_Launcher_UseItem::Init(eItemMode mode) {
    m_eNowMode = mode;
    for (int i = 0; i < m_goSelectObjAry.Count(); ++i)
        if (m_goSelectObjAry[i]) m_goSelectObjAry[i]->SetActive(i == static_cast<int>(mode));
    SelectFirst(mode);
}

const ItemInfo* Game_UI_Launcher_UseItem::Selected() const {
    const ItemList& list = NowList();
    const int index = m_aIndex[Mode()];
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

void Game_UI_Launcher_UseItem::ShowItem() {
    const ItemList& list = NowList();
    SetText(m_sRangeLabel, Range() == eItemRange::One ? "個人" : "範囲");
    const ItemInfo* item = Selected();
    if (item) {
        SetText(m_sItemName, std::string(item->clsMaster->NAME));
        SetText(m_sNowNum, std::to_string(item->iNum));
        SetText(m_sAfterNum, std::to_string(item->iNum - item->iUseNum));
        Enable(m_sUseButton, item->iUseNum >= 1);
        m_aPrevItemDF[Mode()][static_cast<int>(Range())] = item->clsMaster->DF;
    } else {
        SetText(m_sNowNum, "0");
        SetText(m_sAfterNum, "0");
        Enable(m_sUseButton, false);
    }
    // Every item shown brings its own circle, or none, so that paging never leaves the last one's.
    UpdateCircleEffect(item && item->bOthers);
    for (const Handle<SceneObject>& arrow : m_goArrows)
        if (arrow) arrow->SetActive(list.size() > 1);
    const eItemRange other = Range() == eItemRange::One ? eItemRange::All : eItemRange::One;
    Enable(m_sRangeButton, !m_aLists[Mode()][static_cast<int>(other)].empty());
}

void Game_UI_Launcher_UseItem::UpdateCircleEffect(bool bOthers) {
    const int own = PhotonView_MultiPlay::PlayerID();
    for (int i = 0; i < 2; ++i) {
        const bool shown = bOthers && i == Mode();
        if (shown)
            PhotonView_MultiPlay::Send_CreateCharaEffect(own, static_cast<int>(kCircles[i]), Vec3(0), -1);
        else
            PhotonView_MultiPlay::Send_RemoveCharaEffect(own, static_cast<int>(kCircles[i]), -1);
    }
}

// ---- Buttons

void Game_UI_Launcher_UseItem::Next() {
    const int count = static_cast<int>(NowList().size());
    if (count == 0) return;
    m_aIndex[Mode()] = (m_aIndex[Mode()] + 1) % count;
    ShowItem();
}

void Game_UI_Launcher_UseItem::Prev() {
    const int count = static_cast<int>(NowList().size());
    if (count == 0) return;
    m_aIndex[Mode()] = (m_aIndex[Mode()] - 1 + count) % count;
    ShowItem();
}

void Game_UI_Launcher_UseItem::ChangeRange() {
    m_aRange[Mode()] = Range() == eItemRange::One ? eItemRange::All : eItemRange::One;
    m_aIndex[Mode()] = 0;
    ShowItem();
}

void Game_UI_Launcher_UseItem::Dismiss() {
    if (m_eNowMode != eItemMode::EnumMax) {
        for (const Handle<SceneObject>& mark : m_goSelectObjAry)
            if (mark) mark->SetActive(false);
        UpdateCircleEffect(false);
    }
    m_eNowMode = eItemMode::EnumMax;
    Game_UI_Launcher_SubMenu::Dismiss();
}

void Game_UI_Launcher_UseItem::OnUseItem() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    const ItemInfo* item = Selected();
    if (!field || !field->IsMoveOK() || !item || item->iUseNum < 1) return;
    List<Ref<InventoryInfo>> carried = Carried(item->clsMaster->DF);
    std::stable_sort(carried.begin(), carried.end(), [](const auto& a, const auto& b) {
        if ((a->HLD != 0) != (b->HLD != 0)) return a->HLD == 0;
        if (a->QUA != b->QUA) return a->QUA < b->QUA;
        return a->TRT < b->TRT;
    });
    carried.resize(std::min<size_t>(carried.size(), static_cast<size_t>(item->iUseNum)));
    const bool locked = std::ranges::any_of(carried, [](const auto& entry) { return entry->HLD != 0; });
    if (!locked) return Use(carried);
    DialogCommon::CreateYesNODialog(kLockedQuestion, {this, [this, carried](EButtonKind result) {
                                                          if (result == EButtonKind::eDECIDE) Use(carried);
                                                      }});
}

void Game_UI_Launcher_UseItem::Use(List<Ref<InventoryInfo>> taken) {
    const ItemInfo* item = Selected();
    if (!item || taken.empty()) return;
    List<int64_t> ids = List<int64_t>::Empty();
    List<float> rates = List<float>::Empty();
    for (const Ref<InventoryInfo>& entry : taken) {
        ids.Add(entry->ID);
        float rate = 0;
        for (const Ref<ActiveSkill>& skill : item->clsMaster->GetSkillList(entry->QTY))
            if (skill && skill->effect == EBattleEffectKind::eHP_RECOVERY) rate += skill->effectValue;
        rates.Add(rate);
    }
    List<int> states = List<int>::Empty();
    for (const EAbnormalState state : item->row->eStateList) states.Add(static_cast<int>(state));
    // The range and the others' share are those of the moment of the use, not of the reply.
    const int range = static_cast<int>(Range());
    const bool others = item->bOthers;
    const auto callback = Response{this, [this, rates, states, range, others](Ref<ResponseDataCommon> res) {
                                       OnUsed(std::move(res), rates, states, range, others);
                                   }};
    if (m_eNowMode == eItemMode::Recovery)
        NetworkManager::ItemCure(ids, callback);
    else
        NetworkManager::ItemHeal(ids, callback);
}

void Game_UI_Launcher_UseItem::OnUsed(Ref<ResponseDataCommon> res, List<float> rates, List<int> states, int range,
                                      bool others) {
    const int useType = m_eNowMode == eItemMode::Recovery ? 1 : 0;
    Dismiss();
    if (!res || res->ERR != 0) return;
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData())
        PhotonView_MultiPlay::Send_CharaItemUse(own->ID(), rates, states, useType, range, others);
    UpdateItemList();
}
