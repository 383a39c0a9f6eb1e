/*
 * Fills in the data from which a character's model is built, either from given parts or from the
 * character's master row. MakeDefaultData takes the row through TakeLook and then sets the fields
 * that must win over it. Compare looks only at the fields that Look ties together.
 */
#include "game/net/schema/make_chara_data.h"

#include <tuple>

#include "game/assets/master/master_chara.h"
#include "game/core/rules/lookup.h"
#include "game/net/schema/chara.h"

namespace {

void TakeLook(MakeCharaData& data, const MasterChara& chara) {
    data.name = chara.NAME;
    data.raceKind = chara.GEN;
    data.rollKind = static_cast<ERollKind>(chara.CATEG);
    // A row without a model falls back to the defaults of CharaModelInfo.
    const CharaModelInfo model = chara.MDL ? *chara.MDL : CharaModelInfo();
    data.hairId = model.hairId;
    data.eyeId = model.eyeId;
    data.headId = model.headId;
    data.voice = model.voice;
    data.SetEquipModelIDArray(model.weaponId, model.shieldId, model.helmId, model.bodyId, model.accId1, model.accId2,
                              model.accId3);
    data.animKind = model.eAnimKind;
    // EnumMax means the model names no animation set, so the race decides: Human_Male gets Male,
    // and any other value gets Female.
    if (data.animKind == eAnimator::EnumMax)
        data.animKind = chara.GEN == eRaceKind::Human_Male ? eAnimator::Male : eAnimator::Female;
}

// Ties references, so the data must outlive the result. Name, level, animation set and tool ids
// are left out: two records that differ only there compare as equal.
auto Look(const MakeCharaData& d) {
    return std::tie(d.bodyId, d.dispShield, d.charaId, d.eyeId, d.headId, d.hairId, d.eyeColor, d.hairColor,
                    d.skinColor, d.voice, d.weaponId, d.weaponKind, d.shieldId, d.helmId, d.accId1, d.accId2, d.accId3,
                    d.raceKind);
}

}  // namespace

MakeCharaData::MakeCharaData(int chara, Text charaName, eRaceKind race, EWeaponKind weaponType, int weapon, int shield,
                             int body, int helm, int acc1, int acc2, int acc3, ERollKind roll,
                             const Ref<AppearanceInfo>& mk)
    : name(std::move(charaName)), raceKind(race), rollKind(roll), weaponKind(weaponType) {
    charaId = eyeId = headId = hairId = voice = chara;
    // Helm goes before body here, but after it in the constructor's parameters. All are ints, so
    // the compiler would not notice a swap.
    SetEquipModelIDArray(weapon, shield, helm, body, acc1, acc2, acc3);
    if (!mk) return;
    // Comes after the character's own ids are set, because eyes and hair replace them.
    eyeColor = mk->EYE;
    eyeId = mk->FAC;
    skinColor = mk->SKI;
    hairId = mk->HAI;
    hairColor = mk->HAI_C;
}

Ref<MakeCharaData> MakeCharaData::MakeDefaultData(int charaID, const Text& name) {
    const auto data = MakeRef<MakeCharaData>();
    if (const Ref<MasterChara> chara = FindRow(MasterData::Chara, charaID)) {
        TakeLook(*data, *chara);
    } else {
        // Without a row the character's id stands in for each of these parts.
        data->voice = data->headId = data->eyeId = data->hairId = data->bodyId = charaID;
        data->rollKind = ERollKind::eNPC;
    }
    // Has to follow TakeLook, which would overwrite the name.
    if (!name.empty()) data->name = name;
    data->charaId = charaID;
    data->weaponKind = EWeaponKind::eROD;
    return data;
}

bool MakeCharaData::Compare(const MakeCharaData& mk) const {
    return Look(*this) == Look(mk);
}

List<int> MakeCharaData::GetEquipModelIDArray() const {
    return {weaponId, shieldId, helmId, bodyId, accId1, accId2, accId3};
}

// The order must match GetEquipModelIDArray.
void MakeCharaData::SetEquipModelIDArray(int weapon, int shield, int helm, int body, int acc1, int acc2, int acc3) {
    weaponId = weapon;
    shieldId = shield;
    helmId = helm;
    bodyId = body;
    accId1 = acc1;
    accId2 = acc2;
    accId3 = acc3;
}
