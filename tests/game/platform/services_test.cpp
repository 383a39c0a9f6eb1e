// The SDK's services: what they send, and that the stand-in leaves no request hanging.
#include <csignal>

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

constexpr int kNotSupported = 4106;
constexpr auto kWeekly = ORVRanking::Period::ORV_RANKINGPERIOD_WEEKLY;
constexpr auto kEverybody = ORVRanking::ORVRankingScope::ORV_RANKINGSCOPE_ALL;

using Services = PlatformTest;

TEST_F(Services, SendTheirKeysAndFields) {
    StartSdk();
    NativeOrvCore::Login("Facebook", nullptr);
    NativeOrvCore::Login("Twitter", nullptr);
    NativeOrvCore::Login(ORVOAuthProviderType::_91, Heard());
    ORVCore::GetInstance()->Resume(Heard());
    ORVPayment::Purchase(Text(), nullptr);
    ORVRanking::LoadRanking(99, 3, Heard());
    ORVRanking::ReportRankingScore(1234.5, 2, "abc", Heard());
    ORVRanking::QueryScores(5, 99, {{7, kWeekly}}, nullptr);
    ORVRanking::QueryScores(5, 99, {}, nullptr);
    ORVUtil::GetBrennUserAuthValidUrl(ORVBrennAuthType::ORV_BRENN_REAUTH_PAYMENT_TYPE);
    ORVUtil::SetTermsOfService({{"c", false, "f", "m"}}, nullptr);
    ORVUiLauncher::GetInstance().Launch(nullptr);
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
        "orvUtilGet 7 1$1$",
        "orvUtilCall 32 -1 1$1$c$1$1$N$1$1$f$1$1$m$",
        "orvUiGet 0 4$",
        "orvSupportPlatformCall 38 -1 1$a$1$b$1$c$1$d$9$",
        "orvConfigCall 0 10$REAL-BRENN$",
        "orvConfigGet 10 ORV_PAYMENT_STORE_ID",
        "orvLoadProfileImageUrls [1,2] true -1",
        "reportBirthDate#6 2000 1 2 2",
    };
    EXPECT_THAT(m_native.calls, testing::ElementsAreArray(expected));
}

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
    expected.resize(withResult + m_native.calls.size(), kNoResult);
    EXPECT_THAT(m_codes, IsEmpty());
    Step();
    EXPECT_EQ(m_codes, expected);
}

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
    MakeRef<ORVScore>(1);
    ORVProfile profile(3);
    profile.Dispose();
    profile.Dispose();
    EXPECT_THAT(m_native.calls, ElementsAre("removeObject 3"));
    EXPECT_THROW(profile.GetNickname(), std::logic_error);
}

TEST_F(Services, AProductCopiesItsValuesAndLetsGoOfTheNativeObject) {
    m_native.replies = {{"getPrice#4", 120.0},
                        {"getItemInfos#4", MakeMessage(1, "call", "コール", 1, 0, "about", "info", 120)}};
    const ORVPaymentProductInfo product(4);
    EXPECT_EQ(m_native.calls.back(), "removeObject 4");
    EXPECT_EQ(product.GetPrice(), 120);
    ASSERT_EQ(product.GetItemInfoList().Count(), 1);
    EXPECT_EQ(product.GetItemInfoList()[0].GetItemName(), "コール");
    EXPECT_EQ(product.GetItemInfoList()[0].GetItemQuantity(), 120);
    EXPECT_THAT(ORVPaymentProductInfo(5).GetItemInfoList(), IsEmpty());
}

TEST_F(Services, AProfileImageThatCannotBeFetchedStillAnswers) {
    ORVMyProfile(1).LoadMyProfileImage(Heard());
    ASSERT_TRUE(StepUntil([&] { return !m_codes.empty(); }));
    EXPECT_THAT(m_codes, ElementsAre(-1));
}

TEST_F(Services, AttributionEventsCarryTheMemberOnlyWhileLoggedIn) {
    StartSdk();
    FoxEventSender::SendEvent(EFoxEventKind::ePURCHASE);
    FoxEventSender::SendPurchaseEvent({.PRD = "call.120", .NM = "コール", .PRC = 120});
    ASSERT_EQ(m_native.calls.size(), 1u);
    const ValueMap purchase = Json::Parse(m_native.calls[0].substr(sizeof "trackEvent"))->AsMap();
    EXPECT_EQ(purchase.At("ltvId"), Value(11078));
    EXPECT_EQ(purchase.At("userId"), Value(""));
    EXPECT_EQ(purchase.At("price").ToDouble(), 120);
    EXPECT_EQ(purchase.At("orderId"), Value("call.120"));

    LogIn();
    FoxEventSender::SendEvent(EFoxEventKind::eGOTOFRIEND);
    EXPECT_THAT(m_native.calls.back(), HasSubstr(R"(_And","ltvId":11086,"userId":")" + Manager().GetMemberNo() + '"'));
}

TEST_F(Services, AttributionReachesTheLogThoughItIsSwitchedOffButItsKeysDoNot) {
    StartSdk();
    Log::SetEnabled(false);
    testing::internal::CaptureStderr();
    FoxEventSender::Init();
    FoxEventSender::SendEvent(EFoxEventKind::eALTERLV5);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[attribution] trackInstall\n[attribution] trackLaunch\n[attribution] trackEvent "
              R"({"name":"錬金レベル5_クイルメアオンライン_Android","ltvId":11079,"userId":""})"
              "\n");
}

TEST_F(Services, ACrashIsLoggedWithItsCallStackAndStillEndsTheProcess) {
    StartSdk();
    EXPECT_EXIT(std::terminate(), testing::KilledBySignal(SIGABRT), "\\[crash\\] SIGABRT in version 2.4.0\n.*\\[0x");
    EXPECT_DEATH(std::raise(SIGSEGV), "\\[crash\\] SIGSEGV");
}

}  // namespace
