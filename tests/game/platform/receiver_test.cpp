// The receiver: which callback an event reaches, with what, and what a bad message does.
#include "game/platform/platform_fixture.h"
#include "game/platform/sdk/orv_core_impl.h"
#include "game/platform/sdk/orv_deprecated.h"
#include "game/platform/sdk/orv_events.h"
#include "game/platform/sdk/orv_payment.h"
#include "game/platform/sdk/orv_profile.h"
#include "game/platform/sdk/orv_ranking.h"
#include "game/platform/sdk/orv_social.h"
#include "game/platform/sdk/orv_util.h"

namespace {

// Feeds hand-written messages to the receiver by event name and checks what the callbacks hear. A
// test registers a callback through Waiting, puts the handle field it gives in front of a payload
// and passes both to Receive; Heard notes the result code in m_codes, or kNoResult for a callback
// that takes no result. Fields end in $, and a text travels as its length followed by its
// characters. The handles, the login state behind Core and the listener lists belong to the SDK,
// which the constructor starts before a test body runs. An answer that is put off to a later frame
// needs a Step before it can be checked.
class Receiver : public PlatformTest {
protected:
    Receiver() { StartSdk(); }

    // Registers the callback and gives its handle as a field.
    template <class Kind, class Function>
    static std::string Waiting(Function function) {
        // The function is wrapped in Kind first, because the type it is registered under decides
        // which events may answer it. The first handle of a test comes back as "0$", ready to
        // stand in front of a payload.
        return MakeMessage(ORVCallbackHandler::RegisterCallback(Kind(function)));
    }

    // Gives the live state by reference, so that a test can overwrite it as well as read it.
    static NativeOrvCore& Core() { return OrvCoreImpl::Instance().core; }
};

// The codes 1 to 7 number the messages, so m_codes shows which ones got through. 1 and 2 come
// under a wrong and an unknown event and leave the purchase waiting; 3 answers and removes it, so
// 4 finds nothing.
TEST_F(Receiver, AnswersOnceAndOnlyTheRightKind) {
    const std::string purchase = Waiting<ORVPayment::ORVPurchaseCB>(Heard());
    Receive("onRankingReport", purchase + ResultBlock(1));
    Receive("onNoSuchEvent", purchase + ResultBlock(2));
    Receive("onPurchase", purchase + ResultBlock(3));
    Receive("onPurchase", purchase + ResultBlock(4));

    // Message 5 is dropped because its event answers an int64_t callback, not an int one. 6 and 7
    // both arrive, since the address book count keeps its callback.
    const std::string count = Waiting<ORVCore::DataDelegate<int>>(Heard());
    Receive("onAvailableAmountLoad", count + "5$" + ResultBlock(5));
    Receive("onGetAddressBookInfosCount", count + "5$" + ResultBlock(6));
    Receive("onGetAddressBookInfosCount", count + "5$" + ResultBlock(7));
    EXPECT_THAT(m_codes, ElementsAre(3, 6, 7));
    EXPECT_EQ(purchase + count, "0$1$") << "a removed handle is not given out again";
}

// With a result block the message looks for a ResultDelegate, without one for a VoidDelegate.
// OnEventCall leaves the callback registered, so 1 and 2 both arrive; onCompleted removes it, so 3
// does not.
TEST_F(Receiver, GenericEventsTellTheKindsApartByTheirLength) {
    const std::string event = Waiting<ORVCore::ResultDelegate>(Heard());
    Receive("OnEventCall", event + ResultBlock(1));
    Receive("OnEventCall", event + ResultBlock(2));
    Receive("onCompleted", event);  // The wrong form calls nothing, but still removes it.
    Receive("OnEventCall", event + ResultBlock(3));
    Receive("onCompleted", Waiting<ORVCore::VoidDelegate>(Heard()));
    EXPECT_THAT(m_codes, ElementsAre(1, 2, kNoResult));
}

TEST_F(Receiver, ReadsPayloadsInTheirWireOrder) {
    std::vector<std::string> got;
    const auto delivery = [&](ORVResult result, int64_t id, List<ORVItemDelivery::ORVItemInfo> items, Text receipt) {
        got.push_back(fmt::format("{} {} {} {}", Json::Write(result), id, Json::Write(items), receipt.c_str()));
    };
    // Read in order: id 9, one item (text of 3 "gem", sequence 4, quantity 5, text of 2 "GG",
    // sender 6), receipt "rc", then the result D, 7, 8, "m". The result travels last, yet the
    // delegate takes it first.
    Receive("onItemDeliveryRequest", Waiting<ORVItemDelivery::ORVRequestItemDeliveryCB>(Unowned(delivery)) +
                                         "9$1$3$gem$4$5$2$GG$6$2$rc$1$D$7$8$1$m$");
    const auto scores = [&](Ref<ORVScore> mine, List<Ref<ORVScore>> all, ORVResult) {
        got.push_back(fmt::format("{} {} {}", mine->Index(), all[0]->Index(), all[1]->Index()));
    };
    // 30 is the player's own score, 2 the length of the list that follows, and 31 and 32 its
    // entries.
    Receive("onRankingScoresOfUsersLoad",
            Waiting<ORVRanking::ORVQueryScoresByScopeCB>(Unowned(scores)) + "30$2$31$32$" + ResultBlock(0));
    const auto time = [&](DateTime utc, ORVResult) { got.push_back(utc.ToString()); };
    // Here the result comes before the payload, unlike the two messages above. 14 is the length of
    // the date's digits.
    Receive("onServerUtcReceive",
            Waiting<ORVCore::ORVRequestServerUTCCB>(Unowned(time)) + ResultBlock(0) + "14$20240131235959$");

    EXPECT_THAT(got,
                ElementsAre(R"({"domain":"D","code":7,"detailCode":8,"message":"m"} 9 )"
                            R"([{"_itemId":"gem","_itemSeq":4,"_quantity":5,"_storeId":"GG","_sentMemberNo":6}] rc)",
                            "30 31 32", "2024-01-31 23:59:59"));
}

TEST_F(Receiver, LoginCallsBackAtOnceWhenOnlineAndElseAFrameLater) {
    // After the handle come success, login type 24, member number 77, the ticket as a text of 3,
    // and the result.
    const std::string login = "true$24$77$3$tkt$" + ResultBlock(0);
    const std::string handle = Waiting<ORVCore::ResultDelegate>(Heard());
    Receive("onLogin", handle + login);
    EXPECT_TRUE(ORVCore::IsLoggedIn());
    EXPECT_THAT(m_codes, IsEmpty());
    Step();
    EXPECT_THAT(m_codes, ElementsAre(0));
    Receive("onCompleted", handle + ResultBlock(1));
    EXPECT_THAT(m_codes, ElementsAre(0)) << "the login's callback was called once and let go";

    // With this reply the second login's callback is heard without a Step.
    m_native.replies["orvCoreGet 1"] = "1";
    // Empties the recorded calls, so that callWaitingCallbacks below can only come from the second
    // login.
    m_native.Take();
    Receive("onLogin", Waiting<ORVCore::ResultDelegate>(Heard()) + login);
    EXPECT_THAT(m_codes, ElementsAre(0, 0));
    EXPECT_THAT(m_native.calls, Contains("callWaitingCallbacks#0"));
}

// The expected text is in or out, login type, extra type, member number and ticket. Handle -1
// stands for no callback, and a login still moves the state without one. A logout answered to a
// callback of the wrong kind changes nothing. A reset keeps extra type 3 while a withdrawal clears
// it, and a failed mapping still sets the login type to 0.
TEST_F(Receiver, AccountAnswersMoveTheLoginState) {
    const std::string ok = ResultBlock(0);
    const std::string failed = ResultBlock(1);
    const std::tuple<const char*, std::string, const char*> cases[] = {
        {"onLogin", "-1$true$24$77$3$new$" + ok, "in 24 3 77 new"},
        {"onLogin", "-1$false$0$-1$0$$" + failed, "in 1 0 5 old"},
        {"onLogout", Waiting<ORVCore::ResultDelegate>(Heard()) + ok, "out 0 0 -1 "},
        {"onLogout", Waiting<ORVCore::ResultDelegate>(Heard()) + failed, "in 1 3 5 old"},
        {"onLogout", Waiting<ORVCore::ORVLogoutCB>(Heard()) + ok, "in 1 3 5 old"},
        {"onAccountReset", Waiting<ORVCore::ORVResetAccountCB>(Heard()) + ok, "out 0 3 -1 "},
        {"onAccountWithdraw", Waiting<ORVCore::ORVWithdrawAccountCB>(Heard()) + ok, "out 0 0 -1 "},
        {"onAccountMapping", Waiting<ORVCore::ORVRequestMappingToAccountCB>(Heard()) + "8$77$3$new$" + failed,
         "in 0 3 5 old"},
        {"onAccountRemapping", Waiting<ORVCore::ORVReMappingAndMemberNoCB>(Heard()) + "66$8$77$3$new$" + ok,
         "in 8 3 77 new"},
        {"onAccountRemapping", Waiting<ORVCore::ORVReMappingAndMemberNoCB>(Heard()) + "66$8$77$3$new$" + failed,
         "in 1 3 5 old"},
        {"onGuestMemberNoChange", Waiting<ORVCore::ORVRequestChangeGuestMemberNoCB>(Heard()) + "77$3$new$" + ok,
         "in 1 3 77 new"},
    };
    for (const auto& [event, message, expected] : cases) {
        // Every case starts from the same logged-in guest, so no outcome leaks into the next one.
        Core() = {5, "old", ORVLoginType::GUEST, ORVLoginType::FACEBOOK, true};
        Receive(event, message);
        EXPECT_EQ(fmt::format("{} {} {} {} {}", Core().IsLoggedIn ? "in" : "out", static_cast<int>(Core().LoginType),
                              static_cast<int>(Core().LoginExtraType), Core().MemberNo, Core().Ticket.c_str()),
                  expected)
            << event << ' ' << message;
    }
}

TEST_F(Receiver, BroadcastsReachTheListenersInOrder) {
    struct Watcher : ORVChangeMyProfileListener {
        void OnMyProfileNicknameChange(Text nickname) override { heard += nickname; }
        void OnAfterLogin() { heard += "!"; }
        std::string heard;
    } watcher;
    ORVMyProfile::AddMyProfileChangeListener(&watcher);
    {
        // This listener is destroyed before any event comes, so the broadcast must no longer reach
        // it.
        Watcher gone;
        ORVMyProfile::AddMyProfileChangeListener(&gone);
    }
    // The same listener is added three times and removed once, which leaves two calls and so the
    // "!!" in the result.
    for (int i = 0; i < 3; ++i) ORVCore::GetInstance()->AddAfterLoginListener({&watcher, &Watcher::OnAfterLogin});
    ORVCore::GetInstance()->RemoveAfterLoginListener({&watcher, &Watcher::OnAfterLogin});
    ORVMessage::AddPacketReceiveListener(Unowned([&](int game, int type, int64_t sender, Bytes data) {
        watcher.heard += fmt::format("{}{}{}{}", game, type, sender, data);
    }));

    // The length counts characters, not bytes: 2 for a name that takes six bytes in UTF-8.
    Receive("onMyProfileNicknameChange", "2$ミラ$");
    Receive("onBeforeLogin", "");
    Receive("onAfterLogin", "");
    // Game 1, type 2, sender 3, then a text of 4 that is Base64 for "hi". The next message's
    // "!!!!" is no Base64, so it calls nobody.
    Receive("onPacketReceive", "1$2$3$4$aGk=$");
    Receive("onPacketReceive", "1$2$3$4$!!!!$");
    EXPECT_EQ(watcher.heard, "ミラ!!123hi");
}

// A broadcast reaches its listeners in the order they came, each with the same value.
TEST_F(Receiver, ListenersHearABroadcastInTheOrderTheyCame) {
    std::string heard;
    // The name is captured by value because the loop moves on before the event arrives; heard is
    // shared by reference.
    for (const char* name : {"a", "b", "c"})
        ORVMessage::AddPacketReceiveListener(
            Unowned([&heard, name](int, int, int64_t, Bytes data) { heard += name + data; }));
    for (const char* name : {"d", "e"})
        ORVCore::GetInstance()->AddAfterLoginListener(Unowned([&heard, name] { heard += name; }));
    Receive("onPacketReceive", "1$2$3$4$aGk=$");
    Receive("onAfterLogin", "");
    EXPECT_EQ(heard, "ahibhichide");
}

// These answers may come again for the same request, and each time reach its callback.
TEST_F(Receiver, SomeCallbacksHearEveryAnswer) {
    const std::pair<const char*, std::string> kept[] = {
        {"onAvailableAmountLoad", Waiting<ORVCore::DataDelegate<int64_t>>(Heard()) + "5$"},
        {"onSubscriptionTransactions", Waiting<ORVCore::DataDelegate<List<Text>>>(Heard()) + "0$"},
        {"onGetAddressBookInfosCount", Waiting<ORVCore::DataDelegate<int>>(Heard()) + "5$"},
        {"onGetMyPhoneNumber", Waiting<ORVCore::DataDelegate<Text>>(Heard()) + "3$123$"},
        {"onGetRegisteredPhoneNumberByMemberNo", Waiting<ORVCore::DataDelegate<Text>>(Heard()) + "3$123$"},
    };
    for (const auto& [event, message] : kept) {
        m_codes.clear();
        for (const int code : {1, 2}) Receive(event, message + ResultBlock(code));
        EXPECT_THAT(m_codes, ElementsAre(1, 2)) << event;
    }
}

TEST_F(Receiver, AMalformedAnswerLeavesItsCallbackWaiting) {
    const std::string handle = Waiting<ORVProfile::ORVLoadProfilesCB>(Heard());
    // In turn: a list length far beyond the message, a length that is no number, and an empty list
    // whose result claims a text of 99 characters. None may use up the callback, which the
    // well-formed list afterwards still reaches.
    for (const char* rest : {"2147483647$", "x$", "0$99$ETC$0$0$0$$"}) Receive("onProfilesLoad", handle + rest);
    EXPECT_THAT(m_codes, IsEmpty());
    Receive("onProfilesLoad", handle + "0$");
    EXPECT_THAT(m_codes, ElementsAre(-1)) << "an answer without its result is a failure";
}

// The fixture fails the test on any fault, and the sanitizers on any bad access.
TEST_F(Receiver, SurvivesCutOffOversizedAndGarbledMessages) {
    // The length 3 fits the two characters in UTF-16 units, as the second one takes a surrogate
    // pair.
    const std::string whole = "2$1$2$3$錬𠮷$true$1$4$aGk=$" + ResultBlock(0) + "14$20240131235959$";
    std::vector<std::string> messages{std::string(100'000, '$'), std::string(100'000, '9') + '$'};
    // Works byte by byte, so cuts and replacements also fall inside multi-byte characters. The
    // noise is a lone UTF-8 lead byte, a minus sign, an extra field end and the largest int as a
    // length or count.
    for (size_t i = 0; i < whole.size(); ++i) {
        messages.push_back(whole.substr(0, i));
        for (const char* noise : {"\xF0", "-", "$", "2147483647"})
            messages.push_back(std::string(whole).replace(i, 1, noise));
    }
    ORVMessage::AddPacketReceiveListener(Heard());
    ORVMessage::AddPushNotificationReceiveListener(Heard());
    for (const std::string& message : messages) {
        // Each message gets a fresh callback of the right kind, because an earlier one may have
        // been removed, and without a match the payload might not be reached.
        Receive("onLogin", Waiting<ORVCore::ResultDelegate>(Heard()) + message);
        Receive("onCompleted", Waiting<ORVCore::ResultDelegate>(Heard()) + message);
        Receive("onAccountRemapping", Waiting<ORVCore::ORVReMappingAndMemberNoCB>(Heard()) + message);
        Receive("onServerUtcReceive", Waiting<ORVCore::ORVRequestServerUTCCB>(Heard()) + message);
        Receive("onProductInfosLoad", Waiting<ORVPayment::ORVProductInfosCB>(Heard()) + message);
        Receive("onIdpIdsLoad", Waiting<ORVSocial::ORVQueryIdpIdsCB>(Heard()) + message);
        Receive("onGetTermsOfService", Waiting<ORVUtil::TermsCallback>(Heard()) + message);
        for (const auto table : {OrvEvents::Account(), OrvEvents::Services(), OrvEvents::Broadcasts()})
            for (const OrvEvent& event : table) Receive(std::string(event.name), message);
    }
    // Runs the login callbacks that were put off to a later frame. The check after it shows that
    // some messages did get through.
    Step(2);
    EXPECT_THAT(m_codes, Not(IsEmpty()));
}

TEST_F(Receiver, LogsOutcomesAtTheDebugLevel) {
    Log::SetEnabled(true);
    ORVLog::LogLevel = LogLevelType::DEBUG;
    testing::internal::CaptureStderr();
    // Code -1 is logged as unsigned hex, hence ffffffff below.
    Receive("onPurchase", Waiting<ORVPayment::ORVPurchaseCB>(Heard()) + ResultBlock(-1));
    Receive("onRankingScoresOfUsersLoad",
            Waiting<ORVRanking::ORVQueryScoresByScopeCB>(Heard()) + "7$2$8$9$" + ResultBlock(0));
    Receive("onAgeRequirementCheck", Waiting<ORVUtil::ORVAlertViewWithAgeRequirementCB>(Heard()) + "2$");
    Receive("onShortTermTicketLoad", Waiting<ORVCore::DataDelegate<>>(Heard()) + "6$secret$" + ResultBlock(0));
    // The word stands where the member number belongs, so reading fails; the error line names the
    // event but must not quote the message.
    Receive("onLogin", "-1$true$1$secret$");
    const std::string log = testing::internal::GetCapturedStderr();
    for (const char* line : {"[ORVEngineSDK]Failed to purchase. Err code : ffffffff", "Scores count : 2",
                             "Result : ORV_ADULT", "Load short-term ticket success", "[ORVCallbackManager::onLogin] "})
        EXPECT_THAT(log, HasSubstr(line));
    EXPECT_THAT(log, Not(HasSubstr("secret")));
}

}  // namespace
