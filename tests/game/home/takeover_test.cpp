// The account link and the transfer by code. No screen opens the two code windows, so these tests do.
#include <gmock/gmock.h>

#include "engine/base/message_pack.h"
#include "engine/base/regex.h"
#include "engine/device/clipboard.h"
#include "engine/device/preferences.h"
#include "game/core/util/game_define.h"
#include "game/home/takeover_code_exec_window.h"
#include "game/home/takeover_code_window.h"
#include "game/net/schema/title.h"
#include "play/player.h"
#include "support/game_ui_fixture.h"
#include "support/proxied_sandbox.h"

namespace {

using namespace UiDriver;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// One window at a time, with the server's answers given by the test.
class CodeWindows : public GameUiTest, protected ProxiedSandbox {
protected:
    // Encodes a successful reply as MessagePack and has the proxy give it in place of the sandbox.
    // The code stays null where a test needs only the success.
    void Grant(const char* path, Text code = nullptr) {
        TakeoverCodeResponse reply;
        reply.ERR = 0;
        reply.API = MakeRef(TakeoverCode{code});
        m_proxy.Spoil(path, FaultProxy::Answer(MessagePack::Encode(reply)));
    }

    void Refuse(const char* path) { m_proxy.Spoil(path, FaultProxy::Refusal("できませんでした。")); }

    // Needs a Refuse beforehand, as it waits for that very text. The second at the end gives the
    // window time to react before a test looks at its handle.
    static void DismissRefusal() {
        Wait("できませんでした。");
        Tap("OK");
        StepSeconds(1);
    }

    // The handle returned turns false once the window is destroyed, which is how the tests see
    // that it has closed.
    template <class Window>
    static Handle<Window> Open() {
        const Handle<Window> window = Window::Create();
        window->Init();
        return window;
    }
};

TEST_F(CodeWindows, WithoutAFirstCodeTheWindowEnds) {
    const auto declined = Open<TakeoverCodeWindow>();
    Tap("いいえ");
    StepSeconds(1);
    EXPECT_FALSE(declined);
    // Declining the question must cost no request.
    EXPECT_THAT(m_proxy.Exchanges(), IsEmpty());

    Refuse("Updatecode");
    const auto refused = Open<TakeoverCodeWindow>();
    Tap("はい");
    DismissRefusal();
    // A refused first request leaves no code to show, so the window closes after the message.
    EXPECT_FALSE(refused);
}

TEST_F(CodeWindows, OnlyANewCodeReplacesTheOneShownAndNoneIsLogged) {
    // Logging is switched on and captured before the first request, so that a code written to the
    // log at any step below would be found at the end.
    Log::SetEnabled(true);
    testing::internal::CaptureStderr();
    Preferences::SetString(GameDefine::sKEY_USERID, "42");
    Grant("Updatecode", "SECRET1");
    const auto window = Open<TakeoverCodeWindow>();
    Tap("はい");
    Tap("再発行");
    // Saying no to a new code sends nothing and leaves SECRET1 in place. The next attempt is
    // agreed to but refused by the server, with the same result.
    Tap("いいえ");
    Refuse("Updatecode");
    Tap("再発行");
    Tap("はい");
    DismissRefusal();
    EXPECT_TRUE(IsShown("SECRET1"));

    Grant("Updatecode", "SECRET2");
    Tap("再発行");
    Tap("はい");
    Wait("SECRET2");
    Tap("コピー");
    // The copied text joins the stored user id with the newest code, so SECRET1 must be gone from
    // here too.
    EXPECT_EQ(Clipboard::GetText(), "あなたのID：42\r\n引き継ぎコード：SECRET2");
    Tap("Close");
    EXPECT_TRUE(StepUntil([&] { return !window; }));
    // The common beginning of both codes is searched for, which covers SECRET1 and SECRET2 in one
    // check.
    EXPECT_THAT(testing::internal::GetCapturedStderr(), Not(HasSubstr("SECRET")));
}

TEST_F(CodeWindows, TheInputNeedsBothFieldsAndAnIdThatIsANumber) {
    const auto window = Open<TakeoverCodeExecWindow>();
    Tap("Code");
    // A single space is enough to fill the code field: the button comes alive with the digits
    // typed below, without another change to the code.
    Type(" ");
    Tap("UserId");
    Type("abc");
    EXPECT_FALSE(CanTap("引き継ぐ"));
    // Digits only, but beyond 9223372036854775807, the largest signed 64-bit number. The button
    // therefore accepts the tap, and the check behind it turns the id down before the caution is
    // shown.
    Type("9999999999999999999");
    Tap("引き継ぐ");
    Wait("IDが正しくありません。");
    Tap("OK");
    EXPECT_FALSE(IsShown("引き継ぎ時のご注意"));
    Tap("Code");
    // The backspace removes the space, so the code is empty and the button goes dead again.
    Type("\b");
    EXPECT_FALSE(CanTap("引き継ぐ"));
    Back();
    Back();
    EXPECT_TRUE(StepUntil([&] { return !window; }));
    // The bad id was found on the device, without asking the server.
    EXPECT_THAT(m_proxy.Exchanges(), IsEmpty());
}

TEST_F(CodeWindows, TheIdIsStoredAsANumberAndOnlyAfterTheTransfer) {
    Open<TakeoverCodeExecWindow>();
    Tap("UserId");
    // The leading zeros are there to be lost: the id is stored as 42.
    Type("0042");
    Tap("Code");
    Type("SECRET");
    // The fields are filled once and keep their text after a refusal, so each attempt needs only
    // these two taps.
    const auto transfer = [] {
        Tap("引き継ぐ");
        Tap("決定");
    };
    Refuse("auth/Orv");
    transfer();
    DismissRefusal();
    // The transfer takes two requests in turn, and a refusal of the first must keep the second
    // from being sent.
    EXPECT_THAT(m_proxy.Exchanges("Takeover"), IsEmpty());

    Grant("auth/Orv");
    Refuse("Takeover");
    transfer();
    DismissRefusal();
    // The first request succeeded this time and the second did not. An id stored between the two
    // would show here.
    EXPECT_FALSE(Preferences::HasKey(GameDefine::sKEY_USERID));

    Grant("auth/Orv");
    Grant("Takeover");
    transfer();
    Wait("引き継ぎが完了しました。");
    // Loading again checks the stored preferences, not just the values in memory.
    Preferences::Load();
    EXPECT_EQ(Preferences::GetString(GameDefine::sKEY_USERID), "42");
}

// Whole games, on two devices.
class TwoDevices : public testing::Test {
protected:
    // The first device makes a player called ミラ, and at home does `then`, whose text this returns.
    std::string PlayFirstDevice(const std::function<std::string(Player&)>& then) {
        // The callback's text travels through this file: it is written while the first device
        // plays and read once that play is over.
        const Files::Path note = m_notes.Path() / "note";
        m_playground.PlayApart([&](Player& player) {
            player.Do(R"(include steps/to_title.steps
                         tap "タップしてスタート"
                         tap Name
                         erase 10
                         type "ミラ\n"
                         tap "はじめる"
                         tap "はい"
                         wait "来てくれたんだね、*"
                         seconds 2
                         tap Content
                         wait "毎日の積み重ねが、*"
                         seconds 2
                         tap Content
                         tap UI_QuestMission_Wid/Frame/Close
                         tap UI_Web_View/Moving/Frame/Close
                         wait "奥へ")");
            // Write returns an error when it fails. Throwing ends the play there, where otherwise
            // the missing note would only show when it is read.
            if (Files::Write(note, then(player))) throw PlayError("cannot keep the note");
        });
        // Whatever plays in this playground from here on is the second device, which has none of
        // the first one's data.
        m_playground.UseDevice("tablet");
        return Files::Read(note).value();
    }

    // The second device is asked about its first download, and not for a character.
    static void GoHomeAsMira(Player& player) {
        // Starts from the title screen. The name at the academy is the proof that the account came
        // over, since nothing on this device ever typed it.
        player.Do(R"(tap "タップしてスタート"
                     wait "更新データがあります"
                     tap "はい"
                     scene Academy
                     wait "ミラ")");
    }

    TemporaryFolder m_notes;
    Playground m_playground;
};

TEST_F(TwoDevices, TheLatestCodeBringsTheAccountToAnEmptyDevice) {
    const std::string copied = PlayFirstDevice([](Player& player) {
        TakeoverCodeWindow::Create()->Init();
        player.Do("tap はい\n tap コピー");
        const std::string first = Clipboard::GetText();
        // The copy button is already there with the old code, so tapping it at once could copy
        // that one again. The second of waiting lets the new code arrive.
        player.Do("tap 再発行\n tap はい\n seconds 1\n tap コピー");
        return first + " " + Clipboard::GetText();
    });
    // The two copied texts are joined by a space, and the pattern takes the id and code from the
    // first and only the code from the second. With the whole match in front that makes four
    // entries, which must be checked before indexing.
    const std::vector<std::string> found = Regex("ID：(\\d+)\r\n[^ ]*：(\\w+) .*\r\n.*：(\\w+)").Match(copied);
    ASSERT_EQ(found.size(), 4u) << copied;
    const std::string &id = found[1], &outdated = found[2], &latest = found[3];

    Player player(m_playground);
    player.Do("include steps/to_title.steps");
    TakeoverCodeExecWindow::Create()->Init();
    // The replaced code is tried first and must be refused even with the right id. Only the code
    // is then erased and typed anew, and the title screen must show the transferred id.
    player.Do(fmt::format(R"(tap UserId
                             type {0}
                             tap Code
                             type {1}
                             tap "引き継ぐ"
                             tap "決定"
                             wait "*正しくありません。"
                             tap OK
                             tap Code
                             erase 12
                             type {2}
                             tap "引き継ぐ"
                             tap "決定"
                             wait "引き継ぎが完了しました。"
                             tap OK
                             wait "USER ID : {0}")",
                          id, outdated, latest));
    GoHomeAsMira(player);
    EXPECT_EQ(Preferences::GetString(GameDefine::sKEY_USERID), id);
}

TEST_F(TwoDevices, ALinkRestartsTheGameAndBringsTheAccountToAFreshInstall) {
    const std::string id = PlayFirstDevice([](Player& player) {
        // Linking sends the player back to the title, so the script logs in again and waits for
        // the name before the id is read.
        player.Do(R"(tap "メニュー"
                     tap "その他"
                     tap "引継ぎ"
                     wait Warning
                     tap Twitter/Start
                     tap "決定"
                     wait "Twitterに連動しました。"
                     tap OK
                     wait "認証方法が変わったためタイトルに戻ります"
                     tap OK
                     scene Title
                     include steps/login.steps
                     wait "ミラ")");
        return Preferences::GetString(GameDefine::sKEY_USERID);
    });

    Player player(m_playground);
    // The link finds the first device's data and names its player. Two confirmations follow, one
    // to take that data and one to overwrite what is on this device.
    player.Do(R"(include steps/to_title.steps
                 tap LinkID
                 tap Twitter/Start
                 tap "決定"
                 wait "*連動済みのデータがあります。*ミラ*"
                 tap "はい"
                 wait "*上書きされてしまいますがいいですか？"
                 tap "はい"
                 tap OK
                 wait Twitter/Linked
                 seconds 1)");
    EXPECT_EQ(Preferences::GetString(GameDefine::sKEY_USERID), id);
    EXPECT_FALSE(IsShown("Warning"));
    // Once linked, the service cannot be started again from this dialog, and the warning is gone.
    EXPECT_FALSE(CanTap("Twitter/Start"));

    // Declining to switch leaves the link, and the dialog usable.
    player.Do(R"(tap Google/Start
                 tap "決定"
                 tap "いいえ"
                 wait "キャンセルしました。"
                 tap OK
                 wait Twitter/Linked
                 wait Google/NotLinked
                 tap Link/Close)");
    // After the declined second link, the game must still start with the account that the first
    // one brought.
    GoHomeAsMira(player);
}

}  // namespace
