// MakeCharaData: everything from which a character's model is assembled. It never travels to the server.
#pragma once

#include "game/net/schema/record.h"

struct AppearanceInfo;

NAMED_ENUM(eRaceKind, None, Human_Male, Human_Female, EnumMax)
NAMED_ENUM(ERollKind, eNONE, ePLAYABLE, eNPC, eMANNEQUIN)
NAMED_ENUM(EWeaponKind, eNONE, eSWORD, eHAMMER, eLANCE, eBOW, eROD, eDUAL, eBLADE, eBOOK, eMACE, eKNUCKLE, eGUN,
           eSHIELD, eEnumMax)
NAMED_ENUM(EQuality, eNONE, eD, eC, eB, eA, eS, eMAX)
// A model's animation set; EnumMax until one is chosen.
NAMED_ENUM(eAnimator, Male, Female, Oregano, Oldman, Macho, EnumMax)

struct MakeCharaData {
    static constexpr int kEquipSlots = 7;
    static constexpr int kSubEquipSlots = 20;

    MakeCharaData() = default;
    // Head and voice, and without `mk` also eyes and hair, are the character's own.
    MakeCharaData(int chara, Text charaName, eRaceKind race, EWeaponKind weaponType, int weapon, int shield, int body,
                  int helm, int acc1, int acc2, int acc3, ERollKind roll, const Ref<AppearanceInfo>& mk = nullptr);
    // The look that the character master gives; a non-empty name replaces the master's.
    static Ref<MakeCharaData> MakeDefaultData(int charaID, const Text& name);

    Text name = "★★★";
    int lv = 1;
    eRaceKind raceKind = eRaceKind::Human_Female;
    ERollKind rollKind = ERollKind::ePLAYABLE;
    EWeaponKind weaponKind = EWeaponKind::eNONE;
    EQuality weaponQuality = EQuality::eS;
    bool custom = false;
    eAnimator animKind = eAnimator::EnumMax;
    int charaId = 0;
    int eyeId = 0;
    int headId = 0;
    int hairId = 0;
    int eyeColor = 0;
    int hairColor = 0;
    int skinColor = 0;
    int voice = 0;
    int weaponId = 0;
    int shieldId = 0;
    int bodyId = 0;
    int helmId = 0;
    int accId1 = 0;
    int accId2 = 0;
    int accId3 = 0;
    int pickaxeId = 1;
    int fishingId = 1;
    int catchNetId = 1;
    bool dispShield = true;
    List<int64_t> equipList = List<int64_t>::Filled(kEquipSlots);  // inventory ids in EEquipPart order
    List<int64_t> subEquipList = List<int64_t>::Filled(kSubEquipSlots);
    FIELDS(name, lv, raceKind, rollKind, weaponKind, weaponQuality, custom, animKind, charaId, eyeId, headId, hairId,
           eyeColor, hairColor, skinColor, voice, weaponId, shieldId, bodyId, helmId, accId1, accId2, accId3, pickaxeId,
           fishingId, catchNetId, dispShield, equipList, subEquipList)

    Ref<MakeCharaData> Clone() const { return MakeRef(*this); }
    // True when a model built from either would look the same.
    bool Compare(const MakeCharaData& mk) const;
    // In EEquipPart order.
    List<int> GetEquipModelIDArray() const;
    void SetEquipModelIDArray(int weapon, int shield, int helm, int body, int acc1, int acc2, int acc3);
};
