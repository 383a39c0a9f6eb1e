// Expeditions ("hunts"): their targets, parties, chances and results.
#pragma once

#include "game/messages/battle/battle_finish.h"
#include "game/net/schema/response.h"

struct PartyMember;

struct HuntForm {
    int FID = 0;                   // which of the player's expedition parties
    List<Ref<FormationInfo>> FRM;  // leader first
    FIELDS(FID, FRM)
};

struct HuntRate {
    int SCS = 0;   // success grade, from 1
    int RATE = 0;  // its weight
    FIELDS(SCS, RATE)
};

struct HuntReward {
    List<Ref<PresentItemInfo>> TRS;  // treasure
    List<Ref<PresentItemInfo>> ITM;
    int EXP = 0;
    List<Ref<DfCntInfo>> WTH;
    FIELDS(TRS, ITM, EXP, WTH)
};

struct HuntResult {
    int SCS = 0;
    Ref<HuntReward> RWD;
    List<Ref<BattleResultCharaInfo>> PT;
    FIELDS(SCS, RWD, PT)
};

struct JoinCondition {
    int CNDID = 0;
    int ESS = 0;  // 1: required; 0: a bonus
    int RATEBNS = 0;
    eConditionType TYPE = eConditionType::None;
    List<int> VALS;
    int ACVBNS = 0;  // above 0: the party meets it
    FIELDS(CNDID, ESS, RATEBNS, TYPE, VALS, ACVBNS)
};

// A target, or an expedition under way.
struct HuntInfo {
    int AREADF = 0;
    int HUNTID = 0;
    int DTY = 0;
    Text NAME;
    Text ICON;
    int TM = 0;                   // seconds
    Ref<DfCntInfo> DEPWTH;        // departure cost
    List<Ref<DfCntInfo>> INSWTH;  // ways to finish at once: a currency and the seconds that one unit buys
    Text DESC;
    Ref<EventInfo> MRK;
    List<Ref<JoinCondition>> JCND;
    Ref<HuntReward> RWD;
    int STS = 0;     // 0 idle, 1 under way, 2 finished
    int LEFTTM = 0;  // seconds
    Text CMPDT;
    Ref<HuntForm> HFM;
    List<Ref<HuntRate>> HRT;
    FIELDS(AREADF, HUNTID, DTY, NAME, ICON, TM, DEPWTH, INSWTH, DESC, MRK, JCND, RWD, STS, LEFTTM, CMPDT, HFM, HRT)

    // The conditions without the empty entries that a server may leave among them; the records are shared.
    List<Ref<JoinCondition>> Conditions() const;
    // Every required condition is met, as the server last reported.
    bool IsReady() const;
    // The first value of the first required condition of that kind; 0 when there is none.
    int GetRequireMemberNum() const;
    int GetRequireMinLv() const;
    // The characters that the formation must hold.
    List<int> GetRequireChara() const;
    // Per bonus condition, in order: the characters among `members` that earn it.
    List<List<int>> GetBonusChara(const List<Ref<PartyMember>>& members) const;
    // The time left as hh:mm within the day, a started minute counted whole.
    std::string GetRemainText() const;
    // Under way 2, finished 1, idle 0: the order of the slots.
    int GetPrio() const;
    bool IsEvent() const;
};

struct HuntSummary {
    List<Ref<HuntInfo>> SUMMARY;
    FIELDS(SUMMARY)
};

struct HuntStatus {
    List<Ref<HuntInfo>> STS;
    FIELDS(STS)
};

struct HuntMemberChoose {
    Ref<HuntInfo> HUNT;
    FIELDS(HUNT)
};

struct HuntRecommend {
    Ref<HuntInfo> HUNT;
    FIELDS(HUNT)
};

struct HuntStart {
    Ref<HuntInfo> HUNT;
    Ref<HuntResult> RSLT;  // when it was finished at once
    FIELDS(HUNT, RSLT)
};

struct HuntResultInfo {
    Ref<HuntResult> RSLT;
    FIELDS(RSLT)
};

using HuntSummaryResponse = ResponseData<HuntSummary>;
using HuntStatusResponse = ResponseData<HuntStatus>;
using HuntMemberChooseResponse = ResponseData<HuntMemberChoose>;
using HuntRecommendResponse = ResponseData<HuntRecommend>;
using HuntStartResponse = ResponseData<HuntStart>;
using HuntResultResponse = ResponseData<HuntResultInfo>;
