// The field's menu in a village: when its buttons act.
#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/field/game_manager.h"
#include "game/hud/game_ui_field_launcher.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/road_fixture.h"
#include "support/writable_content.h"

namespace {

class TownLauncherRoad : public RoadTest, protected WritableContent {};

// In a village the menu acts only while the player may move: no battle comes there, and a running tutorial does not
// stand in for the permission as it does in a map area.
TEST_F(TownLauncherRoad, InAVillageTheMenuOpensOnlyWhileThePlayerMayMove) {
    Do("preference MapMulti 0\npreference CONTROLER 3");
    GoHome();
    Do("tap フィールドへ\nscene Field\nseconds 4\ntap 0,250\nseconds 5\ntap 0,250\nseconds 5\ntap 0,80\nseconds 3\n"
       "wait 掲示板");
    ASSERT_TRUE(System_MenuManager::IsVillage());
    const Handle<Game_UI_FieldLauncher> launcher = SceneObject::FindFirst<Game_UI_FieldLauncher>();
    ASSERT_TRUE(launcher);
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    TutorialManager& tutorials = *TutorialManager::Instance();

    field->SetMoveOKFlag(false);
    launcher->OnOpenClose();
    EXPECT_FALSE(launcher->IsOpen()) << "the player may not move";
    Write(eTutorial::First_Unlock_Cooking, "[{eKind: WaitTouch}]");
    ASSERT_TRUE(tutorials.ExecTutorial(eTutorial::First_Unlock_Cooking, nullptr, true));
    launcher->OnOpenClose();
    EXPECT_FALSE(launcher->IsOpen()) << "a tutorial runs";
    tutorials.ForceEnd();
    Do("seconds 0.2");

    field->SetMoveOKFlag(true);
    launcher->OnOpenClose();
    EXPECT_TRUE(launcher->IsOpen()) << "the player may move";
    launcher->ForceAllClose();
}

}  // namespace
