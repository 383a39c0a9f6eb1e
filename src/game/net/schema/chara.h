// One character as the server describes it, and a player's public profile.
#pragma once

#include "game/net/schema/equipment.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/record.h"
#include "game/net/schema/stats.h"

// The look chosen in the avatar maker.
struct AppearanceInfo {
    AppearanceInfo() = default;
    AppearanceInfo(int gen, int hair, int hairColor, int skin, int eye, int eyeColor)
        : GEN(gen), HAI(hair), HAI_C(hairColor), SKI(skin), FAC(eye), EYE(eyeColor) {}

    Text NAME;
    int GEN = 0;    // an eRaceKind
    int HAI = 0;    // hair model
    int HAI_C = 0;  // hair colour
    int SKI = 0;    // skin colour
    int FAC = 0;    // eye model
    int EYE = 0;    // eye colour
    FIELDS(NAME, GEN, HAI, HAI_C, SKI, FAC, EYE)
};

struct CharaStatus {
    int LV = 0;
    int EXP = 0;
    int GRD = 0;  // limit breaks done
    int FDM = 0;  // foods eaten
    int LVCAP = 0;
    int SEL = 0;  // sub-equipment slots
    FIELDS(LV, EXP, GRD, FDM, LVCAP, SEL)
};

struct CharaDetail {
    int DF = 0;  // 1 is the player's avatar
    Text ICON;
    Ref<EquipData> EQU = MakeRef<EquipData>();
    List<Ref<SubEquip>> SUB = List<Ref<SubEquip>>::Empty();
    List<Ref<ElementInfo>> ELM;
    Ref<AppearanceInfo> MK;
    Ref<CharaStatus> STT = MakeRef<CharaStatus>();
    Ref<EquipData> CD_EQU;  // worn for looks
    List<int> CD_V;         // by EEquipVisualPart: above 0 shows the item of CD_EQU
    FIELDS(DF, ICON, EQU, SUB, ELM, MK, STT, CD_EQU, CD_V)

    // The seven main slots, then the filled sub slots: the items whose stats count.
    List<int64_t> GetAllEquip4Status() const;
    // The same, then the seven visual slots.
    List<int64_t> GetAllEquip() const;
    int64_t GetSubEquip(int no) const;
    // An empty `inventory` empties the slot.
    void SetSubEquip(int index, const Ref<InventoryInfo>& inventory);

    // Each takes the item out of the first slot that holds it, and tells whether there was one.
    bool RemoveMainEquip(int64_t inv);
    bool RemoveVisualEquip(int64_t inv);
    bool RemoveSubEquip(int64_t inv);
    bool RemoveEquip(int64_t inv);

    // Shares only ELM and MK, which nobody edits.
    Ref<CharaDetail> Clone() const;
};

// A title held by a player.
struct DegreeInfo {
    int DF = 0;  // below 1 for none
    int STP = 0;
    FIELDS(DF, STP)
};

struct UserDetailBase {
    int64_t UID = 0;
    Text UCD;  // user code
    Text NA;
    Ref<DegreeInfo> TTL;
    Text CMT;  // profile comment
    int LAR = 0;
    Text LAT;
    Text LLT;
    FIELDS(UID, UCD, NA, TTL, CMT, LAR, LAT, LLT)
};

// A profile with the player's leader.
struct UserDetail : UserDetailBase {
    int LV = 0;
    int LVCAP = 0;
    int DF = 0;
    Ref<AppearanceInfo> MK;
    int GRD = 0;
    int EXP = 0;
    int FDM = 0;
    Ref<EquipData> EQU;
    List<Ref<SubEquip>> SUB;
    List<Ref<InventoryInfo>> INV;  // the worn items
    Ref<EquipData> CD_EQU;
    List<int> CD_V;
    DERIVED_FIELDS(UserDetailBase, LV, LVCAP, DF, MK, GRD, EXP, FDM, EQU, SUB, INV, CD_EQU, CD_V)
};
