// DegreeMissionInfo: the player's progress towards the next step of one title ("degree").
#pragma once

#include "game/net/schema/response.h"

// Kind 3, delivery, has no name.
enum class EDegreeMissonType { eNONE = 0, eSUBJUGATION = 1, eALTER = 2, eEXPLORE = 4, eOTHER = 5 };

struct DegreeMissionInfo {
    struct Step {
        int STP = 0;
        int RTY = 0;
        int BDR = 0;
        Text NAME;
        Text DESC;
        int CLR = 0;
        int GVN = 0;
        List<Ref<Mission::RewardItem>> RWD_ITM;
        List<Ref<Mission::RewardWorth>> RWD_WTH;
        FIELDS(STP, RTY, BDR, NAME, DESC, CLR, GVN, RWD_ITM, RWD_WTH)
    };

    int DF = 0;
    int NOW = 0;  // steps earned
    int NXT = 0;  // the step worked towards
    int BAS = 0;
    int BDR = 0;  // the count that earns it; below 1 when progress is told in CMP
    int CMP = 0;  // percent
    int CNT = 0;
    int TYP = 0;  // an EDegreeMissonType
    int RTY = 0;  // rarity
    Text NAME;
    Text DESC;
    List<Ref<Mission::RewardItem>> RWD_ITM;
    List<Ref<Mission::RewardWorth>> RWD_WTH;
    List<Ref<Step>> STPS;
    FIELDS(DF, NOW, NXT, BAS, BDR, CMP, CNT, TYP, RTY, NAME, DESC, RWD_ITM, RWD_WTH, STPS)

    bool IsAchieve() const { return NOW == NXT; }
    bool IsType(int type) const { return TYP == type; }
    // From the title table; 0 without a row.
    int GetDispPrio() const;
    // Below 0 when a is listed first: by display priority, then by id.
    static int Compare(const DegreeMissionInfo& a, const DegreeMissionInfo& b);
};

using MissionDailyResponse = ResponseData<DailyMissionInfo>;
using MissionTitleResponse = ResponseData<List<Ref<DegreeMissionInfo>>>;
