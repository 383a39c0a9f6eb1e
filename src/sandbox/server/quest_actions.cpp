// The quest board: what is on offer, ordering, giving up and handing items in; and the daily and title missions that
// count the clears. Quests whose goal lies in the field are ordered and given up here, but only a delivery can be
// finished without the field.
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_wealth.h"
#include "game/core/util/game_define.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/net/api/network_define.h"
#include "game/net/api/quest_api.h"
#include "sandbox/server/action.h"
#include "sandbox/server/catalog.h"

namespace sandbox {
namespace {

using Items = InventoryList::Items;
using Conditions = QuestBase::Conditions;

// A quest that may be retried is offered again this long after its clear.
const TimeSpan kRetryWait = TimeSpan::FromHours(24);

int Stt(EQuestSTT state) {
    return static_cast<int>(state);
}

Ref<MasterQuestInfo> Row(int df) {
    const Ref<MasterQuestInfo> row = MasterData::Quest->Find(df);
    if (!row) throw Refusal{"そのクエストはありません。"};
    return row;
}

Ref<QuestDetail> Find(const Account& account, int df) {
    return account.quests.Find([&](const Ref<QuestDetail>& quest) { return quest && quest->DF == df; });
}

Ref<QuestDetail> Require(const Account& account, int df) {
    const Ref<QuestDetail> quest = Find(account, df);
    if (!quest) throw Refusal{"そのクエストはまだ受けられません。"};
    return quest;
}

Conditions ConditionsOf(const Rows<MasterQuestInfo::Target>& targets) {
    if (targets.IsNull()) return nullptr;
    return targets.Map([](const Ref<MasterQuestInfo::Target>& target) {
        return MakeRef(QuestConditions{.DF = target->DF, .BDR = target->BDR, .QTY = target->QTY});
    });
}

// The record's condition lists follow the master row's target lists, with no progress.
void ResetProgress(QuestDetail& quest, const MasterQuestInfo& row) {
    quest.ENM = ConditionsOf(row.ENM);
    quest.BTL = ConditionsOf(row.BTL);
    quest.MIX = ConditionsOf(row.MIX);
    quest.SKL = ConditionsOf(row.SKL);
    quest.ACTSKL = ConditionsOf(row.ACT_SKL);
    quest.DLV = ConditionsOf(row.DLV);
    quest.GET = ConditionsOf(row.GET);
    quest.PIC = ConditionsOf(row.PIC);
    quest.REG = ConditionsOf(row.REG);
    quest.ARA = ConditionsOf(row.ARA);
    quest.VIL = ConditionsOf(row.VIL);
    quest.DUN = ConditionsOf(row.DUN);
    quest.ARR = ConditionsOf(row.ARR);
    quest.SPE = ConditionsOf(row.SPE);
    quest.TALK = ConditionsOf(row.TALK);
}

Ref<QuestDetail> NewRecord(const MasterQuestInfo& row) {
    const auto quest = MakeRef<QuestDetail>();
    quest->DF = row.DF;
    quest->NAME = row.NAME;
    quest->DESC = row.DESC;
    quest->CATEG = static_cast<int>(row.CATEG);
    quest->TYPE = static_cast<int>(row.TYPE);
    quest->QUEST_NO = std::to_string(row.QUEST_NO);
    quest->STT = Stt(EQuestSTT::Orderable);
    if (row.IsNeedCost()) quest->CST = MakeRef(CostInfo{MakeRef(*row.COST->WTH)});
    ResetProgress(*quest, row);
    return quest;
}

bool IsCleared(const Account& account, int df) {
    const Ref<QuestDetail> quest = Find(account, df);
    return quest && quest->STT == Stt(EQuestSTT::Acheive);
}

bool IsTitleReached(const Account& account, int df, int step);

// A main quest follows the one before it in its chapter, and the first of a chapter follows the last of the one
// before, once the player has the titles it asks for; an event's quests are on offer while it runs; every other quest
// is on offer from the start, but for the later steps of a quest line.
bool IsOffered(const Catalog& catalog, const Account& account, const MasterQuestInfo& row) {
    if (row.GROUP == EQuestGroup::Event) return static_cast<bool>(catalog.RunningEvent(row.EVENT));
    // A later step of a side or character quest line follows the clear of the step before it.
    if ((row.CATEG == EQuestCategory::Side || row.CATEG == EQuestCategory::Chara) && row.QUEST_SUB_NO > 1) {
        const Ref<MasterQuestInfo> before = MasterData::Quest->List().Find([&](const Ref<MasterQuestInfo>& other) {
            return other->CATEG == row.CATEG && other->CHAPTER == row.CHAPTER && other->CHARA == row.CHARA &&
                   other->QUEST_NO == row.QUEST_NO && other->QUEST_SUB_NO == row.QUEST_SUB_NO - 1;
        });
        return !before || IsCleared(account, before->DF);
    }
    if (row.GROUP != EQuestGroup::Main) return true;
    for (const Ref<MasterQuestInfo::UnlockTitle>& title : row.UNLOCK)
        if (!IsTitleReached(account, title->DF, title->STP)) return false;
    Ref<MasterQuestInfo> before;
    for (const Ref<MasterQuestInfo>& other : MasterData::Quest->List()) {
        if (other->GROUP != EQuestGroup::Main || other->DF == row.DF) continue;
        const bool earlier =
            other->CHAPTER < row.CHAPTER || (other->CHAPTER == row.CHAPTER && other->QUEST_NO < row.QUEST_NO);
        const bool later = before && (other->CHAPTER > before->CHAPTER ||
                                      (other->CHAPTER == before->CHAPTER && other->QUEST_NO > before->QUEST_NO));
        if (earlier && (!before || later)) before = other;
    }
    return !before || IsCleared(account, before->DF);
}

// A cleared or given-up quest that may be retried comes back a day after the later of its clear and its give-up, as
// the board counts down to it.
bool IsRetryDue(const QuestDetail& quest, const MasterQuestInfo& row) {
    if (!row.IsRetryOK()) return false;
    if (quest.STT != Stt(EQuestSTT::Acheive) && quest.STT != Stt(EQuestSTT::Discard)) return false;
    const std::optional<DateTime> cleared = DateTime::Parse(quest.LC);
    const std::optional<DateTime> given = DateTime::Parse(quest.LT);
    if (!cleared && !given) return quest.STT == Stt(EQuestSTT::Discard);
    return std::max(cleared.value_or(DateTime{}), given.value_or(DateTime{})) + kRetryWait <= DateTime::Now();
}

// The wait that the board shows on a quest that may be retried, once it is cleared or given up.
void StartRetryWait(QuestDetail& quest, const MasterQuestInfo& row) {
    if (row.IsRetryOK()) quest.INT_VAL = static_cast<int64_t>(kRetryWait.TotalSeconds());
}

// Adds what has become available and offers again what may be retried; the changed records go into the reply.
void FillQuests(Call& call, ResponseDataCommon& reply) {
    Account& account = *call.account;
    List<Ref<QuestDetail>> changed = List<Ref<QuestDetail>>::Empty();
    for (const Ref<MasterQuestInfo>& row : MasterData::Quest->List()) {
        const Ref<QuestDetail> quest = Find(account, row->DF);
        if (!quest && IsOffered(call.catalog, account, *row)) {
            const Ref<QuestDetail> added = NewRecord(*row);
            // An event's quests end with it.
            if (const Ref<QuestEvent> event = call.catalog.RunningEvent(row->EVENT);
                event && row->GROUP == EQuestGroup::Event)
                added->TL = event->END;
            account.quests.Add(added);
            changed.Add(added);
        } else if (quest && IsRetryDue(*quest, *row)) {
            quest->STT = Stt(EQuestSTT::Orderable);
            quest->STP = 0;
            ResetProgress(*quest, *row);
            changed.Add(quest);
        }
    }
    reply.QST = MakeRef(QuestSummary{changed});
}

void ShowQuests(Call& call, QuestSummaryResponse& reply) {
    reply.API = MakeRef(QuestSummary{NeverNull(call.account->quests)});
}

bool IsWanted(const InventoryInfo& item, const Conditions& wanted) {
    return item.EC == 0 && wanted.Exists([&](const Ref<QuestConditions>& target) {
        return target->DF == item.DF && item.QTY >= target->QTY;
    });
}

// With the items that the quest asks for, of the quality it asks for: those of the rucksack, which can be handed in,
// and those of the container, which the board counts beside them so that the player knows what to fetch.
void ShowQuest(Call& call, const ResponseBase& request, QuestShowResponse& reply) {
    const Ref<QuestDetail> quest = Require(*call.account, request.DF);
    reply.API = MakeRef(QuestShow{quest});
    if (quest->DLV.IsNull()) return;
    const auto wanted = [&](const auto& item) { return IsWanted(*item, quest->DLV); };
    reply.INV = MakeRef<InventoryList>();
    reply.INV->RCK = call.account->inventory.RCK.FindAll(wanted);
    reply.INV->CON = call.account->inventory.CON.FindAll(wanted);
}

// Groups whose quests need no room of their own; the client asks to give the running one up instead.
bool IsLimited(EQuestGroup group) {
    return group != EQuestGroup::Chara && group != EQuestGroup::Side && group != EQuestGroup::Ticket;
}

int CountOrdered(const Account& account, EQuestGroup group) {
    return account.quests
        .FindAll([&](const Ref<QuestDetail>& quest) {
            const Ref<MasterQuestInfo> row = MasterData::Quest->Find(quest->DF);
            return quest->STT == Stt(EQuestSTT::Ordering) && row && row->GROUP == group;
        })
        .Count();
}

void Order(const Catalog& catalog, Account& account, QuestDetail& quest, const MasterQuestInfo& row,
           ResponseDataCommon& reply) {
    if (quest.STT != Stt(EQuestSTT::Orderable)) throw Refusal{"このクエストは受注できません。"};
    if (row.GROUP == EQuestGroup::Event && !catalog.RunningEvent(row.EVENT))
        throw Refusal{"このイベントは終了しました。"};
    const int limit = row.GROUP == EQuestGroup::Event ? GameDefine::iEVENT_QUEST_MAX : GameDefine::iQUEST_MAX;
    if (IsLimited(row.GROUP) && CountOrdered(account, row.GROUP) >= limit)
        throw Refusal{"同時に受注できるクエストの上限に達しています。"};
    if (row.IsNeedCost()) {
        if (!account.Pay(row.COST->WTH->DF, row.COST->WTH->CNT)) throw Refusal{"受注に必要なアイテムが足りません。"};
        reply.WTH = account.WealthBlock();
    }
    quest.STT = Stt(EQuestSTT::Ordering);
    quest.STP = static_cast<int>(EQuestSTP::TryTarget);
    ResetProgress(quest, row);
}

void StartQuest(Call& call, const APIQuestStart::Request& request, QuestStartResponse& reply) {
    Account& account = *call.account;
    const Ref<QuestDetail> quest = Require(account, request.DF);
    Order(call.catalog, account, *quest, *Row(request.DF), reply);
    if (request.TUTO) account.FinishTutorial(request.TUTO->DF);
    reply.QST = MakeRef(QuestSummary{{quest}});
    const auto started = MakeRef<QuestInfo>();
    started->DF = quest->DF;
    started->NAME = quest->NAME;
    started->DESC = quest->DESC;
    started->ST = DateTime::Now().ToString(NetworkDefine::ssDATE_FORMAT);
    reply.API = MakeRef(QuestStart{started});
}

// What was paid for the order is not returned. A quest that may be retried waits a day before it is offered again,
// as the give-up's confirmation says; any other is offered again at once.
void GiveUpQuest(Call& call, const ResponseBase& request, QuestGiveupResponse& reply) {
    const Ref<QuestDetail> quest = Require(*call.account, request.DF);
    const Ref<MasterQuestInfo> row = Row(request.DF);
    if (quest->STT != Stt(EQuestSTT::Ordering)) throw Refusal{"このクエストは受注していません。"};
    if (row->CATEG == EQuestCategory::Main) throw Refusal{"メインクエストは破棄できません。"};
    const bool waits = row->IsRetryOK();
    quest->STT = Stt(waits ? EQuestSTT::Discard : EQuestSTT::Orderable);
    if (waits) quest->LT = DateTime::Now().ToString(NetworkDefine::ssDATE_FORMAT);
    StartRetryWait(*quest, *row);
    quest->STP = 0;
    ResetProgress(*quest, *row);
    reply.QST = MakeRef(QuestSummary{{quest}});
    reply.API = MakeRef(QuestGiveup{1});
}

// Each item named once, from the rucksack, unworn, of a target's kind and quality; and every target's count exactly.
// The board names only the items of a quest's first target: the items of the other targets are then the first that
// fit in the rucksack, taken with them, and the delivery is refused when the rucksack lacks any.
Items PickDelivery(const Account& account, const QuestDetail& quest, const List<Ref<IdRecord>>& ids) {
    Items stock = account.inventory.RCK;
    Items picked = Items::Empty();
    for (const Ref<IdRecord>& id : ids) {
        const int index = stock.FindIndex([&](const auto& item) { return id && item->ID == id->ID; });
        if (index < 0 || stock[index]->EC != 0) throw Refusal{"指定されたアイテムは納品できません。"};
        picked.Add(stock[index]);
        stock.RemoveAt(index);
    }
    const auto fits = [](const InventoryInfo& item, const QuestConditions& target) {
        return item.EC == 0 && item.DF == target.DF && item.QTY >= target.QTY;
    };
    const auto countOf = [&](const QuestConditions& target) {
        return picked.FindAll([&](const auto& item) { return fits(*item, target); }).Count();
    };
    int wanted = 0;
    for (const Ref<QuestConditions>& target : quest.DLV) wanted += target->BDR;
    const Ref<QuestConditions> first = quest.DLV.At(0);
    const bool onlyFirst =
        first && quest.DLV.Count() > 1 && picked.Count() == first->BDR && countOf(*first) == first->BDR;
    if (onlyFirst)
        for (int i = 1; i < quest.DLV.Count(); ++i)
            for (int n = 0; n < quest.DLV[i]->BDR; ++n) {
                const int index = stock.FindIndex([&](const auto& item) { return fits(*item, *quest.DLV[i]); });
                if (index < 0) throw Refusal{"納品するアイテムが足りません。"};
                picked.Add(stock[index]);
                stock.RemoveAt(index);
            }
    for (const Ref<QuestConditions>& target : quest.DLV)
        if (countOf(*target) != target->BDR) throw Refusal{"納品するアイテムが条件を満たしていません。"};
    if (picked.Count() != wanted) throw Refusal{"納品するアイテムが条件を満たしていません。"};
    return picked;
}

// Into the rucksack while there is room, then into the container.
void Receive(Account& account, const Ref<InventoryInfo>& item, InventoryList& added) {
    const bool carried = account.RoomIn(EStorageKind::eRUCK) > 0;
    if (!carried && account.RoomIn(EStorageKind::eCONTAINER) <= 0) throw Refusal{"コンテナがいっぱいです。"};
    item->NEW = 1;
    account.Put(item, carried ? EStorageKind::eRUCK : EStorageKind::eCONTAINER);
    (carried ? added.RCK : added.CON).Add(item);
}

// The reward comes with the clear, so a quest pays once for each time it is cleared, and so do its academy points.
void PayReward(Account& account, const MasterQuestInfo& row, ResponseDataCommon& reply) {
    for (const Ref<MasterQuestInfo::Rwd_wth>& wealth : row.RWD_WTH) account.Earn(wealth->DF, wealth->CNT);
    account.academyPoints += std::max(row.RNK_PT, 0);
    if (!reply.INV_ADD) reply.INV_ADD = MakeRef<InventoryList>();
    for (const Ref<MasterQuestInfo::Rwd_item>& line : row.RWD_ITEM)
        for (int i = 0; i < std::max(line->CNT, 1); ++i)
            Receive(account, account.MakeItem(line->DF, line->QTY, line->TRT), *reply.INV_ADD);
}

// --- Missions

struct DailyMission {
    int no;
    const char* name;
    const char* desc;
    int clears;  // quest clears of the day that complete it
    int wealth;
    int amount;
};

// Each day asks for quest clears, the one thing the academy can finish by itself.
constexpr DailyMission kDailyMissions[] = {
    {1, "クエストに挑戦", "クエストを1回クリアしよう", 1, static_cast<int>(EWealthKind::eETHER), 100},
    {2, "クエストの達人", "クエストを3回クリアしよう", 3, static_cast<int>(EWealthKind::eCALL), 10},
};

// The title of battles counts the enemies beaten, from ten; that of alchemy the syntheses, from two; that of
// deliveries the clears of delivery quests, from one; the first title comes with enrolment.
constexpr int kBattleTitle = 1;
constexpr int kAlchemyTitle = 2;
constexpr int kDeliveryTitle = 3;
constexpr int kEnrolmentTitle = 5;
constexpr int kFirstBattleStep = 10;
constexpr int kFirstAlchemyStep = 2;

std::string Today() {
    return DateTime::Now().ToString("yyyy-MM-dd");
}

// What a completed daily mission paid, as the banner that tells the player so: the clear that completes it pays more
// than the quest promised.
Ref<PopupInfo> MissionBanner(const DailyMissionInfo::Info& info) {
    std::string paid;
    for (const Ref<Mission::RewardWorth>& worth : info.RWD_WTH) {
        const Ref<MasterWealth> row = MasterData::Wealth ? MasterData::Wealth->Find(worth->DF) : nullptr;
        paid += fmt::format(" {}×{}", row ? std::string(row->NAME) : std::string("報酬"), worth->CNT);
    }
    return MakeRef(PopupInfo{.TYPE = static_cast<int>(EPopupKind::eGUIDE),
                             .MSG = fmt::format("デイリーミッション「{}」達成！{}", std::string(info.NAME), paid)});
}

// A mission that reaches its count pays at once, and only then, and says so.
void CountClear(Account& account, ResponseDataCommon& reply) {
    account.questClears += 1;
    DailyMissionInfo& daily = DailyMissionsOf(account);
    for (const Ref<DailyMissionInfo::Info>& info : daily.LST) {
        if (info->IsComplete()) continue;
        info->NOW = std::min(info->NOW + 1, info->BDR);
        if (info->NOW < info->BDR) continue;
        info->GVN = 1;
        for (const Ref<Mission::RewardWorth>& worth : info->RWD_WTH) account.Earn(worth->DF, worth->CNT);
        if (reply.POP.IsNull()) reply.POP = List<Ref<PopupInfo>>::Empty();
        reply.POP.Add(MissionBanner(*info));
    }
    reply.DMS = MakeRef(daily);
}

// The common block carries them too, so that every badge of the missions follows.
void ShowDailyMissions(Call& call, MissionDailyResponse& reply) {
    reply.API = MakeRef(DailyMissionsOf(*call.account));
    reply.DMS = reply.API;
}

Ref<DegreeMissionInfo> TitleMission(int df, int count, int firstBorder) {
    const Ref<MasterDegreeInfo> first = MasterData::Degree->Find(df, 1);
    if (!first) return nullptr;
    const int steps = MasterData::Degree->GetMaxStep(df);
    const auto mission = MakeRef<DegreeMissionInfo>();
    mission->DF = df;
    mission->TYP = first->TYP;
    mission->CNT = count;
    mission->RWD_ITM = List<Ref<Mission::RewardItem>>::Empty();
    mission->RWD_WTH = List<Ref<Mission::RewardWorth>>::Empty();
    mission->STPS = List<Ref<DegreeMissionInfo::Step>>::Empty();
    // Each further step asks for ten times the one before.
    int border = firstBorder;
    for (int step = 1; step <= steps; ++step, border *= 10) {
        const Ref<MasterDegreeInfo> row = MasterData::Degree->Find(df, step);
        if (count >= border) mission->NOW = step;
        mission->STPS.Add(MakeRef(DegreeMissionInfo::Step{.STP = step,
                                                          .RTY = row ? row->RTY : 0,
                                                          .BDR = border,
                                                          .NAME = row ? row->NAME : Text(),
                                                          .CLR = count >= border}));
        if (mission->NXT == 0 && count < border) {
            mission->NXT = step;
            mission->BDR = border;
            mission->RTY = row ? row->RTY : 0;
        }
    }
    if (mission->NXT == 0) {  // every step earned
        mission->NXT = mission->NOW;
        mission->BDR = std::max(1, border / 10);
    }
    mission->CMP = mission->BDR > 0 ? std::min(100, count * 100 / mission->BDR) : 100;
    const Ref<MasterDegreeInfo> next = MasterData::Degree->Find(df, mission->NXT);
    if (next) {
        mission->NAME = next->NAME;
        mission->DESC = next->DESC;
    }
    return mission;
}

int DeliveryClears(const Account& account) {
    int clears = 0;
    for (const Ref<QuestDetail>& quest : account.quests) {
        const Ref<MasterQuestInfo> row = quest ? MasterData::Quest->Find(quest->DF) : nullptr;
        if (row && row->TYPE == EQuestType::Delivery) clears += quest->CLR;
    }
    return clears;
}

// The titles that the academy can count: battles, syntheses, deliveries, and enrolment, which every player has.
List<Ref<DegreeMissionInfo>> TitleMissionsOf(const Account& account) {
    struct Counted {
        int df;
        int count;
        int firstBorder;
    };
    List<Ref<DegreeMissionInfo>> missions = List<Ref<DegreeMissionInfo>>::Empty();
    for (const Counted& title : {Counted{kBattleTitle, account.defeats, kFirstBattleStep},
                                 Counted{kAlchemyTitle, account.syntheses, kFirstAlchemyStep},
                                 Counted{kDeliveryTitle, DeliveryClears(account), 1}, Counted{kEnrolmentTitle, 1, 1}})
        if (const Ref<DegreeMissionInfo> mission = TitleMission(title.df, title.count, title.firstBorder))
            missions.Add(mission);
    return missions;
}

void ShowTitleMissions(Call& call, MissionTitleResponse& reply) {
    reply.API = TitleMissionsOf(*call.account);
}

bool IsTitleReached(const Account& account, int df, int step) {
    const List<Ref<DegreeMissionInfo>> missions = TitleMissionsOf(account);
    const Ref<DegreeMissionInfo> mission =
        missions.Find([df](const Ref<DegreeMissionInfo>& each) { return each && each->DF == df; });
    return mission && mission->NOW >= step;
}

// The reward comes with the clear and the clear's count with the missions.
void Clear(Account& account, const Ref<QuestDetail>& quest, const MasterQuestInfo& row, ResponseDataCommon& reply) {
    quest->STT = Stt(EQuestSTT::Acheive);
    quest->STP = static_cast<int>(EQuestSTP::OnAcheive);
    quest->CLR += 1;
    quest->LC = DateTime::Now().ToString(NetworkDefine::ssDATE_FORMAT);
    StartRetryWait(*quest, row);
    reply.INV_ADD = MakeRef<InventoryList>();
    PayReward(account, row, reply);
    CountClear(account, reply);
    reply.WTH = account.WealthBlock();
    reply.QST = MakeRef(QuestSummary{{quest}});
}

bool IsReported(const QuestDetail& quest) {
    return quest.STT == Stt(EQuestSTT::Ordering) && quest.STP == static_cast<int>(EQuestSTP::OnAcheive);
}

// A talk clears a quest that asks only for it, and reports one whose targets the field has met.
void TalkQuest(Call& call, const ResponseBase& request, QuestTalkResponse& reply) {
    Account& account = *call.account;
    const Ref<QuestDetail> quest = Require(account, request.DF);
    const Ref<MasterQuestInfo> row = Row(request.DF);
    if (quest->STT != Stt(EQuestSTT::Ordering)) throw Refusal{"このクエストは受注していません。"};
    if (row->TYPE != EQuestType::Talk && !IsReported(*quest)) throw Refusal{"話を聞くクエストではありません。"};
    for (const Ref<QuestConditions>& target : quest->TALK) target->NOW = target->BDR;
    Clear(account, quest, *row, reply);
    reply.API = MakeRef(QuestTalk{.QST = quest, .PNT = account.PresentBlock()});
}

// A place quest is reached where its area stands: in the map area that its target names.
void AchievePlace(Call& call, const ResponseBase& request, ResponseDataCommon& reply) {
    Account& account = *call.account;
    const Ref<QuestDetail> quest = Require(account, request.DF);
    const Ref<MasterQuestInfo> row = Row(request.DF);
    if (row->TYPE != EQuestType::Place || row->ARA.empty()) throw Refusal{"その場所を目指すクエストではありません。"};
    if (quest->STT != Stt(EQuestSTT::Ordering)) throw Refusal{"このクエストは受注していません。"};
    if (!account.field || account.field->DGN != 0 || account.field->AREA != row->ARA[0]->AREA)
        throw Refusal{"目的の場所ではありません。"};
    for (const Ref<QuestConditions>& target : quest->ARA) target->NOW = target->BDR;
    Clear(account, quest, *row, reply);
}

void DeliverQuest(Call& call, const APIQuestDeliver::Request& request, QuestDeliverResponse& reply) {
    Account& account = *call.account;
    const Ref<QuestDetail> quest = Require(account, request.DF);
    const Ref<MasterQuestInfo> row = Row(request.DF);
    // A delivery is handed in from the board or to the townsperson whom the quest names.
    const bool delivery = row->TYPE == EQuestType::Delivery || row->TYPE == EQuestType::TalkDelivery;
    if (!delivery || quest->DLV.IsNull()) throw Refusal{"納品するクエストではありません。"};
    if (quest->STT != Stt(EQuestSTT::Ordering)) throw Refusal{"このクエストは受注していません。"};

    account.inventory.Remove(PickDelivery(account, *quest, request.DLV));
    for (const Ref<QuestConditions>& target : quest->DLV) target->NOW = target->BDR;
    Clear(account, quest, *row, reply);
    const auto cleared = MakeRef<QuestInfo>();
    cleared->DF = quest->DF;
    cleared->NAME = quest->NAME;
    reply.API = MakeRef(QuestDeliver{.QST = cleared, .PNT = MakeRef(QuestDeliver::Present{account.presents.Count()})});
}

const ActionTable kQuestActions{
    Serve<APIHomeQuest2Fill>(FillQuests),
    Serve<APIHomeQuest2Summary, APIExploreFieldQuest2Summary>(ShowQuests),
    Serve<APIHomeQuest2Show, APIExploreFieldQuest2Show>(ShowQuest),
    Serve<APIHomeQuest2Start, APIExploreFieldQuest2Start>(StartQuest),
    Serve<APIHomeQuest2Giveup, APIExploreFieldQuest2Giveup>(GiveUpQuest),
    Serve<APIHomeQuest2Deliver, APIExploreFieldQuest2Deliver>(DeliverQuest),
    Serve<APIExploreFieldNpcQuestTalk>(TalkQuest),
    Serve<APIExploreFieldQuest2Achieve>(AchievePlace),
    Serve<APIComMissionDaily>(ShowDailyMissions),
    Serve<APIComMissionTitle>(ShowTitleMissions),
};

}  // namespace

DailyMissionInfo& DailyMissionsOf(Account& account) {
    if (account.missionDay == Today() && !account.dailyMissions.LST.IsNull()) return account.dailyMissions;
    account.missionDay = Today();
    const std::string deadline =
        (DateTime::Now().Date() + TimeSpan::FromDays(1)).ToString(NetworkDefine::ssDATE_FORMAT);
    account.dailyMissions = DailyMissionInfo{.DF = 1, .LST = List<Ref<DailyMissionInfo::Info>>::Empty()};
    for (const DailyMission& mission : kDailyMissions) {
        const auto info = MakeRef<DailyMissionInfo::Info>();
        info->NO = mission.no;
        info->BDR = mission.clears;
        info->NAME = mission.name;
        info->DESC = mission.desc;
        info->RWD_ITM = List<Ref<Mission::RewardItem>>::Empty();
        info->RWD_WTH = {MakeRef(Mission::RewardWorth{mission.wealth, mission.amount})};
        info->DLN = deadline;
        account.dailyMissions.LST.Add(info);
    }
    return account.dailyMissions;
}

// A target of a subjugation is an enemy of the master table, met in its area or, without one, anywhere.
List<Ref<QuestDetail>> CountDefeats(Account& account, const List<Ref<BattleEnemyInfo>>& defeated, int area) {
    List<Ref<QuestDetail>> changed = List<Ref<QuestDetail>>::Empty();
    for (const Ref<QuestDetail>& quest : account.quests) {
        if (!quest || quest->STT != Stt(EQuestSTT::Ordering) || IsReported(*quest) || quest->ENM.empty()) continue;
        const Ref<MasterQuestInfo> row = MasterData::Quest->Find(quest->DF);
        if (!row) continue;
        bool counted = false;
        for (int i = 0; i < quest->ENM.Count(); ++i) {
            const Ref<QuestConditions>& target = quest->ENM[i];
            const Ref<MasterQuestInfo::Target> wanted = row->ENM.At(i);
            if (!target || target->NOW >= target->BDR) continue;
            if (wanted && wanted->AREA != 0 && wanted->AREA != area) continue;
            for (const Ref<BattleEnemyInfo>& enemy : defeated)
                if (enemy && enemy->DF == target->DF && target->NOW < target->BDR) {
                    target->NOW += 1;
                    counted = true;
                }
        }
        if (!counted) continue;
        if (!quest->ENM.Exists([](const Ref<QuestConditions>& target) { return target && target->NOW < target->BDR; }))
            quest->STP = static_cast<int>(EQuestSTP::OnAcheive);
        changed.Add(quest);
    }
    return changed;
}

// Cleared at the start, without their rewards, and without the counts that earn titles: the story so far of a player
// who comes in later, still short of what the next chapter asks.
void ClearStoryUpTo(Account& account, int chapter) {
    for (const Ref<MasterQuestInfo>& row : MasterData::Quest->List()) {
        if (row->CATEG != EQuestCategory::Main || row->CHAPTER > chapter || Find(account, row->DF)) continue;
        const Ref<QuestDetail> quest = NewRecord(*row);
        quest->STT = Stt(EQuestSTT::Acheive);
        quest->STP = static_cast<int>(EQuestSTP::OnAcheive);
        quest->LC = DateTime::Now().ToString(NetworkDefine::ssDATE_FORMAT);
        account.quests.Add(quest);
    }
}

List<Ref<DegreeInfo>> HeldTitles(const Account& account) {
    List<Ref<DegreeInfo>> held = List<Ref<DegreeInfo>>::Empty();
    for (const Ref<DegreeMissionInfo>& mission : TitleMissionsOf(account))
        for (int step = 1; step <= mission->NOW; ++step) held.Add(MakeRef(DegreeInfo{.DF = mission->DF, .STP = step}));
    return held;
}

}  // namespace sandbox
