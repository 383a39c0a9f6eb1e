// The action button at the lakeside: the avatar's reach offers the nearest gathering point on the HUD, a tap on the
// button gathers there, the popup shows what was gathered, and the button goes when nothing is within reach.
#include <gmock/gmock.h>

#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/game_spawner_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/hud/game_ui_action_shortcut_button.h"
#include "game/hud/game_ui_action_shortcut_manager.h"
#include "game/hud/game_ui_got_item_balloon.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/road_fixture.h"

namespace {

class ActionShortcutRoad : public RoadTest {
protected:
    void EnterLakeside() {
        RoadTest::EnterLakeside();
        GiveTheFieldInput();
    }

    Handle<Game_Item_PickUp_Base> PickupAt(int pos) {
        Handle<Game_Item_PickUp_Base> found;
        Game().WaitUntil(
            [&] {
                const Handle<Game_Spawner_Manager> manager = Game_Spawner_Manager::GetInst();
                const Ref<SpawnerData> row = manager ? manager->GetSpawnerDataFromPos(pos, true) : nullptr;
                const Handle<SceneObject> made = row && row->spawnScr ? row->spawnScr->GetSpawnedObj() : nullptr;
                found = made ? made->Get<Game_Item_PickUp_Base>() : nullptr;
                return static_cast<bool>(found);
            },
            "the gathering point");
        return found;
    }

    static Handle<Game_UI_ActionShortcutManager> Shortcut() {
        return Game_UI_MA_Manager::GetInst()->m_actionShortcutManager;
    }
};

TEST_F(ActionShortcutRoad, OffersTheNearestPointAndGathersThereWhenTapped) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    EXPECT_FALSE(Shortcut()->m_scrButton->Object()->IsActive()) << "nothing within reach";

    const Handle<Game_Item_PickUp_Base> stone = PickupAt(2);
    player->SetWarp_Pos(stone->Object()->Position() + Vec3(0, 0, -1));
    Do("wait 採掘\nseconds 0.5");
    EXPECT_EQ(Shortcut()->GetNowGimmick(), Handle<Game_Gimmick_Base>(stone));
    EXPECT_TRUE(Shortcut()->m_scrIcon->Object()->IsActiveInHierarchy());
    if (const char* folder = std::getenv("TEST_SHOTS")) Do(fmt::format("shot {}/action_button.png", folder));

    Do("tap 採掘");
    Game().WaitUntil([&] { return stone->IsPicked(); }, "the stone gathered", 10);
    const Handle<Game_UI_GotItemBalloon> popup = Game_UI_MA_Manager::GetInst()->m_gotItemBaloon;
    Game().WaitUntil([&] { return popup->ShownRows() > 0; }, "the got-item popup", 5);
    if (const char* folder = std::getenv("TEST_SHOTS")) Do(fmt::format("shot {}/got_item.png", folder));
    Game().StepSeconds(4);
    EXPECT_EQ(popup->ShownRows(), 0) << "it goes by itself";

    player->SetWarp_Pos(stone->Object()->Position() + Vec3(12, 0, 0));
    Do("seconds 1\ngone 採掘");
    EXPECT_EQ(Requests("spot/Pick"), 1);
}

// The first gathering after the practice wood's lesson shows a window while the button waits; once it is closed the
// button takes the tap at once, with the avatar still beside the same point.
TEST_F(ActionShortcutRoad, TheButtonWorksWhenTheGatheringLessonEndsAtThePoint) {
    EnterLakeside();
    TutorialManager& tutorials = *TutorialManager::Instance();
    tutorials.SetFlag(eTutorial::Main03_Pickup001, true);
    tutorials.SetFlag(eTutorial::Main03_Pickup002, false);
    const Handle<Game_Item_PickUp_Base> stone = PickupAt(2);
    Game_Chara_MA_Player::GetInst()->SetWarp_Pos(stone->Object()->Position() + Vec3(0, 0, -1));
    Do("wait \"同じ場所でも、時間がたつとまた採れます。\"\ntap TutorialOK\nseconds 1");
    ASSERT_FALSE(tutorials.IsExec());
    Do("tap 採掘");
    Game().WaitUntil([&] { return stone->IsPicked(); }, "the stone gathered", 10);
}

}  // namespace
