// The eastern shore's spring, draught and road, as a player meets them: a freezing bomb turns the spring to ice, a
// wind bomb raises a whirlwind that lifts the avatar onto the outcrop, and walking the road calls the merchant's
// carriage, which drops its apples where it runs into the avatar.
#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "engine/scene/scene_object.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/field_npc_manager.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/response.h"
#include "play/player.h"

namespace {

constexpr int kFreezeBomb = 10430001;
constexpr int kWindBomb = 10480001;
constexpr int kCrystal = 10020001;
constexpr int kApple = 10220001;
constexpr uint64_t kRoadSeed = 2;

int Carried(int df) {
    int count = 0;
    for (const Ref<InventoryInfo>& item : GameStateManager::Instance()->Inventory()->RCK)
        if (item->DF == df) ++count;
    return count;
}

// A new player's freezing and wind bombs wait in the container; one of each goes into the rucksack, as the storage
// screen moves them.
void PackBombs(Player& player) {
    auto wanted = List<int64_t>::Empty();
    for (const int df : {kFreezeBomb, kWindBomb})
        for (const Ref<InventoryInfo>& item : GameStateManager::Instance()->Inventory()->CON)
            if (item->DF == df) {
                wanted.Add(item->ID);
                break;
            }
    ASSERT_EQ(wanted.Count(), 2) << "a new player keeps both kinds of bomb in the container";
    bool packed = false;
    NetworkManager::InventoryBring(
        wanted, Unowned([&packed](Ref<ResponseDataCommon> reply) { packed = reply && reply->ERR == 0; }));
    player.WaitUntil([&] { return packed; }, "the bombs in the rucksack", 10);
}

TEST(FieldTargets, TheEasternShoresSpringDraughtAndRoad) {
    Player player;
    player.Do(R"(preference MapMulti 0
                 preference CONTROLER 3
                 include steps/first_login.steps)");
    PackBombs(player);
    ASSERT_EQ(Carried(kFreezeBomb), 1);
    ASSERT_EQ(Carried(kWindBomb), 1);
    const int crystals = Carried(kCrystal);
    const int apples = Carried(kApple);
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
    EXPECT_EQ(Carried(kApple), apples + 1) << "the carriage's apple is picked up";

    player.Do(R"(walk 8.5 0.5
                 tap "爆弾"
                 seconds 8
                 shot targets_whirlwind.png
                 tap "飛ぶ"
                 seconds 6
                 shot targets_outcrop.png)");
    EXPECT_EQ(Carried(kWindBomb), 0) << "the wind bomb is used up";
    const Vec3 at = Game_Chara_MA_Player::GetInst()->Object()->Position();
    EXPECT_GT(at.y, 2.5f) << "the whirlwind did not lift the avatar onto the outcrop";
    EXPECT_GT(at.x, 11) << "not on the outcrop";

    // The stone on top, then down again on the wind and to the spring at the water's edge.
    player.Do(R"(tap "採掘"
                 seconds 4
                 tap "飛ぶ"
                 seconds 6
                 walk -8 -16.8
                 tap "爆弾"
                 seconds 8
                 shot targets_ice.png)");
    EXPECT_EQ(Carried(kFreezeBomb), 0) << "the freezing bomb is used up";
    EXPECT_EQ(Carried(kCrystal), crystals + 1) << "the frozen spring leaves its crystal";
}

}  // namespace
