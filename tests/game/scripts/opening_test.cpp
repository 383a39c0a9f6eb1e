#include "engine/scene/scenes.h"
#include "game/scripts/talk/opening_manager.h"
#include "support/game_ui_fixture.h"

namespace {

using OpeningTest = GameUiTest;

// The asset host does not answer, so the film cannot be had: the dialog titled "Error" names both of the player's
// error values, and only closing it leads back to the title.
TEST_F(OpeningTest, AFilmThatCannotBeHadShowsItsErrorsUnderErrorAndClosingItLeadsToTheTitle) {
    SceneObject::Create("Opening")->Add<OpeningManager>();
    UiDriver::Wait("Error");
    EXPECT_TRUE(UiDriver::Dump().find("ErrorCode:Open") != std::string::npos) << UiDriver::Dump();
    EXPECT_TRUE(UiDriver::Dump().find("ErrorCode2:") != std::string::npos);
    StepSeconds(2);
    EXPECT_NE(Scenes::ActiveName(), "Title");
    // A touch beside the dialog, which would skip the film while it plays, does not pass the dialog by.
    UiDriver::TapPixels({4, 4});
    StepSeconds(1);
    EXPECT_NE(Scenes::ActiveName(), "Title") << "a touch beside the dialog skipped it";
    EXPECT_TRUE(UiDriver::IsShown("Error"));
    UiDriver::Tap("OK");
    EXPECT_TRUE(StepUntil([] { return Scenes::ActiveName() == "Title"; }, 900));
}

}  // namespace
