/*
 * Answers questions about a quest from its master record: which targets it has, where it is
 * carried out and whether it has a cost. TYPE picks one of the parallel target lists, and the area
 * check reads the list picked. The title lookups at the end scan a plain list in which title and
 * step together identify a row.
 */
#include "game/assets/master/master_quest.h"

#include "game/net/schema/chara.h"
#include "game/net/schema/progress.h"
#include "game/net/schema/reward.h"

namespace {

constexpr int kTutorialVine = 10730001;
constexpr int kTutorialJelly = 10060001;
constexpr int kTutorialReward = 10;

}  // namespace

Rows<MasterQuestInfo::Target> MasterQuestInfo::GetTargetList() const {
    using enum EQuestType;
    switch (TYPE) {
        case Subjugation: return ENM;
        case Battle: return BTL;
        case Quest: return QST;
        case Alter: return MIX;
        case SkillChain: return SKL;
        case ActiveSkill: return ACT_SKL;
        case Delivery:
        case TalkDelivery: return DLV;
        case Alchemy: return ALC;
        case Item: return GET;
        case Pickup: return PIC;
        case Area: return REG;
        case Place: return ARA;
        case Town: return VIL;
        case Dungeon: return DUN;
        case Touch: return nullptr;
        case TalkItem: return SPE;
        case Talk: return TALK;
    }
    // Reached only by a type without a case above. The first list that is not null wins, so the
    // order matters if a record has several: with ALC and ENM both set, ALC is returned.
    for (const Rows<Target>* targets :
         {&ACT_SKL, &ALC, &ARA, &MIX, &REG, &BTL, &DLV, &DUN, &ENM, &GET, &PIC, &QST, &SKL, &SPE, &TALK, &VIL})
        if (!targets->IsNull()) return *targets;
    return nullptr;
}

int MasterQuestInfo::TargetCount() const {
    int count = 0;
    for (const Rows<Target>* targets :
         {&ENM, &BTL, &QST, &MIX, &SKL, &ACT_SKL, &DLV, &ALC, &GET, &PIC, &REG, &DUN, &ARR, &SPE, &VIL, &TALK, &ARA})
        count += targets->Count();
    return count;
}

Ref<MasterQuestInfo::Npc_fd> MasterQuestInfo::GetNpcFD(EQuestSTP stp) const {
    return NPC_FD.Find([&](const Ref<Npc_fd>& npc) { return npc->STEP == stp; });
}

bool MasterQuestInfo::IsArea(int areaId) const {
    // For these types the place comes from the NPC of the TryTarget step, and the AREA of the
    // target rows is ignored. Other types go by their first target alone.
    if (TYPE == EQuestType::TalkItem || TYPE == EQuestType::Talk || TYPE == EQuestType::TalkDelivery) {
        const Ref<Npc_fd> npc = GetNpcFD(EQuestSTP::TryTarget);
        return npc && npc->IsArea(areaId);
    }
    const Ref<Target> first = GetTargetList().At(0);
    return first && first->AREA == areaId;
}

bool MasterQuestInfo::IsNeedCost() const {
    return COST && COST->WTH && COST->WTH->DF > 0;
}

void MasterQuestInfo::MakeTutorialData(int df) {
    // Only the fields named here are set; the rest keep what the record already held. The goods go
    // into DLV because GetTargetList reads that list for a Delivery.
    DF = df;
    CATEG = EQuestCategory::Main;
    TYPE = EQuestType::Delivery;
    NAME = "採取実習";
    DESC = "木の蔓×1、ぷるぷる玉×1";
    DLV = {MakeRef(Target{.DF = kTutorialVine, .BDR = 1}), MakeRef(Target{.DF = kTutorialJelly, .BDR = 1})};
    NPC_FD = {MakeRef(Npc_fd{.MESSAGE = "木の蔓とぷるぷる玉を持ってくるんだ。"})};
    RWD_WTH = {MakeRef(Rwd_wth{.DF = static_cast<int>(EWealthKind::eETHER), .CNT = kTutorialReward})};
}

Ref<MasterDegreeInfo> MasterDegree::Find(int df, int step) const {
    return List.Find([&](const Ref<MasterDegreeInfo>& row) { return row->DF == df && row->STP == step; });
}

Ref<MasterDegreeInfo> MasterDegree::Find(const Ref<DegreeInfo>& info) const {
    return info ? Find(info->DF, info->STP) : nullptr;
}

int MasterDegree::GetMaxStep(int df) const {
    int highest = 0;
    // Rows may come in any order, so the whole list is walked: steps 1, 3, 2 give 3.
    for (const Ref<MasterDegreeInfo>& row : List)
        if (row->DF == df) highest = std::max(highest, row->STP);
    return highest;
}
