// The platform on the way from a first start to home.
#include <gmock/gmock.h>

#include "engine/base/log.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "game/net/api/network_define.h"
#include "game/platform/orv_manager.h"
#include "game/platform/sdk/orv_log.h"
#include "support/road_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

using PlatformRoad = RoadTest;

// The title waits at the platform's login for as long as the platform is closed for maintenance.
TEST_F(PlatformRoad, MaintenanceHoldsTheTitleUntilItEnds) {
    Do(R"(wait "利用規約")");
    Settings::Set("sandbox_login_outcome", "maintenance");
    Do(R"(tap "同意する"
          wait "メンテナンス中です。"
          tap "OK"
          gone "メンテナンス中です。"
          wait "メンテナンス中です。")");
    EXPECT_EQ(Requests("server/Info"), 0);

    Settings::Set("sandbox_login_outcome", "ok");
    Do(R"(tap "OK"
          gone "メンテナンス中です。"
          tap "タップしてスタート"
          tap "はじめる"
          tap "はい"
          scene Academy)");
    EXPECT_EQ(Requests("server/Info"), 1);
}

// With every log written, as far as home and back from the background.
TEST_F(PlatformRoad, TheWayHomeLogsNoTicketOrCookie) {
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
    const std::string secrets[] = {ORVManager::GetInstance()->GetTicket(), cookie.substr(cookie.find('=') + 1)};
    for (const std::string& secret : secrets) {
        ASSERT_FALSE(secret.empty());
        EXPECT_THAT(log, Not(HasSubstr(secret)));
    }
}

}  // namespace
