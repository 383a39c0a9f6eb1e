// Equipment sets. Slots hold inventory ids; 0 is empty.
#pragma once

#include "engine/base/value.h"
#include "game/net/schema/record.h"

NAMED_ENUM(EEquipPart, eWEAPON, eSHILED, eHELM, eARMOR, eACC1, eACC2, eACC3, eNUM)
NAMED_ENUM(EEquipKind, eMAIN, eSUB, eVISUAL)
// Indexes a character's display switches, CD_V.
NAMED_ENUM(EEquipVisualPart, eHEAD, eHAIR, eHELM, eBODY, eWEAPON, eSHIELD, eRUCK, eACC_FACE, eACC_BACK, eNUM)

struct EquipData {
    struct Accessory {
        int NO = 0;  // slot 1 to 3
        int64_t ID = 0;
        FIELDS(NO, ID)
    };

    int64_t HD = 0;                                           // helm
    int64_t WR = 0;                                           // weapon
    int64_t WL = 0;                                           // shield
    int64_t BD = 0;                                           // body
    List<Ref<Accessory>> AC = List<Ref<Accessory>>::Empty();  // in no particular order
    int HD_V = 1;                                             // helm shown
    int SD_V = 1;                                             // shield shown
    FIELDS(HD, WR, WL, BD, AC, HD_V, SD_V)

    // Both first run InitAccessory. An unknown part reads as 0 and is not written.
    int64_t Get(EEquipPart part);
    void Set(EEquipPart part, int64_t id);
    // Adds the accessory slots that are missing, unless there are three entries already.
    void InitAccessory();

    // Seven ids in EEquipPart order.
    List<int64_t> GetArray() const;
    // Null empties every slot; otherwise it needs at least four ids.
    void SetArray(List<int64_t> ids);
    bool IsEquiped(int64_t id) const { return GetArray().Contains(id); }

    // Shares the accessory records.
    Ref<EquipData> Clone() const;
    Ref<EquipData> DeepCopy() const;

    // The form exchanged between players.
    static ValueMap ToDictionary(const Ref<EquipData>& data);
    static Ref<EquipData> FromDictionary(const ValueMap& map);
};

// A set saved under a number.
struct EquipFavorite : EquipData {
    int ID = 0;
    DERIVED_FIELDS(EquipData, ID)
};

struct SubEquip {
    int64_t ID = 0;
    int NO = 0;  // slot, from 1
    FIELDS(ID, NO)
};
