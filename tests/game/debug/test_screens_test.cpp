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
