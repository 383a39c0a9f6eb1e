// A gathering point's effects: the capture effect's assets load once for the gathering and end its wait even when the
// point goes meanwhile, and the glitter's set-up gives up on an effect that is gone or never arrives.
#include "engine/scene/routine.h"
#include "game/audiofx/effects/fx_game_time.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/field/population/game_item_pickup_base.h"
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
