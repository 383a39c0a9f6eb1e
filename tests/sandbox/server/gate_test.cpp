#include <gtest/gtest.h>

#include <algorithm>

#include "game/messages/explore/room.h"
#include "game/net/api/field_api.h"
#include "game/net/schema/progress.h"
#include "sandbox/server/sandbox_fixture.h"

namespace {

constexpr int kForestGate = 3;  // the forest's entrance, in a map area that no gate of a new player lies in
constexpr int kForest = 3;

class GateServer : public SandboxTest {};

bool Holds(const Ref<UnlockAreaList>& areas, int area) {
    return areas && areas->LIST.Exists([&](const Ref<UnlockAreaInfo>& entry) { return entry && entry->DF == area; });
}

// The gate map names only the areas that the server calls open, so a gate opened in a new area opens that area too, in
// the stamp's own reply and in every later entry; stamping it again adds no second entry.
TEST_F(GateServer, AGateOpenedInANewAreaOpensTheArea) {
    Device device = NewPlayer();
    EXPECT_FALSE(Holds(device.Send<APIHomeEnter>().REG, kForest));
    const int64_t room = device.Send<APIExploreRoomCreate>({"forest", kForest}).API->RID;
    ASSERT_EQ(device.Send<APIExploreFieldEnter2>({room, 1}).ERR, 0);

    const auto stamped = device.Send<APIExploreFieldGateStamp>({kForestGate});
    ASSERT_EQ(stamped.ERR, 0);
    EXPECT_TRUE(Holds(stamped.REG, kForest));
    ASSERT_EQ(device.Send<APIExploreFieldGateStamp>({kForestGate}).ERR, 0);

    const Ref<UnlockAreaList> areas = device.Send<APIHomeEnter>().REG;
    ASSERT_TRUE(areas);
    EXPECT_EQ(std::ranges::count_if(areas->LIST,
                                    [](const Ref<UnlockAreaInfo>& entry) { return entry && entry->DF == kForest; }),
              1);
}

}  // namespace
