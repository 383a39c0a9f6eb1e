// Gathering at the lakeside against the sandbox: the pick is booked once, the rucksack holds what was gathered, and
// the spot stays empty until the server's time for it. The field's action button is pressed through the avatar, and
// the test gives the field the input manager that its scene still lacks.
#include <gmock/gmock.h>

#include "engine/base/files.h"
#include "engine/base/message_pack.h"
#include "engine/scene/frame.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/game_spawner_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/items/rucksack/inventory_list_manager.h"
#include "game/messages/explore/field_use.h"
#include "game/messages/explore/spots.h"
#include "game/net/schema/inventory.h"
#include "support/gathering_points.h"
#include "support/road_fixture.h"

namespace {

constexpr int kGrass = 10710001;
constexpr int kStone = 10010001;

class Gathering : public RoadTest {
protected:
    void EnterLakeside() {
        RoadTest::EnterLakeside();
        GiveTheFieldInput();
    }

    static int Held(int df) {
        int count = 0;
        for (const Ref<InventoryInfo>& item : GameStateManager::Instance()->Inventory()->RCK)
            if (item && item->DF == df) ++count;
        return count;
    }

    // Walks up to the pickup and presses the action button on it, as the field's button does.
    void Gather(const Handle<Game_Item_PickUp_Base>& pickup) {
        const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
        player->SetWarp_Pos(pickup->Object()->Position() + Vec3(0, 0, -1));
        Game().WaitUntil([&] { return player->IsExistExecutableGimmickReq(pickup); }, "the pickup within reach", 5);
        ASSERT_TRUE(player->SetActionButtonFlag(pickup));
        Game().WaitUntil([&] { return pickup->IsPicked(); }, "the pickup gathered", 10);
        Game().StepSeconds(1);
    }
};

TEST_F(Gathering, GrassAndStoneGoIntoTheRucksackAndTheirSpotsStayEmpty) {
    EnterLakeside();
    const int grassBefore = Held(kGrass);
    const int stoneBefore = Held(kStone);
    const Handle<Game_Item_PickUp_Base> grass = PickupAt(Game(), 1);
    const Handle<Game_Item_PickUp_Base> stone = PickupAt(Game(), 2);
    EXPECT_EQ(grass->GetPickUpToolKind(), ePickUpToolKind::Hand);
    EXPECT_EQ(stone->GetPickUpToolKind(), ePickUpToolKind::Pickaxe);
    EXPECT_TRUE(grass->IsEnable());
    if (const char* folder = std::getenv("TEST_SHOTS")) Do(fmt::format("shot {}/lakeside_pickups.png", folder));

    Gather(grass);
    EXPECT_EQ(Held(kGrass), grassBefore + 2);
    EXPECT_EQ(Requests("spot/Pick"), 1);
    EXPECT_FALSE(Game_Spawner_Manager::IsSpawnOK(1, eSpawnerKind::Item));
    EXPECT_FALSE(grass->IsEnable());
    EXPECT_FALSE(grass->Object()->IsActive());

    Gather(stone);
    EXPECT_EQ(Held(kStone), stoneBefore + 1);
    EXPECT_EQ(Requests("spot/Pick"), 2);
    if (const char* folder = std::getenv("TEST_SHOTS")) Do(fmt::format("shot {}/lakeside_gathered.png", folder));

    // A gathered spot is not offered again, so nothing asks the server for it.
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    player->SetWarp_Pos(grass->Object()->Position() + Vec3(0, 0, -1));
    Game().StepSeconds(2);
    EXPECT_NE(player->GetExecutableGimmick(Game_Chara_MA_Player::eGimmickSelect::All),
              Handle<Game_Gimmick_Base>(grass));
    EXPECT_EQ(Requests("spot/Pick"), 2);
    EXPECT_EQ(Held(kGrass), grassBefore + 2);

    // Past its time it comes back, but only at the edge of the player's reach, never right beside the player.
    Game().StepSeconds(610);
    EXPECT_TRUE(Game_Spawner_Manager::IsSpawnOK(1, eSpawnerKind::Item));
    Game().StepSeconds(1);
    EXPECT_TRUE(grass->IsPicked());
    player->SetWarp_Pos(grass->Object()->Position() + Vec3(0, 0, 18));
    Game().WaitUntil([&] { return !grass->IsPicked(); }, "the grass back", 5);
    EXPECT_TRUE(grass->Object()->IsActive());
}

// The camera looks north at a slant, so that a stride towards it looks half as long as one across: an avatar a
// stride in front of a rock, facing it, covers it on the screen and is offered it, while one as far to its side is
// not. The lakeside's stone is turned by its spot; its reach lies north to south all the same. Right behind it a rock
// of the meadow stands, so that behind is taken by its western side.
TEST_F(Gathering, TheReachOfAPointGoesFartherTowardsTheCameraThanAcross) {
    EnterLakeside();
    const Handle<Game_Item_PickUp_Base> stone = PickupAt(Game(), 2);
    ASSERT_LT((stone->Object()->Rotation() * Vec3(0, 0, 1)).z, 0.99f) << "the spot turns the stone";
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    const Vec3 rock = stone->Object()->Position();
    struct Place {
        const char* name;
        Vec3 offset;
        bool reached;
    };
    for (const Place& place :
         {Place{"a stride in front", {0, 0, -2.2f}, true}, Place{"beside, east", {1.5f, 0, 0}, true},
          Place{"beside, west", {-1.5f, 0, 0}, true}, Place{"behind", {-0.8f, 0, 1.3f}, true},
          Place{"a stride to the east", {2.2f, 0, 0}, false}, Place{"a stride behind", {-0.9f, 0, 2.2f}, false},
          Place{"two strides in front", {0, 0, -3.2f}, false}}) {
        player->SetWarp_Pos(rock + Vec3(0, 0, 6));
        Game().StepSeconds(0.5);
        ASSERT_FALSE(player->IsExistExecutableGimmickReq(stone)) << "six strides off";
        player->SetWarp_Pos(rock + place.offset);
        player->SetRotationY(rock, true);
        Game().StepSeconds(0.5);
        EXPECT_EQ(player->IsExistExecutableGimmickReq(stone), place.reached) << place.name;
        EXPECT_EQ(player->IsDispNotifyIcon(), place.reached) << place.name;
    }
}

// A find of grade B or better holds the avatar in the rare pose for a second and a half before it can walk again;
// the same find with that motion switched off in the settings, or a common one, lets it walk on at once.
TEST_F(Gathering, ARareFindHoldsTheAvatarInItsPoseForASecondAndAHalf) {
    EnterLakeside();
    // The lakeside's grass is common: the reply is made to give it at quality 80.
    const auto rare = [](const std::function<std::string()>& forward) {
        const std::string raw = forward();
        const std::size_t body = raw.find("\r\n\r\n") + 4;
        auto reply = MessagePack::Decode<APISpotPickResponse>(std::string_view(raw).substr(body));
        if (reply.INV_ADD)
            for (const Ref<InventoryInfo>& item : reply.INV_ADD->RCK)
                if (item) item->QTY = 80;
        return FaultProxy::Answer(MessagePack::Encode(reply))(forward);
    };
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    // The seconds from the press to the avatar's walking again.
    const auto pickSeconds = [&](int pos, bool rareFind, bool motionOn) {
        GameStateManager::Instance()->SetRareItemAnim(motionOn);
        if (rareFind) Proxy().Spoil("spot/Pick", rare);
        const Handle<Game_Item_PickUp_Base> pickup = PickupAt(Game(), pos);
        player->SetWarp_Pos(pickup->Object()->Position() + Vec3(0, 0, -1));
        Game().WaitUntil([&] { return player->IsExistExecutableGimmickReq(pickup); }, "the pickup within reach", 5);
        EXPECT_TRUE(player->SetActionButtonFlag(pickup));
        Game().WaitUntil([&] { return player->GetMainStep() != Game_Chara_MA_Player::eMainStep::Move; },
                         "the pick begun", 2);
        int frames = 0;
        Game().WaitUntil(
            [&] {
                ++frames;
                return player->GetMainStep() == Game_Chara_MA_Player::eMainStep::Move;
            },
            "the avatar walking again", 15);
        return frames * Frame::kDefaultLength;
    };
    const float common = pickSeconds(1, false, true);
    const float rareOff = pickSeconds(3, true, false);
    // The first grass again, once it has come back at the edge of the avatar's reach.
    Game().StepSeconds(610);
    player->SetWarp_Pos(PickupAt(Game(), 1)->Object()->Position() + Vec3(0, 0, 18));
    Game().WaitUntil([&] { return !PickupAt(Game(), 1)->IsPicked(); }, "the grass back", 5);
    const float rareOn = pickSeconds(1, true, true);
    GameStateManager::Instance()->SetRareItemAnim(true);
    EXPECT_NEAR(rareOff, common, 0.2f) << "the motion switched off";
    EXPECT_NEAR(rareOn - common, 1.5f, 0.2f) << "common " << common << " s, rare " << rareOn << " s";
}

// A rucksack left over its size by the pick asks the player to make room, and the drop page comes up behind it.
TEST_F(Gathering, AGatherThatOverfillsTheRucksackAsksToThrowSomethingAway) {
    EnterLakeside();
    const Handle<Game_Item_PickUp_Base> grass = PickupAt(Game(), 1);
    const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory();
    ASSERT_TRUE(inventory && inventory->INFO && inventory->INFO->RCK);
    inventory->INFO->RCK->CNT = 5;
    inventory->INFO->RCK->SZ = 4;
    Gather(grass);
    Do("wait リュックがいっぱいです。");
    Do("tap OK");
    Do("gone リュックがいっぱいです。");
    const Handle<InventoryListManager> screen = Game_UI_Common::Inventory();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->IsActive()) << "the rucksack opens to throw something away";
}

}  // namespace
