// What the player has and has reached: currencies, alchemy level, gates, areas and tutorial steps.
#pragma once

#include "game/net/schema/record.h"
#include "game/net/schema/reward.h"

// The currencies; eCALL is the paid one.
NAMED_ENUM(EWealthKind, eCALL = 1, eETHER, eTICKET, eSPOON, eEXCEED_PLAYER = 6, eEXCEED_03, eEXCEED_04, eEXCEED_05,
           eEXCEED_06, eREVIVETICKET, eCONTRIBUTION = 9999)

struct PossessionInfo {
    int DF = 0;
    int CNT = 0;  // never travels
    FIELDS(DF)
};

struct WealthInfo : PossessionInfo {
    struct Compensation {
        int PRC = 0;  // paid
        int GVN = 0;  // free
        FIELDS(PRC, GVN)
    };

    Ref<Compensation> CHG;
    DERIVED_FIELDS(PossessionInfo, CHG)
};

struct WealthList {
    List<Ref<WealthInfo>> LIST;            // current amounts
    List<Ref<PresentWealthInfo>> WTH_ADD;  // what the action just added
    FIELDS(LIST, WTH_ADD)

    // Paid and free together; 0 for a currency that is not listed.
    int GetCount(int kind) const;
};

struct AlchemyUserInfo {
    int LV = 0;
    int EXP = 0;
    int EXN = 0;      // experience at which the next level starts
    int EXB = 0;      // experience at which this level started
    int NRC = -1;     // badge count, -1 for unchanged
    List<int> ULRCP;  // unlocked recipes
    FIELDS(LV, EXP, EXN, EXB, NRC, ULRCP)

    bool IsUnlockRecipe(int df) const { return ULRCP.Contains(df); }
};

struct UnlockGate {
    int DF = 0;
    Text NA;
    FIELDS(DF, NA)
};

struct UnlockGateList {
    List<Ref<UnlockGate>> LIST;
    FIELDS(LIST)
};

struct UnlockAreaInfo {
    int DF = 0;
    FIELDS(DF)

    bool IsUnlock(int areaID) const { return DF == areaID; }
};

struct UnlockAreaList {
    List<Ref<UnlockAreaInfo>> LIST;
    FIELDS(LIST)

    bool IsUnlock(int areaID) const;
};

struct TutorialStatus {
    int DF = 0;
    Text NAME;
    int FIN = 0;  // exactly 1 when finished
    FIELDS(DF, NAME, FIN)
};

struct TutorialStatusList {
    List<Ref<TutorialStatus>> LIST;
    FIELDS(LIST)
};
