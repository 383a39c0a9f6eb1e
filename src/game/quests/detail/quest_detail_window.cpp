/*
 * Shows one quest's goal, rewards and action buttons, and carries out ordering, giving up and
 * delivering. Init draws at once from the master row, and InitProgress redraws the goal and
 * buttons from the server's reply, which is cached by quest id. After an accepted action the
 * cached detail is dropped, m_bUpdateInfo is set and Init runs again, so that the fresh reply also
 * reaches the owner. Server calls are chained through callbacks that go on when ERR is 0. m_sInfo
 * stays null until progress has arrived, and the actions do nothing until then.
 */
#include "game/quests/detail/quest_detail_window.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_wealth.h"
#include "game/assets/master/master_world.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_bar_list.h"
#include "game/items/row/named_bars.h"
#include "game/messages/explore/fairy.h"
#include "game/messages/explore/quest_talk.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/messages/social/quest_replies.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/chara.h"
#include "game/net/schema/progress.h"
#include "game/net/schema/quest.h"
#include "game/party/skill_list_window.h"
#include "game/quests/board/quest_target_icon.h"
#include "game/quests/board/quest_unlock.h"
#include "game/quests/detail/quest_delivery_manager.h"
#include "game/quests/guide_manager.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/quests/quest_list_window.h"
#include "game/shop/shop_menu_com.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"

COMPONENT(QuestClearInfo, Component,
          FIELDS(m_sContent, m_sTypeIcon, m_sTargetIcon, m_sTargetName, m_sCount, m_goHave, m_sInfoButton, m_sRuck,
                 m_sContainer))
COMPONENT(QuestReward, Component, FIELDS(m_sList, m_sCharaInfo, m_sCharaDetail), METHODS(OnCharaDetail))
COMPONENT(QuestDetailCost, Component, FIELDS(m_sCost, m_sName))
COMPONENT(QuestDetailWindow, Component,
          FIELDS(m_sName, m_sComment, m_sClearInfo, m_sRewardInfo, m_goDetailRoot, m_sUnlockCondition, m_sAction,
                 m_sDeliveryWindow),
          METHODS(OnReceive, OnCancel, OnDelivery, OnTargetDetail))

namespace {

constexpr int kOrdersMaxOver = 4;  // a fifth quest under way in its group blocks a sixth

// The target kinds whose detail is where to get an item: alteration, delivery, alchemy, item and talk-delivery,
// as bits over the type less Subjugation.
constexpr unsigned kItemTargetTypes = 0x201c8;
constexpr int kTargetTypeCount = 18;

// Records hold their state as a plain int, so the enum value is converted before comparing.
int Stt(EQuestSTT state) {
    return static_cast<int>(state);
}

Ref<MasterQuestInfo> MasterOf(int df) {
    return MasterData::Quest ? MasterData::Quest->Find(df) : nullptr;
}

std::string ItemName(int df) {
    const Ref<MasterItem> item = MasterData::Item ? MasterData::Item->Load(df) : nullptr;
    return item ? std::string(item->NAME) : "";
}

std::string WealthName(int df) {
    const Ref<MasterWealth> wealth = MasterData::Wealth ? MasterData::Wealth->Find(df) : nullptr;
    return wealth ? std::string(wealth->NAME) : "";
}

// These groups are exempt from the count in IsOrdersMax. In return OnReceive sends their free
// orders through CheckOrderLimit, which lets just one such quest run at a time.
bool IsOwnGroupIgnoringLimit(EQuestGroup group) {
    return group == EQuestGroup::Chara || group == EQuestGroup::Side || group == EQuestGroup::Ticket;
}

bool IsRetryCategory(int categ) {
    return categ == static_cast<int>(EQuestCategory::Sub_Extra) ||
           categ == static_cast<int>(EQuestCategory::Event_Extra);
}

// --- The goal

std::string CharaName(int df) {
    const Ref<MasterChara> chara = MasterData::Chara ? MasterData::Chara->Find(df) : nullptr;
    return chara ? std::string(chara->NAME) : "";
}

std::string FieldNameOf(int areaNameId) {
    const Ref<FieldName> name = MasterData::FieldName ? MasterData::FieldName->Find(areaNameId) : nullptr;
    return name ? std::string(name->strAreaName) : "";
}

}  // namespace

// Describes the goal by the first target alone, even when the quest has several. Besides the text,
// the line says whether InitText offers the detail button, shows a running count and lists what
// the player owns.
QuestClearInfo::TargetLine QuestClearInfo::TargetOf(const MasterQuestInfo& master) {
    const Ref<MasterQuestInfo::Target> first = master.GetTargetList().At(0);
    if (!first) return {};
    const MasterQuestInfo::Target& target = *first;
    const std::string item = ItemName(target.DF);
    const Ref<MasterQuestInfo::Npc_fd> npc = master.NPC_FD.At(0);
    const std::string npcName = npc ? CharaName(npc->CHA_ID) : "";
    constexpr const char* kNoChara = "キャラが設定されていない";
    using enum EQuestType;
    switch (master.TYPE) {
        case Subjugation: {
            const Ref<MasterEnemy> enemies = MasterData::Enemy;
            // Goes from the named enemy to its kind and then to any enemy. The detail button comes
            // with the named enemy, because OnTargetDetail looks it up by the same DF.
            if (const Ref<EnemyInfo> enemy = enemies ? enemies->Find(target.DF) : nullptr)
                return {std::string(enemy->strName) + "討伐", true, true};
            if (enemies && enemies->IsExistKind(target.CATEG))
                return {enemies->GetKindName(target.CATEG) + "系討伐", false, true};
            return {"エネミー討伐", false, true};
        }
        case Battle: return {target.DF >= 1 ? CharaName(target.DF) + "で勝利" : "戦闘勝利", false, true};
        case Alter:
        case Alchemy:
            // A DF of 1 or more names the item to make, with QTY as its least quality. Otherwise
            // the goal is a number of attempts: DF 0 with BDR 5 reads "調合を5回する".
            if (target.DF >= 1) return {fmt::format("{}を品質{}以上で作成する", item, target.QTY), true, true};
            return {fmt::format("調合を{}回する", target.BDR), false, true};
        case SkillChain: return {"スキル連携発動", false, true};
        case ActiveSkill: return {"アクティブスキル発動", false, true};
        case Delivery:
            // A QTY of 0 sets no least quality, so the text leaves the quality out.
            return {target.QTY >= 1 ? fmt::format("品質{}以上の{}納品", target.QTY, item) : item + "納品", true, false,
                    true};
        case Item: return {item + "入手", true, true};
        case Pickup: return {"採取実施", false, true};
        case Area: {
            const Ref<AreaInfo> area = MasterData::AreaInfo ? MasterData::AreaInfo->Find(target.DF) : nullptr;
            return {area ? FieldNameOf(area->iAreaNameId) : ""};
        }
        case Place: return {"指定された地点に行く"};
        case Town: {
            const Ref<TownInfo> town = MasterData::TownInfo ? MasterData::TownInfo->Find(target.DF) : nullptr;
            return {town ? FieldNameOf(town->iAreaNameId) : ""};
        }
        case Dungeon: {
            const Ref<DungeonInfo> dungeon =
                MasterData::DungeonInfo ? MasterData::DungeonInfo->Find(target.DF) : nullptr;
            return {dungeon ? FieldNameOf(dungeon->iAreaNameId) : ""};
        }
        case TalkItem:
        case Talk:
            if (!npc) return {kNoChara};
            return {npcName + "と会話", false, true};
        case TalkDelivery:
            if (!npc) return {kNoChara};
            if (target.QTY >= 1)
                return {fmt::format("{}へ品質{}以上の{}を納品", npcName, target.QTY, item), true, false, true};
            return {npcName + "へ" + item + "を納品", true, false, true};
        default: return {};
    }
}

void QuestClearInfo::Init(Ref<MasterQuestInfo> master, Ref<QuestShow> progress, Ref<InventoryList> inventory) {
    m_sContent->text = master->CONDITION;
    if (m_sTypeIcon) {
        m_sTypeIcon->sprite = UIDefine::GetQuestTypeMarkName(master->TYPE);
        // A type without a mark gives an empty name, and the icon is then hidden rather than left
        // with no sprite.
        m_sTypeIcon->Object()->SetActive(!m_sTypeIcon->sprite.empty());
    }
    if (m_sTargetIcon) m_sTargetIcon->Init(master);
    InitText(master, progress, inventory);
}

void QuestClearInfo::InitText(const Ref<MasterQuestInfo>& master, const Ref<QuestShow>& progress,
                              const Ref<InventoryList>& inventory) {
    const Ref<MasterQuestInfo::Target> target = master->GetTargetList().At(0);
    if (!target) {
        Log::Warning("おかしいデータが入っている {}", master->DF);
        m_sContent->text = "おかしなクエスト" + std::to_string(master->DF);
        return;
    }
    // The button and the owned counts are switched off first, since the same widgets serve one
    // quest after another and not every goal turns them on again.
    if (m_sInfoButton) m_sInfoButton->SetActive(false);
    m_goHave->SetActive(false);
    const TargetLine line = TargetOf(*master);
    if (line.text) m_sTargetName->text = *line.text;
    if (m_sInfoButton) m_sInfoButton->SetActive(line.detail);
    // Defeated enemies are counted with 体, everything else with 回.
    const std::string suffix = master->TYPE == EQuestType::Subjugation ? "体" : "回";
    std::string count = std::to_string(target->BDR);
    // The sum of every goal's count goes over the sum of their borders, so that a quest of two goals does not read
    // "2/1" for one of each.
    if (line.progress && progress && progress->QST && progress->QST->STT == Stt(EQuestSTT::Ordering)) {
        // A border sum of 0 falls back to the first target's BDR. With a count of 1, a sum of 0
        // and a BDR of 3 the label reads 1/3 rather than 1/0.
        const int border = progress->QST->GetBorder();
        count = fmt::format("{}/{}", progress->QST->GetNowCount(false), border > 0 ? border : target->BDR);
    }
    m_sCount->text = "要求数：" + count + suffix;
    if (line.owned) {
        // RCK and CON are counted apart, each by the item's DF and least quality. Until an
        // inventory has arrived both show 0.
        m_sRuck->text =
            std::to_string(inventory ? QuestDetailWindow::CountMatching(inventory->RCK, target->DF, target->QTY) : 0);
        m_sContainer->text =
            std::to_string(inventory ? QuestDetailWindow::CountMatching(inventory->CON, target->DF, target->QTY) : 0);
        m_goHave->SetActive(true);
    }
    m_sContent->text = master->CONDITION;
}

// --- The rewards

void QuestReward::Init(Ref<MasterQuestInfo> master, Handle<SceneObject> detailRoot) {
    // Rows are added in a fixed order: wealth with a count other than 0, then items, then ranking
    // points. OnDetail works out from a row's index what it stands for, so a change to the order
    // or to what is left out must be made there as well.
    m_sMaster = std::move(master);
    m_trDetailRoot = detailRoot;
    const bool joins = m_sMaster->PARTY_IN >= 1;
    m_sCharaInfo->Object()->SetActive(joins);
    if (joins) m_sCharaInfo->Init(m_sMaster->PARTY_IN);
    m_sList->Clear();
    for (const Ref<MasterQuestInfo::Rwd_wth>& wealth : m_sMaster->RWD_WTH) {
        if (wealth->CNT == 0) {
            Log::Warning("クエスト報酬に不正データが入っている {}", wealth->DF);
            continue;
        }
        const Handle<ItemBar> bar = m_sList->GetObject();
        bar->Init(static_cast<EWealthKind>(wealth->DF), wealth->CNT);
        bar->InitDetailEvent({this, &QuestReward::OnDetail});
    }
    for (const Ref<MasterQuestInfo::Rwd_item>& item : m_sMaster->RWD_ITEM) {
        const Handle<ItemBar> bar = m_sList->GetObject();
        bar->Init(item->DF, item->QTY, item->TRT, item->CNT, 0, true);
        bar->InitDetailEvent({this, &QuestReward::OnDetail});
    }
    if (m_sMaster->RNK_PT > 0) {
        const Handle<ItemBar> bar = m_sList->GetObject();
        bar->InitRankingPoint(m_sMaster->RNK_PT);
        bar->InitDetailEvent({this, &QuestReward::OnDetail});
    }
    m_sList->Reposition();
    FitTiles(joins);
}

// The tiles keep their size while they fit beside the joining character's bar, or within the pane's margins when
// nobody joins, and shrink together to the room that is left otherwise, so that the row never runs over the bar.
void QuestReward::FitTiles(bool joins) {
    // Between the last cell and the bar; the tile inside the cell keeps a little more.
    constexpr float kGap = 6;
    const Handle<SceneObject> tiles = m_sList->Object();
    const Handle<Grid> grid = tiles->Get<Grid>();
    if (!grid) return;
    // The original scale is kept from the first call, because this method overwrites it. Reading
    // it again later would let a row that had once shrunk stay small for a quest with fewer
    // rewards.
    if (m_fTileScale <= 0) m_fTileScale = tiles->LocalScale().x;
    const float cell = grid->cellSize.x;
    const Vec3 at = tiles->LocalPosition();
    // The first tile's centre is the grid's origin; the pane is as wide on the right of the row as on its left.
    const float left = at.x - cell * tiles->LocalScale().x / 2;
    float right = -left;
    if (joins)
        if (const Handle<UiRect> bar = m_sCharaInfo->Get<UiRect>())
            right = m_sCharaInfo->Object()->LocalPosition().x + bar->LocalRect().x - kGap;
    // At least 1, so that a quest without reward rows does not divide by zero.
    const int count = std::max(grid->Items().Count(), 1);
    // Takes the smaller of the original scale and the one that fits. In a room of 500 with cells
    // of 100, five tiles keep scale 1 and ten get 0.5; a negative room gives 0.
    const float scale = std::min(m_fTileScale, std::max(right - left, 0.0f) / (count * cell));
    tiles->SetLocalScale({scale, scale, 1});
    // Moves the centre so that the left edge stays put. At scale 0.5 the row goes to -225, from
    // which the next call again finds -250.
    tiles->SetLocalPosition({left + cell * scale / 2, at.y, at.z});
}

void QuestReward::OnDetail(Handle<ItemBar> bar) {
    const int index = m_sList->GetIndex(bar);
    const int wealthRows = m_sMaster->RWD_WTH.FindAll([](const auto& wealth) { return wealth->CNT != 0; }).Count();
    if (index < 0) return;
    // With two wealth rows and three items, indexes 0 and 1 are wealth, 2 to 4 are items 0 to 2,
    // and 5 is the ranking points row, which fails this test and goes on below.
    if (index >= wealthRows && m_sMaster->RWD_ITEM.HasIndex(index - wealthRows)) {
        const auto& item = m_sMaster->RWD_ITEM[index - wealthRows];
        ItemDetailWindow::Create(m_trDetailRoot)->Init(item->DF, 0, item->QTY, item->TRT);
        return;
    }
    // Filtered in the same way as in Init, so that a wealth left out there does not shift the
    // index here.
    const List<Ref<MasterQuestInfo::Rwd_wth>> wealths =
        m_sMaster->RWD_WTH.FindAll([](const auto& wealth) { return wealth->CNT != 0; });
    // An index past the items is the ranking points row, which is described by the text of the
    // contribution wealth.
    const int df = index < wealthRows ? wealths[index]->DF : static_cast<int>(EWealthKind::eCONTRIBUTION);
    if (const Ref<MasterWealth> row = MasterData::Wealth ? MasterData::Wealth->Find(df) : nullptr)
        DialogCommon::CreateDialog(row->NAME, row->DESC, nullptr);
}

void QuestReward::OnCharaDetail(Handle<ItemBarChara> chara) {
    m_sCharaDetail.m_trRoot = m_trDetailRoot;
    // A detail made up for the skill window: it holds just the character's id and a level set to
    // the player's level cap, not a record of an owned character.
    const auto detail = MakeRef<CharaDetail>();
    detail->DF = chara->CharaDF();
    detail->STT = MakeRef(CharaStatus{.LV = GameStateManager::Instance()->iLEVEL_CAP});
    m_sCharaDetail.GetObject<SkillListWindow>()->InitCharaSkillOnly(detail, nullptr);
}

// --- The cost

void QuestDetailCost::Init(const Ref<CostInfo>& cost) {
    const DfCntInfo& wealth = *cost->WTH;
    m_sName->text = WealthName(wealth.DF);
    m_sCost->text = Format::Number(wealth.CNT, "N0");
    // Having exactly the price is not short. Both colours are set, so that white returns when a
    // quest the player can pay for follows one that was too dear.
    const bool short_ = GameStateManager::Instance()->GetWealth(wealth.DF) < wealth.CNT;
    m_sCost->color = short_ ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1};
}

// --- The pane

void QuestDetailWindow::CacheClear() {
    // Both maps are filled from the same reply and are cleared together, so the next Init of an
    // open quest asks the server again.
    m_dDetailList.clear();
    m_dInventoryList.clear();
}

void QuestDetailWindow::SetBuutonEnable(bool enable) {
    Util::SetEnableButton(Object(), enable);
}

// A null status means that the quest is locked. A locked main quest shows its unlock conditions in
// place of the details, and another locked quest keeps what its master row gives. An open quest is
// completed from the cache or from the server.
void QuestDetailWindow::Init(int questID, Ref<QuestDetail> status, List<Ref<DegreeMissionInfo>> degree, bool readOnly,
                             bool autoDispPop) {
    m_sName->text = "";
    m_sComment->text = "";
    m_iQuestID = questID;
    m_sStatus = status;
    m_asDegreeList = std::move(degree);
    // Blocks ordering, giving up and delivering until the new quest's progress is there; otherwise
    // a press could act on the quest shown before.
    m_sInfo = nullptr;
    m_bLock = !status;
    m_bReadOnly = readOnly;
    m_sMaster = MasterOf(questID);
    if (!m_sMaster) return;
    // Fills the pane from the master row straight away, so it is not empty while the server is
    // asked.
    Init(m_sMaster);
    if (m_bLock) {
        if (m_sMaster->CATEG != EQuestCategory::Main) return;
        m_sName->text = "解放条件";
        m_sComment->text = "下記の条件をクリアすることで\r\n新たなるメインクエストが解放されます。";
        if (m_sUnlockCondition) {
            m_sUnlockCondition->Object()->SetActive(true);
            m_sUnlockCondition->SetDetailEvent({this, &QuestDetailWindow::OnMissionTitleDetail});
            m_sUnlockCondition->Init(m_sMaster, m_asDegreeList);
        }
        m_goDetailRoot->SetActive(false);
        return;
    }

    if (m_sUnlockCondition) m_sUnlockCondition->Object()->SetActive(false);
    m_goDetailRoot->SetActive(true);
    // A cached reply holds nothing new, so the owner is not told.
    if (const auto cached = m_dDetailList.find(questID); cached != m_dDetailList.end())
        return InitProgress(cached->second, false);
    const auto onShow = [this, questID](Ref<QuestShowResponse> res) {
        if (res->ERR != 0 || !res->API) return;
        m_dDetailList[questID] = res->API;
        if (res->INV) m_dInventoryList[questID] = res->INV;
        // The player may have selected another quest before the reply came. It is cached in any
        // case, but drawn just when its quest is still the one on show.
        if (questID == m_iQuestID) InitProgress(res->API, m_bUpdateInfo);
    };
    NetworkManager::QuestShow(questID, {this, onShow}, autoDispPop, true);
}

void QuestDetailWindow::Init(const Ref<MasterQuestInfo>& master) {
    m_sName->text = master->NAME;
    m_sComment->text = master->DESC;
    m_sRewardInfo->Init(master, m_trTargetDetailRoot);
    m_sClearInfo->Init(master, nullptr, nullptr);
    // With no progress there is no quest state, so the order, cancel and cost parts stay hidden
    // for now.
    InitActionButton(master, nullptr);
}

void QuestDetailWindow::InitProgress(Ref<QuestShow> progress, bool notify) {
    if (!progress->QST) return;
    const Ref<MasterQuestInfo> master = MasterOf(progress->QST->DF);
    if (!master) return;
    m_sInfo = progress;
    // The reply may have come without an inventory; null is passed on then, and the owned counts
    // read 0.
    const auto cached = m_dInventoryList.find(progress->QST->DF);
    const Ref<InventoryList> inventory = cached == m_dInventoryList.end() ? nullptr : cached->second;
    m_sClearInfo->Init(master, progress, inventory);
    InitActionButton(master, progress);
    if (notify && m_sOnUpdateInfoEvent) m_sOnUpdateInfoEvent(progress->QST);
    // Cleared after each drawing, so a later reply is reported again just when an action has set
    // the flag.
    m_bUpdateInfo = false;
}

bool QuestDetailWindow::IsOrdersMax(const List<Ref<QuestDetail>>& orders, const MasterQuestInfo& master) {
    if (IsOwnGroupIgnoringLimit(master.GROUP)) return false;
    // Counts quests that are under way in the same group; other groups do not matter. Four of them
    // still leave room for a fifth, while five make the result true.
    const int underWay = orders
                             .FindAll([&](const Ref<QuestDetail>& quest) {
                                 const Ref<MasterQuestInfo> other = MasterOf(quest->DF);
                                 return quest->STT == Stt(EQuestSTT::Ordering) && other && other->GROUP == master.GROUP;
                             })
                             .Count();
    return underWay > kOrdersMaxOver;
}

int QuestDetailWindow::CountDeliverable(const MasterQuestInfo& master) const {
    const Ref<MasterQuestInfo::Target> target = master.DLV.At(0);
    // Works from the cached inventory, so the result is 0 and the delivery button stays hidden
    // until a reply has brought one.
    const auto cached = m_dInventoryList.find(master.DF);
    if (!target || cached == m_dInventoryList.end() || !cached->second) return 0;
    // The server takes the items of the other targets with these, and refuses a delivery that lacks any.
    if (!QuestDeliveryManager::OtherTargetsItems(master, cached->second->All())) return 0;
    return CountMatching(cached->second->All(), target->DF, target->QTY);
}

int QuestDetailWindow::CountMatching(const InventoryList::Items& items, int item, int quality) {
    return items
        .FindAll([&](const Ref<InventoryInfo>& held) { return held && held->DF == item && held->QTY >= quality; })
        .Count();
}

// Decides what the pane offers from its arguments alone, without touching a widget. A null quest
// means that no progress is known, which hides order, cancel and cost.
QuestDetailWindow::ActionLook QuestDetailWindow::ActionsOf(const MasterQuestInfo& master, const QuestDetail* quest,
                                                           int deliverable, bool ordersMax, bool readOnly) {
    ActionLook look;
    const int stt = quest ? quest->STT : 0;
    look.ignoreCancel = master.CATEG == EQuestCategory::Main;
    look.noNeedReport = master.TYPE != EQuestType::Delivery;
    if (master.TYPE == EQuestType::Delivery) {
        // A free delivery quest can be handed in before it is ordered, as OnSelectDeliveryItem
        // orders it first. One that costs something must be ordered by its own button, where the
        // price is confirmed.
        const bool state =
            !quest || stt == Stt(EQuestSTT::Ordering) || (stt == Stt(EQuestSTT::Orderable) && !master.IsNeedCost());
        const Ref<MasterQuestInfo::Target> target = master.DLV.At(0);
        // With a BDR of 3, three fitting items show the button and two do not. In a read-only pane
        // it stays hidden.
        look.deliver = state && target && deliverable >= target->BDR && !readOnly;
    }
    if (quest && !readOnly) {
        look.cancel = stt == Stt(EQuestSTT::Ordering) && master.CATEG != EQuestCategory::Main;
        look.order = stt == Stt(EQuestSTT::Orderable) && !ordersMax;
        // The notice that the limit is reached is for quests not under way; one already ordered is
        // among those counted and can still be given up.
        look.ordersMax = ordersMax && stt != Stt(EQuestSTT::Ordering);
    }
    // Each link is tested because a free quest may carry no cost record. The price does not depend
    // on readOnly, so it is also shown where ordering is not offered.
    look.cost = quest && stt == Stt(EQuestSTT::Orderable) && quest->CST && quest->CST->WTH &&
                quest->CST->WTH->CNT != 0 && !ordersMax;
    return look;
}

void QuestDetailWindow::InitActionButton(const Ref<MasterQuestInfo>& master, const Ref<QuestShow>& progress) {
    const Ref<QuestDetail> quest = progress ? progress->QST : nullptr;
    const ActionLook look =
        ActionsOf(*master, quest.Get(), CountDeliverable(*master), IsOrdersMax(m_vOrderList, *master), m_bReadOnly);
    m_sAction.sIgnoreCancel->SetActive(look.ignoreCancel);
    m_sAction.goNoNeedReport->SetActive(look.noNeedReport);
    m_sAction.sDeliveryButton->Object()->SetActive(look.deliver);
    m_sAction.sCancelButton->Object()->SetActive(look.cancel);
    m_sAction.sOrderButton->Object()->SetActive(look.order);
    m_sAction.goOrdersMax->SetActive(look.ordersMax);
    m_sAction.sCost->Object()->SetActive(look.cost);
    // look.cost is true just when the quest and its cost were found, so neither can be null here.
    if (look.cost) m_sAction.sCost->Init(quest->CST);
}

// While a lesson waits for a press, only what it points at takes a touch. No lesson points at the delivery, so it is
// drawn out of reach then, rather than as a button that ignores its press.
void QuestDetailWindow::OnUpdate() {
    const Handle<Button> deliver = m_sAction.sDeliveryButton;
    const bool reachable = !TutorialManager::IsExist() || !TutorialManager::Instance()->IsCameraMask();
    // Written just when the value changes, as this runs on every update.
    if (deliver && deliver->interactable != reachable) deliver->interactable = reachable;
}

// --- Ordering

void QuestDetailWindow::OnReceive() {
    if (!m_sInfo || !m_sMaster) return;
    // Paid quests go to ConfirmCost whatever their group, and the limit is checked after the
    // player has agreed to the price. A free quest of these groups is checked here, and other free
    // quests are ordered directly.
    if (IsOwnGroupIgnoringLimit(m_sMaster->GROUP)) {
        if (m_sMaster->IsNeedCost()) return ConfirmCost();
        if (CheckOrderLimit()) Order();
        return;
    }
    if (m_sMaster->IsNeedCost()) return ConfirmCost();
    Order();
}

// May be called just for a quest whose IsNeedCost holds, as the cost record is read without a
// check.
void QuestDetailWindow::ConfirmCost() {
    const DfCntInfo cost = *m_sMaster->COST->WTH;
    const Ref<MasterWealth> wealth = MasterData::Wealth ? MasterData::Wealth->Find(cost.DF) : nullptr;
    const int owned = GameStateManager::Instance()->GetWealth(cost.DF);
    const bool atShop = !System_MenuManager::IsField() || System_MenuManager::IsVillage();
    // The shop is offered when the player is short, the wealth has a shop tab and the player is
    // off the field or in a village. In other cases the cost dialog follows, where deciding is
    // disabled if the player has too little.
    if (owned < cost.CNT && wealth && wealth->CATEG >= 1 && atShop) {
        // With a price of 5 and 2 owned, the text says that 3 are missing.
        const std::string text = fmt::format(
            "受注には下記アイテムが必要です。\r\n\r\n{}×{}\r\n[c][EE3C3CFF]※{}個不足しています[-][/"
            "c]\r\n\r\nショップで購入しますか？",
            wealth->NAME.c_str(), cost.CNT, cost.CNT - owned);
        const int tab = wealth->CATEG;
        const auto onAnswer = [this, tab](EButtonKind button) {
            if (button != EButtonKind::eDECIDE) return;
            // The tab is set before the owner is called, so that it is in place when the owner
            // leads on to the shop.
            ShopMenuCom::si_StartTab = tab;
            if (m_sOnGotoShop) m_sOnGotoShop();
        };
        DialogCommon::CreateYesNODialog("受注条件を満たしていません", text, {this, onAnswer});
        return;
    }
    const auto onAnswer = [this](EButtonKind button) {
        // CheckOrderLimit returns false when it has opened a question of its own, and Order is
        // then called from there.
        if (button == EButtonKind::eDECIDE && CheckOrderLimit()) Order();
    };
    QuestCostConfirmDialog::Create()->Init(m_sMaster->COST, {this, onAnswer});
}

// True means that nothing stands in the way and the caller may order. On false a dialog has taken
// over: a yes gives up the conflicting quest and then calls Order, so a caller that ordered as
// well would do it twice.
bool QuestDetailWindow::CheckOrderLimit() {
    const bool needCost = m_sMaster->IsNeedCost();
    const Ref<QuestDetail> conflict =
        GameStateManager::Instance()->sQuestStatusList.Find([&](const Ref<QuestDetail>& quest) {
            const Ref<MasterQuestInfo> other = quest ? MasterOf(quest->DF) : nullptr;
            // A conflict needs the same group and the same answer to IsNeedCost, so a paid and a
            // free quest of one group can be under way side by side.
            return other && quest->STT == Stt(EQuestSTT::Ordering) && other->GROUP == m_sMaster->GROUP &&
                   other->IsNeedCost() == needCost;
        });
    if (!conflict) return true;
    const int conflictID = conflict->DF;
    const auto onAnswer = [this, conflictID](EButtonKind button) {
        if (button != EButtonKind::eDECIDE) return;
        const auto onGiveup = [this, conflictID](Ref<QuestGiveupResponse> res) {
            if (res->ERR != 0) return;
            RemoveDetail(conflictID);
            Order();
        };
        NetworkManager::QuestGiveup(conflictID, {this, onGiveup}, true, true);
    };
    GameUtil::CreateQuestOrderLimitConfirm(conflictID, {this, onAnswer});
    return false;
}

void QuestDetailWindow::Order() {
    if (System_MenuManager::IsField()) QuestAcheiveManager::AutoUpdateQuest(false);
    // Copied for the callback, since m_sInfo may belong to another quest by the time the reply
    // comes; the guide must start with the quest that was ordered.
    const int questID = m_sInfo->QST->DF;
    const auto onStart = [this, questID](Ref<QuestStartResponse> res) {
        if (res->ERR != 0) return;
        GuideManager::Instance()->Init(MasterOf(questID));
        Reload();
    };
    NetworkManager::QuestReceive(questID, {this, onStart}, true, true);
}

// After an accepted action: the quest's progress is fetched again and reported to the owner.
void QuestDetailWindow::Reload() {
    // Without this Init would find the old reply in the cache and not ask the server.
    m_dDetailList.erase(m_iQuestID);
    m_dInventoryList.erase(m_iQuestID);
    // Makes the reply that follows reach the owner through m_sOnUpdateInfoEvent.
    m_bUpdateInfo = true;
    // The old status is good enough, because Init uses it just to tell a locked quest from an open
    // one; the new state comes with the reply.
    Init(m_iQuestID, m_sStatus, m_asDegreeList, m_bReadOnly, true);
    QuestListWindow::SetUpdateQuestBadge(GameStateManager::Instance()->sQuestStatusList);
}

// --- Target detail

void QuestDetailWindow::OnTargetDetail() {
    if (!m_sMaster) return;
    const Ref<MasterQuestInfo::Target> target = m_sMaster->GetTargetList().At(0);
    // Turns the type into a position counted from Subjugation. The range check below keeps the
    // shift of the bit mask within its width.
    const int kind = static_cast<int>(m_sMaster->TYPE) - static_cast<int>(EQuestType::Subjugation);
    if (!target || kind < 0 || kind >= kTargetTypeCount) return;
    const auto popup = [this] {
        // Uses an item window that is already under the root, even a hidden one, so that repeated
        // presses do not stack popups.
        const Handle<ItemDetailWindow> found = m_trTargetDetailRoot->GetInChildren<ItemDetailWindow>(Inactive::Include);
        return found ? found : ItemDetailWindow::Create(m_trTargetDetailRoot);
    };
    // Moves the type's bit to the lowest place and tests it. Position 3 is set in the mask and
    // passes, while position 4 is not and goes on to the enemy test.
    if (kItemTargetTypes >> kind & 1u) {
        const Ref<MasterItem> item = MasterData::Item ? MasterData::Item->Load(target->DF) : nullptr;
        if (!item) return;
        const int df = item->DF;
        const auto onReply = [this, df, popup](Ref<FairyItemResponse> res) {
            if (res->ERR != 0) return;
            popup()->InitHowto(df, res->API, {this, &QuestDetailWindow::UpdateMaterial});
        };
        NetworkManager::FairyItem(df, {this, onReply});
    } else if (m_sMaster->TYPE == EQuestType::Subjugation) {
        const Ref<EnemyInfo> enemy = MasterData::Enemy ? MasterData::Enemy->Find(target->DF) : nullptr;
        // A target that gives just a kind of enemy has no row of its own, and nothing opens.
        if (enemy) popup()->Init(enemy, nullptr);
    }
}

void QuestDetailWindow::OnMissionTitleDetail(Handle<QuestUnlockBar> bar) {
    // Info is null for a title on which the player has no progress, so the owner's handler has to
    // accept null.
    if (m_sOnDispMissionTitle) m_sOnDispMissionTitle(bar->Info());
}

// --- Giving up

void QuestDetailWindow::OnCancel() {
    if (!m_sInfo || !m_sInfo->QST) return;
    const QuestDetail& quest = *m_sInfo->QST;
    std::string text = "クエストを破棄しますか？";
    // The warning that the price is not given back appears just for a quest that had one.
    if (quest.CST && quest.CST->WTH && quest.CST->WTH->CNT != 0)
        text += "\r\n\r\n※受注時に消費した" + WealthName(quest.CST->WTH->DF) + "は戻りません";
    if (IsRetryCategory(quest.CATEG)) text += "\r\n\r\n※一定時間後に再挑戦可能です";
    const int questID = quest.DF;
    const auto onAnswer = [this, questID](EButtonKind button) {
        if (button != EButtonKind::eDECIDE) return;
        if (System_MenuManager::IsField()) QuestAcheiveManager::AutoUpdateQuest(false);
        const auto onFill = [this](Ref<ResponseDataCommon> res) {
            if (res->ERR != 0) return;
            // Reload passes this flag on to Init, so it is cleared first; otherwise the refreshed
            // pane would still hide the order button.
            m_bReadOnly = false;
            Reload();
        };
        const auto onGiveup = [this, onFill](Ref<QuestGiveupResponse> res) {
            // Giving up, filling and reloading run one after another. An error in either reply
            // ends the chain and leaves the pane as it is.
            if (res->ERR == 0) NetworkManager::QuestFill({this, onFill}, true, true);
        };
        NetworkManager::QuestGiveup(questID, {this, onGiveup}, true, true);
    };
    DialogCommon::CreateYesNODialog(text, {this, onAnswer});
}

// --- Delivering

void QuestDetailWindow::OnDelivery() {
    if (!m_sInfo || !m_sInfo->QST || !m_sMaster) return;
    const Ref<MasterQuestInfo::Target> target = m_sMaster->GetTargetList().At(0);
    if (!target) return;
    const auto cached = m_dInventoryList.find(m_sInfo->QST->DF);
    // Without a cached inventory the picker opens with an empty list.
    const InventoryList::Items items =
        cached != m_dInventoryList.end() && cached->second ? cached->second->All() : InventoryList::Items::Empty();
    const Handle<QuestDeliveryManager> picker = m_sDeliveryWindow.GetObject<QuestDeliveryManager>();
    picker->Object()->SetActive(true);
    picker->Init(*m_sMaster, items, {this, &QuestDetailWindow::OnSelectDeliveryItem});
}

void QuestDetailWindow::OnSelectDeliveryItem(bool decided, InventoryList::Items selection) {
    // Called on every exit of the picker; without a confirmed decision nothing is sent.
    if (!decided || !m_sInfo || !m_sInfo->QST) return;
    const int stt = m_sInfo->QST->STT;
    if (stt == Stt(EQuestSTT::Orderable)) {
        if (System_MenuManager::IsField()) QuestAcheiveManager::AutoUpdateQuest(false);
        // The selection is copied into the callback because it is needed after this method has
        // returned. The items go out just when the order was accepted; a quest already under way
        // skips this step.
        const auto onStart = [this, selection](Ref<QuestStartResponse> res) {
            if (res->ERR == 0) Deliver(selection);
        };
        NetworkManager::QuestReceive(m_sInfo->QST->DF, {this, onStart}, true, false);
    } else if (stt == Stt(EQuestSTT::Ordering)) {
        Deliver(std::move(selection));
    }
}

void QuestDetailWindow::Deliver(InventoryList::Items selection) {
    // The server is sent the ID of each chosen item rather than its DF, since items of one kind
    // can differ in quality.
    const List<int64_t> ids = selection.Map([](const Ref<InventoryInfo>& item) { return item->ID; });
    if (System_MenuManager::IsField()) QuestAcheiveManager::AutoUpdateQuest(false);
    const int questID = m_iQuestID;
    // The callbacks are written in reverse, as each is copied into the one that runs before it. In
    // time the order is QuestDeliver, QuestFill, TitleMissionInfo and then the redraw.
    const auto onMissions = [this, questID](Ref<MissionTitleResponse> res) {
        if (res->ERR != 0) return;
        m_asDegreeList = res->API;
        // The cached detail shows the state before the delivery, and Init would draw it again if
        // it were left in place.
        m_dDetailList.erase(questID);
        m_bUpdateInfo = true;
        Init(m_iQuestID, m_sStatus, m_asDegreeList, m_bReadOnly, true);
        QuestListWindow::SetUpdateQuestBadge(GameStateManager::Instance()->sQuestStatusList);
        if (m_sOnUpdateMissionInfo) m_sOnUpdateMissionInfo(m_asDegreeList);
    };
    const auto onFill = [this, onMissions](Ref<ResponseDataCommon> res) {
        if (res->ERR == 0) NetworkManager::TitleMissionInfo({this, onMissions});
    };
    const auto onDeliver = [this, onFill](Ref<QuestDeliverResponse> res) {
        if (res->ERR != 0) return;
        // The reply may carry no present count, and the owner's number is then left alone.
        if (res->API && res->API->PNT && m_sOnUpdatePresentNum) m_sOnUpdatePresentNum(res->API->PNT->CNT);
        NetworkManager::QuestFill({this, onFill}, true, true);
    };
    NetworkManager::QuestDeliver(questID, ids, {this, onDeliver}, true, true);
}
