// The SDK's services: what they send, and that the stand-in leaves no request hanging.
#include <httplib.h>

#include <csignal>
#include <thread>

#include "engine/render/texture.h"
#include "game/messages/home/product.h"
#include "game/platform/fox_event_sender.h"
#include "game/platform/platform_fixture.h"
#include "game/platform/sdk/orv_core_impl.h"
#include "game/platform/sdk/orv_deprecated.h"
#include "game/platform/sdk/orv_payment.h"
#include "game/platform/sdk/orv_profile.h"
#include "game/platform/sdk/orv_ranking.h"
#include "game/platform/sdk/orv_social.h"
#include "game/platform/sdk/orv_support_platform.h"
#include "game/platform/sdk/orv_ui_launcher.h"
#include "game/platform/sdk/orv_util.h"

namespace {

// Calls the SDK's services against a recording native half and checks the calls it noted, the
// answers that came back, or both. A recorded call holds the function, an operation key, the
// callback's handle (-1 for none) and the fields, while object methods appear as name#index.
// Replies are set in m_native.replies under the same names before the call that reads them.
// Refusals of requests arrive a frame later, so those tests need a Step, and picture loading is
// stepped until it answers. The last tests cover attribution events, crash logging and the fixed
// keys of the store operations.
constexpr int kNotSupported = 4106;
constexpr auto kWeekly = ORVRanking::Period::ORV_RANKINGPERIOD_WEEKLY;
constexpr auto kEverybody = ORVRanking::ORVRankingScope::ORV_RANKINGSCOPE_ALL;

using Services = PlatformTest;

// Not every call here reaches the native half: Launch(nullptr) sends nothing. LoadRanking's
// callback is the first to get a handle, 0, so neither the third login nor Resume takes one;
// ReportRankingScore gets 1 and ReportBirthDate 2, the last number of its line.
TEST_F(Services, SendTheirKeysAndFields) {
    StartSdk();
    NativeOrvCore::Login("Facebook", nullptr);
    NativeOrvCore::Login("Twitter", nullptr);
    NativeOrvCore::Login(ORVOAuthProviderType::_91, Heard());
    ORVCore::GetInstance()->Resume(Heard());
    ORVPayment::Purchase(Text(), nullptr);
    ORVRanking::LoadRanking(99, 3, Heard());
    ORVRanking::ReportRankingScore(1234.5, 2, "abc", Heard());
    // The pairs are sent as two lists, each behind its count: "1$7$" for the numbers and "1$1$"
    // for the periods. With no pairs, as in the next call, both counts are 0. The 99 is not sent.
    ORVRanking::QueryScores(5, 99, {{7, kWeekly}}, nullptr);
    ORVRanking::QueryScores(5, 99, {}, nullptr);
    ORVRanking(3).QueryScoresByScope(ORVRanking::ORVRankingScope::ORV_RANKINGSCOPE_FRIEND,
                                     ORVRanking::Period::ORV_RANKINGPERIOD_MONTHLY, 4, 20, nullptr);
    ORVUtil::GetBrennUserAuthValidUrl(ORVBrennAuthType::ORV_BRENN_REAUTH_PAYMENT_TYPE);
    // Terms are split the same way into four lists, one for each member, so a count of 1 stands
    // before each value. The false becomes the text "N".
    ORVUtil::SetTermsOfService({{"c", false, "f", "m"}}, nullptr);
    ORVUiLauncher::GetInstance().Launch(nullptr);
    // The launched object travels as its index, 4.
    ORVUiLauncher::GetInstance().Launch(MakeRef<ORVUiUri>(4), true);
    ORVSupportPlatform::Xindong::SendRoleInfo({"a", "b", "c", "d"}, 9);
    ORVConfiguration::SetLaunchingZone(ORVLaunchingZoneType::DEREZERAZ);
    ORVConfiguration::StoreId();
    ORVProfile::RequestProfileImageUrls({1, 2}, true, nullptr);
    ORVMyProfile(6).ReportBirthDate(2000, 1, 2, Heard());

    const char* expected[] = {
        "orvCoreCall 1 -1 2$",
        "orvCoreCall 1 -1 14$",
        "orvPurchaseCall 0 -1 ",
        "orvRankingCall 1 0 3$",
        "orvRankingCall 3 1 1234.5$2$3$abc$",
        "orvRankingCall 2 -1 5$1$7$1$1$",
        "orvRankingCall 2 -1 5$0$0$",
        "orvRankingCall 4 -1 3$1$2$4$20$",
        "orvUtilGet 7 1$1$",
        "orvUtilCall 32 -1 1$1$c$1$1$N$1$1$f$1$1$m$",
        "orvUiGet 0 4$",
        "orvSupportPlatformCall 38 -1 1$a$1$b$1$c$1$d$9$",
        "orvConfigCall 0 10$REAL-BRENN$",
        "orvConfigGet 10 ORV_PAYMENT_STORE_ID",
        "orvLoadProfileImageUrls [1,2] true -1",
        "reportBirthDate#6 2000 1 2 2",
    };
    // Compares the whole list in order, so an extra, missing or swapped call fails as well.
    EXPECT_THAT(m_native.calls, testing::ElementsAreArray(expected));
}

// One callback is handed to every request, and the answers are told apart by their order alone.
// The requests come in two groups, first those whose callback takes a result and then those whose
// callback takes none. A new request has to join the right group, as the expected codes are built
// from the two counts.
TEST_F(Services, EveryUnservedRequestIsRefusedInALaterFrame) {
    StartSdk();
    ORVCore& core = *ORVCore::GetInstance();
    const ORVRanking ranking(1);
    ORVMyProfile me(2);
    const OrvDictionary data = OrvDictionary::Empty();
    const auto cb = Heard();
    namespace Stores = ORVSupportPlatform;

    // clang-format off
    core.ResetAccount(cb); core.WithdrawAccount(cb); core.RequestMappingToAccount(cb); core.RequestServerUTC(cb);
    core.RequestMappingToAccount(ORVMappingType::NAVER, cb); core.ChangeGuestMemberNo(cb); core.LoadTransferKey(cb);
    core.RequestMappingToAccount(ORVMappingType::NAVER, false, cb); core.Login(ORVOAuthProviderType::NAVER, cb);
    core.LoadShortTermTicket(cb); core.TransferAccount("k", cb);
    ORVPayment::Purchase("p", int64_t{1}, cb); ORVPayment::Purchase("p", "d", cb); ORVPayment::LoadProductInfos(cb);
    ORVPayment::Redeem({"p"}, cb); ORVPayment::RequestAvailableAmount("g", cb); ORVItemDelivery::RequestItemDelivery(cb);
    ORVRanking::LoadRankings(1, cb); ORVRanking::LoadRanking(1, 1, cb); ORVRanking::QueryScores(1, 1, {}, cb);
    ORVRanking::ReportRankingScore(1, 1, "", cb); ranking.QueryScoresByScope(kEverybody, kWeekly, 0, 1, cb);
    ranking.QueryPreviousScoresByScope(kEverybody, kWeekly, 0, 1, cb);
    ranking.QueryScoresAroundMemberNo(1, kWeekly, 1, 1, cb); ranking.QueryScoresByScopeInMembers({1}, kWeekly, 0, 1, cb);
    ranking.QueryPreviousScoresAroundMemberNo(1, kWeekly, 1, 1, cb);
    ranking.QueryPreviousScoresByScopeInMembers({1}, kWeekly, 0, 1, cb);
    ORVSocial::QueryORVMemberNos({"i"}, cb); ORVSocial::QueryIdpIds({1}, cb); ORVSocial::LoadFriends({}, 0, 1, cb);
    ORVUtil::RequestPermissions({"p"}, cb); ORVUtil::ShowApplicationSettings(cb); ORVUtil::GetAddressBookInfos(0, 1, cb);
    ORVUtil::GetMyPhoneNumber(cb); ORVUtil::RegisterMyPhoneNumber(cb); ORVUtil::ShowDevicePossessionWebView(cb);
    ORVUtil::GetAddressBookInfosCount(cb); ORVUtil::GetRegisteredPhoneNumberByMemberNo(1, cb);
    ORVUtil::CheckBrennUserAuthValid(cb); ORVUtil::RequestBrennUserAuthValidToken(data, cb);
    ORVUtil::RequestBrennUserAuthValidToken("t", data, cb); ORVUtil::SetTermsOfService({}, cb);
    ORVUtil::GetTermsOfService(cb); ORVUtil::CheckUnderGDPRPolicy(cb); ORVUtil::ShowGDPRWebView(cb);
    ORVWebClient::Process("u", cb); ORVMessage::SendPushNotification(1, "m", data, cb); ORVMessage::GetAdPushAgreement(cb);
    ORVMessage::SetPushNotification(true, cb); ORVMessage::SetAdPushAgreement(true, true, true, cb);
    ORVProfile::LoadProfiles({1}, cb); ORVProfile::RequestProfileImageUrls({1}, true, cb); me.LoadDetailedProfile(cb);
    ORVProfile::QueryCurrentGameNos({1}, cb); ORVMyProfile::LoadMyProfile(cb); me.ReportNickname("n", cb);
    me.ReportTodayWords("w", cb); me.ReportBirthDate(1, 1, 1, cb); me.ReportGender({}, cb); me.ReportPhoneNo(1, cb);
    me.ConfirmToExposeOnline(true, cb); me.ConfirmToExposeAge(true, cb); me.ConfirmToExposeGender(true, cb);
    me.ConfirmToUseAddressbook(true, cb); me.RequestCertificationNo("1", cb); me.ReportGameUserData("d", cb);
    ORVGameLog::LoadGameLogs({1}, 1, cb);
    Stores::Baidu::SetChangeAccountEvent(cb); Stores::C360::SetChangeAccountEvent(cb);
    Stores::UC::SetChangeAccountEvent(cb); Stores::Flyme::SetChangeAccountEvent(cb);
    Stores::C37::SetChangeAccountEvent(cb); Stores::Anzhi::SetChangeAccountEvent(cb);
    Stores::Huawei::SetChangeAccountEvent(cb); Stores::Xindong::SetChangeAccountEvent(cb);
    Stores::Xindong::RealNameAuth(cb); Stores::Wandou::SetChangeAccountEvent(cb);
    Stores::Vivo::SetChangeAccountEvent(cb); Stores::AcFun::SetChangeAccountEvent(cb);
    // Counts the native calls of the first group and empties the record, so that m_native.calls
    // later holds the second group alone. This works because each request makes exactly one native
    // call.
    const size_t withResult = m_native.Take().size();

    ORVPayment::LoadGoogleIabProductInfos({"p"}, cb); ORVPayment::LoadGoogleSubscriptionInfo(cb); ORVUtil::VavaWebView(cb);
    ORVUtil::AlertViewWithAgeRequirement(cb); ORVUtil::AlertViewWithBrennTerms(cb); ORVUtil::ShowTermsView(true, cb);
    ORVUtil::ShowTermsView(ORVTermsViewStyle::TERMS_ONLY, cb); ORVUtil::ShowAdPushAgreementView(cb);
    Stores::Baidu::ShowQuitPopup(cb); Stores::C360::ShowQuitPopup(cb); Stores::UC::ShowQuitPopup(cb);
    Stores::Flyme::ShowQuitPopup(cb); Stores::C37::ShowQuitPopup(cb); Stores::OtakuChannel::ShowQuitPopup(cb);
    Stores::Anzhi::ShowQuitPopup(cb); Stores::Oppo::ShowQuitPopup(cb); Stores::Xindong::ShowQuitPopup(cb);
    Stores::Wandou::ShowQuitPopup(cb); Stores::Vivo::ShowQuitPopup(cb); Stores::AcFun::ShowQuitPopup(cb);
    Stores::Bilibili::SetInvalidAccountEvent(cb); Stores::OtakuChannel::SetFloatViewLogoutEvent(cb);
    // clang-format on

    std::vector<int> expected(withResult, kNotSupported);
    // Resizing fills only the new places, so the refusal codes of the first group stay in front
    // and kNoResult follows once for each request of the second.
    expected.resize(withResult + m_native.calls.size(), kNoResult);
    // Nothing may be heard before the Step: a caller can rely on its request returning before the
    // callback runs.
    EXPECT_THAT(m_codes, IsEmpty());
    Step();
    EXPECT_EQ(m_codes, expected);
}

// Each query of a ranking's current period has a twin for the previous one, under the next key and with the same
// fields.
TEST_F(Services, RankingQueriesOfTheCurrentAndThePreviousPeriodSendTheirOwnKeys) {
    StartSdk();
    const ORVRanking ranking(3);
    // The fields are ranking 3, scope 0, weekly as 1, then the two numbers as given.
    ranking.QueryScoresByScope(kEverybody, kWeekly, 0, 10, nullptr);
    ranking.QueryPreviousScoresByScope(kEverybody, kWeekly, 0, 10, nullptr);
    // Here the member number 8 takes the place of the scope.
    ranking.QueryScoresAroundMemberNo(8, kWeekly, 1, 2, nullptr);
    ranking.QueryPreviousScoresAroundMemberNo(8, kWeekly, 1, 2, nullptr);
    // The members go as a list behind its count, "2$8$9$", ahead of the period.
    ranking.QueryScoresByScopeInMembers({8, 9}, kWeekly, 0, 10, nullptr);
    ranking.QueryPreviousScoresByScopeInMembers({8, 9}, kWeekly, 0, 10, nullptr);
    EXPECT_THAT(m_native.calls,
                testing::ElementsAre("orvRankingCall 4 -1 3$0$1$0$10$", "orvRankingCall 5 -1 3$0$1$0$10$",
                                     "orvRankingCall 6 -1 3$8$1$1$2$", "orvRankingCall 7 -1 3$8$1$1$2$",
                                     "orvRankingCall 8 -1 3$2$8$9$1$0$10$", "orvRankingCall 9 -1 3$2$8$9$1$0$10$"));
}

// The callbacks run inside the calls themselves: there is no Step, and nothing reaches the native
// half. The codes follow the order of the calls, with kNoResult for the two callbacks that take no
// result and 532481 for the purchase.
TEST_F(Services, WhatThePlatformLacksAnswersAtOnce) {
    ORVCore::LoginWithBrennToken("t", Heard(), "token");
    ORVCore::OpenVerificationWebview(Heard());
    ORVPayment::Purchase(OrvDictionary::Empty(), Heard());
    ORVPayment::LoadStoreProductInfos({"p"}, Heard());
    ORVPayment::RestoreSubscriptions(Heard());
    EXPECT_THAT(m_codes, ElementsAre(0, kNoResult, 532481, kNoResult, 0));
    EXPECT_THAT(m_native.calls, IsEmpty());
}

TEST_F(Services, OnlyDisposalReleasesANativeObjectAndOnlyOnce) {
    // This reference is dropped at once, yet no removeObject is recorded for 1: losing the last
    // reference does not release the native object.
    MakeRef<ORVScore>(1);
    ORVProfile profile(3);
    profile.Dispose();
    // The second call must do nothing, or the index would be released twice. After disposal a
    // getter throws instead of asking the native half about an object that is gone.
    profile.Dispose();
    EXPECT_THAT(m_native.calls, ElementsAre("removeObject 3"));
    EXPECT_THROW(profile.GetNickname(), std::logic_error);
}

TEST_F(Services, AProductCopiesItsValuesAndLetsGoOfTheNativeObject) {
    // The item message is a count of 1 followed by the item's fields: its second text is the name
    // and its last number the quantity.
    m_native.replies = {{"getPrice#4", 120.0},
                        {"getItemInfos#4", MakeMessage(1, "call", "コール", 1, 0, "about", "info", 120)}};
    const ORVPaymentProductInfo product(4);
    // The removal is the last call the constructor makes, so all values were read before it. The
    // getters below therefore answer from the copies.
    EXPECT_EQ(m_native.calls.back(), "removeObject 4");
    EXPECT_EQ(product.GetPrice(), 120);
    ASSERT_EQ(product.GetItemInfoList().Count(), 1);
    EXPECT_EQ(product.GetItemInfoList()[0].GetItemName(), "コール");
    EXPECT_EQ(product.GetItemInfoList()[0].GetItemQuantity(), 120);
    // Product 5 has no reply set for its items, which gives an empty list and no failure.
    EXPECT_THAT(ORVPaymentProductInfo(5).GetItemInfoList(), IsEmpty());
}

TEST_F(Services, AProfileImageThatCannotBeFetchedStillAnswers) {
    // No picture address is set for profile 1. The caller must still get an answer, here the code
    // -1, or it would wait forever.
    ORVMyProfile(1).LoadMyProfileImage(Heard());
    ASSERT_TRUE(StepUntil([&] { return !m_codes.empty(); }));
    EXPECT_THAT(m_codes, ElementsAre(-1));
}

// A picture host that answers /STATUS.svg with that status and a picture, whatever the status.
class PictureHost {
public:
    // The port is bound before the thread starts, so m_port is final once the server runs and Url
    // can read it from the test's thread. The wait at the end makes sure that the server is
    // listening before a request or the destructor's stop can come.
    PictureHost() {
        // The status is taken from the path: /404.svg is answered with 404 and still carries a
        // valid picture. A test can thus show that the status decides, not the body.
        m_server.Get(R"(/(\d+)\.svg)", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1].str());
            response.set_content(R"(<svg width="8" height="8"><rect width="8" height="8"/></svg>)", "image/svg+xml");
        });
        // The system picks a free port, so tests that run side by side do not collide.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::yield();
    }
    ~PictureHost() {
        // Stopping makes listen_after_bind return, which lets the join finish. Without the join
        // the std::thread would be destroyed while joinable, and that ends the process.
        m_server.stop();
        m_thread.join();
    }
    std::string Url(int status) const { return fmt::format("http://127.0.0.1:{}/{}.svg", m_port, status); }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

// Only an answer below 400 gives the player's picture; a refusal fails even when its body would draw.
TEST_F(Services, AProfileImageIsTakenOnlyFromAnAnswerThatIsNoError) {
    const PictureHost host;
    // 400 is the edge: the first status that is refused.
    const std::pair<int, bool> cases[] = {{200, true}, {400, false}, {404, false}, {500, false}};
    for (const auto& [status, taken] : cases) {
        // The profile has index 1 in all cases, so its reply is replaced before each load.
        m_native.replies["getProfileImageURL#1"] = host.Url(status);
        // Empty until the callback runs, which tells "no answer yet" from "answered with a
        // failure".
        std::optional<std::pair<int, bool>> heard;
        // The callback writes to a local of this round, so the loop must not go on before it has
        // run. The ASSERT below leaves the test if the answer never comes.
        ORVMyProfile(1).LoadMyProfileImage(
            Unowned([&](const ORVResult& result, Ref<Texture> picture) { heard = {result.code, bool(picture)}; }));
        ASSERT_TRUE(StepUntil([&] { return heard.has_value(); })) << status;
        // The callback hears 0 or -1, not the HTTP status.
        EXPECT_EQ(heard->first, taken ? 0 : -1) << status;
        EXPECT_EQ(heard->second, taken) << status;
    }
}

// The native half numbers its objects from 0, so only a negative index means that it holds no detailed profile.
TEST_F(Services, ADetailedProfileIsFoundAtAnyIndexTheNativeHalfGives) {
    m_native.replies = {{"getDetailedProfile#1", 0}, {"getDetailedProfile#2", 5}, {"getDetailedProfile#3", -1}};
    const std::pair<int, int> cases[] = {{1, 0}, {2, 5}, {3, -1}};
    for (const auto& [profile, index] : cases) {
        const Ref<ORVDetailedProfile> detailed = ORVProfile(profile).GetDetailedProfile();
        // A null reference reads as -1 here. Index 0 must give an object, which a test for a
        // positive index would miss.
        EXPECT_EQ(detailed ? detailed->Index() : -1, index) << "profile " << profile;
    }
}

TEST_F(Services, AttributionEventsCarryTheMemberOnlyWhileLoggedIn) {
    StartSdk();
    // The purchase kind sends nothing through SendEvent; the single recorded call comes from
    // SendPurchaseEvent, which has the product's values.
    FoxEventSender::SendEvent(EFoxEventKind::ePURCHASE);
    FoxEventSender::SendPurchaseEvent({.PRD = "call.120", .NM = "コール", .PRC = 120});
    ASSERT_EQ(m_native.calls.size(), 1u);
    // sizeof counts the terminating zero, so 11 skips the ten letters of the name and the space
    // after it, leaving the JSON.
    const ValueMap purchase = Json::Parse(m_native.calls[0].substr(sizeof "trackEvent"))->AsMap();
    EXPECT_EQ(purchase.At("ltvId"), Value(11078));
    EXPECT_EQ(purchase.At("userId"), Value(""));
    // Compared as a double, so it does not matter whether the number was written as 120 or 120.0.
    EXPECT_EQ(purchase.At("price").ToDouble(), 120);
    EXPECT_EQ(purchase.At("orderId"), Value("call.120"));

    LogIn();
    FoxEventSender::SendEvent(EFoxEventKind::eGOTOFRIEND);
    // The match begins at the end of the event's name and runs through the member number with its
    // closing quote, so a longer number would not pass.
    EXPECT_THAT(m_native.calls.back(), HasSubstr(R"(_And","ltvId":11086,"userId":")" + Manager().GetMemberNo() + '"'));

    const std::tuple<EFoxEventKind, const char*, int> alchemy[] = {
        {EFoxEventKind::eALTERLV5, "錬金レベル5_クイルメアオンライン_Android", 11079},
        {EFoxEventKind::eALTERLV10, "錬金レベル10_クイルメアオンライン_Android", 11080},
        {EFoxEventKind::eALTERLV30, "錬金レベル30_クイルメアオンライン_Android", 11081}};
    // The three levels have neighbouring numbers, 11079 to 11081, so name and number are checked
    // together to catch a swap.
    for (const auto& [kind, name, ltv] : alchemy) {
        FoxEventSender::SendEvent(kind);
        const ValueMap event = Json::Parse(m_native.calls.back().substr(sizeof "trackEvent"))->AsMap();
        EXPECT_EQ(event.At("name"), Value(name));
        EXPECT_EQ(event.At("ltvId"), Value(ltv));
    }
}

TEST_F(Services, AttributionReachesTheLogThoughItIsSwitchedOffButItsKeysDoNot) {
    StartSdk();
    // The attribution lines must appear even with the log off.
    Log::SetEnabled(false);
    // Capturing starts after StartSdk, so only the output of Init and SendEvent is compared. The
    // comparison is exact, which is how any further line, such as one with a key, would fail the
    // test.
    testing::internal::CaptureStderr();
    FoxEventSender::Init();
    FoxEventSender::SendEvent(EFoxEventKind::eALTERLV5);
    // The install counts once a device, and the fixture's start may have counted it already.
    const std::string launched =
        "[attribution] trackLaunch\n[attribution] trackEvent "
        R"({"name":"錬金レベル5_クイルメアオンライン_Android","ltvId":11079,"userId":""})"
        "\n";
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::AnyOf(launched, "[attribution] trackInstall\n" + launched));
}

TEST_F(Services, ACrashIsLoggedWithItsCallStackAndStillEndsTheProcess) {
    StartSdk();
    // The statement runs in a child process. std::terminate aborts, and KilledBySignal demands
    // that the child really dies of SIGABRT, so a handler that logged and then exited normally
    // would fail. The pattern wants the signal and version first and a frame address on a later
    // line.
    EXPECT_EXIT(std::terminate(), testing::KilledBySignal(SIGABRT), "\\[crash\\] SIGABRT in version 2.4.0\n.*\\[0x");
    // Runs in a child of its own, so the first crash does not affect it. Here only the signal's
    // name is checked.
    EXPECT_DEATH(std::raise(SIGSEGV), "\\[crash\\] SIGSEGV");
}

// The store's own SDK knows each operation by its key.
TEST(SupportPlatform, EachStoresOperationsHaveTheirKeys) {
    namespace SP = ORVSupportPlatform;
    // The operations are objects that can be called and also show their key, the number that
    // stands first in a recorded call: Xindong's SendRoleInfo has 38 here and sends
    // "orvSupportPlatformCall 38" in the first test. The keys of one store need not be neighbours;
    // Baidu has 0, 1, 2 and 27. No row has 15, 16, 30 or 31.
    const std::pair<int, int> keys[] = {
        {SP::Baidu::SetChangeAccountEvent.key, 0},
        {SP::Baidu::CloseFloatView.key, 1},
        {SP::Baidu::ReleaseMemory.key, 2},
        {SP::Baidu::ShowQuitPopup.key, 27},
        {SP::C360::CloseFloatView.key, 3},
        {SP::C360::ShowQuitPopup.key, 4},
        {SP::C360::SendRoleInfo.key, 32},
        {SP::C360::SwitchAccount.key, 34},
        {SP::C360::SetChangeAccountEvent.key, 35},
        {SP::UC::ShowQuitPopup.key, 5},
        {SP::UC::SendRoleInfo.key, 33},
        {SP::UC::SwitchAccount.key, 36},
        {SP::UC::SetChangeAccountEvent.key, 37},
        {SP::Bilibili::NotifyZone.key, 6},
        {SP::Bilibili::SetInvalidAccountEvent.key, 11},
        {SP::Bilibili::SendRoleInfo.key, 29},
        {SP::Flyme::ReleaseMemory.key, 7},
        {SP::Flyme::ActivateFloatView.key, 8},
        {SP::Flyme::ShowQuitPopup.key, 48},
        {SP::Flyme::SetChangeAccountEvent.key, 49},
        {SP::Flyme::SwitchAccount.key, 50},
        {SP::C37::ShowQuitPopup.key, 9},
        {SP::C37::SetChangeAccountEvent.key, 10},
        {SP::C37::SendRoleInfo.key, 46},
        {SP::C37::SwitchAccount.key, 47},
        {SP::OtakuChannel::SendRoleInfo.key, 12},
        {SP::OtakuChannel::ShowQuitPopup.key, 13},
        {SP::OtakuChannel::SetFloatViewLogoutEvent.key, 14},
        {SP::Anzhi::ShowQuitPopup.key, 17},
        {SP::Anzhi::ActivateFloatView.key, 18},
        {SP::Anzhi::SetChangeAccountEvent.key, 19},
        {SP::Anzhi::SendRoleInfo.key, 20},
        {SP::Oppo::ActivateFloatView.key, 21},
        {SP::Oppo::SendRoleInfo.key, 22},
        {SP::Oppo::ShowQuitPopup.key, 28},
        {SP::Huawei::ActivateFloatView.key, 23},
        {SP::Huawei::ReleaseMemory.key, 24},
        {SP::Huawei::SetChangeAccountEvent.key, 25},
        {SP::Huawei::SendRoleInfo.key, 26},
        {SP::Xindong::SendRoleInfo.key, 38},
        {SP::Xindong::ShowQuitPopup.key, 39},
        {SP::Xindong::SetChangeAccountEvent.key, 40},
        {SP::Xindong::SwitchAccount.key, 41},
        {SP::Xindong::RealNameAuth.key, 57},
        {SP::Wandou::ShowQuitPopup.key, 42},
        {SP::Wandou::SendRoleInfo.key, 43},
        {SP::Wandou::SwitchAccount.key, 44},
        {SP::Wandou::SetChangeAccountEvent.key, 45},
        {SP::Vivo::SetChangeAccountEvent.key, 51},
        {SP::Vivo::SendRoleInfo.key, 52},
        {SP::Vivo::ShowQuitPopup.key, 53},
        {SP::AcFun::SetChangeAccountEvent.key, 54},
        {SP::AcFun::ShowQuitPopup.key, 55},
        {SP::AcFun::SwitchAccount.key, 56},
    };
    // A failure would show just two numbers, so the row index is added to find the operation in
    // the table.
    for (int i = 0; i < std::ssize(keys); ++i) EXPECT_EQ(keys[i].first, keys[i].second) << "row " << i;
}

}  // namespace
