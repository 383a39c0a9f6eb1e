// The field's menu in the field: when its buttons act.
#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "game/field/game_manager.h"
#include "game/hud/game_ui_field_launcher.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/road_fixture.h"
#include "support/writable_content.h"

namespace {

class FieldLauncherRoad : public RoadTest, protected WritableContent {
protected:
    void EnterLakeside() {
        Do("preference MapMulti 0");
        GoHome();
        Do("tap フィールドへ\nscene Field");
        Game().WaitUntil(
            [] {
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                return field && field->IsMoveOK();
            },
            "control in the field");
    }
    static Handle<Game_UI_FieldLauncher> Launcher() { return SceneObject::FindFirst<Game_UI_FieldLauncher>(); }
    static TutorialManager& Tutorials() { return *TutorialManager::Instance(); }
};

// In a map area the menu opens only while a battle could start there, or while a tutorial runs.
TEST_F(FieldLauncherRoad, TheMenuOpensWhileABattleCouldStartOrATutorialRuns) {
    EnterLakeside();
    ASSERT_TRUE(Launcher());
    Game_Manager::GetInst()->SetMoveOKFlag(false);
    Launcher()->OnOpenClose();
    EXPECT_FALSE(Launcher()->IsOpen()) << "the player may not move";

    Write(eTutorial::First_Unlock_Cooking, "[{eKind: WaitTouch}]");
    ASSERT_TRUE(Tutorials().ExecTutorial(eTutorial::First_Unlock_Cooking, nullptr, true));
    Launcher()->OnOpenClose();
    EXPECT_TRUE(Launcher()->IsOpen()) << "a tutorial runs";
    Launcher()->ForceAllClose();
    Tutorials().ForceEnd();
    Do("seconds 0.2");
    Game_Manager::GetInst()->SetMoveOKFlag(true);
}

// The quest board waits for the lesson of the manual item.
TEST_F(FieldLauncherRoad, TheQuestButtonWaitsForItsLesson) {
    EnterLakeside();
    const int before = Requests("quest2/Fill");
    Tutorials().SetFlag(eTutorial::Main13_ManualItem, false);
    Launcher()->OnQuest();
    Do("seconds 1");
    EXPECT_EQ(Requests("quest2/Fill"), before);
    Tutorials().SetFlag(eTutorial::Main13_ManualItem, true);
    Launcher()->OnQuest();
    Do("seconds 1");
    EXPECT_EQ(Requests("quest2/Fill"), before + 1);
}

}  // namespace
