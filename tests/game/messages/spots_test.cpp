#include "game/messages/explore/spots.h"

#include "engine/base/message_pack.h"
#include "game/core/state/game_state_manager.h"
#include "game/net/schema/formatter.h"
#include "support/engine_fixture.h"
#include "support/hex.h"

namespace {

using Spots = EngineTest;

TEST_F(Spots, ComeBackAtTheirTimeUnlessTaken) {
    Spawn("GameStateManager: {}");
    GameStateManager::Instance()->SetServerTime("2024-04-01 12:00:00");
    const struct {
        int kill;
        const char* time;
        bool spawns;
    } cases[] = {
        {0, nullptr, true},
        {1, "", false},
        {2, "", true},
        {0, "2024-04-01 12:01:00", false},
        {0, "2024-04-01 11:59:00", true},
        {1, "2024-04-01 11:59:00", false},
        {0, "soon", true},
    };
    for (const auto& entry : cases) {
        PickupSpot pickup;
        EnemySpot enemy;
        pickup.PK = enemy.RP = entry.time;
        for (SpotBase* spot : std::initializer_list<SpotBase*>{&pickup, &enemy}) {
            spot->KILL = entry.kill;
            spot->UpdatePKTime();
            EXPECT_EQ(spot->IsSpawnOK(), entry.spawns) << "case " << &entry - cases;
        }
    }
}

// A spot's weathers go sun, rain, after the rain and snow, each only for a flag of exactly 1; the cloudy flag is none
// of them, and no spot shows in the wind.
TEST(SpotWeathers, GoSunRainAfterTheRainAndSnowAndNeverWind) {
    const auto weathers = [](int fine, int cloudy, int rain, int snow, int afterRain) {
        PickupSpot spot;
        spot.WEA_FIN = fine;
        spot.WEA_CLO = cloudy;
        spot.WEA_RAI = rain;
        spot.WEA_SNO = snow;
        spot.WEA_AFR = afterRain;
        return spot.GetWeatherArray();
    };
    using Weathers = List<bool>;
    EXPECT_EQ(weathers(0, 1, 0, 0, 0), (Weathers{false, false, false, false, false}));
    EXPECT_EQ(weathers(1, 0, 0, 0, 0), (Weathers{true, false, false, false, false}));
    EXPECT_EQ(weathers(0, 0, 1, 0, 0), (Weathers{false, true, false, false, false}));
    EXPECT_EQ(weathers(0, 0, 0, 0, 1), (Weathers{false, false, true, false, false}));
    EXPECT_EQ(weathers(0, 0, 0, 1, 0), (Weathers{false, false, false, true, false}));
    EXPECT_EQ(weathers(2, 1, 1, -1, 1), (Weathers{false, true, true, false, false}));
}

// The spots that the tutorial makes on the device: shown at every time and in every weather under the row's number;
// an enemy also at level 1 and alive, and a gathering marked as taken changes nothing else.
TEST(TutorialSpots, StandAtAllTimesInAllWeathersAndAGatheringMarksOnlyTheTaking) {
    using MessagePack::Encode;
    const std::string shown = " 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01";  // OC_00 to OC_22, then WEA_*
    NPCSpot npc;
    npc.MakeTutorialData(3, 17);
    EXPECT_EQ(Encode(npc), Hex("dc 00 15 03 11" + shown + " 00 00"));
    EnemySpot enemy;
    enemy.KILL = 1;
    enemy.DF = 201;
    enemy.MakeTutorialData(4, 18);
    EXPECT_EQ(Encode(enemy), Hex("dc 00 17 04 12" + shown + " 00 cc c9 01 c0"));
    PickupSpot pickup;
    pickup.MakeTutorialData(5, 19);
    EXPECT_EQ(Encode(pickup), Hex("dc 00 17 05 13" + shown + " 00 c0 c0 c0"));
    pickup.MakeTutorialUpdateData(6);
    EXPECT_EQ(Encode(pickup), Hex("dc 00 17 06 13" + shown + " 01 c0 c0 c0"));
}

}  // namespace
