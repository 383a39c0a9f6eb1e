#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "engine/base/date_time.h"
#include "engine/base/files.h"
#include "engine/base/time.h"

#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/http/http_request.h"
#include "engine/scene/frame.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/title.h"
#include "play/player.h"
#include "play/ui_driver.h"

namespace {

auto FailsWith(const char* text) {
    return testing::ThrowsMessage<PlayError>(testing::HasSubstr(text));
}

// Listens on that loopback port, as another process can once a sandbox has let it go; -1 if it could not.
int TakePort(const std::string& address) {
    const int taker = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(std::stoi(address.substr(address.rfind(':') + 1))));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(taker, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || listen(taker, 1) != 0) {
        close(taker);
        return -1;
    }
    return taker;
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

// Another process took the sandbox's port while it was down: it comes back at its address once the port is free
// again, and a restart on new ports waits for none of that.
TEST(Playground, TheSandboxComesBackAtItsAddressOnceAPortTakenMeanwhileIsFree) {
    const TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::string address = sandbox.Address();
    ASSERT_TRUE(sandbox.Stop());
    const int taker = TakePort(address);
    ASSERT_GE(taker, 0);
    std::thread letGo([taker] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        close(taker);
    });
    EXPECT_NO_THROW(sandbox.Start());
    letGo.join();
    EXPECT_EQ(sandbox.Address(), address);

    ASSERT_TRUE(sandbox.Stop());
    const int holder = TakePort(address);
    ASSERT_GE(holder, 0);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(sandbox.Restart("none"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_NE(sandbox.Address(), address);
    close(holder);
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

// A frame that takes longer than its length, as on a busy machine, counts as long as it took: the game's clock keeps
// with the real one, which the room server and the other players keep, rather than running a third as fast.
TEST(Playground, RealTimeCountsAFrameThatRunsLateAsLongAsItTook) {
    Player player;
    player.Do(R"(wait "同意する")");
    player.Do("realtime");
    player.Step();
    UiDriver::SetFrameWatch([] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
    const auto started = std::chrono::steady_clock::now();
    const double from = Time::Real();
    player.Step(10);
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    UiDriver::SetFrameWatch(nullptr);
    player.SetRealTime(false);
    EXPECT_NEAR(Time::Real() - from, real, 0.15);
}
