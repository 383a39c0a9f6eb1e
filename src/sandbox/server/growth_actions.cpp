// Character training: the growth view and the limit break, paid with the character's own badges.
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

const ActionTable kActions{
    Serve<APIHomeGrowInfo>(ShowGrowth),
    Serve<APIHomeGrowCharaShow>(ShowChara),
    Serve<APIHomeGrowExceedInfo>(ShowExceedPrice),
    Serve<APIHomeGrowExceedApply>(ApplyExceed),
    Serve<APIHomeGrowPotionInfo>(ShowPotions),
    Serve<APIHomeGrowPotionApply>(ApplyPotions),
};

}  // namespace
}  // namespace sandbox
