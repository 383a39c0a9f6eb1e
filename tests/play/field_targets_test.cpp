// The eastern shore's spring, draught and road, as a player meets them: a freezing bomb turns the spring to ice, a
// wind bomb raises a whirlwind that lifts the avatar onto the outcrop, and walking the road calls the merchant's
// carriage, which drops its apples where it runs into the avatar.
#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>

#include "engine/base/format.h"
#include "engine/base/random.h"
#include "engine/scene/scene_object.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/field_npc_manager.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/field/population/spawner_data.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/response.h"
#include "play/player.h"
#include "sandbox/server/spots.h"

namespace {

// The eastern shore's rows, by their position numbers in its spawn list. What each takes and leaves is read from the
// server's list of the area's spots, so that the checks follow the content.
constexpr int kArea = 1;
constexpr int kSpringPos = 70;
constexpr int kDraughtPos = 80;
constexpr int kCarriagePos = 90;
constexpr uint64_t kRoadSeed = 2;

const sandbox::GimmickPlace& GimmickPlaced(int pos) {
    const sandbox::AreaSpots* spots = sandbox::SpotsOf(kArea);
    if (spots)
        for (const sandbox::GimmickPlace& place : spots->gimmicks)
            if (place.POS == pos) return place;
    throw std::runtime_error("the sandbox lists no gimmick at position " + std::to_string(pos));
}

const sandbox::PickupPlace& PickupPlaced(int pos) {
    const sandbox::AreaSpots* spots = sandbox::SpotsOf(kArea);
    if (spots)
        for (const sandbox::PickupPlace& place : spots->pickups)
            if (place.POS == pos) return place;
    throw std::runtime_error("the sandbox lists no gathering point at position " + std::to_string(pos));
}

// Where the eastern shore's row of that position stands, in the spawn list that the field has loaded.
Vec3 RowPlace(int pos) {
    const Ref<SpawnerData> row = Game_Spawner_Manager::GetInst()->GetSpawnerDataFromPos(pos, true);
    if (!row) throw std::runtime_error("the field has no row at position " + std::to_string(pos));
    return row->makePos;
}

std::string WalkTo(Vec3 at) {
    return fmt::format("walk {} {}", Format::Number(at.x, "F2"), Format::Number(at.z, "F2"));
}

int Carried(int df) {
    int count = 0;
    for (const Ref<InventoryInfo>& item : GameStateManager::Instance()->Inventory()->RCK)
        if (item->DF == df) ++count;
    return count;
}

// A new player's freezing and wind bombs wait in the container; one of each goes into the rucksack, as the storage
// screen moves them.
void PackBombs(Player& player, std::initializer_list<int> bombs) {
    auto wanted = List<int64_t>::Empty();
    for (const int df : bombs)
        for (const Ref<InventoryInfo>& item : GameStateManager::Instance()->Inventory()->CON)
            if (item->DF == df) {
                wanted.Add(item->ID);
                break;
            }
    ASSERT_EQ(wanted.Count(), static_cast<int>(bombs.size()))
        << "a new player keeps each kind of bomb in the container";
    bool packed = false;
    NetworkManager::InventoryBring(
        wanted, Unowned([&packed](Ref<ResponseDataCommon> reply) { packed = reply && reply->ERR == 0; }));
    player.WaitUntil([&] { return packed; }, "the bombs in the rucksack", 10);
}

TEST(FieldTargets, TheEasternShoresSpringDraughtAndRoad) {
    const sandbox::GimmickPlace& spring = GimmickPlaced(kSpringPos);
    const sandbox::GimmickPlace& draught = GimmickPlaced(kDraughtPos);
    const sandbox::PickupPlace& carried = PickupPlaced(kCarriagePos);
    ASSERT_NE(spring.DROP, 0) << "the frozen spring leaves something";
    Player player;
    player.Do(R"(preference MapMulti 0
                 preference CONTROLER 3
                 include steps/first_login.steps)");
    const int freezeBombs = Carried(spring.NEED);
    const int windBombs = Carried(draught.NEED);
    PackBombs(player, {spring.NEED, draught.NEED});
    ASSERT_EQ(Carried(spring.NEED), freezeBombs + 1);
    ASSERT_EQ(Carried(draught.NEED), windBombs + 1);
    const int crystals = Carried(spring.DROP);
    const int apples = Carried(carried.DF);
    player.Do(R"(tap "フィールドへ"
                 scene Field
                 seconds 4
                 drag 0,-150 0 250 3
                 seconds 2
                 tap 0,150
                 seconds 5
                 tap 450,80
                 seconds 6
                 tap 450,0
                 seconds 8)");

    // East along the road past its three stretches, towards the carriage's side; it comes by day and in dry weather,
    // at each stretch on a draw of 30 in a hundred. The draws from here on are fixed, so that what the player did
    // before does not decide whether it comes.
    Random::Seed(kRoadSeed);
    player.Do(R"(walk -7 4
                 walk 0 4
                 walk 9.5 4)");
    ASSERT_TRUE(FieldCarriageManager::GetCarriage(1)) << "the carriage waits at the road's end";
    player.WaitUntil([] { return FieldCarriageManager::GetCarriage(1)->Object()->IsActive(); }, "the carriage", 3);
    player.Do(R"(seconds 1
                 shot targets_carriage.png)");
    // It drives on to the road's western end and is gone; what it dropped lies by the avatar.
    player.WaitUntil([] { return !FieldCarriageManager::GetCarriage(1); }, "the carriage's way to its end", 20);
    player.Do(R"(shot targets_carriage_drop.png
                 tap "採取"
                 seconds 4)");
    EXPECT_EQ(Carried(carried.DF), apples + carried.QTY) << "what the carriage dropped is picked up";

    // To the draught's western side, and up on the whirlwind.
    player.Do(WalkTo(RowPlace(kDraughtPos) + Vec3(-0.5f, 0, 0.5f)));
    player.Do(R"(tap "爆弾"
                 seconds 8
                 shot targets_whirlwind.png
                 tap "飛ぶ"
                 seconds 6
                 shot targets_outcrop.png)");
    EXPECT_EQ(Carried(draught.NEED), windBombs) << "the wind bomb is used up";
    const Vec3 at = Game_Chara_MA_Player::GetInst()->Object()->Position();
    EXPECT_GT(at.y, 2.5f) << "the whirlwind did not lift the avatar onto the outcrop";
    EXPECT_GT(at.x, 11) << "not on the outcrop";

    // The stone on top, then down again on the wind and to the spring at the water's edge.
    player.Do(R"(tap "採掘"
                 seconds 4
                 tap "飛ぶ"
                 seconds 6)");
    // To the spring's landward side.
    player.Do(WalkTo(RowPlace(kSpringPos) + Vec3(0, 0, 1.2f)));
    player.Do(R"(tap "爆弾"
                 seconds 8
                 shot targets_ice.png)");
    EXPECT_EQ(Carried(spring.NEED), freezeBombs) << "the freezing bomb is used up";
    EXPECT_EQ(Carried(spring.DROP), crystals + 1) << "the frozen spring leaves what it holds";
}

}  // namespace
