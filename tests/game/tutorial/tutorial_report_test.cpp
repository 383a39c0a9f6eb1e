#include "engine/base/message_pack.h"
#include "engine/device/settings.h"
#include "game/core/util/game_define.h"
#include "game/net/schema/response.h"
#include "game/tutorial/tutorial_manager.h"
#include "play/sandbox_process.h"
#include "support/fault_proxy.h"
#include "support/game_fixture.h"

namespace {

using enum eTutorial;
using TutorialReportTest = GameTest;

TEST_F(TutorialReportTest, SkipsWhatIsDoneAndStopsAfterARefusal) {
    const Files::Path folder = DataFolder() / "sandbox";
    SandboxProcess server(folder);
    FaultProxy proxy(server.Address(), folder);
    Settings::Set("ca_file", (folder / "ca.pem").string());
    GameDefine::sAPI_URL = proxy.ApiUrl();
    for (const int error : {0, 5})
        proxy.Spoil("com/tuto/Finish", FaultProxy::Answer(MessagePack::Encode(ResponseDataCommon{.ERR = error})));

    TutorialManager& tutorial = *TutorialManager::Instance();
    tutorial.SetFlag(First_Shop, true);
    const RoutineHandle sending =
        tutorial.StartRoutine(tutorial.SendTutorialFlag({First_Shop, First_Bomb, First_Restore, First_Treasure}));
    EXPECT_FALSE(tutorial.GetFlag(First_Bomb));
    ASSERT_TRUE(StepUntil([&] { return !sending; }));

    EXPECT_EQ(proxy.Exchanges().size(), 2u);
    EXPECT_TRUE(tutorial.GetFlag(First_Bomb));
    EXPECT_TRUE(tutorial.GetFlag(First_Restore));
    EXPECT_FALSE(tutorial.GetFlag(First_Treasure));
}

}  // namespace
