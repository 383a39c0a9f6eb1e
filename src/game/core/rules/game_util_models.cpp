/*
 * Builds the MakeCharaData that describes how a character looks, and converts it to and from the
 * multiplayer and appearance records. The equipment converters turn slots into model ids through
 * GetModelID and GetAccessoryModelID; the CharaDetail and PartyMember converters run that step
 * first and then add face, hair and race. Equipment comes in two id kinds: 64-bit inventory ids,
 * which need an item list to resolve, and int master ids, which do not. The element type alone
 * picks the overload, so changing a list's type changes the lookup. Model id 0 stands for nothing
 * to show.
 */
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/game_util.h"
#include "game/core/rules/lookup.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/party.h"

namespace GameUtil {
namespace {

constexpr int kWeapon = static_cast<int>(EEquipPart::eWEAPON);
constexpr int kShield = static_cast<int>(EEquipPart::eSHILED);
constexpr int kHelm = static_cast<int>(EEquipPart::eHELM);
constexpr int kArmor = static_cast<int>(EEquipPart::eARMOR);
constexpr int kFirstAccessory = static_cast<int>(EEquipPart::eACC1);

List<int64_t> SlotsOf(const Ref<EquipData>& set) {
    // A missing set still yields a list with kEquipSlots entries, so callers can index it by slot
    // without a null check.
    return set ? set->GetArray() : List<int64_t>::Filled(MakeCharaData::kEquipSlots);
}

eAnimator AnimatorFor(eRaceKind race) {
    // Every race other than Human_Male gets the Female animator.
    return race == eRaceKind::Human_Male ? eAnimator::Male : eAnimator::Female;
}

void SetAvatarLook(MakeCharaData& model, const AppearanceInfo& look) {
    model.raceKind = static_cast<eRaceKind>(look.GEN);
    // GEN serves three fields at once: race, character id and head id.
    model.charaId = model.headId = look.GEN;
    model.eyeId = look.FAC;
    model.eyeColor = look.EYE;
    model.hairId = look.HAI;
    model.hairColor = look.HAI_C;
    model.skinColor = look.SKI;
}

// Gives the character's master row, if it has one.
Ref<MasterChara> SetOwnLook(MakeCharaData& model, int df) {
    // Such characters have one id for all their parts, so df fills body, eyes, head and hair
    // alike.
    model.charaId = model.eyeId = model.headId = model.hairId = df;
    const Ref<MasterChara> row = FindRow(MasterData::Chara, df);
    if (row) model.raceKind = row->GEN;
    return row;
}

}  // namespace

Ref<MakeCharaData> ConvertFromEquipData(const Ref<EquipData>& equip, const Ref<EquipData>& visual, List<int>& disp,
                                        const Items& inventory) {
    // Reads the list at call time, so the weapon switch written below would be seen by later
    // reads.
    const auto displaySwitch = [&](EEquipVisualPart part) { return disp.At(static_cast<int>(part)); };
    const List<int64_t> looks = SlotsOf(visual);
    List<int64_t> shown = SlotsOf(equip);
    const Ref<MakeCharaData> model = MakeRef<MakeCharaData>();
    model->equipList = shown;

    // A visual weapon always shows. A switched-on helm or body shows even when it is empty.
    const bool visualWeapon = looks[kWeapon] > 0;
    const bool visualShieldMode = displaySwitch(EEquipVisualPart::eSHIELD) >= 1;
    // Writes into the caller's list: the converters below pass CD_V, so the record itself is
    // updated. A list too short to hold the weapon switch is left as it is.
    if (const int index = static_cast<int>(EEquipVisualPart::eWEAPON); disp.HasIndex(index)) disp[index] = visualWeapon;
    if (visualWeapon) shown[kWeapon] = looks[kWeapon];
    // With the shield switch on and no visual shield, the worn shield's id stays in place and
    // dispShield below hides it.
    if (visualShieldMode && looks[kShield] > 0) shown[kShield] = looks[kShield];
    if (displaySwitch(EEquipVisualPart::eHELM) >= 1) shown[kHelm] = looks[kHelm];
    if (displaySwitch(EEquipVisualPart::eBODY) >= 1) shown[kArmor] = looks[kArmor];

    model->weaponId = GetModelID(shown[kWeapon], inventory);
    // A positive model id proves that both the inventory item and its master row were found, so
    // neither is checked again here. Quality and kind come from the weapon shown, which may be the
    // visual one.
    if (model->weaponId > 0) {
        const Ref<InventoryInfo> weapon = FindItem(inventory, shown[kWeapon]);
        model->weaponQuality = GetQualityRank(weapon->QTY);
        model->weaponKind = FindRow(MasterData::Item, weapon->DF)->WPN_KIND;
    }
    model->bodyId = GetModelID(shown[kArmor], inventory);
    model->helmId = GetModelID(shown[kHelm], inventory);
    model->shieldId = GetModelID(shown[kShield], inventory);
    // Switch off: true. Switch on: true only with a visual shield. So switch 1 and look 0 give
    // false, even though shieldId still names the worn shield.
    model->dispShield = !visualShieldMode || looks[kShield] > 0;
    // The switch picks which set is searched, and the whole set is searched, since the item's
    // subcategory and not its slot tells face from back. A switched-on part without a visual item
    // gives 0.
    model->accId1 =
        GetAccessoryModelID(ESubCategory::eFACE, displaySwitch(EEquipVisualPart::eACC_FACE) ? looks : shown, inventory);
    model->accId2 =
        GetAccessoryModelID(ESubCategory::eBACK, displaySwitch(EEquipVisualPart::eACC_BACK) ? looks : shown, inventory);
    return model;
}

// Works on master ids, so no inventory is needed. With no real item to read a quality from, a
// weapon gets eA. Looks, name and shield display are left for the caller.
Ref<MakeCharaData> ConvertFromEquipData(const List<int>& equip) {
    const Ref<MakeCharaData> model = MakeRef<MakeCharaData>();
    model->weaponId = GetModelID(equip.At(kWeapon));
    if (model->weaponId > 0) {
        model->weaponQuality = EQuality::eA;
        model->weaponKind = FindRow(MasterData::Item, equip[kWeapon])->WPN_KIND;
    }
    model->shieldId = GetModelID(equip.At(kShield));
    model->helmId = GetModelID(equip.At(kHelm));
    model->bodyId = GetModelID(equip.At(kArmor));
    // Relies on the three accessory slots following each other from eACC1.
    const List<int> accessories{equip.At(kFirstAccessory), equip.At(kFirstAccessory + 1),
                                equip.At(kFirstAccessory + 2)};
    model->accId1 = GetAccessoryModelID(ESubCategory::eFACE, accessories);
    model->accId2 = GetAccessoryModelID(ESubCategory::eBACK, accessories);
    return model;
}

Ref<MakeCharaData> ConvertFromCharaDetail(const Ref<CharaDetail>& detail, const Items& inventory) {
    const Ref<MakeCharaData> model = ConvertFromEquipData(detail->EQU, detail->CD_EQU, detail->CD_V, inventory);
    // Both conditions matter: the player without appearance data falls back to the look of its own
    // id. Name and animator are not filled here, unlike in the PartyMember overload.
    if (detail->MK && detail->DF == kPlayerDF)
        SetAvatarLook(*model, *detail->MK);
    else
        SetOwnLook(*model, detail->DF);
    return model;
}

Ref<MakeCharaData> ConvertFromCharaDetail(const Ref<PartyMember>& member, const Items& inventory) {
    const Ref<MakeCharaData> model = ConvertFromEquipData(member->EQU, member->CD_EQU, member->CD_V, inventory);
    if (member->MK && member->DF == kPlayerDF) {
        SetAvatarLook(*model, *member->MK);
        model->name = member->MK->NAME;
    } else {
        const Ref<MasterChara> row = SetOwnLook(*model, member->DF);
        if (row && row->MDL) model->animKind = row->MDL->eAnimKind;
        model->name = member->NA;
    }
    // EnumMax means that no animator has been chosen, as when the master row or its MDL is
    // missing. This must follow the look setup, which fills in raceKind.
    if (model->animKind == eAnimator::EnumMax) model->animKind = AnimatorFor(model->raceKind);
    return model;
}

// Mirror of ConvertFromMakeCharaData: a field added to one needs its counterpart in the other.
// Weapon quality, equipList and animKind do not travel, so they keep the values of a fresh
// MakeCharaData.
Ref<MakeCharaData> ConvertFromMuliplayChara(const Ref<MultiPlay_CharaMemberData>& multiplay) {
    const Ref<MakeCharaData> model = MakeRef<MakeCharaData>();
    model->name = multiplay->Name();
    model->charaId = multiplay->CharaID();
    model->bodyId = multiplay->BodyID();
    model->eyeId = multiplay->EyeID();
    model->hairId = multiplay->HairID();
    model->headId = multiplay->HeadID();
    model->raceKind = static_cast<eRaceKind>(multiplay->RaceKind());
    model->eyeColor = multiplay->EyeColorID();
    model->skinColor = multiplay->SkinColorID();
    model->hairColor = multiplay->HairColorID();
    model->weaponId = multiplay->WeaponID();
    model->weaponKind = static_cast<EWeaponKind>(multiplay->WeaponKind());
    model->helmId = multiplay->HelmID();
    model->shieldId = multiplay->ShieldID();
    // The shield flag travels as a number; anything above 0 means shown.
    model->dispShield = multiplay->ShieldV() > 0;
    model->accId1 = multiplay->AccID1();
    model->accId2 = multiplay->AccID2();
    model->accId3 = multiplay->AccID3();
    return model;
}

Ref<MultiPlay_CharaMemberData> ConvertFromMakeCharaData(Ref<MultiPlay_CharaMemberData> multiplay,
                                                        const Ref<MakeCharaData>& data) {
    // Writes into the object passed in and returns it, so the caller must supply an existing one.
    // Enums are sent as plain ints.
    multiplay->SetName(data->name);
    multiplay->SetCharaID(data->charaId);
    multiplay->SetBodyID(data->bodyId);
    multiplay->SetEyeID(data->eyeId);
    multiplay->SetHairID(data->hairId);
    multiplay->SetHeadID(data->headId);
    multiplay->SetRaceKind(static_cast<int>(data->raceKind));
    multiplay->SetEyeColorID(data->eyeColor);
    multiplay->SetSkinColorID(data->skinColor);
    multiplay->SetHairColorID(data->hairColor);
    multiplay->SetWeaponID(data->weaponId);
    multiplay->SetWeaponKind(static_cast<int>(data->weaponKind));
    multiplay->SetHelmID(data->helmId);
    multiplay->SetShieldID(data->shieldId);
    multiplay->SetShieldV(data->dispShield);
    multiplay->SetAccID1(data->accId1);
    multiplay->SetAccID2(data->accId2);
    multiplay->SetAccID3(data->accId3);
    return multiplay;
}

Ref<AppearanceInfo> ConvertFromMakeCaraData(const Ref<MakeCharaData>& mk) {
    // The arguments are positional: race, hair, hair color, skin, eyes, eye color. Swapped numbers
    // would still compile. Head and character id are dropped, as SetAvatarLook derives both from
    // the race value.
    const auto look = MakeRef<AppearanceInfo>(static_cast<int>(mk->raceKind), mk->hairId, mk->hairColor, mk->skinColor,
                                              mk->eyeId, mk->eyeColor);
    look->NAME = mk->name;
    return look;
}

int GetModelID(int64_t inventoryID, const Items& inventory) {
    // Zero or less is an empty slot and passes silently, while a positive id that is not in the
    // inventory is logged. Both give 0.
    if (inventoryID <= 0) return 0;
    if (const Ref<InventoryInfo> item = FindItem(inventory, inventoryID)) return GetModelID(item->DF);
    Log::Warning("存在しないInventoryが指定されている {}", inventoryID);
    return 0;
}

int GetModelID(int id) {
    if (id < 1) return 0;
    if (const Ref<MasterItem> row = FindRow(MasterData::Item, id)) return row->MDL;
    Log::Warning("存在しないMasterが指定されている {}", id);
    return 0;
}

int GetAccessoryModelID(ESubCategory categ, const List<int64_t>& ids, const Items& inventory) {
    return GetAccessoryModelID(categ, ids.Map([&](int64_t id) {
        const Ref<InventoryInfo> item = FindItem(inventory, id);
        // The 0 for an unknown item keeps the result a list of ints, which selects the master id
        // overload.
        return item ? item->DF : 0;
    }));
}

int GetAccessoryModelID(ESubCategory categ, const List<int>& ids) {
    for (const int id : ids)
        if (const int model = GetAccessoryModelID(categ, id); model > 0) return model;
    return 0;
}

int GetAccessoryModelID(ESubCategory categ, int id) {
    const Ref<MasterItem> row = FindRow(MasterData::Item, id);
    return row && row->GEN == categ ? row->MDL : 0;
}

ESubCategory GetAccessoryKind(int64_t id, const Items& inventory) {
    const Ref<InventoryInfo> item = FindItem(inventory, id);
    const Ref<MasterItem> row = item ? FindRow(MasterData::Item, item->DF) : nullptr;
    // eACCESSORY_END is the answer for an unknown item or master row, so callers need to handle it
    // as no kind.
    return row ? row->GEN : ESubCategory::eACCESSORY_END;
}

}  // namespace GameUtil
