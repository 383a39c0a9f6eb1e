// The player's characters, their formation and the battle items they carry.
#pragma once

#include "game/net/schema/chara.h"
#include "game/net/schema/record.h"

// One filled slot of a formation.
struct FormationInfo {
    int NO = 0;  // slot 1 is the leader's
    int DF = 0;
    int IA = 0;  // above 0: uses battle items by itself
    FIELDS(NO, DF, IA)
};

struct MemberRole {
    static constexpr int kFree = 0;
    static constexpr int kInParty = 1;
    static constexpr int kOnExpedition = 2;

    int ROLETYPE = 0;
    int FID = 0;  // the expedition formation
    Text ROLETM;
    FIELDS(ROLETYPE, FID, ROLETM)
};

struct PartyMember {
    int DF = 0;   // 1 is the player's avatar
    int GEN = 0;  // an eRaceKind
    Text NA;
    Text ICON;
    Text DESC;
    int CTG = 0;
    int LV = 0;
    int EXP = 0;
    Ref<EquipData> EQU;
    List<Ref<EquipFavorite>> FAV;
    Ref<AppearanceInfo> MK;
    int GRD = 0;  // limit breaks done
    int FDM = 0;  // foods eaten
    int LVCAP = 0;
    Ref<EquipData> CD_EQU;  // worn for looks
    List<int> CD_V = List<int>::Filled(static_cast<int>(EEquipVisualPart::eNUM));
    List<Ref<EXPTable>> EXP_LV;
    Ref<MemberRole> ROLE;
    FIELDS(DF, GEN, NA, ICON, DESC, CTG, LV, EXP, EQU, FAV, MK, GRD, FDM, LVCAP, CD_EQU, CD_V, EXP_LV, ROLE)

    // Whether the character may join the expedition formation being edited.
    bool IsEnableTreasure(int ignoreFormID) const;
};

// A battle item slot. It names a kind of item; the items stay in the inventory.
struct PartyItemData {
    int NO = 0;
    int DF = 0;
    int CNT = 0;
    FIELDS(NO, DF, CNT)
};

struct PartyItemManualInfo {
    int LIM = 0;                    // number of slots
    List<Ref<PartyItemData>> LIST;  // the filled ones
    FIELDS(LIM, LIST)
};

struct PartyItemInfo {
    struct EnableItem : ResponseBase {
        int CATEG = 0;
        DERIVED_FIELDS(ResponseBase, CATEG)
    };

    Ref<PartyItemManualInfo> MANU;  // used by hand
    List<Ref<PartyItemData>> AUTO;  // used by the members themselves
    List<Ref<EnableItem>> ENB;      // what may be chosen
    FIELDS(MANU, AUTO, ENB)
};

struct PartyItemInvInfo {
    int DF = 0;
    int CNT = 0;
    FIELDS(DF, CNT)
};

struct PartyInfo {
    Ref<PartyItemInfo> ITM;
    List<Ref<FormationInfo>> FRM;
    List<Ref<PartyMember>> MMB;  // every character the player owns
    FIELDS(ITM, FRM, MMB)

    // In the order of FRM.
    List<Ref<PartyMember>> GetBattleMember() const;
    // The formation by slot, then the others by id.
    void SortMember();
    // The avatar when the leader's slot is empty.
    int GetLeaderID() const;
    Ref<PartyMember> GetMember(int df) const;
};
