// The boat man's own steps: it bobs at half its height while it waits and rests and at full height while it rows, rows
// along its travel at its speed, rests only at the far shore of the ride, and waits again once the player has walked
// more than thirteen away; the ship drifts backwards once boarded. The carriage on the road drops its pickup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/resources.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/field/population/game_gimmick_boat.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/hud/target_arrow_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "support/content_ui_fixture.h"
#include "support/room_fixture.h"

namespace {

using Step_ = Game_Gimmick_BoatMan::eMyStep;

class BoatRules : public InRoom<ContentUiTest> {
protected:
    // The highest and lowest the boat's model stands above its start over one bobbing period.
    std::pair<float, float> Bobbing(const Handle<Game_Gimmick_BoatMan>& boat, float startY) {
        float high = -1, low = 1;
        for (int frame = 0; frame < 90; ++frame) {
            Step();
            const float y = boat->GetShip()->Position().y - startY;
            high = std::max(high, y);
            low = std::min(low, y);
        }
        return {high, low};
    }
};

TEST_F(BoatRules, TheBoatBobsRowsAndRestsByItsSteps) {
    EnterRoom(true, false);
    const Handle<Game_Chara_MA_Player> player = SceneObject::Create("Player")->Add<Game_Chara_MA_Player>();
    const Handle<Game_Gimmick_BoatMan> boat =
        Resources::Instantiate<Game_Gimmick_BoatMan>("Game/Gimmick/Gimmick_BoatMan01");
    ASSERT_TRUE(boat);
    ASSERT_TRUE(StepUntil([&] { return boat->GetNPC() && boat->GetNPC()->IsLoaded(); })) << "the boatman";
    const float startY = boat->Object()->Position().y;
    EXPECT_EQ(boat->GetState(), Game_Gimmick_BoatMan::eState::Wait);
    auto [high, low] = Bobbing(boat, startY);
    EXPECT_NEAR(high, 0.1f, 0.01f) << "half its height while it waits";
    EXPECT_NEAR(low, -0.1f, 0.01f);

    // Off from the shore: the next frame leaves the wait, the one after starts rowing.
    const Vec3 forward = boat->GetOrgForward();
    boat->SetForward(forward);
    boat->SetRow();
    Step();
    EXPECT_EQ(boat->Step(), Step_::Row_Init);
    Step();
    ASSERT_EQ(boat->Step(), Step_::Row_Wait);
    EXPECT_EQ(boat->GetState(), Game_Gimmick_BoatMan::eState::None);
    const Vec3 from = boat->Object()->Position();
    std::tie(high, low) = Bobbing(boat, startY);
    EXPECT_NEAR(high, 0.2f, 0.01f) << "its full height while it rows";
    const Vec3 moved = boat->Object()->Position() - from;
    EXPECT_NEAR(glm::dot(moved, forward), 3 * 2, 0.1f) << "two a second along its travel";

    // The far shore's goal alone does not stop it: the ride must have changed its area too.
    boat->SetApproach();
    Step();
    EXPECT_EQ(boat->Step(), Step_::Row_Wait);
    boat->m_bAreaChange = true;
    Step();
    ASSERT_EQ(boat->Step(), Step_::Rest);
    EXPECT_EQ(boat->GetState(), Game_Gimmick_BoatMan::eState::Rest);
    std::tie(high, low) = Bobbing(boat, startY);
    EXPECT_NEAR(high, 0.1f, 0.01f) << "half its height while it rests";

    boat->SetActiveArrow(false);
    for (const auto& [away, back] : {std::pair{12.9f, false}, {13.1f, true}}) {
        player->Object()->SetPosition(boat->Object()->Position() + Vec3(0, 0, away));
        Step();
        EXPECT_EQ(boat->Step() == Step_::Wait, back) << away << " away";
    }
    EXPECT_FALSE(boat->m_bAreaChange);
    EXPECT_TRUE(boat->m_scrArrow->Object()->IsActive()) << "the arrow leads to the boatman again";
}

TEST_F(BoatRules, TheBoatFacesAgainstItsTravelAndPutsItsSeatOnThePlayer) {
    struct Yaw {
        Vec3 forward;
        float yaw;
    };
    for (const Yaw& c : {Yaw{{0, 0, 1}, 0}, Yaw{{1, 0, 0}, 90}, Yaw{{-1, 0, 0}, -90}, Yaw{{0, 0, -1}, 180}})
        EXPECT_NEAR(Game_Gimmick_BoatMan::GetRotY(c.forward), c.yaw, 1e-3f) << c.forward.x << "," << c.forward.z;
    const Handle<Game_Gimmick_BoatMan> boat =
        Resources::Instantiate<Game_Gimmick_BoatMan>("Game/Gimmick/Gimmick_BoatMan01");
    ASSERT_TRUE(boat);
    boat->SetBoatRot({1, 0, 0});
    EXPECT_NEAR(boat->GetShip()->LocalEuler().y, 270, 1e-3f) << "against a travel along +x";
    const Vec3 seat = boat->GetPlayerPos(true) - boat->Object()->Position();
    boat->SetPos({10, 0, 10});
    EXPECT_LT(glm::distance(boat->GetPlayerPos(true), Vec3(10, 0, 10)), 1e-4f);
    EXPECT_LT(glm::distance(boat->Object()->Position(), Vec3(10, 0, 10) - seat), 1e-4f);
}

// Outside a running room the boat holds still, even asked to row.
TEST_F(BoatRules, WithoutARunningRoomTheBoatDoesNothing) {
    const Handle<Game_Gimmick_BoatMan> boat =
        Resources::Instantiate<Game_Gimmick_BoatMan>("Game/Gimmick/Gimmick_BoatMan01");
    ASSERT_TRUE(boat);
    ASSERT_TRUE(StepUntil([&] { return boat->GetNPC() && boat->GetNPC()->IsLoaded(); })) << "the boatman";
    ASSERT_FALSE(PhotonView_MultiPlay::IsEnabled());
    const float y = boat->GetShip()->Position().y;
    boat->SetRow();
    Step(10);
    EXPECT_EQ(boat->Step(), Step_::Wait);
    EXPECT_FLOAT_EQ(boat->GetShip()->Position().y, y);
}

// Boarded, the ship drifts backwards along its own axis, and it is offered no more.
TEST_F(BoatRules, ABoardedShipDriftsBackwardsAndIsOfferedNoMore) {
    const Handle<Game_Gimmick_Ship> ship = SceneObject::Create("Ship")->Add<Game_Gimmick_Ship>();
    ship->Object()->SetEuler({0, 90, 0});
    Step();
    EXPECT_TRUE(ship->IsEnable());
    ship->RideOn();
    EXPECT_FALSE(ship->IsEnable());
    StepSeconds(1);
    EXPECT_NEAR(ship->Object()->Position().x, -3, 0.15f) << "three a second against its facing";
    EXPECT_NEAR(ship->Object()->Position().z, 0, 1e-3f);
}

class CarriageRules : public ContentUiTest {};

// A carriage hides until it is sent out, and drops its pickup halfway between itself and the player it runs into, the
// first time only; a player waiting for a bomb is not run into.
TEST_F(CarriageRules, ACarriageDropsItsPickupHalfwayOnTheFirstHitOnly) {
    Spawn("{name: Input, Game_InputManager: {}}");
    const Handle<Game_Chara_MA_Player> player =
        Spawn("{name: Avatar, Game_Chara_MA_Player: {}}")->Get<Game_Chara_MA_Player>();
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        player->MoverUpdate_Viewer();
    }
    const Handle<Game_Gimmick_Carriage> carriage = SceneObject::Create("Carriage")->Add<Game_Gimmick_Carriage>();
    const Handle<Game_Item_PickUp_Base> pickup = SceneObject::Create("Pickup")->Add<Game_Item_PickUp_Base>();
    pickup->Object()->SetActive(false);
    carriage->SetInfo(pickup, Vec3(20, 0, 0), 1);
    Step();
    EXPECT_FALSE(carriage->Object()->IsActive()) << "until it is sent out";
    carriage->Object()->SetActive(true);
    ASSERT_TRUE(player->IsBattleOK());
    player->SetWaitBombFlag(true, nullptr);
    player->Object()->SetPosition({4, 0, 0});
    carriage->OnHitPlayer(player);
    EXPECT_FALSE(pickup->Object()->IsActive()) << "waiting for a bomb";
    player->SetWaitBombFlag(false, nullptr);
    carriage->OnHitPlayer(player);
    EXPECT_TRUE(pickup->Object()->IsActive());
    EXPECT_EQ(pickup->Object()->Position(), Vec3(2, 0, 0));
    player->Object()->SetPosition({8, 0, 0});
    carriage->OnHitPlayer(player);
    EXPECT_EQ(pickup->Object()->Position(), Vec3(2, 0, 0)) << "dropped once";
}

}  // namespace
