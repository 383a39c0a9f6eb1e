#include "game/messages/social/degree_mission_info.h"

#include "game/assets/master/master_quest.h"

int DegreeMissionInfo::GetDispPrio() const {
    const Ref<MasterDegreeInfo> row = MasterData::Degree->Find(DF, NXT);
    return row ? row->PRIO : 0;
}

int DegreeMissionInfo::Compare(const DegreeMissionInfo& a, const DegreeMissionInfo& b) {
    const int byPriority = a.GetDispPrio() - b.GetDispPrio();
    return byPriority != 0 ? byPriority : a.DF - b.DF;
}
