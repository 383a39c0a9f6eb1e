// The platform's stand-in as the game's half of the SDK meets it: requests and getters across the bridge, and the
// answers that come back as events to the receiver the game named at its start.
#include "sandbox/platform/local_platform.h"

#include <gtest/gtest.h>

#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "game/platform/bridge/function_keys.h"
#include "game/platform/sdk/orv_result_code.h"
#include "sandbox/platform/members.h"
#include "sandbox/platform_ticket.h"
#include "support/engine_fixture.h"

namespace {

// What reaches the receiver: each event with its message.
class HeardPlatform : public Component {
public:
    void Receive(std::string event, std::string message) { answers.emplace_back(event, message); }
    std::vector<std::pair<std::string, std::string>> answers;
};

}  // namespace

COMPONENT(HeardPlatform, Component, METHODS(Receive))

namespace {

using NativePluginUtil::StringBuilder::MakeMessage;
using Code = ORVResult::ORVResultCode;

// A login's answer, or the membership that a link's answer carries, with its result.
struct Membership {
    int64_t holder = 0;  // a link's only: who held the account
    bool ok = false;
    ORVLoginType type{};
    int64_t member = 0;
    std::string ticket;
    int code = -1;
};

class LocalPlatformTest : public EngineTest {
protected:
    LocalPlatformTest() {
        NativeHalf::Install(std::make_unique<sandbox::LocalPlatform>());
        Settings::Set("sandbox_login_outcome", "ok");
        Settings::Set("sandbox_link_outcome", "ok");
        Settings::Set("sandbox_store_outcome", "bought");
        Settings::Set("sandbox_social_account", "ann");
        m_heard = Spawn("{name: PlatformReceiver}")->Add<HeardPlatform>();
        EXPECT_EQ(Get(OrvCoreGetKey::Init, MakeMessage(10240, "QUILLMERE", "2.4.0", "PlatformReceiver")), "true");
    }
    ~LocalPlatformTest() override { NativeHalf::Install(nullptr); }

    static std::string Get(OrvCoreGetKey key, std::string message = "") {
        return std::string(NativeHalf::Call("Core", "orvCoreGet", {static_cast<int>(key), message}).AsText());
    }

    // Sends the request with a handle of its own and gives the one answer that comes for it, as event and the fields
    // after the handle.
    std::pair<std::string, std::string> Ask(std::string_view method, int key, std::string message = "") {
        const int handle = ++m_handle;
        NativeHalf::Call("Core", method, {key, handle, message});
        EXPECT_TRUE(m_heard->answers.empty()) << "an answer comes in a later frame";
        EXPECT_TRUE(StepUntil([&] { return !m_heard->answers.empty(); }, 5));
        if (m_heard->answers.size() != 1) {
            ADD_FAILURE() << m_heard->answers.size() << " answers";
            return {};
        }
        auto [event, fields] = std::exchange(m_heard->answers, {}).front();
        std::string_view rest = fields;
        EXPECT_EQ(NativePluginUtil::StringBuilder::GetIntValue(rest), handle) << event;
        return {event, std::string(rest)};
    }

    // The result's code at the end of an answer's fields.
    static int CodeOf(std::string_view fields) {
        MessageReader reader(fields);
        const auto result = reader.Read<ORVResult>();
        EXPECT_TRUE(reader.AtEnd());
        return result.code;
    }

    static Membership ReadMembership(std::string_view fields, bool isLink) {
        MessageReader reader(fields);
        Membership read;
        if (isLink)
            read.holder = reader.Read<int64_t>();
        else
            read.ok = reader.Read<bool>();
        read.type = reader.Read<ORVLoginType>();
        read.member = reader.Read<int64_t>();
        read.ticket = std::string(reader.Read<Text>());
        read.code = reader.Read<ORVResult>().code;
        EXPECT_TRUE(reader.AtEnd());
        return read;
    }

    Membership LogIn(OrvCoreCallKey key, std::string message = "") {
        const auto [event, fields] = Ask("orvCoreCall", static_cast<int>(key), message);
        EXPECT_EQ(event, "onLogin");
        return ReadMembership(fields, false);
    }

    Membership Link(OrvCoreCallKey key, std::string message) {
        const auto [event, fields] = Ask("orvCoreCall", static_cast<int>(key), message);
        EXPECT_EQ(event, "onAccountRemapping");
        return ReadMembership(fields, true);
    }

    Handle<HeardPlatform> m_heard;
    int m_handle = 0;
};

// Before a login the platform knows nobody; after one it is online, and a logout makes it know nobody again. The
// launch's state follows the maintenance setting, the service's properties are there once loaded, and the device
// tells its SDK's version and its language.
TEST_F(LocalPlatformTest, ItsGettersTellTheStateOfTheLoginTheLaunchAndTheProperties) {
    const auto number = [](auto value) { return std::to_string(static_cast<int>(value)); };
    EXPECT_EQ(Get(OrvCoreGetKey::State), number(ORVState::ORV_STATE_INIT));
    EXPECT_EQ(Get(OrvCoreGetKey::HasServiceProperties), "false");
    EXPECT_EQ(Get(OrvCoreGetKey::LaunchingState), number(ORVLaunchingState::ORV_LAUNCHINGSTATE_OK));
    Settings::Set("sandbox_login_outcome", "maintenance");
    EXPECT_EQ(Get(OrvCoreGetKey::LaunchingState), number(ORVLaunchingState::ORV_LAUNCHINGSTATE_GAME_INSPECTION));
    Settings::Set("sandbox_login_outcome", "ok");
    EXPECT_EQ(Get(OrvCoreGetKey::LaunchingInfo), R"({"idpInfo":{}})");
    const auto util = [](int key) { return std::string(NativeHalf::Call("Util", "orvUtilGet", {key, ""}).AsText()); };
    EXPECT_EQ(util(0), "sandbox");
    EXPECT_EQ(util(2), Device::Language());
    // It shows no views of its own: no current view, and no address for an action.
    const auto ui = [](int key, std::string message) {
        return std::string(NativeHalf::Call("Ui", "orvUiGet", {key, message}).AsText());
    };
    EXPECT_EQ(ui(1, ""), "-1");
    EXPECT_EQ(ui(6, MakeMessage("notice")), "-1");

    const auto [event, fields] = Ask("orvCoreCall", static_cast<int>(OrvCoreCallKey::LoadServiceProperties));
    EXPECT_EQ(event, "onServicePropertiesLoad");
    EXPECT_EQ(CodeOf(fields), Code::ORV_RESULT_CODE_SUCCESS);
    EXPECT_EQ(Get(OrvCoreGetKey::HasServiceProperties), "true");

    EXPECT_TRUE(LogIn(OrvCoreCallKey::LoginByGuest).ok);
    EXPECT_EQ(Get(OrvCoreGetKey::State), number(ORVState::ORV_STATE_ONLINE));
    const auto [logout, logoutFields] = Ask("orvCoreCall", static_cast<int>(OrvCoreCallKey::Logout));
    EXPECT_EQ(logout, "onLogout");
    EXPECT_EQ(CodeOf(logoutFields), Code::ORV_RESULT_CODE_SUCCESS);
    EXPECT_EQ(Get(OrvCoreGetKey::State), number(ORVState::ORV_STATE_INIT));

    // A start that names no receiver fails.
    EXPECT_EQ(Get(OrvCoreGetKey::Init, MakeMessage(10240, "QUILLMERE", "2.4.0", "")), "false");
}

// A device's guest is the same member at every login, with its ticket; a social account is a member of its own, found
// again by each way of logging in with it, and a resume logs in again as whoever was logged in last.
TEST_F(LocalPlatformTest, AGuestAndASocialAccountAreEachTheSameMemberAtEveryLogin) {
    const Membership guest = LogIn(OrvCoreCallKey::LoginByGuest);
    ASSERT_TRUE(guest.ok);
    EXPECT_EQ(guest.code, Code::ORV_RESULT_CODE_SUCCESS);
    EXPECT_EQ(guest.type, ORVLoginType::GUEST);
    EXPECT_NE(guest.member, sandbox::Members::kNobody);
    EXPECT_TRUE(sandbox::IsTicket(guest.ticket));
    const Membership again = LogIn(OrvCoreCallKey::Login);
    EXPECT_EQ(again.member, guest.member);
    EXPECT_EQ(again.ticket, guest.ticket);
    EXPECT_EQ(LogIn(OrvCoreCallKey::LoginByProvider, MakeMessage(ORVOAuthProviderType::GUEST)).member, guest.member);

    const Membership google = LogIn(OrvCoreCallKey::LoginByProvider, MakeMessage(ORVOAuthProviderType::GOOGLE));
    ASSERT_TRUE(google.ok);
    EXPECT_EQ(google.type, ORVLoginType::GOOGLE);
    EXPECT_NE(google.member, guest.member);
    EXPECT_NE(google.ticket, guest.ticket);
    const Membership byToken = LogIn(OrvCoreCallKey::LoginWithAccessToken, MakeMessage("Google"));
    EXPECT_EQ(byToken.type, ORVLoginType::GOOGLE);
    EXPECT_EQ(byToken.member, google.member);
    const Membership resumed = LogIn(OrvCoreCallKey::Resume);
    EXPECT_EQ(resumed.type, ORVLoginType::GOOGLE);
    EXPECT_EQ(resumed.member, google.member);

    const Membership twitter = LogIn(OrvCoreCallKey::LoginByProvider, MakeMessage(ORVOAuthProviderType::TWITTER));
    EXPECT_EQ(twitter.type, ORVLoginType::TWITTER);
    EXPECT_NE(twitter.member, google.member) << "another network's account";
    EXPECT_EQ(LogIn(OrvCoreCallKey::Resume).member, twitter.member);
}

// A login that cannot be served says why, and names nobody.
TEST_F(LocalPlatformTest, ALoginThatFailsNamesNobodyAndSaysWhy) {
    const struct {
        const char* outcome;
        OrvCoreCallKey key;
        std::string message;
        int code;
    } kCases[] = {
        {"failed", OrvCoreCallKey::LoginByGuest, "", Code::ORV_RESULT_CODE_LOGIN_FAIL},
        {"maintenance", OrvCoreCallKey::LoginByGuest, "", Code::ORV_RESULT_CODE_GAME_INSPECTION},
        {"ok", OrvCoreCallKey::LoginByProvider, MakeMessage(ORVOAuthProviderType::NAVER),
         Code::ORV_RESULT_CODE_NOT_SUPPORTED_FUNCTION},
        {"ok", OrvCoreCallKey::LoginWithAccessToken, MakeMessage("nowhere"),
         Code::ORV_RESULT_CODE_NOT_SUPPORTED_FUNCTION},
        {"ok", OrvCoreCallKey::Resume, "", Code::ORV_RESULT_CODE_NOT_SUPPORTED_FUNCTION},  // nobody to resume
    };
    for (const auto& c : kCases) {
        Settings::Set("sandbox_login_outcome", c.outcome);
        const Membership login = LogIn(c.key, c.message);
        EXPECT_FALSE(login.ok) << c.outcome;
        EXPECT_EQ(login.code, c.code) << c.outcome;
        EXPECT_EQ(login.type, ORVLoginType::UNKNOWN) << c.outcome;
        EXPECT_EQ(login.member, -1) << c.outcome;
        EXPECT_EQ(login.ticket, "") << c.outcome;
        EXPECT_EQ(Get(OrvCoreGetKey::State), "0") << c.outcome;
    }
}

// Linking the logged-in member to a social account makes that account log in as the member, and an account that
// another member holds is taken from it only when the game asks to overwrite.
TEST_F(LocalPlatformTest, ALinkGivesTheAccountToTheMemberAndTakesItFromAnotherOnlyWhenAsked) {
    const auto link = [](ORVMappingType type, bool overwrite) { return MakeMessage(type, overwrite); };
    EXPECT_EQ(Link(OrvCoreCallKey::AccountMapping, link(ORVMappingType::GOOGLE, false)).code,
              Code::ORV_RESULT_CODE_NOT_LOGIN);

    const Membership guest = LogIn(OrvCoreCallKey::LoginByGuest);
    const Membership linked = Link(OrvCoreCallKey::AccountMapping, link(ORVMappingType::GOOGLE, false));
    EXPECT_EQ(linked.code, Code::ORV_RESULT_CODE_SUCCESS);
    EXPECT_EQ(linked.holder, sandbox::Members::kNobody) << "nobody held it before";
    EXPECT_EQ(linked.type, ORVLoginType::GOOGLE);
    EXPECT_EQ(linked.member, guest.member);
    EXPECT_EQ(linked.ticket, guest.ticket);
    EXPECT_EQ(LogIn(OrvCoreCallKey::LoginByProvider, MakeMessage(ORVOAuthProviderType::GOOGLE)).member, guest.member);

    // Another member holds the Twitter account.
    Settings::Set("sandbox_link_outcome", "held");
    const Membership refused = Link(OrvCoreCallKey::AccountMappingWithToken, MakeMessage("twitter", false));
    EXPECT_EQ(refused.code, Code::ORV_RESULT_CODE_ALREADY_MAPPED_ACCOUNT_TO_SNO);
    const int64_t holder = refused.holder;
    EXPECT_NE(holder, sandbox::Members::kNobody);
    EXPECT_NE(holder, guest.member);
    EXPECT_EQ(refused.member, -1);
    EXPECT_EQ(sandbox::Members::HolderOf("twitter:ann"), holder) << "kept by its holder";

    const Membership taken = Link(OrvCoreCallKey::AccountMapping, link(ORVMappingType::TWITTER, true));
    EXPECT_EQ(taken.code, Code::ORV_RESULT_CODE_SUCCESS);
    EXPECT_EQ(taken.holder, holder);
    EXPECT_EQ(taken.member, guest.member);
    EXPECT_EQ(taken.type, ORVLoginType::TWITTER);
    EXPECT_EQ(sandbox::Members::HolderOf("twitter:ann"), guest.member);

    for (const auto& [outcome, code] : {std::pair{"cancelled", Code::ORV_RESULT_CODE_USER_CANCELED},
                                        std::pair{"failed", Code::ORV_RESULT_CODE_ERROR}}) {
        Settings::Set("sandbox_link_outcome", outcome);
        const Membership failed = Link(OrvCoreCallKey::AccountMapping, link(ORVMappingType::FACEBOOK, false));
        EXPECT_EQ(failed.code, code) << outcome;
        EXPECT_EQ(sandbox::Members::HolderOf("facebook:ann"), sandbox::Members::kNobody) << outcome;
    }
}

// The store sells only to a member who is logged in, and ends as the setting says; what it does not serve is refused
// with its own event, and a request that waits for no answer gets none.
TEST_F(LocalPlatformTest, TheStoreSellsToAMemberAndWhatIsNotServedIsRefused) {
    const auto buy = [&] {
        const auto [event, fields] = Ask("orvPurchaseCall", static_cast<int>(OrvPurchaseCallKey::Purchase));
        EXPECT_EQ(event, "onPurchase");
        return CodeOf(fields);
    };
    EXPECT_EQ(buy(), Code::ORV_RESULT_CODE_PAYMENT_NOT_LOGGED_IN);
    LogIn(OrvCoreCallKey::LoginByGuest);
    for (const auto& [outcome, code] : {std::pair{"bought", Code::ORV_RESULT_CODE_SUCCESS},
                                        std::pair{"cancelled", Code::ORV_RESULT_CODE_PAYMENT_SK_PAYMENT_CANCELLED},
                                        std::pair{"failed", Code::ORV_RESULT_CODE_PAYMENT_FAILED}}) {
        Settings::Set("sandbox_store_outcome", outcome);
        EXPECT_EQ(buy(), code) << outcome;
    }

    const auto [event, fields] = Ask("orvPurchaseCall", static_cast<int>(OrvPurchaseCallKey::LoadProductInfos));
    EXPECT_EQ(event, "onProductInfosLoad");
    const auto [reset, resetFields] = Ask("orvCoreCall", static_cast<int>(OrvCoreCallKey::ResetAccount));
    EXPECT_EQ(reset, "onAccountReset");
    EXPECT_EQ(CodeOf(resetFields), Code::ORV_RESULT_CODE_NOT_SUPPORTED_FUNCTION);

    NativeHalf::Call("Core", "orvCoreCall", {static_cast<int>(OrvCoreCallKey::ResetAccount), -1, ""});
    Step(2);
    EXPECT_TRUE(m_heard->answers.empty());
}

}  // namespace
