#include "game/messages/explore/spots.h"

#include "game/core/state/game_state_manager.h"
#include "support/engine_fixture.h"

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

}  // namespace
