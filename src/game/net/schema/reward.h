// Things the player pays, receives or is offered: costs, reward lines, presents and daily missions.
#pragma once

#include "game/net/schema/record.h"

struct DfCntInfo {
    int DF = 0;
    int CNT = 0;
    FIELDS(DF, CNT)
};

struct CostInfo {
    Ref<DfCntInfo> WTH;  // currency and amount
    FIELDS(WTH)
};

struct Ingredient {
    int DF = 0;
    int CNT = 0;
    FIELDS(DF, CNT)
};

struct RecipeAlterInfo {
    int LV = 0;
    int CST = 0;
    int EXP = 0;
    FIELDS(LV, CST, EXP)
};

// The sale and event marks of something on offer; set when above 0.
struct EventInfo {
    int SALE = 0;
    int EVE = 0;
    FIELDS(SALE, EVE)
};

struct RewardInfo {
    RewardInfo() = default;
    // A placeholder: a small random amount of that currency.
    explicit RewardInfo(int iWealth);

    int TYPE = 0;  // 1 item, 2 currency, 3 character
    int DF = 0;
    int CNT = 0;
    int QTY = 0;
    int TRT = 0;
    int LV = 0;
    FIELDS(TYPE, DF, CNT, QTY, TRT, LV)
};

struct RewardInfoExt : RewardInfo {
    using RewardInfo::RewardInfo;

    int PRC = 0;  // the paid share of a currency, on top of CNT
    Text DESC;
    DERIVED_FIELDS(RewardInfo, PRC, DESC)
};

struct PresentItemInfo {
    int DF = 0;
    int CNT = 0;
    int QTY = 0;  // quality
    int TRT = 0;  // trait, 0 for none
    FIELDS(DF, CNT, QTY, TRT)
};

struct PresentWealthInfo {
    int DF = 0;
    int CNT = 0;
    FIELDS(DF, CNT)
};

struct PresentCharaInfo {
    int CHARA_DF = 0;
    int GRD = 0;
    FIELDS(CHARA_DF, GRD)
};

struct PresentDetail {
    List<Ref<PresentItemInfo>> ITEM;
    List<Ref<PresentWealthInfo>> WTH;
    FIELDS(ITEM, WTH)
};

struct PresentInfo {
    int64_t ID = 0;
    Text TTL;  // title
    Text MSG;
    int ICON = 0;  // the currency whose icon is shown, 0 for the default
    Text EPR;      // when it expires
    Text SND;      // when it was sent
    List<Ref<PresentItemInfo>> ITEM;
    List<Ref<PresentWealthInfo>> WTH;
    List<Ref<PresentCharaInfo>> CHR;
    FIELDS(ID, TTL, MSG, ICON, EPR, SND, ITEM, WTH, CHR)
};

struct PresentList {
    int CNT = 0;  // counts only when LIST is not null
    List<Ref<PresentInfo>> LIST;
    FIELDS(CNT, LIST)
};

namespace Mission {

struct RewardItem {
    int DF = 0;
    int CNT = 0;
    int QTY = 0;
    int TRT = 0;
    FIELDS(DF, CNT, QTY, TRT)
};

struct RewardWorth {
    int DF = 0;
    int CNT = 0;
    FIELDS(DF, CNT)
};

}  // namespace Mission

struct DailyMissionInfo {
    struct Info {
        int NO = 0;
        int BDR = 0;  // target count
        Text NAME;
        Text DESC;
        List<Ref<Mission::RewardItem>> RWD_ITM;
        List<Ref<Mission::RewardWorth>> RWD_WTH;
        int NOW = 0;  // progress
        int GVN = 0;  // above 0 once the reward is given
        Text DLN;     // deadline
        FIELDS(NO, BDR, NAME, DESC, RWD_ITM, RWD_WTH, NOW, GVN, DLN)

        bool IsComplete() const { return GVN > 0; }
    };

    int DF = 0;
    List<Ref<Info>> LST;
    FIELDS(DF, LST)

    // Open missions first, then by number.
    void Sort();
};
