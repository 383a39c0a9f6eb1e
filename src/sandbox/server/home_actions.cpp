// Entering the home hub, and the reads around it. No expeditions are on offer yet.
#include "game/assets/master/master_world.h"
#include "game/net/api/field_api.h"
#include "game/net/api/home_api.h"
#include "game/net/api/hunt_api.h"
#include "game/net/api/quest_api.h"
#include "game/net/api/title_api.h"
#include "sandbox/server/action.h"
#include "sandbox/server/catalog.h"

namespace sandbox {
namespace {

// The client replaces its inventory with this reply's, so it is the whole of it, capacities included.
void EnterHome(Call& call, HomeEnterResponse& reply) {
    const Account& account = *call.account;
    reply.PTY = MakeRef(account.party);
    reply.INV = account.InventoryBlock();
    reply.WTH = account.WealthBlock();
    reply.PNT = account.PresentBlock();
    reply.ALC = MakeRef(account.alchemy);
    reply.GT = MakeRef(UnlockGateList{NeverNull(account.gates)});
    reply.REG = MakeRef(UnlockAreaList{NeverNull(account.areas)});
    reply.API = MakeRef(HomeEnter{
        .PNT = MakeRef(HomeEnter::PresetnInfo{account.presents.Count()}),
        .EXP_COEF = call.catalog.limitBreakCost,
        .LV_LIMIT = call.catalog.limitBreaks,
        .BNRS = call.catalog.Banners(BannerCategory::HOME, call.address),
    });
}

void ShowTutorials(Call& call, ResponseDataCommon& reply) {
    const auto finished = [](int df) { return MakeRef(TutorialStatus{.DF = df, .FIN = 1}); };
    reply.TUTO = MakeRef(TutorialStatusList{call.account->finishedTutorials.Map(finished)});
}

void FinishTutorial(Call& call, const APIComTutoFinish::Request& request, TutorialFinishResponse& reply) {
    call.account->FinishTutorial(request.DF);
    reply.API = MakeRef<TutorialFinish>();
}

void ShowGates(Call& call, const APIHomeGateInfo::Request&, GateInfoResponse& reply) {
    reply.GT = MakeRef(UnlockGateList{NeverNull(call.account->gates)});
    reply.INV = call.account->InventoryBlock();  // the way out is barred while it is over capacity
    reply.API = MakeRef(GateOpenInfo{.GT = reply.GT});
}

void ShowWealth(Call& call, ResponseDataCommon& reply) {
    reply.WTH = call.account->WealthBlock();
}

void ShowBanners(Call& call, const APIComBannerInfo::Request& request, BannerInfoResponse& reply) {
    reply.API = MakeRef(BannerInfo{call.catalog.Banners(request.category, call.address)});
}

void ShowFairyAreas(Call& call, FairyAreaResponse& reply) {
    reply.API.Clear();
    for (const Ref<UnlockAreaInfo>& area : call.account->areas)
        reply.API.Add(MakeRef(FairyItemInfo{.FLD = area->DF, .ABL = 1}));
}

// An area that the player has unlocked if one has the item, else any that has it, else none.
void ShowWhereItemGrows(Call& call, const ResponseBase& request, FairyItemResponse& reply) {
    reply.API = MakeRef<FairyItemInfo>();
    for (const Ref<AreaDetail>& area : MasterData::AreaDetail->List) {
        if (!area->iItemIDList.Contains(request.DF)) continue;
        const bool unlocked = call.account->areas.Exists([&](const auto& open) { return open->DF == area->iAreaID; });
        if (unlocked || !reply.API->IsPickOK()) *reply.API = {.FLD = area->iAreaID, .ABL = unlocked ? 1 : 0};
    }
}

void ShowExpeditions(Call&, HuntStatusResponse& reply) {
    reply.API = MakeRef(HuntStatus{List<Ref<HuntInfo>>::Empty()});
}

const ActionTable kActions{
    Serve<APIHomeEnter>(EnterHome),
    Serve<APIComTutoSummary>(ShowTutorials),
    Serve<APIComTutoFinish>(FinishTutorial),
    Serve<APIHomeGateInfo>(ShowGates),
    Serve<APIComWealthInfo>(ShowWealth),
    Serve<APIComBannerInfo>(ShowBanners),
    Serve<APIComHuntStatus>(ShowExpeditions),
    Serve<APIComFairyArea>(ShowFairyAreas),
    Serve<APIComFairyItem>(ShowWhereItemGrows),
};

}  // namespace
}  // namespace sandbox
