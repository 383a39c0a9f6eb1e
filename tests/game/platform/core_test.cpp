// Starting the SDK, and the logins whose credential a social adapter fetches.
#include "engine/scene/frame.h"
#include "game/platform/platform_fixture.h"
#include "game/platform/sdk/orv_core_impl.h"
#include "sandbox/platform/members.h"
#include "sandbox/platform_ticket.h"

namespace {

// The tests start the SDK, log in or change what the native half answers, and then compare result
// codes and the calls that crossed the bridge. Codes travel through m_codes: Heard() notes one
// when a callback runs, and Await() steps the game until one is there, hands it over and empties
// the list. Calls pile up in m_native until Take() clears them, so a test that compares the exact
// list first drops what the start or a login left. Replies and settings have to be in place before
// the login that is to meet them.
class Core : public PlatformTest {
protected:
    // Gives the newest code and leaves the list empty, so that the next call waits for a new
    // answer. kNoResult means either that no callback came, which also fails the test, or that one
    // came without an ORVResult.
    int Await() {
        EXPECT_TRUE(StepUntil([&] { return !m_codes.empty(); }));
        return m_codes.empty() ? kNoResult : std::exchange(m_codes, {}).back();
    }

    int LogInWith(ORVOAuthProviderType provider) {
        ORVCore::GetInstance()->Login(provider, Heard());
        return Await();
    }
};

TEST_F(Core, StartsWithTheGamesSettings) {
    ASSERT_TRUE(ORVManager::GetInstance());
    // A second start with another id succeeds but changes nothing: the calls below hold one
    // initialize and QUILLMERE, not "other".
    EXPECT_TRUE(ORVCore::CreateInstance(1, "other", "1"));
    // The order counts. Texts carry their length, so 10$REAL-BRENN$ is a text of ten characters; a
    // null argument is noted as null, and an empty message leaves the space at the end of
    // "orvUtilGet 0 ".
    EXPECT_THAT(m_native.calls,
                ElementsAre("orvConfigCall 1 3$LOW$", "orvConfigCall 0 10$REAL-BRENN$", "orvConfigGet 1 null",
                            "orvConfigCall 2 2$KG$", "orvConfigCall 10 20$ORV_PAYMENT_STORE_ID$2$GG$",
                            "orvCoreGet 0 10240$9$QUILLMERE$5$2.4.0$15$ORVEnginePlugin$", "orvUtilGet 0 ",
                            "initialize http://logs.quillmere.invalid Qm7sandboxCrash1 2.4.0 80 false"));
    EXPECT_EQ(ORVLog::LogLevel, LogLevelType::ERROR);
    EXPECT_EQ(ORVConfiguration::LaunchingZone(), ORVLaunchingZoneType::REAL_BRENN);
}

TEST_F(Core, AFailedStartIsReallyTriedAgain) {
    EXPECT_FALSE(ORVCore::CreateInstance(0, "id", "1"));
    EXPECT_FALSE(ORVCore::CreateInstance(1, "", "1"));
    EXPECT_THAT(m_native.calls, IsEmpty());

    m_native.replies["orvCoreGet 0"] = "false";
    EXPECT_FALSE(ORVManager::GetInstance());
    EXPECT_FALSE(ORVManager::GetInstance());
    EXPECT_FALSE(ORVManager::IsInitialized());

    m_native.replies.clear();
    LogIn();
    EXPECT_TRUE(Manager().LoginSuccessFlg());
    EXPECT_EQ(ORVEnginePluginController::Instance->Object()->GetAll<ORVCallbackManager>().Count(), 1);
}

TEST_F(Core, OnlyAPauseWhileLoggedInIsReportedAndAResumeLogsInAgain) {
    StartSdk();
    Frame::NotifyPause(true);
    Frame::NotifyPause(false);
    EXPECT_THAT(m_native.calls, IsEmpty());

    LogIn();
    m_native.Take();
    Frame::NotifyPause(true);
    Frame::NotifyPause(false);
    Frame::NotifyPause(false);
    EXPECT_THAT(m_native.calls, ElementsAre("orvCoreCall 3 -1 ", "orvCoreCall 1 1 14$"));
}

TEST_F(Core, ATokenLoginTakesItsPermissionsFromTheLaunchingInfoAndLogsNoCredential) {
    Log::SetEnabled(true);
    testing::internal::CaptureStderr();
    StartSdk();
    // Set after the start, which puts the level at ERROR; at DEBUG more is written that could give
    // a credential away.
    ORVLog::LogLevel = LogLevelType::DEBUG;
    // The brace in note and the quoted JSON in memo try the search for the object's end. The list
    // names email alone, which tells it from the default of public_profile and email.
    m_native.replies["orvCoreGet 8"] =
        R"({"idpInfo":{"facebook":{"note":"a } b","memo":"{\"facebook_permission\":[\"email\"]}"}},"x":1})";
    LogIn();
    const std::string guestTicket = Manager().GetTicket();
    const int code = LogInWith(ORVOAuthProviderType::FACEBOOK);
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(code, 0);
    EXPECT_THAT(FacebookImplementation::Permissions, ElementsAre("email"));
    // The credential crosses as a dictionary of one entry: the 11 characters of accessToken, then
    // the 20 of its value. It has to be here and yet not in the log.
    EXPECT_THAT(m_native.calls, Contains(HasSubstr("8$facebook$1$11$accessToken$20$sandbox-access-token$")));
    // Each member has a ticket of its own, which its number does not give.
    EXPECT_EQ(ORVCore::Ticket(), sandbox::Members::TicketOf(ORVCore::MemberNo()));
    EXPECT_NE(ORVCore::Ticket(), guestTicket);
    EXPECT_TRUE(sandbox::IsTicket(guestTicket));
    EXPECT_THAT(log, HasSubstr("ORV login success."));
    for (const std::string& secret : {guestTicket, std::string(ORVCore::Ticket()), std::string("sandbox-access-token"),
                                      Settings::Get("crash_app_key")})
        EXPECT_THAT(log, Not(HasSubstr(secret)));
}

// Once loaded, the launching info answers at once and asks the native half nothing.
TEST_F(Core, TheLaunchingInfoIsLoadedOnce) {
    StartSdk();
    m_native.replies["orvCoreGet 8"] = "{}";
    std::vector<int> codes;
    const auto note = Unowned([&codes](const ORVResult& result) { codes.push_back(result.code); });
    ORVLaunchingInfo::Instance().LoadLaunchingInfo(note);
    ASSERT_TRUE(StepUntil([&] { return !codes.empty(); }));
    m_native.Take();
    ORVLaunchingInfo::Instance().LoadLaunchingInfo(note);
    // No frame passes between the second call and this check, so the second 0 came from within the
    // call itself.
    EXPECT_THAT(codes, ElementsAre(0, 0));
    EXPECT_THAT(m_native.calls, IsEmpty());
}

TEST_F(Core, ATokenLoginHearsThatThePropertiesDidNotLoadAndDoesWithoutIdpInfo) {
    StartSdk();
    // A null reply keeps the request from the sandbox, so the answer is the failure that Receive()
    // hands in below.
    m_native.replies["orvCoreCall 14"] = nullptr;
    ORVCore::GetInstance()->Login(ORVOAuthProviderType::FACEBOOK, Heard());
    Receive("onServicePropertiesLoad", "0$" + ResultBlock(4098));
    EXPECT_EQ(Await(), 4098);

    for (const char* info : {"{cut", R"({"idp\u0049nfo":{}})"}) {
        m_native.replies = {{"orvCoreGet 8", info}};
        EXPECT_EQ(LogInWith(ORVOAuthProviderType::FACEBOOK), 61446) << info;
    }

    m_native.replies = {{"orvCoreGet 8", "{}"}};
    EXPECT_EQ(LogInWith(ORVOAuthProviderType::FACEBOOK), 0);
    EXPECT_THAT(FacebookImplementation::Permissions, ElementsAre("public_profile", "email"));
}

TEST_F(Core, ARefusedTokenAndALogoutLogTheAdapterOut) {
    StartSdk();
    Settings::Set("sandbox_login_outcome", "failed");
    EXPECT_EQ(LogInWith(ORVOAuthProviderType::FACEBOOK), 16385);
    EXPECT_FALSE(NativeHalf::SocialNetwork()->IsLoggedIn());

    Settings::Set("sandbox_login_outcome", "ok");
    EXPECT_EQ(LogInWith(ORVOAuthProviderType::FACEBOOK), 0);
    EXPECT_TRUE(NativeHalf::SocialNetwork()->IsLoggedIn());
    ORVCore::GetInstance()->Logout(ORVCore::ORVLogoutCB(Heard()));
    EXPECT_EQ(Await(), 0);
    EXPECT_FALSE(NativeHalf::SocialNetwork()->IsLoggedIn());
    EXPECT_EQ(Manager().GetMemberNo() + Manager().GetTicket(), "");
}

TEST_F(Core, ASocialLoginThatIsCancelledOrFailsAnswersAfterThePause) {
    struct Unwilling : sandbox::SocialNetwork {
        // An empty error reports a cancelled login, which becomes 16389; a text reports a failure,
        // which becomes 4099.
        void LogIn(const List<Text>&, Callback<bool, Text> done) override { done(error.empty(), error); }
        Text error = "";
    };
    struct Device : sandbox::LocalPlatform {
        SocialNetworkSdk* OnSocialNetwork() override { return &network; }
        Unwilling network;
    };
    // Install() takes ownership; the bare pointer stays to change the network later. m_native is
    // not the installed half from here on, so the test calls GetInstance() and not StartSdk(),
    // which would touch it.
    auto* device = new Device();
    NativeHalf::Install(std::unique_ptr<NativeHalf>(device));
    ASSERT_TRUE(ORVManager::GetInstance());

    ORVCore::GetInstance()->Login(ORVOAuthProviderType::FACEBOOK, Heard());
    // The network has answered at once, but the code must not arrive within these 2.2 seconds.
    StepSeconds(2.2f);
    EXPECT_THAT(m_codes, IsEmpty());
    EXPECT_EQ(Await(), 16389);

    device->network.error = "offline";
    ORVCore::GetInstance()->RequestMappingToAccount(ORVMappingType::FACEBOOK, false, Heard());
    EXPECT_EQ(Await(), 4099);
}

// A network that is logged in already is not asked to log in again.
TEST_F(Core, ASecondSocialLoginUsesTheNetworksOwn) {
    struct Counting : sandbox::SocialNetwork {
        void LogIn(const List<Text>& permissions, Callback<bool, Text> done) override {
            ++logins;
            sandbox::SocialNetwork::LogIn(permissions, done);
        }
        int logins = 0;
    };
    struct Device : sandbox::LocalPlatform {
        SocialNetworkSdk* OnSocialNetwork() override { return &network; }
        Counting network;
    };
    auto* device = new Device();
    NativeHalf::Install(std::unique_ptr<NativeHalf>(device));
    ASSERT_TRUE(ORVManager::GetInstance());
    for (int i = 0; i < 2; ++i) EXPECT_EQ(LogInWith(ORVOAuthProviderType::FACEBOOK), 0);
    EXPECT_EQ(device->network.logins, 1);
}

TEST_F(Core, AGoogleAdapterWouldLogInWithItsCode) {
    struct Adapter : GPGSInterface {
        bool HasAdapter() const override { return true; }
        void GetGoogleServerAuthCode(Callback<Text> callback) override { callback(code); }
        Text code = "";
    };
    auto* adapter = new Adapter();
    OrvCoreImpl::Instance().gpgsImplementation.reset(adapter);
    StartSdk();
    EXPECT_EQ(LogInWith(ORVOAuthProviderType::GOOGLE), 16390);
    adapter->code = "abc";
    EXPECT_EQ(LogInWith(ORVOAuthProviderType::GOOGLE), 0);
    EXPECT_THAT(m_native.calls, Contains(HasSubstr("6$google$1$4$code$3$abc$")));
}

TEST_F(Core, MembersAreKeptInFilesAndADamagedFileFailsTheLogin) {
    LogIn();
    const int64_t guest = ORVCore::MemberNo();
    ASSERT_EQ(LogInWith(ORVOAuthProviderType::TWITTER), 0);
    const int64_t social = ORVCore::MemberNo();
    EXPECT_NE(social, guest);
    EXPECT_EQ(sandbox::Members::Guest(), guest);
    EXPECT_EQ(sandbox::Members::HolderOf("twitter:player"), social);

    ASSERT_FALSE(Files::Write(DataFolder() / "platform_device.json", "{cut"));
    EXPECT_EQ(LogInWith(ORVOAuthProviderType::GUEST), 61441);
    // The damaged file stays as it was: a fresh one written over it would lose what it still
    // holds.
    EXPECT_EQ(Files::Read(DataFolder() / "platform_device.json"), "{cut");
}

}  // namespace
