// The avatar's look and name. The title asks before it has the master tables, so no reply here carries the party.
#include "game/assets/master/master_item.h"
#include "game/net/api/home_api.h"
#include "sandbox/server/action.h"
#include "sandbox/server/catalog.h"

namespace sandbox {
namespace {

// Each part is looked up in its own list, so any mix of offered parts passes. The name is not
// covered here; ChooseLook checks it separately.
bool IsOnOffer(const AppearanceInfo& look, const SalonInfo::AppearanceDatabase& parts) {
    return parts.GEN.Contains(look.GEN) && parts.HAI.Contains(look.HAI) && parts.HAI_C.Contains(look.HAI_C) &&
           parts.SKI.Contains(look.SKI) && parts.FAC.Contains(look.FAC) && parts.EYE.Contains(look.EYE);
}

// Moves what the gender cannot wear to the container, and gives those items.
InventoryList::Items TakeOffUnsuitable(Account& account, EquipData& set, eRaceKind gender) {
    InventoryList::Items removed;
    // The ids are changed in this list and reach the set only through SetArray at the end.
    List<int64_t> slots = set.GetArray();
    for (int64_t& id : slots) {
        const Ref<InventoryInfo> item = account.inventory.Find(id, false);
        // A slot whose id finds no item is left as it is, as is one whose item the gender may
        // wear.
        if (!item || MasterData::Item->Load(item->DF)->IsEnableOK(gender)) continue;
        id = 0;
        item->EC = 0;
        account.Put(item, EStorageKind::eCONTAINER);
        removed.Add(item);
    }
    set.SetArray(slots);
    return removed;
}

void ShowLook(Call& call, SalonInfoResponse& reply) {
    reply.API = MakeRef(SalonInfo{call.account->Avatar()->MK, call.catalog.looks});
}

// Every refusal comes before the first change to the account, so a rejected look leaves name,
// gender and equipment as they were.
void ChooseLook(Call& call, const APIHomeSalonChoose::Request& request, SalonChooseResponse& reply) {
    if (request.DF != Account::kAvatar || !request.MAKE || !IsOnOffer(*request.MAKE, *call.catalog.looks))
        throw Refusal{"その見た目は選べません。"};
    RequireValidName(request.MAKE->NAME);

    Account& account = *call.account;
    const Ref<PartyMember> avatar = account.Avatar();
    avatar->MK = request.MAKE;
    avatar->GEN = request.MAKE->GEN;
    // The name lives in the look, the avatar and the user record; all three must agree, since
    // friend rows and profiles read the one in the user record.
    avatar->NA = account.user.NA = request.MAKE->NAME;

    InventoryList moved;
    // Both sets are checked against the gender just stored, so this has to follow the assignment
    // of GEN.
    for (const Ref<EquipData>& set : {avatar->EQU, avatar->CD_EQU})
        moved.CON.AddRange(TakeOffUnsuitable(account, *set, static_cast<eRaceKind>(avatar->GEN)));
    if (!moved.CON.empty()) reply.INV = MakeRef(moved);
    // Built last, so that the detail is taken after unsuitable items have left their slots.
    reply.API = MakeRef(SalonChoose{account.DetailOf(Account::kAvatar)});
}

const ActionTable kSalonActions{
    Serve<APIHomeSalonInfo>(ShowLook),
    Serve<APIHomeSalonChoose>(ChooseLook),
};

}  // namespace
}  // namespace sandbox
