// The party, and the kinds of item that it takes into battle.
#include "game/net/api/party_api.h"
#include "sandbox/server/action.h"

namespace sandbox {
namespace {

using Slots = List<Ref<PartyItemData>>;

// What the automatic slots 1, 2 and 3 take.
const List<ECategory> kAutomaticKinds{ECategory::eBOMB, ECategory::eRECOVERY, ECategory::eSUPPORT};

// eNONE for an item that may not be chosen.
ECategory CategoryOf(const PartyItemInfo& items, int df) {
    const auto kind = items.ENB.Find([df](const auto& offered) { return offered->DF == df; });
    return kind ? static_cast<ECategory>(kind->CATEG) : ECategory::eNONE;
}

// Within one list, no slot and no kind of item may stand twice.
template <class Accepts>
Slots Checked(const Slots& wanted, int slotCount, Accepts accepts) {
    Slots slots = Slots::Empty();
    for (const Ref<PartyItemData>& slot : wanted) {
        const auto clashes = [&](const auto& other) { return other->NO == slot->NO || other->DF == slot->DF; };
        if (!slot || slot->NO < 1 || slot->NO > slotCount || slots.Exists(clashes) || !accepts(*slot))
            throw Refusal{"そのアイテムは設定できません。"};
        slots.Add(slot);
    }
    return slots;
}

// The slots name kinds, so their counts follow the rucksack.
Ref<PartyItemInfo> CountedItems(const Account& account) {
    const Ref<PartyItemInfo> items = account.party.ITM;
    for (const Slots& slots : {items->MANU->LIST, items->AUTO})
        for (const Ref<PartyItemData>& slot : slots) slot->CNT = account.inventory.FindRck(slot->DF).Count();
    return items;
}

void ShowParty(Call& call, ResponseDataCommon& reply) {
    reply.PTY = MakeRef(call.account->party);
    reply.INV = call.account->InventoryBlock();
}

void ShowBattleItems(Call& call, PartyItemResponse& reply) {
    reply.INV = call.account->InventoryBlock();
    reply.API = CountedItems(*call.account);
}

void ChooseBattleItems(Call& call, const APIPartyItemChoose::Request& request, PartyItemChooseResponse& reply) {
    Account& account = *call.account;
    PartyItemInfo& items = *account.party.ITM;
    items.MANU->LIST = Checked(request.ITEM, items.MANU->LIM, [&](const PartyItemData& slot) {
        return CategoryOf(items, slot.DF) != ECategory::eNONE;
    });
    items.AUTO = Checked(request.AI, kAutomaticKinds.Count(), [&](const PartyItemData& slot) {
        return CategoryOf(items, slot.DF) == kAutomaticKinds[slot.NO - 1];
    });
    if (request.TUTO) account.FinishTutorial(request.TUTO->DF);
    reply.API = CountedItems(account);
}

const ActionTable kActions{
    Serve<APIHomePartyInfo, APIExploreFieldPartyInfo, APIHomePartyMemberInfo, APIExploreFieldPartyMemberInfo>(
        ShowParty),
    Serve<APIHomePartyItemInfo, APIExploreFieldPartyItemInfo>(ShowBattleItems),
    Serve<APIHomePartyItemChoose, APIExploreFieldPartyItemChoose>(ChooseBattleItems),
};

}  // namespace
}  // namespace sandbox
