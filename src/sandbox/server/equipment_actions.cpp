// A character's equipment: the main set, the set worn for looks, sub-equipment, the recommended set and the favourite
// sets. An item is worn in one place at most: put somewhere new, it leaves the old place, and what no set holds any
// more goes back to the rucksack.
#include <algorithm>

#include "engine/base/unicode.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_item.h"
#include "game/net/api/party_api.h"
#include "sandbox/server/action.h"

namespace sandbox {
namespace {

using Items = InventoryList::Items;

// Slot numbers are the numeric values of EEquipPart and also index EquipData::GetArray(): CheckSet
// and RecommendMain cast one to the other, and elsewhere index 0 is read as the weapon and index 1
// as the shield. Reordering the enum would break all of these.
constexpr int kSlots = static_cast<int>(EEquipPart::eNUM);
constexpr int kFavouriteSets = 5;
constexpr int kLongestSetName = 12;

// Every part without a case of its own counts as an accessory, so several slots share one
// category. That is why one item could match two slots and has to be kept from filling both.
ECategory CategoryOf(EEquipPart part) {
    switch (part) {
        case EEquipPart::eWEAPON: return ECategory::eWEAPON;
        case EEquipPart::eSHILED: return ECategory::eSHIELD;
        case EEquipPart::eHELM: return ECategory::eHELM;
        case EEquipPart::eARMOR: return ECategory::eARMOR;
        default: return ECategory::eACCESSORY;
    }
}

// Decides what a sub slot accepts. Any equipment category will do there, since sub slots are not
// tied to a body part as the main slots are.
bool IsEquipment(int category) {
    return List{ECategory::eWEAPON, ECategory::eSHIELD, ECategory::eHELM, ECategory::eARMOR, ECategory::eACCESSORY}
        .Contains(static_cast<ECategory>(category));
}

// Refuses an unknown character and fills in a missing main or visual set, so code that got its
// member here can use EQU and CD_EQU without a null test. Some handlers call it for this effect
// alone and drop the result.
Ref<PartyMember> MemberOf(const Account& account, int df) {
    const Ref<PartyMember> member = account.party.GetMember(df);
    if (!member) throw Refusal{"そのキャラクターはいません。"};
    if (!member->EQU) member->EQU = MakeRef<EquipData>();
    if (!member->CD_EQU) member->CD_EQU = MakeRef<EquipData>();
    return member;
}

// Callers test the result for null. An item without a master row cannot be put in a main or visual
// slot, is left out of recommendations and scores 0.
Ref<MasterItem> RowOf(const InventoryInfo& item) {
    return MasterData::Item->Load(item.DF);
}

// The race limit applies to every category, the weapon kind only to weapons. Level is not looked
// at here, so ShowCandidates can list an item that ChooseSet then refuses through CheckLevel.
bool MayWear(const PartyMember& member, const MasterItem& row) {
    const auto race = static_cast<eRaceKind>(member.MK ? member.MK->GEN : member.GEN);
    if (!row.IsEnableOK(race)) return false;
    if (row.CATEG != ECategory::eWEAPON) return true;
    const Ref<MasterChara> chara = MasterData::Chara->Load(member.DF);
    // A character without a master row, or with an empty weapon list, is not limited in weapon
    // kind. An eNONE entry in the list has the same effect.
    if (!chara || chara->WEAPON.empty()) return true;
    return chara->WEAPON.Exists(
        [&](const auto& kind) { return kind->GEN == ESubCategory::eNONE || kind->GEN == row.GEN; });
}

// A member below an item's required level may not wear it, in the main set or a sub slot; looks are free.
bool IsLevelEnough(const PartyMember& member, const MasterItem& row) {
    return member.LV >= row.EQU_BRD;
}

// Free, or this character's own.
bool IsAvailableTo(const InventoryInfo& item, int df) {
    return item.EC == 0 || item.EC == df;
}

// An item outside the container that no one else wears.
Ref<InventoryInfo> Usable(const Account& account, int df, int64_t id) {
    // Gives a non-null item or throws, so callers may dereference the result at once, as CheckSet
    // does.
    const Ref<InventoryInfo> item = account.inventory.Find(id, false);
    if (!item) throw Refusal{"そのアイテムは装備できません。"};
    if (!IsAvailableTo(*item, df)) throw Refusal{"ほかのキャラクターが装備しているアイテムです。"};
    return item;
}

// Works for any set: the main one, the looks, or the half-built one in RecommendMain. Gives null
// when the id in slot 0 leads to no item, so an empty weapon slot and an unknown id look alike to
// callers.
Ref<MasterItem> WeaponRow(const Account& account, const EquipData& set) {
    const Ref<InventoryInfo> weapon = account.inventory.Find(set.GetArray()[0], false);
    return weapon ? RowOf(*weapon) : nullptr;
}

// Tests ownership, category, race and weapon kind slot by slot and changes nothing. Level and the
// two-handed rule are left to the caller, because they differ between the main set and the looks.
void CheckSet(const Account& account, const PartyMember& member, const EquipData& set) {
    const List<int64_t> ids = set.GetArray();
    for (int slot = 0; slot < kSlots; ++slot) {
        const int64_t id = ids[slot];
        if (id == 0) continue;
        // IndexOf gives the first place of an id. With the same id in slots 4 and 5, slot 4
        // passes, but at slot 5 the answer is 4 and the set is refused. Empty slots were skipped
        // above, as their zeros would repeat.
        if (ids.IndexOf(id) != slot) throw Refusal{"同じアイテムを二か所に装備することはできません。"};
        const Ref<MasterItem> row = RowOf(*Usable(account, member.DF, id));
        if (!row || row->CATEG != CategoryOf(static_cast<EEquipPart>(slot)) || !MayWear(member, *row))
            throw Refusal{"そのアイテムはここに装備できません。"};
    }
}

// Passes over ids that are 0 or lead to no item or row, so it does not replace CheckSet or Usable.
// ChooseSet and ChooseSub run those on the ids first.
void CheckLevel(const Account& account, const PartyMember& member, const List<int64_t>& ids) {
    for (const int64_t id : ids) {
        const Ref<InventoryInfo> item = id == 0 ? nullptr : account.inventory.Find(id, false);
        const Ref<MasterItem> row = item ? RowOf(*item) : nullptr;
        if (row && !IsLevelEnough(member, *row)) throw Refusal{"レベルが足りないため装備できません。"};
    }
}

// Reads the weapon from the member's main set, not from a request. A new main set must therefore
// be stored in the member before this is asked about it.
bool IsTwoHanded(const Account& account, const PartyMember& member) {
    const Ref<MasterItem> weapon = WeaponRow(account, *member.EQU);
    return weapon && weapon->Is2HandWeapon();
}

// Whether the visual weapon and shield suit the main weapon: the same kind of weapon, never the same item, and no
// shield beside a two-handed one.
bool FitsVisualWeapon(const Account& account, const PartyMember& member) {
    const int64_t weapon = member.EQU->GetArray()[0];
    const int64_t visual = member.CD_EQU->GetArray()[0];
    // An empty visual weapon slot suits any main weapon, including none.
    if (visual == 0) return true;
    if (visual == weapon) return false;
    const Ref<MasterItem> weaponRow = WeaponRow(account, *member.EQU);
    const Ref<MasterItem> visualRow = WeaponRow(account, *member.CD_EQU);
    // With no main weapon the visual one is compared with eWEAPON_START instead, so a visual
    // weapon of any other kind does not fit bare hands.
    return visualRow && visualRow->GEN == (weaponRow ? weaponRow->GEN : ESubCategory::eWEAPON_START);
}

// After the main set changed, the looks give up what no longer suits it.
void FitVisualSet(const Account& account, PartyMember& member) {
    // The two tests are independent: a weapon of the wrong kind costs the looks only their weapon,
    // while a two-handed main weapon clears the visual shield whether or not the visual weapon
    // stayed.
    if (!FitsVisualWeapon(account, member)) member.CD_EQU->Set(EEquipPart::eWEAPON, 0);
    if (IsTwoHanded(account, member)) member.CD_EQU->Set(EEquipPart::eSHILED, 0);
}

List<Ref<SubEquipSlot>> SubSlotsOf(const Account& account, int df) {
    return account.subEquip.FindAll([df](const Ref<SubEquipSlot>& slot) { return slot->DF == df; });
}

// Deletes the whole slot entry rather than setting its ID to 0, so a sub slot in the list always
// stood for an item when it was added. Entries of other characters stay.
void TakeOutOfSub(Account& account, int df, int64_t id) {
    account.subEquip.RemoveAll([&](const Ref<SubEquipSlot>& slot) { return slot->DF == df && slot->ID == id; });
}

// Takes each item of `set` out of the character's other places.
void TakeOut(Account& account, PartyMember& member, const EquipData& set, const Ref<EquipData>& other) {
    for (const int64_t id : set.GetArray()) {
        if (id == 0) continue;
        TakeOutOfSub(account, member.DF, id);
        // The other set keeps its length and only the matching id becomes 0. With id 7, an array
        // 5, 7, 0 turns into 5, 0, 0, so the remaining items keep their slots.
        List<int64_t> ids = other->GetArray();
        std::ranges::replace(ids, id, int64_t{0});
        other->SetArray(ids);
    }
}

// Moves every item of the character to where its sets put it, and gives what moved for the reply.
Ref<InventoryList> Settle(Account& account, const PartyMember& member) {
    const int df = member.DF;
    // The sets are the source and the storages follow from them, so all changes to EQU, CD_EQU and
    // the sub slots have to be finished before this runs.
    const List<int64_t> main = member.EQU->GetArray();
    const List<int64_t> visual = member.CD_EQU->GetArray();
    const List<int64_t> sub = SubSlotsOf(account, df).Map([](const Ref<SubEquipSlot>& slot) { return slot->ID; });

    const auto moved = MakeRef<InventoryList>();
    const auto place = [&](const Ref<InventoryInfo>& item, EStorageKind storage, int wearer) {
        // Both storage and wearer must match for an item to be left alone. An item going from the
        // main set to the looks keeps its wearer but changes storage, so it is still moved and
        // reported; one that stays put is absent from the reply.
        if (item->PLC == static_cast<int>(storage) && item->EC == wearer) return;
        item->EC = wearer;
        account.Put(item, storage);
        // Sub-equipment is stored under its own kind, but the reply lists it together with the
        // main equipment.
        moved->Add(storage == EStorageKind::eSUBEQUIP ? EStorageKind::eEQUIP : storage, {item});
    };
    for (const Ref<InventoryInfo>& item : account.inventory.All()) {
        // The order of the tests settles where an id goes if more than one set names it: main set
        // first, then sub slots, then looks. The last branch catches items still marked as this
        // character's that no set names and frees them; items of other characters match nothing
        // and stay.
        if (main.Contains(item->ID))
            place(item, EStorageKind::eEQUIP, df);
        else if (sub.Contains(item->ID))
            place(item, EStorageKind::eSUBEQUIP, df);
        else if (visual.Contains(item->ID))
            place(item, EStorageKind::eVIS_EQUIP, df);
        else if (item->EC == df)
            place(item, EStorageKind::eRUCK, 0);
    }
    return moved;
}

// The last step of each handler that changes what is worn. Settle comes first because it alters
// the items' storage and wearer, and the reply should carry the state after that.
void Answer(Account& account, const PartyMember& member, ResponseDataCommon& reply) {
    reply.INV = Settle(account, member);
    reply.PTY = MakeRef(account.party);
}

// The candidates, each in the list where it lies.
Ref<InventoryList> Offer(const Account& account, const std::function<bool(const InventoryInfo&)>& wanted) {
    const auto offer = MakeRef<InventoryList>();
    // Only these three lists are searched, and each match is returned in the list of the same
    // name, which tells the client where the item is now.
    offer->RCK = account.inventory.RCK.FindAll([&](const auto& item) { return wanted(*item); });
    offer->EQU = account.inventory.EQU.FindAll([&](const auto& item) { return wanted(*item); });
    offer->CD_EQU = account.inventory.CD_EQU.FindAll([&](const auto& item) { return wanted(*item); });
    return offer;
}

void ShowMember(Call& call, const ResponseBase& request, PartyMemberShowResponse& reply) {
    MemberOf(*call.account, request.DF);
    reply.API = MakeRef(PartyMemberShow{call.account->DetailOf(request.DF)});
    reply.INV = call.account->InventoryBlock();
}

void ShowCandidates(Call& call, const APIPartyEquipInfo::Request& request, ResponseDataCommon& reply) {
    const Ref<PartyMember> member = MemberOf(*call.account, request.DF);
    // Items the character already wears pass as well, since IsAvailableTo accepts its own, so the
    // current choice stays among the candidates.
    reply.INV = Offer(*call.account, [&](const InventoryInfo& item) {
        const Ref<MasterItem> row = RowOf(item);
        return item.CATEG == request.CT && IsAvailableTo(item, request.DF) && row && MayWear(*member, *row);
    });
}

void ShowSubCandidates(Call& call, const ResponseBase& request, SubEquipInfoResponse& reply) {
    MemberOf(*call.account, request.DF);
    // Race and weapon kind are not asked for sub slots, here or in ChooseSub and RecommendSub. The
    // level is, but only when the slots are filled.
    reply.INV = Offer(*call.account, [&](const InventoryInfo& item) {
        return IsEquipment(item.CATEG) && IsAvailableTo(item, request.DF);
    });
    reply.API = MakeRef(SubEquipInfo{call.account->DetailOf(request.DF)->SUB});
}

// Without display switches it is the main set, with them the set worn for looks.
void ChooseSet(Call& call, const APIPartyEquipChoose::Request& request, ResponseDataCommon& reply) {
    Account& account = *call.account;
    const Ref<PartyMember> member = MemberOf(account, request.DF);
    if (!request.EQU) throw Refusal{"装備が指定されていません。"};
    // Works on a copy, so InitAccessory does not alter the request and the stored set is not the
    // request's own object.
    const Ref<EquipData> set = request.EQU->DeepCopy();
    set->InitAccessory();
    CheckSet(account, *member, *set);

    if (request.CD_V.IsNull()) {
        CheckLevel(account, *member, set->GetArray());
        // Stored before the two-handed test, because IsTwoHanded reads the weapon from member->EQU
        // and would otherwise judge the shield against the old weapon.
        member->EQU = set;
        if (IsTwoHanded(account, *member) && set->GetArray()[1] != 0)
            throw Refusal{"両手武器と盾は一緒に装備できません。"};
        // Items now in the main set first leave the sub slots and the looks; then FitVisualSet
        // judges what remains of the looks against the new weapon.
        TakeOut(account, *member, *set, member->CD_EQU);
        FitVisualSet(account, *member);
    } else {
        // Stored first because FitsVisualWeapon compares the member's two sets. The main set is
        // not changed until TakeOut below, so the comparison uses the weapon really worn.
        member->CD_EQU = set;
        if (!FitsVisualWeapon(account, *member)) throw Refusal{"その武器は見た目に設定できません。"};
        if (IsTwoHanded(account, *member) && set->GetArray()[1] != 0)
            throw Refusal{"両手武器を装備しているので盾は設定できません。"};
        // An item chosen for looks leaves the main set. This cannot cost the character the main
        // weapon, since FitsVisualWeapon has already refused a visual weapon that is the same
        // item.
        TakeOut(account, *member, *set, member->EQU);
        // The switches are rebuilt at full length and reduced to 0 or 1. A request of 2, -1 gives
        // 1, 0 and leaves the other parts at their fresh value; entries beyond eNUM are ignored.
        member->CD_V = List<int>::Filled(static_cast<int>(EEquipVisualPart::eNUM));
        for (int part = 0; part < std::min(request.CD_V.Count(), member->CD_V.Count()); ++part)
            member->CD_V[part] = request.CD_V[part] > 0 ? 1 : 0;
    }
    // Reached only when the choice was accepted, since each refusal above leaves by exception.
    if (request.TUTO) account.FinishTutorial(request.TUTO->DF);
    Answer(account, *member, reply);
}

// The request describes all sub slots at once: a slot it does not name, or names with ID 0, ends
// up empty. The new list is built and checked in full before the old one is touched.
void ChooseSub(Call& call, const APIHomePartyEquipSubChoose::Request& request, ResponseDataCommon& reply) {
    Account& account = *call.account;
    const Ref<PartyMember> member = MemberOf(account, request.DF);
    List<Ref<SubEquipSlot>> slots = List<Ref<SubEquipSlot>>::Empty();
    for (const Ref<SubEquip>& entry : request.SUB) {
        if (!entry || entry->ID == 0) continue;
        if (entry->NO < 1 || entry->NO > Account::kSubEquipSlots) throw Refusal{"そのサブ装備枠はありません。"};
        // Compares with the entries accepted so far. After item 7 in slot 1, both item 8 in slot 1
        // and item 7 in slot 2 are refused.
        const auto clashes = [&](const Ref<SubEquipSlot>& slot) {
            return slot->NO == entry->NO || slot->ID == entry->ID;
        };
        if (slots.Exists(clashes)) throw Refusal{"同じアイテムや枠を二度は使えません。"};
        if (!IsEquipment(Usable(account, request.DF, entry->ID)->CATEG))
            throw Refusal{"そのアイテムはサブ装備にできません。"};
        slots.Add(MakeRef(SubEquipSlot{request.DF, entry->ID, entry->NO}));
    }
    CheckLevel(account, *member, slots.Map([](const Ref<SubEquipSlot>& slot) { return slot->ID; }));
    // All checks are done by now, so a refused request leaves the earlier slots as they were.
    account.subEquip.RemoveAll([&](const Ref<SubEquipSlot>& slot) { return slot->DF == request.DF; });
    account.subEquip.AddRange(slots);
    const List<int64_t> ids = slots.Map([](const Ref<SubEquipSlot>& slot) { return slot->ID; });
    for (const int64_t id : ids) {
        // An item moved to a sub slot may come from the main set or the looks, so both lose it.
        for (const Ref<EquipData>& set : {member->EQU, member->CD_EQU}) {
            List<int64_t> worn = set->GetArray();
            std::ranges::replace(worn, id, int64_t{0});
            set->SetArray(worn);
        }
    }
    // The loop above may have taken the main weapon away, which can leave a visual weapon without
    // a match.
    FitVisualSet(account, *member);
    Answer(account, *member, reply);
}

// --- The recommended set

int Power(const InventoryInfo& item) {
    const Ref<MasterItem> row = RowOf(item);
    const Ref<EquipParam> param = row ? row->GetParam(item.STT ? item.STT->LV : 1) : nullptr;
    return param ? param->SATK + param->MATK + param->SDEF + param->MDEF : 0;
}

// Uses the sub-slot parameters, which are separate from those Power reads. A priority without a
// case falls to the sum of attacks and defences, so an unexpected number in the request still
// yields a ranking.
int SubScore(const InventoryInfo& item, EquipStatusEnum priority) {
    const Ref<MasterItem> row = RowOf(item);
    const Ref<EquipParam> param = row ? row->GetSubParam(item.STT ? item.STT->LV : 1) : nullptr;
    if (!param) return 0;
    // An item without element values scores 0 for each element instead of needing a null test in
    // every case.
    const ElementPower& element = param->ELM ? *param->ELM : ElementPower{};
    switch (priority) {
        case EquipStatusEnum::ATK: return param->SATK + param->MATK;
        case EquipStatusEnum::SDEF: return param->SDEF;
        case EquipStatusEnum::MDEF: return param->MDEF;
        case EquipStatusEnum::SPD: return param->SPD;
        case EquipStatusEnum::FIRE: return element.FIRE;
        case EquipStatusEnum::WATER: return element.WATER;
        case EquipStatusEnum::EARTH: return element.EARTH;
        case EquipStatusEnum::WIND: return element.WIND;
        case EquipStatusEnum::LIGHT: return element.LIGHT;
        case EquipStatusEnum::DARK: return element.DARK;
        default: return param->SATK + param->MATK + param->SDEF + param->MDEF;
    }
}

// The best first; on a tie the earlier item.
Items Ranked(Items items, const std::function<int(const InventoryInfo&)>& score) {
    // The score is worked out anew during the comparisons, not once per item, so it must give the
    // same value for the same item throughout the sort.
    std::ranges::stable_sort(items, std::greater{}, [&](const Ref<InventoryInfo>& item) { return score(*item); });
    return items;
}

// Fills the slots in order, each with the strongest item left, and replaces the main set as a
// whole. A slot with nothing fitting stays empty.
void RecommendMain(Account& account, PartyMember& member) {
    const List<int64_t> sub = SubSlotsOf(account, member.DF).Map([](const auto& slot) { return slot->ID; });
    const List<int64_t> visual = member.CD_EQU->GetArray();
    // Leaves out what lies in the sub slots and the looks, so nothing is pulled from there and no
    // TakeOut is needed. Items of the current main set are in the pool and can be chosen again.
    const Items pool = account.inventory.All().FindAll([&](const Ref<InventoryInfo>& item) {
        const Ref<MasterItem> row = RowOf(*item);
        return IsAvailableTo(*item, member.DF) && !sub.Contains(item->ID) && !visual.Contains(item->ID) && row &&
               MayWear(member, *row) && IsLevelEnough(member, *row);
    });
    const auto set = MakeRef<EquipData>();
    // The new set starts blank, so these two values are carried over from the old one by hand.
    set->HD_V = member.EQU->HD_V;
    set->SD_V = member.EQU->SD_V;
    List<int64_t> chosen;
    for (int slot = 0; slot < kSlots; ++slot) {
        const auto part = static_cast<EEquipPart>(slot);
        // Relies on the weapon slot coming before the shield slot: the weapon is already in `set`
        // here. It was picked on its own power, and a two-handed one leaves the shield slot empty.
        if (part == EEquipPart::eSHILED && WeaponRow(account, *set) && WeaponRow(account, *set)->Is2HandWeapon())
            continue;
        const Items fitting = pool.FindAll([&](const Ref<InventoryInfo>& item) {
            // Needed for the accessory slots, which share a category. Accessories of power 9, 7
            // and 7 fill successive slots in that order; without the test each slot would take the
            // 9.
            return item->CATEG == static_cast<int>(CategoryOf(part)) && !chosen.Contains(item->ID);
        });
        if (fitting.empty()) continue;
        const Ref<InventoryInfo> best = Ranked(fitting, Power)[0];
        set->Set(part, best->ID);
        chosen.Add(best->ID);
    }
    member.EQU = set;
    FitVisualSet(account, member);
}

void RecommendSub(Account& account, PartyMember& member, EquipStatusEnum priority) {
    const List<int64_t> worn = member.EQU->GetArray();
    const List<int64_t> visual = member.CD_EQU->GetArray();
    // Main and visual items are left out, so those sets stay as they are. Items now in this
    // character's sub slots take part again, and their old entries are deleted below.
    const Items pool = account.inventory.All().FindAll([&](const Ref<InventoryInfo>& item) {
        const Ref<MasterItem> row = RowOf(*item);
        return IsEquipment(item->CATEG) && IsAvailableTo(*item, member.DF) && !worn.Contains(item->ID) &&
               !visual.Contains(item->ID) && row && IsLevelEnough(member, *row);
    });
    const Items ranked = Ranked(pool, [priority](const InventoryInfo& item) { return SubScore(item, priority); });
    account.subEquip.RemoveAll([&](const Ref<SubEquipSlot>& slot) { return slot->DF == member.DF; });
    // Slot numbers start at 1 and the ranking at 0, so slot 1 gets ranked[0]. With fewer items
    // than slots, the later slots stay empty.
    for (int no = 1; no <= std::min(Account::kSubEquipSlots, ranked.Count()); ++no)
        account.subEquip.Add(MakeRef(SubEquipSlot{member.DF, ranked[no - 1]->ID, no}));
}

void Recommend(Call& call, const APIPartyEquipRecommend::Request& request, EquipRecommendResponse& reply) {
    Account& account = *call.account;
    const Ref<PartyMember> member = MemberOf(account, request.DF);
    switch (static_cast<EEquipKind>(request.EQUIP_FRAME)) {
        case EEquipKind::eMAIN: RecommendMain(account, *member); break;
        case EEquipKind::eSUB:
            RecommendSub(account, *member, static_cast<EquipStatusEnum>(request.STATUS_PRIORITY));
            break;
        default: throw Refusal{"その装備はおまかせにできません。"};
    }
    Answer(account, *member, reply);
    // Read after Answer, when sets and storages have reached their final state.
    reply.API = MakeRef(EquipRecommend{account.DetailOf(request.DF)});
}

// --- Favourite sets

EEquipKind FavouriteKind(int kind) {
    if (kind < 0 || kind > static_cast<int>(EEquipKind::eVISUAL)) throw Refusal{"そのお気に入りはありません。"};
    return static_cast<EEquipKind>(kind);
}

// Sets are numbered from 1, so 1 to 5 pass, while 0 and 6 are refused.
void CheckSetNumber(int no) {
    if (no < 1 || no > kFavouriteSets) throw Refusal{"そのお気に入りはありません。"};
}

// The account keeps the favourites of all characters in three shared lists, so each reply filters
// out one character's sets. NeverNull covers lists that were never filled.
Ref<EquipFavoList> FavouritesOf(const Account& account, int df) {
    const EquipFavoList& all = account.favourites;
    const auto own = [df](const auto& set) { return set->CHARA_DF == df; };
    return MakeRef(EquipFavoList{kFavouriteSets, NeverNull(all.FAV).FindAll(own), NeverNull(all.CD).FindAll(own),
                                 NeverNull(all.SUB).FindAll(own)});
}

// A template because sub favourites have a different type from main and visual ones. It also turns
// a null list into an empty one, which the Add after it in RegisterFavourite relies on. Forgetting
// a set that does not exist changes nothing.
template <class Set>
void Forget(List<Ref<Set>>& sets, int df, int no) {
    sets = NeverNull(sets);
    sets.RemoveAll([&](const Ref<Set>& set) { return set->CHARA_DF == df && set->NO == no; });
}

void ShowFavourites(Call& call, const ResponseBase& request, PartyEquipFavoListResponse& reply) {
    MemberOf(*call.account, request.DF);
    reply.API = FavouritesOf(*call.account, request.DF);
}

void RegisterFavourite(Call& call, const APIEquipFavRegister::Request& request, PartyEquipFavoRegisterResponse& reply) {
    Account& account = *call.account;
    MemberOf(account, request.DF);
    CheckSetNumber(request.NO);
    const std::string name = request.NAME;
    // The length is asked only of text that passed IsValid. Taking each byte as unsigned char
    // matters: where char is signed, the bytes of Japanese text would be negative and count as
    // control characters.
    if (!Unicode::IsValid(name) || Unicode::Length(name) > kLongestSetName ||
        std::ranges::any_of(name, [](unsigned char c) { return c < ' '; }))
        throw Refusal{fmt::format("名前は{}文字以内で入力してください。", kLongestSetName)};
    // An empty slot passes. The lookup is given true, where Usable gives false to keep to items
    // outside the container. Who wears the item, its category and its level play no part in saving
    // a favourite; ChooseSet and ChooseSub check those.
    const auto owned = [&](int64_t id) { return id == 0 || account.inventory.Find(id, true); };

    EquipFavoList& all = account.favourites;
    const EEquipKind kind = FavouriteKind(request.KIND);
    if (kind == EEquipKind::eSUB) {
        const auto set = MakeRef<EquipFavoSubInfo>(request.NO);
        set->FAV_NAME = request.NAME;
        set->CHARA_DF = request.DF;
        for (const Ref<SubEquip>& entry : request.SUB) {
            if (!entry || entry->ID == 0) continue;
            if (!owned(entry->ID) || entry->NO < 1) throw Refusal{"そのアイテムは登録できません。"};
            // Stores a copy, so the favourite does not share the entry with the request.
            set->FAV_SUB.Add(MakeRef(*entry));
        }
        // Runs after all checks, so a refused request keeps the old favourite. Removing before
        // adding leaves one set per character and number.
        Forget(all.SUB, request.DF, request.NO);
        all.SUB.Add(set);
    } else {
        if (!request.EQU) throw Refusal{"装備が指定されていません。"};
        const auto set = MakeRef<EquipFavoInfo>(request.NO);
        set->FAV_NAME = request.NAME;
        set->CHARA_DF = request.DF;
        set->FAV_EQUIP = request.EQU->DeepCopy();
        set->FAV_EQUIP->InitAccessory();
        if (!std::ranges::all_of(set->FAV_EQUIP->GetArray(), owned)) throw Refusal{"そのアイテムは登録できません。"};
        // Must stay a reference: Forget and Add below have to change the account's list, not a
        // copy.
        List<Ref<EquipFavoInfo>>& sets = kind == EEquipKind::eMAIN ? all.FAV : all.CD;
        Forget(sets, request.DF, request.NO);
        sets.Add(set);
    }
    reply.API = FavouritesOf(account, request.DF);
}

// Erasing a number that holds no set is not an error; the reply simply lists the character's
// remaining favourites.
void EraseFavourite(Call& call, const APIPartyEquipFavErase::Request& request, PartyEquipFavoEraseResponse& reply) {
    Account& account = *call.account;
    MemberOf(account, request.DF);
    CheckSetNumber(request.NO);
    EquipFavoList& all = account.favourites;
    switch (FavouriteKind(request.KIND)) {
        case EEquipKind::eMAIN: Forget(all.FAV, request.DF, request.NO); break;
        case EEquipKind::eVISUAL: Forget(all.CD, request.DF, request.NO); break;
        default: Forget(all.SUB, request.DF, request.NO); break;
    }
    reply.API = FavouritesOf(account, request.DF);
}

// Home and exploration requests share a handler, which works because the handlers take the common
// request types. Showing and choosing sub-equipment by hand are bound for home only, while
// Recommend can fill sub slots from either.
const ActionTable kEquipmentActions{
    Serve<APIHomePartyMemberShow, APIExploreFieldPartyMemberShow>(ShowMember),
    Serve<APIHomePartyEquipInfo, APIExploreFieldPartyEquipInfo>(ShowCandidates),
    Serve<APIHomePartyEquipSubInfo>(ShowSubCandidates),
    Serve<APIHomePartyEquipChoose, APIExploreFieldPartyEquipChoose>(ChooseSet),
    Serve<APIHomePartyEquipSubChoose>(ChooseSub),
    Serve<APIHomePartyEquipRecommend, APIExploreFieldPartyEquipRecommend>(Recommend),
    Serve<APIHomePartyEquipFavInfo, APIExploreFieldPartyEquipFavInfo>(ShowFavourites),
    Serve<APIHomePartyEquipFavRegister, APIExploreFieldPartyEquipFavRegister>(RegisterFavourite),
    Serve<APIHomePartyEquipFavErase, APIExploreFieldPartyEquipFavErase>(EraseFavourite),
};

}  // namespace
}  // namespace sandbox
