// The party, and the kinds of item that it takes into battle.
#include "game/core/util/game_define.h"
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
        // Reads the slot only when it is called, and the null test below comes first, so a missing
        // slot is refused without being read.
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
    // The two lists share their slots with the account through Ref, so the counts written here
    // land in the account's own slots, although it is passed as const.
    for (const Slots& slots : {items->MANU->LIST, items->AUTO})
        for (const Ref<PartyItemData>& slot : slots) slot->CNT = account.inventory.FindRck(slot->DF).Count();
    return items;
}

void ShowParty(Call& call, ResponseDataCommon& reply) {
    reply.PTY = MakeRef(call.account->party);
    reply.INV = call.account->InventoryBlock();
}

// A formation fills slots 1 to the party's maximum, each at most once, always the leader's, with characters that the
// player owns and that are not away; on the field it may only reorder those who are already in it.
List<Ref<FormationInfo>> CheckedFormation(const PartyInfo& party, const List<Ref<FormationInfo>>& wanted, bool field) {
    constexpr const char* kRefused = "その編成にはできません。";
    List<Ref<FormationInfo>> form = List<Ref<FormationInfo>>::Empty();
    for (const Ref<FormationInfo>& entry : wanted) {
        if (!entry || entry->NO < 1 || entry->NO > GameDefine::iPARTY_MAX) throw Refusal{kRefused};
        const auto clashes = [&](const auto& other) { return other->NO == entry->NO || other->DF == entry->DF; };
        const Ref<PartyMember> member = party.GetMember(entry->DF);
        if (!member || form.Exists(clashes)) throw Refusal{kRefused};
        if (member->ROLE && member->ROLE->ROLETYPE == MemberRole::kOnExpedition) throw Refusal{kRefused};
        // The entry is built anew rather than kept, which brings IA down to 0 or 1: a request with
        // 7 is stored as 1, one with -1 as 0.
        form.Add(MakeRef(FormationInfo{entry->NO, entry->DF, entry->IA > 0 ? 1 : 0}));
    }
    // This also refuses an empty formation. The other slots may have gaps: 1 and 3 pass, 2 and 3
    // do not.
    if (!form.Exists([](const auto& entry) { return entry->NO == 1; })) throw Refusal{kRefused};
    if (field) {
        const auto inParty = [&](const List<Ref<FormationInfo>>& list, int df) {
            return list.Exists([df](const auto& entry) { return entry->DF == df; });
        };
        // No character stands twice in the form, so equal counts, with everyone wanted already in
        // the party, prove the two sets equal. If characters 1, 5 and 7 are in, the order 7, 1, 5
        // passes, and 1, 5, 9 does not.
        const bool same = form.Count() == party.FRM.Count() &&
                          !form.Exists([&](const auto& entry) { return !inParty(party.FRM, entry->DF); });
        if (!same) throw Refusal{kRefused};
    }
    return form;
}

// With the flag as a template parameter, home and field each get a function of their own that
// Serve can take, without a further argument.
template <bool kField>
void ChooseMembers(Call& call, const APIPartyMemberChoose::Request& request, ResponseDataCommon& reply) {
    PartyInfo& party = call.account->party;
    // A refusal is thrown before the assignment, so the old formation and all roles stay as they
    // were.
    party.FRM = CheckedFormation(party, request.PT, kField);
    for (const Ref<PartyMember>& member : party.MMB) {
        if (!member->ROLE) member->ROLE = MakeRef<MemberRole>();
        const bool in = party.FRM.Exists([&](const auto& entry) { return entry->DF == member->DF; });
        // Only a member who was in the party becomes free. One who is away on an expedition is
        // also outside the formation and must keep that role, or CheckedFormation would let it be
        // chosen.
        if (in)
            member->ROLE->ROLETYPE = MemberRole::kInParty;
        else if (member->ROLE->ROLETYPE == MemberRole::kInParty)
            member->ROLE->ROLETYPE = MemberRole::kFree;
    }
    reply.PTY = MakeRef(party);
}

void ShowBattleItems(Call& call, PartyItemResponse& reply) {
    reply.INV = call.account->InventoryBlock();
    reply.API = CountedItems(*call.account);
}

void ChooseBattleItems(Call& call, const APIPartyItemChoose::Request& request, PartyItemChooseResponse& reply) {
    Account& account = *call.account;
    PartyItemInfo& items = *account.party.ITM;
    // A manual slot takes any item on offer, in slots 1 to LIM, which starts at 3. The manual and
    // automatic lists are checked separately, so one item may stand in both.
    items.MANU->LIST = Checked(request.ITEM, items.MANU->LIM, [&](const PartyItemData& slot) {
        return CategoryOf(items, slot.DF) != ECategory::eNONE;
    });
    // The slot's number decides the kind: slot 1 takes bombs, slot 2 recovery, slot 3 support.
    // Checked tests the number's range before it calls this, which keeps the index between 0 and
    // 2.
    items.AUTO = Checked(request.AI, kAutomaticKinds.Count(), [&](const PartyItemData& slot) {
        return CategoryOf(items, slot.DF) == kAutomaticKinds[slot.NO - 1];
    });
    if (request.TUTO) account.FinishTutorial(request.TUTO->DF);
    reply.API = CountedItems(account);
}

const ActionTable kPartyActions{
    Serve<APIHomePartyInfo, APIExploreFieldPartyInfo, APIHomePartyMemberInfo, APIExploreFieldPartyMemberInfo>(
        ShowParty),
    Serve<APIHomePartyMemberChoose>(ChooseMembers<false>),
    Serve<APIExploreFieldPartyMemberChoose>(ChooseMembers<true>),
    Serve<APIHomePartyItemInfo, APIExploreFieldPartyItemInfo>(ShowBattleItems),
    Serve<APIHomePartyItemChoose, APIExploreFieldPartyItemChoose>(ChooseBattleItems),
};

}  // namespace
}  // namespace sandbox
