// Co-op synthesis in a room of the field. A member, the host too, puts an item into a slot of the host's synthesis;
// it stays the member's until the host makes the synthesis, and a later item for the same slot takes its place. The
// host then names each slot's member and item as its screen shows them: every item named must be one that its member
// put in for that slot and still carries in the same room. All of them are used up, each from its own member, the host
// pays a spoon and alone gets the result, whose item must be one that the third keyword can make and whose quality must
// be what the slots give.
#include <algorithm>
#include <array>
#include <set>

#include "game/alchemy/alter_keyword_define.h"
#include "game/net/api/alchemy_api.h"
#include "sandbox/server/action.h"
#include "sandbox/server/social.h"
#include "sandbox/server/store.h"

namespace sandbox {
namespace {

using Items = InventoryList::Items;

constexpr int kSpoon = static_cast<int>(EWealthKind::eSPOON);
constexpr int kSlots = 5;
constexpr int kCost = 1;

const FieldVisit& RequireRoom(const Account& account) {
    if (!account.field || account.field->RID == 0) throw Refusal{"部屋に入っていません。"};
    return *account.field;
}

Ref<InventoryInfo> Carried(const Account& account, int64_t id) {
    Items stock = account.inventory.RCK;
    stock.AddRange(account.inventory.CON);
    const int index = stock.FindIndex([&](const auto& item) { return item && item->ID == id; });
    return index < 0 ? nullptr : stock[index];
}

void ForgetPledge(Account& account, int64_t host, int slot) {
    account.freeAlterPledges = NeverNull(account.freeAlterPledges);
    account.freeAlterPledges.RemoveAll(
        [&](const auto& pledge) { return pledge->HOST == host && pledge->SLOT == slot; });
}

void Put(Call& call, const APIExploreFieldAlchemyFreePut::Request& request, ResponseDataCommon& reply) {
    Account& account = *call.account;
    RequireRoom(account);
    if (request.SLOT < 0 || request.SLOT >= kSlots) throw Refusal{"その枠はありません。"};
    if (!Carried(account, request.ID)) throw Refusal{"指定されたアイテムは選択できません。"};
    ForgetPledge(account, request.HOST, request.SLOT);
    account.freeAlterPledges.Add(
        MakeRef(FreeAlterPledge{.HOST = request.HOST, .SLOT = request.SLOT, .ID = request.ID}));
    reply.INV = account.InventoryBlock();
}

// A member's item for one slot, as the host names it.
struct Given {
    Ref<Account> owner;
    Ref<InventoryInfo> item;
};

void Execute(Call& call, const APIExploreFieldAlchemyFreeExecute::Request& request, ResponseDataCommon& reply) {
    Account& host = *call.account;
    const FieldVisit& room = RequireRoom(host);
    const int64_t hostID = host.user.ID;
    if (!AlterKeywordDefine::IsValid(request.K1, request.K2, request.K3) ||
        !AlterKeywordDefine::CanMake(request.K3, request.DF))
        throw Refusal{"その錬金はできません。"};

    std::array<int, kSlots> qualities;
    qualities.fill(AlterKeywordDefine::ciEMPTY_SLOT_QUALITY);
    std::set<int> slots;
    std::vector<Given> given;
    // Each member's account is loaded once, so that two of its items leave the same copy.
    std::vector<Ref<Account>> members;
    const auto memberOf = [&](int64_t user) -> Ref<Account> {
        if (user == hostID) return call.account;
        for (const Ref<Account>& member : members)
            if (member->user.ID == user) return member;
        const Ref<Account> loaded = call.store.LoadAccount(user);
        if (loaded) members.push_back(loaded);
        return loaded;
    };
    for (const Ref<FreeAlterSlot>& slot : NeverNull(request.MAT)) {
        if (!slot || slot->SLOT < 0 || slot->SLOT >= kSlots || !slots.insert(slot->SLOT).second)
            throw Refusal{"その枠はありません。"};
        // Claimed, and still being chosen.
        qualities[static_cast<size_t>(slot->SLOT)] = 0;
        if (slot->ID == 0) continue;
        const Ref<Account> owner = memberOf(slot->USR);
        const bool pledged = owner && NeverNull(owner->freeAlterPledges).Exists([&](const auto& pledge) {
            return pledge->HOST == hostID && pledge->SLOT == slot->SLOT && pledge->ID == slot->ID;
        });
        const Ref<InventoryInfo> item = pledged ? Carried(*owner, slot->ID) : nullptr;
        if (!item || !owner->field || owner->field->PHO != room.PHO) throw Refusal{"素材がそろっていません。"};
        qualities[static_cast<size_t>(slot->SLOT)] = item->QTY;
        given.push_back({owner, item});
    }
    if (given.empty()) throw Refusal{"素材がそろっていません。"};
    if (request.QTY != AlterKeywordDefine::ResultQuality(qualities)) throw Refusal{"素材がそろっていません。"};
    if (!host.Pay(kSpoon, kCost)) throw Refusal{"スプーンが不足しています。"};

    for (const Given& each : given) each.owner->inventory.Remove(Items{each.item});
    for (const Ref<Account>& account : members) {
        NotePlayedTogether(host, *account);
        account->freeAlterPledges = NeverNull(account->freeAlterPledges);
        account->freeAlterPledges.RemoveAll([&](const auto& pledge) { return pledge->HOST == hostID; });
        call.store.SaveAccount(*account);
    }
    host.freeAlterPledges = NeverNull(host.freeAlterPledges);
    host.freeAlterPledges.RemoveAll([&](const auto& pledge) { return pledge->HOST == hostID; });

    reply.INV_ADD = MakeRef<InventoryList>();
    host.Obtain(host.MakeItem(request.DF, request.QTY), *reply.INV_ADD);
    reply.WTH = host.WealthBlock();
}

const ActionTable kFreeAlterActions{
    Serve<APIExploreFieldAlchemyFreePut>(Put),
    Serve<APIExploreFieldAlchemyFreeExecute>(Execute),
};

}  // namespace
}  // namespace sandbox
