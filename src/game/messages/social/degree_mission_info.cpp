#include "game/messages/social/degree_mission_info.h"

#include "engine/base/math.h"
#include "game/assets/master/master_quest.h"

int DegreeMissionInfo::GetDispPrio() const {
    const Ref<MasterDegreeInfo> row = MasterData::Degree->Find(DF, NXT);
    return row ? row->PRIO : 0;
}

int DegreeMissionInfo::Compare(const DegreeMissionInfo& a, const DegreeMissionInfo& b) {
    // In doubles: ids and priorities from the server may be far apart, and a difference that wraps would turn the
    // order.
    const double byPriority = static_cast<double>(a.GetDispPrio()) - b.GetDispPrio();
    return Math::ToInt(byPriority != 0 ? byPriority : static_cast<double>(a.DF) - b.DF);
}
