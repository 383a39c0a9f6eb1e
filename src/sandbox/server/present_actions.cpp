// The present box. Items go to the container, and a present that does not fit stays in the box whole.
#include "engine/base/date_time.h"
#include "game/net/api/home_api.h"
#include "sandbox/server/action.h"
#include "sandbox/server/advent.h"

namespace sandbox {
namespace {

constexpr int kOverLimit = 113;
constexpr int kOtherReason = 99999;
constexpr const char* kNoSuchPresent = "受け取るプレゼントの指定が正しくありません。";

void DropExpired(Account& account) {
    account.presents.RemoveAll([](const Ref<PresentInfo>& present) {
        const std::optional<DateTime> expiry = DateTime::Parse(present->EPR);
        return expiry && *expiry < DateTime::Now();
    });
}

bool Fits(const Account& account, const PresentInfo& present) {
    int items = 0;
    for (const Ref<PresentItemInfo>& line : present.ITEM) items += line->CNT;
    return items == 0 || items <= account.RoomIn(EStorageKind::eCONTAINER);
}

void Unwrap(Account& account, const PresentInfo& present, ResponseDataCommon& reply) {
    for (const Ref<PresentItemInfo>& line : present.ITEM) {
        for (int i = 0; i < line->CNT; ++i) {
            const Ref<InventoryInfo> item = account.MakeItem(line->DF, line->QTY, line->TRT);
            item->NEW = 1;
            account.Put(item, EStorageKind::eCONTAINER);
            reply.INV_ADD->CON.Add(item);
        }
    }
    for (const Ref<PresentWealthInfo>& line : present.WTH) {
        account.Earn(line->DF, line->CNT);
        reply.WTH->WTH_ADD.Add(line);
    }
}

// A closed season of an advent ranking sends its rewards before the box is shown.
void ShowPresents(Call& call, ResponseDataCommon& reply) {
    DropExpired(*call.account);
    SendAdventRewards(call);
    reply.PNT = call.account->PresentBlock();
}

void ReceivePresents(Call& call, const APIHomePresentReceive::Request& request, PresentReceiveResponse& reply) {
    Account& account = *call.account;
    // A list with a hole in it is no request of the game's, which sends the ids of the rows chosen.
    if (request.LIST.Exists([](const Ref<IdRecord>& wanted) { return !wanted; }))
        throw Refusal{kNoSuchPresent, Refusal::kMalformed};
    DropExpired(account);
    reply.INV_ADD = MakeRef<InventoryList>();
    reply.WTH = MakeRef<WealthList>();
    reply.API = MakeRef<PresentReceive>();
    for (const Ref<IdRecord>& wanted : request.LIST) {
        const int64_t id = wanted->ID;
        const Ref<PresentInfo> present = account.presents.Find([id](const auto& held) { return held->ID == id; });
        if (present && Fits(account, *present)) {
            Unwrap(account, *present, reply);
            account.presents.Remove(present);
        } else {
            reply.API->PRD.Add(MakeRef(PresentReceiveData{id, present ? kOverLimit : kOtherReason}));
        }
    }
    reply.WTH->LIST = account.wealth;
    reply.PNT = account.PresentBlock();
}

const ActionTable kPresentActions{
    Serve<APIHomePresentSummary>(ShowPresents),
    Serve<APIHomePresentReceive>(ReceivePresents),
};

}  // namespace
}  // namespace sandbox
