// Character training: the growth view and the limit break, paid with the character's own badges.
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/net/api/growth_api.h"
#include "sandbox/server/action.h"
#include "sandbox/server/catalog.h"

namespace sandbox {
namespace {

constexpr int kLevelsPerGrade = 10;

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

const ActionTable kActions{
    Serve<APIHomeGrowInfo>(ShowGrowth),
    Serve<APIHomeGrowCharaShow>(ShowChara),
    Serve<APIHomeGrowExceedInfo>(ShowExceedPrice),
    Serve<APIHomeGrowExceedApply>(ApplyExceed),
};

}  // namespace
}  // namespace sandbox
