// The state of the player's quests, and the enumerations of quests and expeditions.
#pragma once

#include "engine/base/date_time.h"
#include "game/net/schema/record.h"
#include "game/net/schema/reward.h"
#include "game/quests/quest_kinds.h"

// The filters of the free-quest list and the ether shop, as bit flags.
enum class EQuestConditionKind { eNONE = 0, eANYTIME = 1, eDAILY = 2, eFREE_QUEST_ALL = 3 };
enum class EQuestTypeFilterKind { eNONE = 0, eDELIVERY = 1, eGET = 2, eSUBJUGATION = 4, eFREE_QUEST_ALL = 7 };
enum class ERewardTypeKind {
    eNONE = 0,
    eMATERIAL = 1,
    eWEAPON = 2,
    eFOOD = 4,
    eITEM = 8,
    eFREE_QUEST_ALL = 15,
    eWEALTH = 16,
    eETHER_SHOP_ALL = 31
};

// What an expedition asks of its members, and how it returns.
NAMED_ENUM(eConditionType, None, TotalLv, CharaCnt, TargetChara, MinLv)
NAMED_ENUM(eHuntReturnType, None = -1, TimeElapsed, Immediate, Retire)

namespace QuestCondition {
NAMED_ENUM(eQuestMultiCondition, And, Or)
}

// One clear condition.
struct QuestConditions {
    int DF = 0;   // the target
    int BDR = 0;  // required count
    int NOW = 0;  // progress
    int QTY = 0;  // the least quality an item needs
    int kind = 0;
    FIELDS(DF, BDR, NOW, QTY, kind)
};

struct QuestBase : ResponseDetailBase {
    using Conditions = List<Ref<QuestConditions>>;

    int STT = 0;  // an EQuestSTT
    Text TL;      // time limit, empty for none
    Text CHA_ICON;
    Text QUEST_NO;
    int CATEG = 0;  // an EQuestCategory
    int TYPE = 0;   // an EQuestType
    int64_t INT_VAL = 0;
    int LAST_ON = 0;
    Ref<CostInfo> CST;
    Conditions ENM;     // enemies to defeat
    Conditions BTL;     // battles to win
    Conditions MIX;     // syntheses
    Conditions SKL;     // skill chains
    Conditions ACTSKL;  // active skills
    Conditions DLV;     // items to deliver
    Conditions GET;     // items to obtain
    Conditions PIC;     // pickups
    Conditions REG;     // areas
    Conditions ARA;     // places
    Conditions VIL;     // towns
    Conditions DUN;     // dungeons
    Conditions ARR;     // arrivals
    Conditions SPE;     // special
    Conditions TALK;
    DERIVED_FIELDS(ResponseDetailBase, STT, TL, CHA_ICON, QUEST_NO, CATEG, TYPE, INT_VAL, LAST_ON, CST, ENM, BTL, MIX,
                   SKL, ACTSKL, DLV, GET, PIC, REG, ARA, VIL, DUN, ARR, SPE, TALK)

    // The rules below read the quest's master row where it has one (game/quests/model).
    bool IsOrder() const { return STT == static_cast<int>(EQuestSTT::Ordering); }
    bool IsEnableOrder() const { return STT == static_cast<int>(EQuestSTT::Orderable); }
    bool IsRetryOK() const;
    bool IsNormal() const;
    bool IsNeedCost() const { return CST && CST->WTH && CST->WTH->CNT != 0; }
    // 0 without a master row.
    int GetQuestType() const;
    int GetQuestCategory() const;
    bool IsQuestType(EQuestType type) const { return static_cast<int>(type) == GetQuestType(); }
    // The conditions that measure the goal; null without a master row or a list.
    Conditions RequestList() const;
    // With isMaxBorder, progress beyond one target's count does not make up for another.
    int GetNowCount(bool isMaxBorder) const;
    int GetBorder() const;
    bool IsComplete() const;
    bool IsUnlock() const { return true; }
};

struct QuestDetail : QuestBase {
    int CLR = 0;  // times cleared
    int ALT = 0;
    int STP = 0;  // an EQuestSTP
    Text UL;
    int CT = 0;
    int CC = 0;
    Text LT;
    Text LC;  // when it was last cleared
    DERIVED_FIELDS(QuestBase, CLR, ALT, STP, UL, CT, CC, LT, LC)

    // When it may be ordered again; the smallest date until the quest rules have worked it out.
    DateTime UnlockTime;

    // Works UnlockTime out once, from the last clear.
    void SetUnlockTime();
    // Whether a quest that may be retried may be ordered again now.
    bool IsUnlock();
    // The time left until then, empty for none.
    std::string GetRestTimeText();
    Ref<struct QuestComplete> MakeReward() const;
    int GetDispPrio() const;
    void Update(const QuestDetail& src);
    // List order: by group, then by id. Negative, zero or positive.
    static int Compare(const QuestDetail& a, const QuestDetail& b);
    // Performance order: by state, then as listed.
    static int CompareAchieve(const QuestDetail& a, const QuestDetail& b);
};

// The filters of the free-quest list as keys of the master tables.
namespace EQuestTypeKindExtension {
List<int> CreateQuestTypeKeyList(EQuestTypeFilterKind type);
}
namespace EQuestConditionKindExtension {
List<int> CreateQuestCategoryKey(EQuestConditionKind condition);
}
namespace ERewardTypeKindExtension {
List<int> CreateItemCategoryKey(ERewardTypeKind reward);
}

struct QuestSummary {
    List<Ref<QuestDetail>> LIST;
    FIELDS(LIST)
};

struct QuestInfo : ResponseDetailBase {
    Text ST;
    Text LT;
    DERIVED_FIELDS(ResponseDetailBase, ST, LT)
};

// An entry of a result screen.
struct QuestComplete {
    QuestComplete() { QST->NAME = "さんぷる"; }

    Ref<QuestInfo> QST = MakeRef<QuestInfo>();
    List<Ref<ResponseBase>> RWD;
    FIELDS(QST, RWD)
};
