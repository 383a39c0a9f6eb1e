#include "engine/scene/scenes.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/scripts/talk/opening_manager.h"
#include "game/ui/connecting_icon.h"
#include "support/game_ui_fixture.h"
#include "support/road_fixture.h"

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

using OpeningRoad = RoadTest;

// The connecting mark stands only while the film is on its way from the asset host: once it plays, the film has the
// screen to itself.
TEST_F(OpeningRoad, TheConnectingMarkGoesOnceTheFilmPlays) {
    Do("include steps/to_title.steps");
    System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Opening, true, true, true);
    Do("scene Opening\nseconds 2");
    const Handle<OpeningManager> opening = SceneObject::FindFirst<OpeningManager>();
    ASSERT_TRUE(opening && opening->scrMedia);
    ASSERT_TRUE(opening->scrMedia->IsPrepared()) << "the film plays";
    EXPECT_FALSE(ConnectingIcon::IsDisp());
}

}  // namespace
