#include "engine/base/message_pack.h"
#include "game/net/schema/response.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_fixture.h"
#include "support/proxied_sandbox.h"

namespace {

using enum eTutorial;

class TutorialReportTest : public GameTest, protected ProxiedSandbox {};

TEST_F(TutorialReportTest, SkipsWhatIsDoneAndStopsAfterARefusal) {
    for (const int error : {0, 5})
        m_proxy.Spoil("com/tuto/Finish", FaultProxy::Answer(MessagePack::Encode(ResponseDataCommon{.ERR = error})));

    TutorialManager& tutorial = *TutorialManager::Instance();
    tutorial.SetFlag(First_Shop, true);
    const RoutineHandle sending =
        tutorial.StartRoutine(tutorial.SendTutorialFlag({First_Shop, First_Bomb, First_Restore, First_Treasure}));
    EXPECT_FALSE(tutorial.GetFlag(First_Bomb));
    ASSERT_TRUE(StepUntil([&] { return !sending; }));

    EXPECT_EQ(m_proxy.Exchanges().size(), 2u);
    EXPECT_TRUE(tutorial.GetFlag(First_Bomb));
    EXPECT_TRUE(tutorial.GetFlag(First_Restore));
    EXPECT_FALSE(tutorial.GetFlag(First_Treasure));
}

}  // namespace
