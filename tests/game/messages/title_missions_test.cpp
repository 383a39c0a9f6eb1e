/*
 * Sorts titles with DegreeMissionInfo::Compare, which takes priorities from the shared
 * MasterData::Degree table, so that table has to be filled before the sort.
 */
#include <gmock/gmock.h>

#include <limits>

#include "game/assets/master/master_quest.h"
#include "game/messages/social/degree_mission_info.h"

TEST(TitleMissions, GoByThePriorityOfTheirNextStepAndThenById) {
    MasterData::Degree = MakeRef<MasterDegree>();
    MasterData::Degree->List = {MakeRef(MasterDegreeInfo{.DF = 1, .STP = 1, .PRIO = 1}),
                                MakeRef(MasterDegreeInfo{.DF = 1, .STP = 2, .PRIO = 9}),
                                MakeRef(MasterDegreeInfo{.DF = 2, .STP = 1, .PRIO = 5}),
                                MakeRef(MasterDegreeInfo{.DF = 3, .STP = 1, .PRIO = 1}),
                                MakeRef(MasterDegreeInfo{.DF = 5, .STP = 1, .PRIO = 5})};
    // Title 4 has no row, and so the priority 0: it comes before title 3 of priority 1 despite its id.
    List<DegreeMissionInfo> missions = {
        {.DF = 1, .NOW = 1, .NXT = 2}, {.DF = 5, .NXT = 1}, {.DF = 3, .NXT = 1},
        {.DF = 2, .NXT = 1},           {.DF = 4, .NXT = 1}, {.DF = std::numeric_limits<int>::min(), .NXT = 1}};
    missions.Sort([](const auto& a, const auto& b) { return DegreeMissionInfo::Compare(a, b) < 0; });
    // Title 1 comes last because its next step, 2, has priority 9; its first step has only 1.
    // Titles 2 and 5 tie at 5 and go by id. The smallest int checks that ids are compared without
    // overflow, as subtracting 4 from it would.
    EXPECT_THAT(missions.Map([](const DegreeMissionInfo& mission) { return mission.DF; }),
                testing::ElementsAre(std::numeric_limits<int>::min(), 4, 3, 2, 5, 1));
}
