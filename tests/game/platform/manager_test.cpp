// Login, linking and purchases with their dialogs, against a real sandbox.
#include "engine/device/preferences.h"
#include "game/net/api/network_manager.h"
#include "game/net/api/title_api.h"
#include "game/net/schema/make_chara_data.h"
#include "game/platform/platform_fixture.h"
#include "play/ui_driver.h"
#include "support/proxied_sandbox.h"

namespace {

using Provider = ORVOAuthProviderType;

constexpr const char* kProduct = "quillmere.call.120";
constexpr const char* kLinkFailed = "認証できませんでした。";
constexpr const char* kUnlinkQuestion = "*解除してよろしいでしょうか？";

// Tests begin a login, link or purchase, answer its dialogs as the player would, and then compare
// three traces: the notes of the callbacks, the stored preferences and the manager's state.
// ProxiedSandbox puts a proxy before the server, through which Reply() replaces an answer and
// Exchanges() shows what was sent. A dialog can hold the process open, so its answer has to come
// before Settle().
class Platform : public PlatformTest, protected ProxiedSandbox {
protected:
    static void Settle() {
        ASSERT_TRUE(StepUntil([] { return !NetworkManager::IsExec() && !Manager().IsInProcess; })) << UiDriver::Dump();
    }

    static void Answer(std::string_view dialog, std::string_view button = "OK") {
        UiDriver::Wait(dialog);
        UiDriver::Tap(button);
        UiDriver::Gone(dialog);
    }

    // As the title does on a new device. Gives the user id.
    static std::string StartGame(const char* name) {
        Manager().LoginAndAuth(false, [] {});
        Settle();
        NetworkManager::UserCreate(name, eRaceKind::Human_Female, nullptr);
        NetworkManager::Login(nullptr);
        Settle();
        return StoredUser();
    }

    // Leaves a game linked to Twitter on the server, and this device as a new one with a game of its own.
    std::string LinkAnotherGame() {
        const std::string other = StartGame("ミラ");
        Link(Provider::TWITTER);
        Answer("Twitterに連動しました。");
        // The device file and the preferences tie this device to the first game; without them the
        // next StartGame() gets a new member and user, while the server keeps the old link.
        Files::Remove(DataFolder() / "platform_device.json");
        Preferences::DeleteAll();
        m_notes.clear();
        return other;
    }

    void Link(Provider provider) {
        Manager().LoginIdp(provider, Note("success"), Note("cancel"), Note("error"), Note("show"), Note("hide"));
    }
    // The caller hears of success alone; a purchase that ends otherwise shows in the dialogs or in
    // notes that stay empty.
    void Buy() {
        Manager().Purchase(kProduct, Unowned([&notes = m_notes] { notes.push_back("bought"); }));
    }
    // Keeps the pointer and not a copy of the text, so name has to outlive the callback; the
    // literals passed here do.
    Callback<> Note(const char* name) {
        return Unowned([&notes = m_notes, name] { notes.push_back(name); });
    }
    // Replaces one answer, after which the path reaches the sandbox again. The body has the common
    // part alone, so an error of 0 is a success that lacks its data.
    void Reply(const char* path, int error) {
        m_proxy.Spoil(path, FaultProxy::Answer(MessagePack::Encode(ResponseDataCommon{.ERR = error})));
    }
    static std::string StoredUser() { return Preferences::GetString("USERID"); }

    // The link has failed, and the player goes on as before.
    void ExpectFailedLink(const std::string& user) {
        Answer(kLinkFailed);
        Settle();
        // Show and hide may have been noted before, so just the last note counts; the exchange
        // empties the list for the next link.
        EXPECT_EQ(std::exchange(m_notes, {}).back(), "error");
        EXPECT_EQ(StoredUser(), user);
        EXPECT_EQ(ORVManager::GetAuthTypeFromPrefs(), Provider::GUEST);
        EXPECT_EQ(Manager().AuthType(), Provider::GUEST);
        EXPECT_EQ(Manager().GetMemberNo(), std::to_string(sandbox::Members::Guest()));
    }

    std::vector<std::string> m_notes;
};

TEST_F(Platform, AFailedLoginIsRetriedUntilItSucceeds) {
    Preferences::SetInt(ORVManager::KEY_PP_AUTH_TYPE, 99);
    Settings::Set("sandbox_login_outcome", "maintenance");
    Manager().Login(Note("in"));
    UiDriver::Wait("メンテナンス中です。");
    // Changed while the dialog is open, because closing it starts the next attempt.
    Settings::Set("sandbox_login_outcome", "failed");
    Answer("メンテナンス中です。");
    UiDriver::Wait("ログインに失敗しました。*");
    EXPECT_TRUE(Manager().IsInProcess);
    EXPECT_FALSE(Manager().LoginSuccessFlg());
    EXPECT_EQ(Manager().GetTicket(), "") << "a refused login gives no ticket";

    Settings::Set("sandbox_login_outcome", "ok");
    Answer("ログインに失敗しました。*");
    Settle();
    LogIn();
    EXPECT_TRUE(Manager().LoginSuccessFlg());
    EXPECT_EQ(Manager().GetTicket(), sandbox::Members::TicketOf(sandbox::Members::Guest()));
    EXPECT_EQ(Manager().AuthType(), Provider::GUEST);
    EXPECT_THAT(m_notes, ElementsAre("in"));
}

// A failed login tells of maintenance in each of the three inspection states of the launch, and else that it failed.
TEST_F(Platform, EachInspectionStateOfTheLaunchReadsAsMaintenance) {
    constexpr const char* kLaunchingState = "orvCoreGet 5";
    // States 3 and 20 stand between the others so that each dialog differs from the one before it;
    // a dialog left over could not pass for the next.
    const struct {
        const char* state;
        const char* dialog;
    } cases[] = {{"4", "メンテナンス中です。"},
                 {"3", "ログインに失敗しました。*"},
                 {"10", "メンテナンス中です。"},
                 {"20", "ログインに失敗しました。*"},
                 {"8", "メンテナンス中です。"}};
    Preferences::SetInt(ORVManager::KEY_PP_AUTH_TYPE, 99);
    Settings::Set("sandbox_login_outcome", "failed");
    m_native.replies[kLaunchingState] = cases[0].state;
    Manager().Login(Note("in"));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].state);
        UiDriver::Wait(cases[i].dialog);
        // The next answer has to be in place before the tap, which starts the next attempt. After
        // the last case the outcome turns to ok, which ends the retries.
        if (i + 1 < std::size(cases))
            m_native.replies[kLaunchingState] = cases[i + 1].state;
        else
            Settings::Set("sandbox_login_outcome", "ok");
        UiDriver::Tap("OK");
    }
    m_native.replies.erase(kLaunchingState);
    Settle();
    EXPECT_THAT(m_notes, ElementsAre("in"));
}

TEST_F(Platform, LinkingKeepsTheGameAndASwitchAsksFirst) {
    const std::string user = StartGame("ミラ");
    const std::string member = Manager().GetMemberNo();
    Link(Provider::TWITTER);
    UiDriver::Wait("Twitterに連動しました。");
    EXPECT_TRUE(Manager().IsInProcess);
    Answer("Twitterに連動しました。");
    EXPECT_THAT(std::exchange(m_notes, {}), ElementsAre("show", "hide", "success"));
    EXPECT_EQ(StoredUser(), user);
    EXPECT_EQ(Manager().GetMemberNo(), member);

    // A cancelled link ends before the login that follows it starts: that login holds the process while it fails.
    Link(Provider::GOOGLE);
    Answer("すでにTwitterで*Googleに切り替えますか？", "いいえ");
    // Set before the dialog is closed, since the login that follows the cancel starts then.
    Settings::Set("sandbox_login_outcome", "failed");
    Answer("キャンセルしました。");
    UiDriver::Wait("ログインに失敗しました。*");
    EXPECT_TRUE(Manager().IsInProcess);
    Settings::Set("sandbox_login_outcome", "ok");
    Answer("ログインに失敗しました。*");
    Settle();
    EXPECT_THAT(m_notes, ElementsAre("hide", "cancel"));
    EXPECT_EQ(ORVManager::GetAuthTypeFromPrefs(), Provider::TWITTER);

    // A holder without a game gives way to a player who was linked already.
    Settings::Set("sandbox_link_outcome", "held");
    Link(Provider::GOOGLE);
    Answer("すでにTwitterで*", "はい");
    Answer("Googleに連動しました。");
    EXPECT_EQ(StoredUser(), user);
    EXPECT_EQ(std::to_string(sandbox::Members::HolderOf("google:player")), member);
}

TEST_F(Platform, AGuestBecomesAHolderThatHasNoGame) {
    StartGame("ミラ");
    Settings::Set("sandbox_link_outcome", "held");
    Link(Provider::GOOGLE);
    Answer("Googleに連動しました。");
    // Unlike a player who was linked already, a guest takes on the holder's member. That member
    // has no game, so the stored user must go, or the device would keep an id that belongs to the
    // old guest.
    EXPECT_FALSE(Preferences::HasKey("USERID"));
    EXPECT_NE(Manager().GetMemberNo(), std::to_string(sandbox::Members::Guest()));
}

TEST_F(Platform, ALinkedGameReplacesThisOneAfterTwoQuestions) {
    const std::string other = LinkAnotherGame();
    const std::string own = StartGame("ルカ");
    ASSERT_NE(own, other);
    Preferences::SetInt("FIRST_GEN_CHOOSED", 1);

    Link(Provider::TWITTER);
    Answer("*連動済みのデータがあります。ミラ*", "はい");
    // The first yes commits to nothing: a no to the second question leaves user and provider as
    // they were.
    Answer("*上書きされてしまいますがいいですか？", "いいえ");
    Answer("キャンセルしました。");
    Settle();
    EXPECT_EQ(StoredUser(), own);
    EXPECT_EQ(Manager().AuthType(), Provider::GUEST);

    Link(Provider::TWITTER);
    Answer("*連動済みのデータがあります。ミラ*", "はい");
    Answer("*上書きされてしまいますがいいですか？", "はい");
    Answer("Twitterのアカウントでログインしました。");
    EXPECT_EQ(m_notes.back(), "success");
    EXPECT_EQ(StoredUser(), other);
    EXPECT_EQ(Preferences::GetString("USERNAME"), "ミラ");
    EXPECT_FALSE(Preferences::HasKey("FIRST_GEN_CHOOSED"));
}

TEST_F(Platform, ALinkThatFailsAnywhereKeepsTheStoredUserAndProvider) {
    LinkAnotherGame();
    const std::string user = StartGame("ルカ");

    Settings::Set("sandbox_link_outcome", "failed");
    Link(Provider::GOOGLE);
    ExpectFailedLink(user);
    // From here the SDK links, so the failures below come from the server's answers.
    Settings::Set("sandbox_link_outcome", "ok");

    for (const Provider provider : {Provider::GOOGLE, Provider::TWITTER}) {  // free, and held by the other game
        Reply("mapping/Info", 1);
        Link(provider);
        ExpectFailedLink(user);
    }
    for (const int error : {1, 0}) {  // refused, and without its user
        // An ERR of 0 without a user must fail like a refusal, since it brings no id to store.
        Reply("mapping/Save", error);
        Link(Provider::GOOGLE);
        ExpectFailedLink(user);
    }
}

TEST_F(Platform, TheUnlinkNoticeMayBeDeclinedOrAcceptedWithoutAUser) {
    ORVManager::SaveAuthTypeInPrefs(Provider::FACEBOOK);
    Manager().Login();
    Answer(kUnlinkQuestion, "いいえ");
    EXPECT_FALSE(Manager().IsInProcess);
    // Deliberate: declining clears the login flag while the SDK is not logged in, where the flag would keep an earlier
    // value; a stale success would let the title go on without a login.
    EXPECT_FALSE(Manager().LoginSuccessFlg());

    Manager().Login();
    Answer(kUnlinkQuestion, "はい");
    Answer("*解除しました。*");
    // Without a stored user there is nothing to move on the server, so accepting sends no request;
    // it just stores GUEST.
    EXPECT_THAT(m_proxy.Exchanges(), IsEmpty());
    EXPECT_EQ(ORVManager::GetAuthTypeFromPrefs(), Provider::GUEST);

    ORVManager::SaveAuthTypeInPrefs(Provider::FACEBOOK);
    Manager().Login();
    Answer(kUnlinkQuestion, "いいえ");
    EXPECT_TRUE(Manager().LoginSuccessFlg()) << "the SDK is still logged in";
}

TEST_F(Platform, UnlinkingMovesTheStoredUserToTheGuestOrSaysThatItCouldNot) {
    const std::string user = StartGame("ミラ");
    // Makes the next guest a new member, so that the server has to move the user from the old one.
    Files::Remove(DataFolder() / "platform_device.json");
    ORVManager::SaveAuthTypeInPrefs(Provider::FACEBOOK);

    // The first try is refused. It must leave FACEBOOK stored, so that the question can be asked
    // again, as the second try does.
    Reply("force/Mapping", 1);
    Manager().ForceChangeMappingFB2Guest(Note("changed"), Note("unchanged"));
    Answer(kUnlinkQuestion, "はい");
    UiDriver::Wait(kLinkFailed);
    EXPECT_TRUE(Manager().IsInProcess);
    Answer(kLinkFailed);
    EXPECT_FALSE(Manager().IsInProcess);
    EXPECT_FALSE(Manager().LoginSuccessFlg());
    EXPECT_EQ(ORVManager::GetAuthTypeFromPrefs(), Provider::FACEBOOK);

    Manager().ForceChangeMappingFB2Guest(Note("changed"), Note("unchanged"));
    Answer(kUnlinkQuestion, "はい");
    Answer("*解除しました。*");
    EXPECT_THAT(m_notes, ElementsAre("unchanged", "changed"));
    EXPECT_EQ(ORVManager::GetAuthTypeFromPrefs(), Provider::GUEST);
    // Asks the server with the new guest's ticket: the user has to stay the same, which shows that
    // the move took place there as well.
    NetworkManager::AuthTicket(nullptr);
    Settle();
    EXPECT_EQ(StoredUser(), user);
}

TEST_F(Platform, AnUnlinkingThatIsNeverAnsweredIsOfferedAgain) {
    StartGame("ミラ");
    ORVManager::SaveAuthTypeInPrefs(Provider::FACEBOOK);
    Reply("force/Mapping", -1);
    Manager().Login();
    Answer(kUnlinkQuestion, "はい");
    // Waits for the request itself and not with Settle(), which would also demand that the
    // manager's process ends.
    ASSERT_TRUE(StepUntil([&] { return !m_proxy.Exchanges("force/Mapping").empty() && !NetworkManager::IsExec(); }));
    EXPECT_EQ(ORVManager::GetAuthTypeFromPrefs(), Provider::FACEBOOK);
}

TEST_F(Platform, OnlyAPurchaseThatTheServerConfirmsReachesTheCaller) {
    StartGame("ミラ");
    const auto charges = [&] {
        return std::ranges::count_if(m_native.calls,
                                     [](const auto& call) { return call.starts_with("orvPurchaseCall"); });
    };
    const auto buy = [&](const char* outcome) {
        Settings::Set("sandbox_store_outcome", outcome);
        Buy();
        // A fixed second instead of Settle(), because a dialog may be open and hold the process.
        StepSeconds(1);
    };

    // Deliberate: a ticket authentication that the server refuses ends the purchase before the store is asked, where
    // the reply would not be looked at; the player must not pay for what the server will not credit.
    Reply(ActionPath<APIAuthOrv>().c_str(), 1);
    buy("bought");
    EXPECT_EQ(charges(), 0);

    buy("cancelled");
    Answer("キャンセルしました。");
    buy("failed");
    Answer("エラーが発生しました。Error code : 532481*");
    // The server hears of a purchase once the store has sold it, so a cancelled and a failed one
    // send nothing.
    EXPECT_THAT(m_proxy.Exchanges("Purchase"), IsEmpty());

    // The store has charged, but the server refuses: no callback, and the process is free for
    // another try.
    Reply("Purchase", 1);
    buy("bought");
    EXPECT_THAT(m_notes, IsEmpty());
    EXPECT_FALSE(Manager().IsInProcess);

    buy("bought");
    EXPECT_THAT(m_notes, ElementsAre("bought"));
    // Four of the five tries reached the store: cancelled, failed, refused by the server and
    // bought. The one whose ticket was refused did not.
    EXPECT_EQ(charges(), 4);
    EXPECT_THAT(m_proxy.Exchanges("Purchase").back().body, HasSubstr(kProduct));
}

}  // namespace
