#include <gmock/gmock.h>

#include <chrono>
#include <csignal>

#include "engine/base/date_time.h"
#include "engine/base/files.h"

#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/http/http_request.h"
#include "engine/scene/frame.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/title.h"
#include "play/player.h"

namespace {

auto FailsWith(const char* text) {
    return testing::ThrowsMessage<PlayError>(testing::HasSubstr(text));
}

}  // namespace

TEST(Script, ReadsQuotesAndComments) {
    const Script script = ParseScript(R"(# opening
        preference "a # \"b\"\n" ""  # why
        frames 3)");
    ASSERT_EQ(script.size(), 2u);
    EXPECT_THAT(script[0].arguments, testing::ElementsAre("a # \"b\"\n", ""));
    EXPECT_EQ(script[1].where, "script:3");
}

TEST(Script, MistakesAreFoundBeforeAnythingRuns) {
    const std::pair<const char*, const char*> cases[] = {
        {"frames 1\njump", "script:2: there is no step 'jump'"},
        {"scene", "write it as: scene NAME [SECONDS]"},
        {"restart now", "write it as: restart"},
        {"scene \"Title", "a quote is not closed"},
        {"include absent.steps", "cannot read"},
    };
    for (const auto& [text, message] : cases) EXPECT_THAT([&] { ParseScript(text); }, FailsWith(message));
}

TEST(Playground, ARestartKeepsPreferencesAndTheClockAndADeviceHasItsOwn) {
    Playground playground;
    playground.Play(R"(preference First 1
                       restart
                       preference Second 2
                       seconds 3.5
                       device tablet
                       preference First 9
                       preference Tablet 1)");
    playground.UseDevice("first");

    Player player(playground);
    EXPECT_EQ(Preferences::GetInt("First"), 1);
    EXPECT_EQ(Preferences::GetInt("Second"), 2);
    EXPECT_FALSE(Preferences::HasKey("Tablet"));
    EXPECT_EQ(DateTime::Now().ToString(), "2024-04-01 12:00:03");
}

TEST(Playground, AFailedWaitAFaultAndACrashAllFailTheRun) {
    Playground playground;
    EXPECT_THAT([&] { playground.Play("restart\nscene Nowhere 0.1"); }, FailsWith("script:2: scene: gave up"));

    const auto meetFault = [](Player& player) {
        Frame::Post([] { throw std::runtime_error("spilt"); });
        player.Step();
    };
    EXPECT_THAT([&] { playground.PlayApart(meetFault); }, FailsWith("spilt"));
    EXPECT_THAT([&] { playground.PlayApart([](Player&) { std::raise(SIGKILL); }); }, FailsWith("crashed"));
}

TEST(Playground, TheSandboxComesBackAtItsAddressAfterAnOutage) {
    Player player;
    const auto answers = [&] {
        HttpRequest request(Settings::Get("web_url") + "/webview/news/");
        request.Send();
        player.Step();
        return request.ResponseCode() == 200;
    };
    EXPECT_TRUE(answers());
    EXPECT_TRUE(player.Ground().Sandbox().Stop());
    EXPECT_FALSE(answers());
    player.Ground().Sandbox().Start();
    EXPECT_TRUE(answers());
}

// A sandbox that gives no address says why: here it cannot make its data folder under a file, and ends.
TEST(Playground, ASandboxThatDoesNotStartSaysWhy) {
    const TemporaryFolder folder;
    ASSERT_FALSE(Files::Write(folder.Path() / "file", "not a folder"));
    EXPECT_THAT([&] { SandboxProcess sandbox(folder.Path() / "file" / "sandbox"); },
                testing::ThrowsMessage<PlayError>(testing::MatchesRegex(
                    ".* did not start: after [0-9.]+ s it had printed nothing; it ended with status 1; the machine's "
                    "load [0-9.]+, memory available [0-9]+ kB")));
}

TEST(Playground, TheSandboxKeepsTheGamesTime) {
    Player player;
    player.Do(R"(wait "同意する")");
    player.StepSeconds(90);
    std::string told;
    NetworkManager::ServerInfo(Unowned([&](Ref<ServerInfoResponse> reply) { told = reply->SVR->TIME; }));
    player.WaitUntil([&] { return !told.empty(); }, "the reply");
    EXPECT_NEAR((DateTime::Now() - DateTime::Parse(told).value()).TotalSeconds(), 0, 2);
}

// In real time every step that runs frames lets each take its length, a wait for a label as much as the player's own
// steps: a wait that ran frames as fast as it could would let the game's clock run ahead of the others in a room.
TEST(Playground, RealTimeHoldsForEveryStepThatRunsFrames) {
    Player player;
    player.Do(R"(wait "同意する")");
    player.Do("realtime");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THAT([&] { player.Do(R"(wait "どこにもない言葉" 1)"); }, FailsWith("did not appear"));
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 0.9);
    player.SetRealTime(false);
}
