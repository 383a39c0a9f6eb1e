// Enhancement: forging equipment, enhancing materials and moving a trait from one item to another. What is fed is
// gone, what is paid is deducted, and the prices are those that the screens show: a forge feed costs 100 ether a
// level, a material feed 1,000 ether a point of quality, a trait its level times its rarity in spoons and 500 times
// as much ether.
#include <cmath>

#include "engine/base/random.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/core/rules/game_util.h"
#include "game/net/api/alchemy_api.h"
#include "game/net/api/enhancement_api.h"
#include "sandbox/server/action.h"
#include "sandbox/server/catalog.h"

namespace sandbox {
namespace {

using Items = InventoryList::Items;

constexpr int kEther = static_cast<int>(EWealthKind::eETHER);
constexpr int kSpoon = static_cast<int>(EWealthKind::eSPOON);
constexpr int kMostFeeds = 20;
constexpr int kMostLevel = 100;
constexpr int kEtherPerFeedQuality = 1000;
constexpr int kEtherPerTraitPoint = 500;
constexpr int kLevelsPerGrade = 10;
constexpr int kGreatSuccessOdds = 8;  // one enhancement in this many
// What a feed gives: its quality times these.
constexpr int kForgeExperiencePerQuality = 5;
constexpr int kGrowItemExperiencePerQuality = 20;
constexpr int kForgeQualityPerQuality = 20;
constexpr int kRespireQualityPerQuality = 30;

bool IsEquipment(int category) {
    const auto kind = static_cast<ECategory>(category);
    return kind >= ECategory::eWEAPON && kind <= ECategory::eACCESSORY;
}

bool IsGrowItem(int category) {
    const auto kind = static_cast<ECategory>(category);
    return kind >= ECategory::eGROW_WEAPON && kind <= ECategory::eGROW_OTHER;
}

bool IsMaterial(int category) {
    const auto kind = static_cast<ECategory>(category);
    return kind == ECategory::eMATERIAL || kind == ECategory::eBOMB;
}

// The rucksack and the container: what is worn is never fed or enhanced.
Items Carried(const Account& account) {
    Items items = account.inventory.RCK;
    items.AddRange(account.inventory.CON);
    return items;
}

Items Worn(const Account& account) {
    Items items = account.inventory.EQU;
    items.AddRange(account.inventory.CD_EQU);
    return items;
}

Ref<InventoryInfo> TargetOf(const Account& account, int64_t id, bool (*fits)(int)) {
    Items all = Carried(account);
    all.AddRange(Worn(account));
    const Ref<InventoryInfo> item = all.Find([id](const auto& it) { return it->ID == id; });
    if (!item || !fits(item->CATEG)) throw Refusal{"そのアイテムは強化できません。"};
    return item;
}

// The level whose row holds that much experience, on a curve whose level 1 begins at 0.
int LevelOn(const Formula& curve, int experience, int first, int last) {
    int level = first;
    while (level < last && curve.GetValue(level + 1) <= experience) ++level;
    return level;
}

// Quality experience is kept with the item; an item that never had any starts where its quality begins.
int QualityExperience(const InventoryInfo& item, const Formula& curve) {
    return std::max(item.QTEXP, curve.GetValue(item.QTY));
}

Ref<InventoryStatus> StatusOf(const InventoryInfo& item) {
    return item.STT ? item.STT : MakeRef(InventoryStatus{.LV = 1});
}

Ref<CompositeTarget> TargetRecord(const InventoryInfo& item) {
    const auto target = MakeRef<CompositeTarget>();
    static_cast<InventoryInfo&>(*target) = *item.DeepCopy();
    return target;
}

Ref<CompositeMaterial> FeedRecord(const InventoryInfo& item, bool forge) {
    const Ref<InventoryStatus> status = StatusOf(item);
    const int perQuality = IsGrowItem(item.CATEG) ? kGrowItemExperiencePerQuality : kForgeExperiencePerQuality;
    return MakeRef(CompositeMaterial{
        .DF = item.DF,
        .ID = item.ID,
        .QTY = item.QTY,
        .EXP = forge ? perQuality * std::max(1, item.QTY) : 0,
        .BRK = status->LVBRK,
        .HLD = item.HLD,
        .STT = status,
        .TRT = item.TRT,
        .QTEXP = item.QTY * (forge ? kForgeQualityPerQuality : kRespireQualityPerQuality),
        .PLC = item.PLC,
    });
}

Items ForgeFeeds(const Account& account, const InventoryInfo& target) {
    return Carried(account).FindAll([&](const auto& item) {
        return item->ID != target.ID && (IsEquipment(item->CATEG) || IsGrowItem(item->CATEG));
    });
}

Items RespireFeeds(const Account& account, const InventoryInfo& target) {
    return Carried(account).FindAll([&](const auto& item) {
        return item->ID != target.ID && item->CATEG == static_cast<int>(ECategory::eMATERIAL);
    });
}

void ShowCandidates(Call& call, bool (*fits)(int), ResponseDataCommon& reply) {
    const auto candidates = [fits](const Items& items) {
        return items.FindAll([&](const auto& it) { return fits(it->CATEG); });
    };
    const InventoryList& held = call.account->inventory;
    reply.INV = MakeRef<InventoryList>();
    reply.INV->Init();
    reply.INV->RCK = candidates(held.RCK);
    reply.INV->CON = candidates(held.CON);
    reply.INV->EQU = candidates(held.EQU);
    reply.INV->CD_EQU = candidates(held.CD_EQU);
}

void ShowForgeCandidates(Call& call, const APIForgeSummary::Request&, ResponseDataCommon& reply) {
    ShowCandidates(call, IsEquipment, reply);
}

void ShowRespireCandidates(Call& call, const APIRespireSummary::Request&, ResponseDataCommon& reply) {
    ShowCandidates(call, IsMaterial, reply);
}

void ShowForge(Call& call, const IdRecord& request, ForgeInfoResponse& reply) {
    const Ref<InventoryInfo> item = TargetOf(*call.account, request.ID, IsEquipment);
    const Ref<CompositeTarget> target = TargetRecord(*item);
    target->STT = StatusOf(*item);
    target->QTEXP = QualityExperience(*item, *call.catalog.forgeQualityCurve);
    target->EXP_COEF = call.catalog.forgeLevelCurve;
    target->EXP_COEF_FORGE_QTY = call.catalog.forgeQualityCurve;
    target->LV_LIMIT_FORGE_QTY = call.catalog.forgeQualityLimit;
    reply.API = MakeRef(CompositeInfoResponse{
        .INFO = MakeRef(CompositeInfo{1}),
        .TAR = target,
        .MAT = ForgeFeeds(*call.account, *item).Map([](const auto& feed) { return FeedRecord(*feed, true); }),
    });
}

void ShowRespire(Call& call, const IdRecord& request, RespireInfoResponse& reply) {
    const Ref<InventoryInfo> item = TargetOf(*call.account, request.ID, IsMaterial);
    const Ref<CompositeTarget> target = TargetRecord(*item);
    target->QTEXP = QualityExperience(*item, *call.catalog.respireCurve);
    target->EXP_COEF = call.catalog.respireCurve;
    target->LV_LIMIT = call.catalog.respireLimit;
    reply.API = MakeRef(CompositeInfoResponse{
        .INFO = MakeRef(CompositeInfo{1}),
        .TAR = target,
        .MAT = RespireFeeds(*call.account, *item).Map([](const auto& feed) { return FeedRecord(*feed, false); }),
    });
}

Ref<RespireResult::ForgeResultEXP> Snapshot(const InventoryInfo& item) {
    const Ref<InventoryStatus> status = StatusOf(item);
    return MakeRef(
        RespireResult::ForgeResultEXP{status->LV, status->EXP, status->LVCAP, status->LVBRK, item.QTEXP, item.QTY});
}

// The feeds of a request, each once and each among those on offer.
Items FeedsOf(const List<Ref<IdRecord>>& ids, const Items& offered) {
    if (ids.empty() || ids.Count() > kMostFeeds) throw Refusal{"素材の数が正しくありません。"};
    return Pick(ids, offered);
}

int SuccessGrade() {
    return Random::Range(0, kGreatSuccessOdds) == 0 ? 2 : 1;
}

void Finish(Call& call, const Items& feeds, const Ref<InventoryInfo>& item, Ref<RespireResult::ForgeResultEXP> before,
            ResponseDataCommon& reply, Ref<RespireResult>& result) {
    call.account->inventory.Remove(feeds);
    reply.WTH = call.account->WealthBlock();
    reply.INV = MakeRef<InventoryList>();
    reply.INV->Init();
    reply.INV->Add(static_cast<EStorageKind>(item->PLC == static_cast<int>(EStorageKind::eSUBEQUIP)
                                                 ? static_cast<int>(EStorageKind::eEQUIP)
                                                 : item->PLC),
                   {item});
    result = MakeRef(RespireResult{
        .GET = MakeRef(InventoryDetail{item->ID, item->DF, item->QTY, item->TRT}),
        .INFO =
            MakeRef(RespireResult::ForgeResult{.SUC = SuccessGrade(), .BF = std::move(before), .AF = Snapshot(*item)}),
    });
}

// Every feed adds level experience; those of the target's kind add quality experience too. Each grade of quality
// gained is a limit break: ten more levels.
void Forge(Call& call, const APIForgeEnforce::Request& request, ForgeResultResponse& reply) {
    Account& account = *call.account;
    const Catalog& catalog = call.catalog;
    const Ref<InventoryInfo> item = TargetOf(account, request.TAR, IsEquipment);
    const Items feeds = FeedsOf(request.EXP, ForgeFeeds(account, *item));
    item->STT = StatusOf(*item);
    item->QTEXP = QualityExperience(*item, *catalog.forgeQualityCurve);
    const Ref<RespireResult::ForgeResultEXP> before = Snapshot(*item);

    int cost = 0, experience = 0, quality = 0;
    for (const Ref<InventoryInfo>& feed : feeds) {
        const Ref<CompositeMaterial> record = FeedRecord(*feed, true);
        cost += static_cast<int>(std::ceil(std::clamp(record->STT->LV, 1, kMostLevel) * 100.0));
        experience += record->EXP;
        if (feed->DF == item->DF) quality += record->QTEXP;
    }
    const InventoryStatus& status = *item->STT;
    const bool growsLevel = status.LV < status.LVCAP;
    const int qualityLimit = std::max(item->QTY, catalog.forgeQualityLimit->MAX_LV);
    if (!growsLevel && (quality == 0 || item->QTY >= qualityLimit)) throw Refusal{"これ以上は強化できません。"};
    if (!account.Pay(kEther, cost)) throw Refusal{"エーテルが足りません。"};

    const Formula& qualityCurve = *catalog.forgeQualityCurve;
    item->QTEXP = std::min(item->QTEXP + quality, qualityCurve.GetValue(qualityLimit));
    const int grade = static_cast<int>(GameUtil::GetQualityRank(item->QTY));
    item->QTY = LevelOn(qualityCurve, item->QTEXP, item->QTY, qualityLimit);
    const int grades = static_cast<int>(GameUtil::GetQualityRank(item->QTY)) - grade;
    item->STT->LVBRK += grades;
    item->STT->LVCAP = std::min(kMostLevel, item->STT->LVCAP + grades * kLevelsPerGrade);

    const Formula& levelCurve = *catalog.forgeLevelCurve;
    item->STT->EXP = std::min(item->STT->EXP + experience, levelCurve.GetValue(item->STT->LVCAP));
    item->STT->LV = LevelOn(levelCurve, item->STT->EXP, item->STT->LV, item->STT->LVCAP);
    Finish(call, feeds, item, before, reply, reply.API);
}

// Every feed adds its quality experience, whatever its kind.
void Respire(Call& call, const APIRespireFusion::Request& request, RespireResultResponse& reply) {
    Account& account = *call.account;
    const Catalog& catalog = call.catalog;
    const Ref<InventoryInfo> item = TargetOf(account, request.BASE, IsMaterial);
    const Items feeds = FeedsOf(request.MAT, RespireFeeds(account, *item));
    const Formula& curve = *catalog.respireCurve;
    const int limit = std::max(item->QTY, catalog.respireLimit->MAX_LV);
    if (item->QTY >= limit) throw Refusal{"これ以上は強化できません。"};
    item->QTEXP = QualityExperience(*item, curve);
    const Ref<RespireResult::ForgeResultEXP> before = Snapshot(*item);

    int cost = 0, quality = 0;
    for (const Ref<InventoryInfo>& feed : feeds) {
        cost += feed->QTY * kEtherPerFeedQuality;
        quality += FeedRecord(*feed, false)->QTEXP;
    }
    if (!account.Pay(kEther, cost)) throw Refusal{"エーテルが足りません。"};
    item->QTEXP = std::min(item->QTEXP + quality, curve.GetValue(limit));
    item->QTY = LevelOn(curve, item->QTEXP, item->QTY, limit);
    Finish(call, feeds, item, before, reply, reply.API);
}

bool Overwritable(int category) {
    return IsEquipment(category);
}

// Attack traits work on weapons and accessories, defence traits on armour, shields and helms, the rest on all.
bool TakesEffect(const InventoryInfo& target, const ActiveSkill& trait) {
    constexpr int kAttack = 1, kDefence = 2;
    const auto kind = static_cast<ECategory>(target.CATEG);
    const bool worn = kind == ECategory::eARMOR || kind == ECategory::eSHIELD || kind == ECategory::eHELM;
    if (trait.category == kAttack) return !worn;
    if (trait.category == kDefence) return worn;
    return true;
}

int TraitPoints(int trait) {
    const Ref<ActiveSkill> skill = FindSkill(trait);
    return skill ? std::max(1, skill->skillLV) * std::max(1, skill->rarity) : 0;
}

Items TraitFeeds(const Account& account, const InventoryInfo& target) {
    return Carried(account).FindAll([&](const auto& item) { return item->ID != target.ID && item->TRT > 0; });
}

void ShowOverwriteCandidates(Call& call, const APIForgeSummary::Request&, ResponseDataCommon& reply) {
    ShowCandidates(call, Overwritable, reply);
}

void ShowTraitFeeds(Call& call, const IdRecord& request, PickTraitResponse& reply) {
    const Ref<InventoryInfo> target = TargetOf(*call.account, request.ID, Overwritable);
    const Items feeds = TraitFeeds(*call.account, *target);
    reply.INV = MakeRef<InventoryList>();
    reply.INV->Init();
    auto result = MakeRef<AlchemyOverwritePickTraitResponse>();
    result->ENABLED_TRT = List<int>::Empty();
    for (const Ref<InventoryInfo>& feed : feeds) {
        reply.INV->Add(static_cast<EStorageKind>(feed->PLC), {feed});
        const int points = TraitPoints(feed->TRT);
        result->WTH_COSTS[std::to_string(feed->ID)] = {
            MakeRef(AlchemyOverwritePickTraitResponse::WealthAmount{kEther, points * kEtherPerTraitPoint}),
            MakeRef(AlchemyOverwritePickTraitResponse::WealthAmount{kSpoon, points}),
        };
        const Ref<ActiveSkill> skill = FindSkill(feed->TRT);
        if (skill && TakesEffect(*target, *skill) && !result->ENABLED_TRT.Contains(feed->TRT))
            result->ENABLED_TRT.Add(feed->TRT);
    }
    reply.API = result;
}

// The feed's trait replaces the target's, and the feed is gone.
void Overwrite(Call& call, const APIOverwriteExecute::Request& request, OverwriteExecuteResponse& reply) {
    Account& account = *call.account;
    const Ref<InventoryInfo> target = TargetOf(account, request.BASE, Overwritable);
    const Ref<InventoryInfo> feed = Pick({MakeRef(IdRecord{request.MAT})}, TraitFeeds(account, *target)).front();
    const int points = TraitPoints(feed->TRT);
    if (account.WealthOf(kSpoon) < points || !account.Pay(kEther, points * kEtherPerTraitPoint) ||
        !account.Pay(kSpoon, points))
        throw Refusal{"費用が足りません。"};
    target->TRT = feed->TRT;
    account.inventory.Remove(Items{feed});
    reply.WTH = account.WealthBlock();
    reply.API = MakeRef(AlchemyOverwriteExecuteResult{target->DeepCopy()});
}

const ActionTable kEnhancementActions{
    Serve<APIHomeForgeSummary, APIExploreFieldForgeSummary>(ShowForgeCandidates),
    Serve<APIHomeForgeInfo, APIExploreFieldForgeInfo>(ShowForge),
    Serve<APIHomeForgeEnforce, APIExploreFieldForgeEnforce>(Forge),
    Serve<APIHomeRespireSummary, APIExploreFieldRespireSummary>(ShowRespireCandidates),
    Serve<APIHomeRespireInfo, APIExploreFieldRespireInfo>(ShowRespire),
    Serve<APIHomeRespireFusion, APIExploreFieldRespireFusion>(Respire),
    Serve<APIHomeAlchemyOverwriteSummary, APIExploreFieldAlchemyOverwriteSummary>(ShowOverwriteCandidates),
    Serve<APIHomeAlchemyOverwritePicktrait, APIExploreFieldAlchemyOverwritePicktrait>(ShowTraitFeeds),
    Serve<APIHomeAlchemyOverwriteExecute, APIExploreFieldAlchemyOverwriteExecute>(Overwrite),
};

}  // namespace
}  // namespace sandbox
