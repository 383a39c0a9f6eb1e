#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "game/core/util/game_define.h"
#include "game/debug/test_screens.h"
#include "support/game_fixture.h"

TEST(MsgPackTestForm, AsksForTheStatusInMessagePack) {
    MsgPackTest test;
    EXPECT_EQ(test.GetAPI(), R"({"PLAT":2,"CV":20400})");
    EXPECT_EQ(test.GetDebug(Text(""), false), R"({"COM":{"TIME":"","SEC":0},"VIEW":{"FMT":"MsgPack"}})");
    EXPECT_EQ(test.GetDebug(Text("x"), true), R"({"COM":{"TIME":"x","SEC":1},"VIEW":{"FMT":"MsgPack"}})");
}

class MsgPackTestLog : public GameTest {};

TEST_F(MsgPackTestLog, GrowsByTheAddressAndTwoBreaksAndTwoMoreWhenTheReplyComes) {
    // Nothing listens there: the exchange ends at once without a reply.
    GameDefine::sAPI_URL = "http://127.0.0.1:9/";
    const Handle<MsgPackTest> test = Spawn("{}")->Add<MsgPackTest>();
    test->StartRoutine(test->ServerStatus());
    const std::string sent = "http://127.0.0.1:9/title/server/Status\r\n\r\n";
    EXPECT_EQ(test->m_sLogText, sent);
    ASSERT_TRUE(StepUntil([&] { return test->m_sLogText.size() > sent.size(); }));
    EXPECT_EQ(test->m_sLogText, sent + "\r\n\r\n");
    test->StartRoutine(test->ServerStatus());
    EXPECT_EQ(test->m_sLogText, sent + "\r\n\r\n" + sent);
}

// The time checker's figures are one line; its window shows them in lines of at most 44 characters, each broken only
// between two bracketed parts or after a " // ", with nothing left out.
TEST(TimeCheckerWindow, BreaksTheFiguresBetweenTheirPartsIntoLinesThatFit) {
    static_assert(TestTimeChecker::kLine == 44);
    const struct {
        const char* figures;
        const char* shown;
    } cases[] = {
        {"## NAME: [UpdateProc][procCnt = 30(in /1000ms)][sumProcMs = 12][avgProcMs = 0][maxProcMs = 2] // "
         "[sumSendCnt = 45][maxSendCnt/proc = 3] // [Field/1000ms = 30]\n",
         "## NAME: [UpdateProc]\n"
         "[procCnt = 30(in /1000ms)][sumProcMs = 12]\n"
         "[avgProcMs = 0][maxProcMs = 2] // \n"
         "[sumSendCnt = 45][maxSendCnt/proc = 3] // \n"
         "[Field/1000ms = 30]"},
        // A part longer than a line stands alone, and the parts after it start the next.
        {"## NAME: [TheRoomObjectsFrameOfTheFieldScene][procCnt = 1(in /1000ms)][sumProcMs = 0] // \n",
         "## NAME: [TheRoomObjectsFrameOfTheFieldScene]\n[procCnt = 1(in /1000ms)][sumProcMs = 0] // "},
        {"## NAME: [UpdateProc] NO Process\n", "## NAME: [UpdateProc] NO Process"},
        {"", ""},
    };
    for (const auto& [figures, shown] : cases) EXPECT_EQ(TestTimeChecker::Wrapped(figures), shown) << figures;
}
