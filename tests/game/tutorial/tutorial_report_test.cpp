/*
 * Checks which finished tutorials are reported to the server and how its answers affect the rest
 * of a batch. Requests pass through a proxy that can replace replies and keeps the exchanges for
 * counting. One test sends a batch directly, the other skips through short lists written for it.
 */
#include "engine/base/message_pack.h"
#include "game/net/schema/response.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_fixture.h"
#include "support/proxied_sandbox.h"
#include "support/writable_content.h"

namespace {

using enum eTutorial;

class TutorialReportTest : public GameTest, protected ProxiedSandbox, protected WritableContent {
protected:
    static TutorialManager& Tutorials() { return *TutorialManager::Instance(); }

    // Runs the kind past its one step, skipped while it waits, until the run reports.
    static void RunSkipped(eTutorial kind) {
        // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        ASSERT_TRUE(Tutorials().ExecTutorial(kind));
        ASSERT_TRUE(StepUntil([] { return Tutorials().GetNowCommand() == eExecKind::Wait; }, 30));
        Tutorials().SetSkip(true);
        ASSERT_TRUE(StepUntil([] { return Tutorials().GetNowCommand() == eExecKind::EnumMax; }));
        // The command is already EnumMax before the run is reported, so a few more frames are
        // needed.
        Step(10);
    }
};

TEST_F(TutorialReportTest, SkipsWhatIsDoneAndStopsAfterARefusal) {
    // First_Shop is already done and uses up no answer. First_Bomb gets 0, First_Restore gets 5,
    // and First_Treasure is never sent: two exchanges in all.
    for (const int error : {0, 5})
        m_proxy.Spoil("com/tuto/Finish", FaultProxy::Answer(MessagePack::Encode(ResponseDataCommon{.ERR = error})));

    TutorialManager& tutorial = Tutorials();
    tutorial.SetFlag(First_Shop, true);
    const RoutineHandle sending =
        tutorial.StartRoutine(tutorial.SendTutorialFlag({First_Shop, First_Bomb, First_Restore, First_Treasure}));
    EXPECT_FALSE(tutorial.GetFlag(First_Bomb));
    ASSERT_TRUE(StepUntil([&] { return !sending; }));

    EXPECT_EQ(m_proxy.Exchanges().size(), 2u);
    EXPECT_TRUE(tutorial.GetFlag(First_Bomb));
    // The refused kind still counts as done; only those behind it are left.
    EXPECT_TRUE(tutorial.GetFlag(First_Restore));
    EXPECT_FALSE(tutorial.GetFlag(First_Treasure));
}

TEST_F(TutorialReportTest, ASkipFinishesItsListAndTellsTheServerOnlyOfWhatItKnows) {
    EXPECT_EQ(Tutorial::Define::GetTutorialKind(43), Main03_Pickup004);
    for (const eTutorial kind : {Main09_Composite, Main04_Battle002})
        Write(kind, R"([{eKind: Wait, strParamList: ["0.5"]}])");

    // This run comes first because it must leave the exchanges empty; the single exchange counted
    // below then belongs to the second run.
    ASSERT_NO_FATAL_FAILURE(RunSkipped(Main04_Battle002));
    EXPECT_TRUE(Tutorials().GetFlag(Main04_Battle002) && Tutorials().GetFlag(Main04_Battle003) &&
                Tutorials().GetFlag(Main04_Battle004));
    EXPECT_TRUE(m_proxy.Exchanges().empty());

    ASSERT_NO_FATAL_FAILURE(RunSkipped(Main09_Composite));
    // Only the kind that the server knows is reported; without a login the test goes no further than the request.
    EXPECT_TRUE(Tutorials().GetFlag(Main07_Gacha000));
    ASSERT_EQ(m_proxy.Exchanges().size(), 1u);
    EXPECT_EQ(m_proxy.Exchanges()[0].path, "/zvserver/kel/api/com/tuto/Finish");
    EXPECT_EQ(Tutorial::Define::GetDF(Main09_Composite), 22);
}

}  // namespace
