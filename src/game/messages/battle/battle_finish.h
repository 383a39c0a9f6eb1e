// BattleFinish: what a won battle earned.
#pragma once

#include "game/net/schema/response.h"

// Reported with a victory: a skill that bears on the outcome, such as a theft.
struct BattleUseSkill {
    struct TargetSkill {
        List<int> NO;  // enemy numbers
        FIELDS(NO)
    };

    int CHARADF = 0;
    int SKILLDF = 0;
    Ref<TargetSkill> ENMTGT;
    FIELDS(CHARADF, SKILLDF, ENMTGT)
};

struct DropItemInfo {
    int NO = 0;      // the enemy whose chest holds it
    int64_t ID = 0;  // an item of the reply's INV_ADD
    FIELDS(NO, ID)
};

struct BattleResultExp {
    int LV = 0;
    int LVCAP = 0;
    int EXP = 0;
    int THR_H = 0;  // experience at which the next level begins
    int THR_L = 0;  // and at which this one did
    FIELDS(LV, LVCAP, EXP, THR_H, THR_L)
};

struct BattleResultCharaInfo {
    int NO = 0;
    Ref<BattleResultExp> BF;  // before
    Ref<BattleResultExp> AF;  // after
    FIELDS(NO, BF, AF)
};

struct BattleFinish {
    struct EnemySpot {
        int NO = 0;
        Text RP;  // respawn time
        int KILL = 0;
        FIELDS(NO, RP, KILL)
    };
    struct UpdateQuest {
        struct Acheive {
            Text NAME;
            FIELDS(NAME)
        };

        List<Ref<Acheive>> ACH;
        FIELDS(ACH)
    };
    struct SkillEffect {
        int CHARADF = 0;
        int SKILLDF = 0;
        Ref<BattleFinish> EFF;  // what the skill yielded
        FIELDS(CHARADF, SKILLDF, EFF)
    };
    struct HighScore {
        int FACTOR = 0;  // ranking id
        int64_t HI = 0;  // the best before this battle
        int64_t NOW = 0;
        FIELDS(FACTOR, HI, NOW)
    };

    int EXP = 0;
    int AET = 0;  // ether
    List<Ref<DropItemInfo>> DR;
    List<Ref<BattleResultCharaInfo>> PT;
    List<Ref<EnemySpot>> ENS_UP;
    Ref<UpdateQuest> QST;
    List<Ref<SkillEffect>> SKL;
    Ref<HighScore> HISCR;  // raid battles only
    FIELDS(EXP, AET, DR, PT, ENS_UP, QST, SKL, HISCR)
};

using BattleFinishResponse = ResponseData<BattleFinish>;
