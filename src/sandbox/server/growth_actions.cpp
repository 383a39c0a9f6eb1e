// Character training: the growth view, the limit break paid with the character's own badges, potions and dishes.
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/net/api/growth_api.h"
#include "sandbox/server/action.h"
#include "sandbox/server/catalog.h"

namespace sandbox {
namespace {

constexpr int kLevelsPerGrade = 10;
constexpr int kMostPotions = 20;

bool IsPotion(const InventoryInfo& item) {
    return static_cast<ECategory>(item.CATEG) == ECategory::eGROW_CHARA;
}

// What a potion gives: the value of the first skill of its set at its quality.
int ExperienceOf(const InventoryInfo& item) {
    const Ref<MasterItem> row = MasterData::Item->Find(item.DF);
    const auto skills = row ? row->GetSkill(item.QTY) : nullptr;
    return skills && !skills->SKILL.empty() ? skills->SKILL[0]->VAL : 0;
}

// The level of that much experience, by the member's table, never past its cap.
int LevelAt(const PartyMember& member, int experience) {
    int level = member.LV;
    for (const Ref<EXPTable>& row : member.EXP_LV)
        if (row->MIN <= experience) level = std::max(level, row->LV);
    return std::min(level, member.LVCAP);
}

// The experience at which the cap's level begins, or the most the table names.
int MostExperience(const PartyMember& member) {
    int64_t most = member.EXP;
    for (const Ref<EXPTable>& row : member.EXP_LV)
        if (row->LV <= member.LVCAP) most = std::max(most, row->LV == member.LVCAP ? row->MIN : row->MAX - 1);
    return static_cast<int>(most);
}

PartyMember& MemberOf(const Account& account, int df) {
    const Ref<PartyMember> member = account.party.GetMember(df);
    if (!member) throw Refusal{"そのキャラクターはいません。"};
    return *member;
}

GrowCharaData GrowthOf(const Call& call, int df) {
    MemberOf(*call.account, df);
    const Ref<MasterChara> row = MasterData::Chara->Load(df);
    return {
        .CH = call.account->DetailOf(df),
        .INFO = MakeRef(GrowCharaData::Info{MakeRef(ResponseBase{row ? row->EXC : 0})}),
        .EXP_COEF = call.catalog.limitBreakCost,
        .LV_LIMIT = call.catalog.limitBreaks,
    };
}

void ShowGrowth(Call& call, ResponseDataCommon& reply) {
    reply.WTH = call.account->WealthBlock();
}

void ShowChara(Call& call, const ResponseBase& request, GrowCharaShowResponse& reply) {
    reply.INV = call.account->InventoryBlock();
    reply.WTH = call.account->WealthBlock();
    reply.API = MakeRef(GrowthOf(call, request.DF));
}

void ShowExceedPrice(Call& call, const ResponseBase& request, ExceedInfoResponse& reply) {
    MemberOf(*call.account, request.DF);
    reply.API = MakeRef(ExceedPrice{call.catalog.limitBreakCost, call.catalog.limitBreaks});
}

// One grade more, for the increase of the cost curve at the present grade, and ten more levels to reach.
void ApplyExceed(Call& call, const ResponseBase& request, ExceedResultResponse& reply) {
    Account& account = *call.account;
    PartyMember& member = MemberOf(account, request.DF);
    const Ref<MasterChara> row = MasterData::Chara->Load(member.DF);
    if (!row || member.GRD >= call.catalog.limitBreaks->MAX_LV) throw Refusal{"これ以上は限界突破できません。"};
    if (!account.Pay(row->EXC, call.catalog.limitBreakCost->GetIncrease(member.GRD)))
        throw Refusal{"限界突破の素材が足りません。"};
    member.GRD += 1;
    member.LVCAP += kLevelsPerGrade;
    reply.PTY = MakeRef(account.party);
    reply.WTH = account.WealthBlock();
    ExceedResult result;
    static_cast<GrowCharaData&>(result) = GrowthOf(call, member.DF);
    result.SUC = 1;
    reply.API = MakeRef(result);
}

// The inventory block holds only the potions, the rucksack's and the container's.
void ShowPotions(Call& call, const ResponseBase& request, GrowPotionResponse& reply) {
    const PartyMember& member = MemberOf(*call.account, request.DF);
    const InventoryList& held = call.account->inventory;
    reply.INV = MakeRef<InventoryList>();
    reply.INV->Init();
    reply.INV->RCK = held.RCK.FindAll([](const auto& item) { return IsPotion(*item); });
    reply.INV->CON = held.CON.FindAll([](const auto& item) { return IsPotion(*item); });
    reply.API = MakeRef(
        GrowPotion{MakeRef(GrowPotion::Info{MakeRef(GrowPotion::Status{member.LV, member.EXP, member.LVCAP})})});
}

// The potions are used up, and what they give lifts the level up to the cap; beyond it nothing is kept.
void ApplyPotions(Call& call, const APIHomeGrowPotionApply::Request& request, PotionResultResponse& reply) {
    Account& account = *call.account;
    PartyMember& member = MemberOf(account, request.DF);
    if (request.USE.empty() || request.USE.Count() > kMostPotions) throw Refusal{"そのポーションは使えません。"};
    if (member.LV >= member.LVCAP) throw Refusal{"レベルが上限に達しています。"};
    InventoryList::Items used = InventoryList::Items::Empty();
    int gained = 0;
    for (const Ref<IdRecord>& id : request.USE) {
        const Ref<InventoryInfo> item = account.inventory.Find(id ? id->ID : 0, true);
        const auto twice = [&](const auto& other) { return other->ID == item->ID; };
        if (!item || !IsPotion(*item) || used.Exists(twice)) throw Refusal{"そのポーションは使えません。"};
        used.Add(item);
        gained += ExperienceOf(*item);
    }
    account.inventory.Remove(used);

    const auto status = [&member] { return MakeRef(PotionResult::Param{{member.LV, member.EXP, member.LVCAP}}); };
    const Ref<PotionResult::Param> before = status();
    member.EXP = std::min(member.EXP + gained, MostExperience(member));
    member.LV = LevelAt(member, member.EXP);
    reply.PTY = MakeRef(account.party);
    reply.API = MakeRef(PotionResult{
        .INFO = MakeRef(PotionResult::Data{.EXP = gained, .BF = before, .AF = status()}),
        .CH = account.DetailOf(member.DF),
    });
}

// The courses a character may eat at its grade: up to the last of that grade, or all when none belongs to it.
int CourseLimit(const MasterChara& row, int grade) {
    int last = -1;
    for (int i = 0; i < row.FDM.Count(); ++i)
        if (row.FDM[i]->GRD == grade) last = i;
    return last >= 0 ? last + 1 : row.FDM.Count();
}

// The next course, with its dishes; number 0 when none is open at the character's grade.
Ref<FoodInfo::Food> OpenCourse(const Account& account, const PartyMember& member) {
    const auto food = MakeRef(FoodInfo::Food{0, List<Ref<FoodInfo::RequestInfo>>::Empty()});
    const Ref<MasterChara> row = MasterData::Chara->Load(member.DF);
    if (!row || member.FDM >= row->FDM.Count() || member.FDM >= CourseLimit(*row, member.GRD)) return food;
    const Ref<MasterChara::Fdm>& course = row->FDM[member.FDM];
    food->NO = course->NO;
    for (const auto& dish : course->FD) {
        const Ref<MasterItem> product = MasterData::Item->Load(dish->DF);
        const bool recipe = product && !product->RSP.empty() && product->ALT;
        const bool known =
            recipe && (account.alchemy.LV >= product->ALT->LV || account.alchemy.IsUnlockRecipe(dish->DF));
        food->RQ.Add(MakeRef(FoodInfo::RequestInfo{dish->DF, dish->QTY, known ? 1 : 0}));
    }
    return food;
}

// The inventory block holds the dishes that the open course asks for.
void ShowFood(Call& call, const ResponseBase& request, FoodInfoResponse& reply) {
    const PartyMember& member = MemberOf(*call.account, request.DF);
    const Ref<FoodInfo::Food> course = OpenCourse(*call.account, member);
    const auto asked = [&](const auto& item) {
        return course->RQ.Exists([&](const auto& dish) { return dish->DF == item->DF; });
    };
    const InventoryList& held = call.account->inventory;
    reply.INV = MakeRef<InventoryList>();
    reply.INV->Init();
    reply.INV->RCK = held.RCK.FindAll(asked);
    reply.INV->CON = held.CON.FindAll(asked);
    reply.API = MakeRef(FoodInfo{course});
}

// One dish of the course for each item, each item good enough for its dish; they are eaten and the course counts.
void ApplyFood(Call& call, const APIHomeGrowFoodApply::Request& request, FoodResultResponse& reply) {
    Account& account = *call.account;
    PartyMember& member = MemberOf(account, request.DF);
    const Ref<FoodInfo::Food> course = OpenCourse(account, member);
    if (course->NO == 0) throw Refusal{"ランクがたりません"};
    InventoryList::Items stock = account.inventory.RCK;
    stock.AddRange(account.inventory.CON);
    const InventoryList::Items eaten = Pick(request.FOOD, stock);
    InventoryList::Items left = eaten;
    for (const Ref<FoodInfo::RequestInfo>& dish : course->RQ) {
        const int index =
            left.FindIndex([&](const auto& item) { return item->DF == dish->DF && item->QTY >= dish->QTY; });
        if (index < 0) throw Refusal{"ご飯が足りません"};
        left.RemoveAt(index);
    }
    if (!left.empty()) throw Refusal{"そのアイテムは食べられません。"};
    account.inventory.Remove(eaten);
    member.FDM += 1;
    reply.PTY = MakeRef(account.party);
    FoodResult result;
    result.FDM = OpenCourse(account, member);
    result.INFO = MakeRef(FoodResult::Result{1});
    result.CH = account.DetailOf(member.DF);
    reply.API = MakeRef(result);
}

const ActionTable kGrowthActions{
    Serve<APIHomeGrowInfo>(ShowGrowth),
    Serve<APIHomeGrowCharaShow>(ShowChara),
    Serve<APIHomeGrowExceedInfo>(ShowExceedPrice),
    Serve<APIHomeGrowExceedApply>(ApplyExceed),
    Serve<APIHomeGrowPotionInfo>(ShowPotions),
    Serve<APIHomeGrowPotionApply>(ApplyPotions),
    Serve<APIHomeGrowFoodInfo>(ShowFood),
    Serve<APIHomeGrowFoodApply>(ApplyFood),
};

}  // namespace
}  // namespace sandbox
