// The way from a first start to home and back from the background, with every log written: no credential reaches it.
#include <gmock/gmock.h>

#include "engine/base/log.h"
#include "engine/device/preferences.h"
#include "game/net/api/network_define.h"
#include "game/platform/orv_manager.h"
#include "game/platform/sdk/orv_log.h"
#include "sandbox/platform_ticket.h"
#include "support/road_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

using CredentialLog = RoadTest;

TEST_F(CredentialLog, TheWayHomeLogsNoTicketOrCookie) {
    Do(R"(wait "利用規約")");
    // The game switched its log off as it started, and the SDK would write errors only.
    Log::SetEnabled(true);
    ASSERT_TRUE(ORVManager::GetInstance());
    ORVLog::LogLevel = LogLevelType::DEBUG;

    testing::internal::CaptureStderr();
    GoHome();
    Do("background");
    const std::string log = testing::internal::GetCapturedStderr();

    const std::string member = ORVManager::GetInstance()->GetMemberNo();
    EXPECT_THAT(log, HasSubstr("[ORVEngineSDK]Login success"));
    EXPECT_THAT(log, HasSubstr("ORV login success. member_no:" + member));
    const std::string cookie = Preferences::GetString(NetworkDefine::sKEY_COOKIE);
    const std::string secrets[] = {sandbox::TicketFor(member), ORVManager::GetInstance()->GetTicket(),
                                   cookie.substr(cookie.find('=') + 1)};
    for (const std::string& secret : secrets) {
        ASSERT_FALSE(secret.empty());
        EXPECT_THAT(log, Not(HasSubstr(secret)));
    }
}

}  // namespace
