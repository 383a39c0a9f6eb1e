// A gathering point's effects: the capture effect's assets load once for the gathering and end its wait even when the
// point goes meanwhile, and the glitter's set-up gives up on an effect that is gone or never arrives. The thrown bombs
// and the road's carriage from their templates.
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/scene/resources.h"
#include "engine/scene/routine.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/audiofx/effects/fx_game_time.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/field/population/field_npc_manager.h"
#include "game/field/population/game_gimmick_bomb.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/field/population/game_gimmick_use_bomb.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/items/item_kinds.h"
#include "support/content_ui_fixture.h"

namespace {

class PickupEffects : public ContentUiTest {
protected:
    Handle<Game_Item_PickUp_Base> Pickup(const char* kind) {
        return Spawn(fmt::format("{{name: Point, Game_Item_PickUp_Base: {{m_pickUpItemKind: {}}}}}", kind))
            ->Get<Game_Item_PickUp_Base>();
    }
};

TEST_F(PickupEffects, TheCaptureEffectLoadsForTheGatheringAndAGonePointEndsTheLoad) {
    const Handle<Game_Item_PickUp_Base> grass = Pickup("Grass");
    Step();
    grass->LoadEffect();
    EXPECT_FALSE(grass->IsLoadEffect());
    ASSERT_TRUE(StepUntil([&] { return grass->IsLoadEffect(); }, 300));
    EXPECT_TRUE(grass->IsSuccessEffect());

    const Handle<Game_Item_PickUp_Base> stone = Pickup("Stone");
    Step();
    stone->LoadEffect();
    Destroy(stone->Object());
    Step(5);
    EXPECT_FALSE(stone);
}

// A point that holds several items is gathered once for each before it goes; one that holds one goes at once.
TEST_F(PickupEffects, APointIsGatheredOnceForEachItemItHolds) {
    for (const int items : {1, 3}) {
        const Handle<Game_Item_PickUp_Base> point =
            Spawn(fmt::format("{{name: Point{0}, Game_Item_PickUp_Base: {{m_itemNum: {0}}}}}", items))
                ->Get<Game_Item_PickUp_Base>();
        for (int pick = 1; pick < items; ++pick) {
            point->SetCaptured_Last();
            EXPECT_FALSE(point->IsPicked()) << "after " << pick << " of " << items;
        }
        point->SetCaptured_Last();
        EXPECT_TRUE(point->IsPicked()) << items;
        EXPECT_FALSE(point->Object()->IsActive()) << items;
    }
}

TEST_F(PickupEffects, TheGlitterGivesUpOnAnEffectThatIsGoneOrNeverFills) {
    const Handle<Game_Item_PickUp_Base> oil = Pickup("FrogOil");
    Step();
    const Handle<System_MenuManager> host = System_MenuManager::GetInst();
    ASSERT_TRUE(host);

    const Handle<SceneObject> gone = Spawn("{name: Gone}");
    const RoutineHandle forGone = host->StartRoutine(Game_Item_PickUp_Base::GlitterRoutine(oil, gone));
    Destroy(gone);
    Step(2);
    EXPECT_FALSE(forGone);

    const Handle<SceneObject> empty = Spawn("{name: Empty}");
    const RoutineHandle forEmpty = host->StartRoutine(Game_Item_PickUp_Base::GlitterRoutine(oil, empty));
    StepSeconds(Game_Item_PickUp_Base::sc_fGlitterWaitSec / 2);
    EXPECT_TRUE(forEmpty);
    StepSeconds(Game_Item_PickUp_Base::sc_fGlitterWaitSec);
    EXPECT_FALSE(forEmpty);

    // An effect that fills is given its emission by the hours.
    const Handle<SceneObject> filled = Spawn("{name: Filled, children: [{name: Sparks}]}");
    const RoutineHandle forFilled = host->StartRoutine(Game_Item_PickUp_Base::GlitterRoutine(oil, filled));
    Step();
    EXPECT_FALSE(forFilled);
    EXPECT_TRUE(filled->Get<FX_GameTime_ParticleRate>());
}

}  // namespace

namespace {

// The bombs that are thrown: each item of the table that a target asks for has its bomb, which flies to the target and
// goes off above it.
TEST_F(PickupEffects, FreezeAndWindBombsAreItemsAndFlyToTheirTargetBeforeTheyGoOff) {
    struct Case {
        int item;
        ESubCategory genre;
        eBombKind kind;
        const char* bomb;
    };
    const Case cases[] = {
        {10430001, ESubCategory::eBOMB_FREEZE, eBombKind::Freeze, "Game/Gimmick/Bomb/Gimmick_BombFreeze01"},
        {10480001, ESubCategory::eBOMB_WIND, eBombKind::Wind, "Game/Gimmick/Bomb/Gimmick_BombWind01"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Game_Gimmick_UseBombBase::GetNeedBombDF(test.kind, eBombLevel::Lv1), test.item);
        const Ref<MasterItem> row = MasterData::Item->Load(test.item);
        ASSERT_TRUE(row) << test.item;
        EXPECT_EQ(row->GEN, test.genre);
        const Handle<Game_Gimmick_ThrownBombBase> bomb = Resources::Instantiate<Game_Gimmick_ThrownBombBase>(test.bomb);
        ASSERT_TRUE(bomb) << test.bomb;
        EXPECT_EQ(bomb->GetBombKind(), test.kind);
        bomb->Object()->SetPosition({0, 1, 0});
        Step();
        const Vec3 target{4, 0, 0};
        bomb->SetFire(target, 1);
        ASSERT_TRUE(StepUntil([&] { return bomb->IsExploded(); }, 120)) << test.bomb;
        EXPECT_LT(glm::distance(bomb->Object()->Position() * Vec3(1, 0, 1), target), 0.5f);
        ASSERT_TRUE(StepUntil([&] { return !bomb; }, 120));
    }
}

}  // namespace

namespace {

// The road's carriage waits hidden under its id until it is called, then drives to its end and goes.
TEST_F(PickupEffects, ACarriageWaitsUnderItsIdThenDrivesToItsEndAndGoes) {
    const Handle<SceneObject> floor = Spawn(R"(NavMeshSurface: {}
children:
  - {name: Ground, at: [0, -0.5, 0], BoxCollider: {size: [40, 1, 40]}}
)");
    ASSERT_TRUE(floor->Get<NavMeshSurface>()->BuildNavMesh());
    const Handle<Game_Gimmick_Carriage> carriage =
        Resources::Instantiate<Game_Gimmick_Carriage>("Game/Field/Objects/carriage00");
    ASSERT_TRUE(carriage);
    carriage->SetInfo(nullptr, Vec3(8, 0, 0), 5);
    Step();
    EXPECT_FALSE(carriage->Object()->IsActive());
    EXPECT_EQ(FieldCarriageManager::GetCarriage(5), carriage);
    carriage->Appear();
    StepSeconds(1);
    ASSERT_TRUE(carriage);
    EXPECT_GT(carriage->Object()->Position().x, 1);
    ASSERT_TRUE(StepUntil([&] { return !carriage; }, 30 * 10));
    EXPECT_FALSE(FieldCarriageManager::GetCarriage(5));
}

}  // namespace
