// The quest table, and the player titles that quests and missions award.
#pragma once

#include "game/assets/master/master_data.h"
#include "game/assets/master/master_list_base.h"
#include "game/quests/quest_kinds.h"

struct CostInfo;
struct DegreeInfo;

struct MasterQuestInfo : MasterRecordDFBase {
    struct UnlockTitle {
        int DF = 0;
        int STP = 0;
        FIELDS(DF, STP)
    };
    // The NPC who gives, follows or receives the quest at one step.
    struct Npc_fd {
        int DF = 0;
        EQuestSTP STEP{};
        Text MESSAGE;
        int FD = 0;
        int POS = 0;
        Text ADV;
        ENPCPlace PLC{};
        int PLC_ID = 0;
        int CHA_ID = 0;
        FIELDS(DF, STEP, MESSAGE, FD, POS, ADV, PLC, PLC_ID, CHA_ID)

        bool IsArea(int areaId) const { return PLC == ENPCPlace::eFIELD && PLC_ID == areaId; }
        bool IsTown(int townId) const { return PLC == ENPCPlace::eTOWN && PLC_ID == townId; }
    };
    struct Rwd_item {
        int DF = 0;
        int QTY = 0;
        int TRT = 0;
        int CNT = 0;
        FIELDS(DF, QTY, TRT, CNT)
    };
    struct Rwd_wth {
        int DF = 0;
        int CNT = 0;
        FIELDS(DF, CNT)
    };
    struct Flg_on {
        int DF = 0;
        FIELDS(DF)
    };
    struct Target {
        int DF = 0;
        int CATEG = 0;
        int BDR = 0;  // the count needed
        int QTY = 0;
        int AREA = 0;
        FIELDS(DF, CATEG, BDR, QTY, AREA)
    };

    EQuestCategory CATEG{};
    EQuestType TYPE{};
    EQuestGroup GROUP{};
    Text NAME;
    Text KANA;
    Text DESC;
    Text CONDITION;
    int QUEST_NO = 0;
    int QUEST_SUB_NO = 0;
    int CHAPTER = 0;
    int CHARA = 0;
    int NPC = 0;
    int DESTINATION = 0;  // a gate
    int AREA = 0;
    int RNK_PT = 0;
    Rows<UnlockTitle> UNLOCK;
    bool LAST = false;
    bool INVISIBLE = false;
    bool IMPORTANT = false;
    int PARTY_IN = 0;   // the character who joins
    int KEY_QUEST = 0;  // the chapter whose key quest it is
    bool OFFICIAL_EXAMINATION = false;
    bool CHALLENGE = false;
    Ref<CostInfo> COST;
    int EVENT = 0;
    Rows<Npc_fd> NPC_FD;
    Rows<Rwd_item> RWD_ITEM;
    Rows<Rwd_wth> RWD_WTH;
    Rows<Flg_on> FLG_ON;
    // A quest fills the list of its type.
    Rows<Target> ENM, BTL, QST, MIX, SKL, ACT_SKL, DLV, ALC, GET, PIC, REG, DUN, ARR, SPE, VIL, TALK, ARA;
    DERIVED_FIELDS(MasterRecordDFBase, CATEG, TYPE, GROUP, NAME, KANA, DESC, CONDITION, QUEST_NO, QUEST_SUB_NO, CHAPTER,
                   CHARA, NPC, DESTINATION, AREA, RNK_PT, UNLOCK, LAST, INVISIBLE, IMPORTANT, PARTY_IN, KEY_QUEST,
                   OFFICIAL_EXAMINATION, CHALLENGE, COST, EVENT, NPC_FD, RWD_ITEM, RWD_WTH, FLG_ON, ENM, BTL, QST, MIX,
                   SKL, ACT_SKL, DLV, ALC, GET, PIC, REG, DUN, ARR, SPE, VIL, TALK, ARA)

    // Null for a quest without targets.
    Rows<Target> GetTargetList() const;
    // The rows of all its target lists, read or not.
    int TargetCount() const;
    Ref<Npc_fd> GetNpcFD(EQuestSTP stp) const;
    Ref<Npc_fd> GetNPCInfo(EQuestSTP step) const { return GetNpcFD(step); }
    // Whether it is carried out in that area.
    bool IsArea(int areaId) const;
    bool IsNeedCost() const;
    bool IsRetryOK() const { return CATEG == EQuestCategory::Sub_Extra || CATEG == EQuestCategory::Event_Extra; }
    bool IsMainFirst() const { return CATEG == EQuestCategory::Main && QUEST_NO == 1; }
    // Turns this record into the tutorial's gathering lesson.
    void MakeTutorialData(int df);
};

struct MasterQuest : MasterListBase<MasterQuestInfo> {};

// One step of a title.
struct MasterDegreeInfo {
    int DF = 0;
    int STP = 0;
    int TYP = 0;
    int RTY = 0;
    Text NAME;
    Text DESC;
    int PRIO = 0;
    int KEY_SIDE_QUEST = 0;
    FIELDS(DF, STP, TYP, RTY, NAME, DESC, PRIO, KEY_SIDE_QUEST)

    int GetRarity() const { return RTY; }
    int GetKind() const { return TYP; }
};

struct MasterDegree : MasterPlainList<MasterDegreeInfo> {
    Ref<MasterDegreeInfo> Find(int df, int step) const;
    Ref<MasterDegreeInfo> Find(const Ref<DegreeInfo>& info) const;
    // 0 for an unknown title.
    int GetMaxStep(int df) const;
};
