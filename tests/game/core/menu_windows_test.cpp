// The option window, the other menu, the web view window and the support windows.
#include <gmock/gmock.h>

#include "engine/base/strings.h"
#include "engine/device/browser.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/scene/resources.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/web_view.h"
#include "game/assets/local_directory.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/boot/title_windows.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/option_window.h"
#include "game/core/system/other_menu_manager.h"
#include "game/core/system/web_view_window.h"
#include "game/field/game_manager.h"
#include "game/field/player/debug_all_pick.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/messages/social/friends.h"
#include "game/net/api/network_define.h"
#include "game/net/api/network_manager.h"
#include "game/scripts/adv_manager.h"
#include "game/social/player_detail_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/coming_soon.h"
#include "support/game_ui_fixture.h"
#include "support/road_fixture.h"

namespace {

using UiDriver::CanTap;
using UiDriver::Gone;
using UiDriver::IsShown;
using UiDriver::Tap;

// The settings lie in the game state, the sound manager and the adventure manager. The fixture
// reads them together as one tuple, so one comparison covers eight settings wherever they are
// kept.
class OptionWindowTest : public GameUiTest {
protected:
    static void Open() { OptionWindow::Create(nullptr)->Bringin(); }

    // The tuple holds copies, so a result kept by a test is a snapshot that later taps do not
    // alter. Its order is the order of kChanged; a setting added here needs its place there too.
    static auto Stored() {
        return std::tuple(State().ControlType(), Sound_Manager::BGMVolume(), Sound_Manager::SEVolume(),
                          State().RareItemAnim(), State().AutoPickBomb(), State().UseContainerItem(),
                          ADVManager::TexEffect(), State().eResolution);
    }

    // The taps on the switches flip them rather than set them, so kChanged is reached only from
    // the starting values. The resolution is tapped last because it brings up the black out, which
    // has to be over before the sliders are dragged.
    static void ChangeEverything() {
        for (const char* control : {"タッチ", "なし", "PickupDirection/Switch", "AutoPickBomb/Switch",
                                    "UseContainerItem/Switch", "AutoContainer/Switch", "低"})
            Tap(control);
        // The cover has to be seen first. A check for its absence alone could be met before it has
        // come up.
        UiDriver::Wait("BlackOut");
        Gone("BlackOut");
        // The drags are meant to reach the left end, since kChanged expects a volume of exactly 0
        // and the mute marks are checked as well.
        UiDriver::Drag("MusicRow/Music", {-200, 0});
        UiDriver::Drag("EffectsRow/Effects", {-200, 0});
    }

    // In the order of Stored: touch control, music and effects at 0, rare item animation off,
    // bombs and container items on, text effect off, low resolution.
    const decltype(std::tuple(EControler{}, 0.f, 0.f, true, true, true, true, EResolutionLevel{})) kChanged{
        EControler::OnlyTouch, 0, 0, false, true, true, false, EResolutionLevel::eLOW};
};

TEST_F(OptionWindowTest, AppliesEachChangeAndShowsItWhenOpenedAgain) {
    Open();
    ChangeEverything();
    // Read while the window is still open, so a change has to be stored as it is made and not when
    // the window closes.
    EXPECT_EQ(Stored(), kChanged);
    EXPECT_TRUE(IsShown("MusicMute") && IsShown("EffectsMute"));
    UiDriver::Back();
    Gone("UI_Option_Wid");

    // The second window has to take its marks and slider from the stored values, and opening it
    // must not write anything back, which the last comparison checks.
    Open();
    for (const char* chosen : {"OnlyTouch/On", "TextOff/On", "Low/On", "AutoPickBomb/Switch/Mark"})
        EXPECT_TRUE(IsShown(chosen)) << chosen;
    // Neither mark may show: the pad alone is no longer the chosen control, and the pickup
    // direction was switched off.
    EXPECT_FALSE(IsShown("OnlyPad/On") || IsShown("PickupDirection/Switch/Mark"));
    EXPECT_EQ(Named<Slider>("Music")->Value(), 0);
    EXPECT_EQ(Stored(), kChanged);
}

// The window says that storing into the container is not offered, so its switch must not look as if it were on.
TEST_F(OptionWindowTest, TheUnofferedContainerSwitchStaysOff) {
    Open();
    Tap("AutoContainer/Switch");
    Step(2);
    EXPECT_FALSE(IsShown("AutoContainer/Switch/Mark"));
}

TEST_F(OptionWindowTest, ResetsOnlyAfterAYes) {
    // Taken before the window opens, so the reset is compared with the values the test really
    // started from and not with constants that could go stale.
    const auto factory = Stored();
    Open();
    ChangeEverything();
    Tap("初期設定に戻す");
    Tap("いいえ");
    Gone("いいえ");
    // A no has to close the question and leave the changed values as they are.
    EXPECT_EQ(Stored(), kChanged);

    Tap("初期設定に戻す");
    Tap("はい");
    Gone("はい");
    Step(15);
    EXPECT_EQ(Stored(), factory);
    // The window has stayed open through the reset, so its own marks have to follow the values,
    // without being opened again.
    EXPECT_TRUE(IsShown("OnlyPad/On") && IsShown("Middle/On") && !IsShown("MusicMute"));
}

TEST_F(OptionWindowTest, TheBlackOutLiftsEvenIfTheWindowGoesFirst) {
    Open();
    Tap("高");
    // Without this the test could pass with no cover ever shown, as the last line merely asks that
    // it is gone.
    ASSERT_TRUE(IsShown("BlackOut"));
    // The window goes while the cover is up, so lifting the cover must not depend on the window
    // still being there.
    Destroy(SceneObject::Find("UI_Option_Wid"));
    Gone("BlackOut", 1);
}

using MenuWindows = RoadTest;

TEST_F(MenuWindows, OptionsSurviveARestart) {
    // The settings are changed and the window is closed in a run of its own. The checks below
    // belong to the run after it, so they see just what was kept between the two.
    m_ground.PlayApart([](Player& player) {
        player.Do("include steps/to_title.steps");
        OptionWindow::Create(nullptr)->Bringin();
        // The tap on the music slider lands at its middle and sets about half the volume, hence
        // the tolerance of 0.05 around 0.5 below.
        player.Do(R"(tap "両方"
                     tap "高"
                     tap AutoPickBomb/Switch
                     tap "なし"
                     tap MusicRow/Music
                     back
                     gone "オプション")");
    });
    Do(R"(wait "タップしてスタート")");
    const Handle<GameStateManager> state = GameStateManager::Instance();
    EXPECT_EQ(state->ControlType(), EControler::Both);
    EXPECT_EQ(state->eResolution, EResolutionLevel::eHIGH);
    EXPECT_TRUE(state->AutoPickBomb());
    EXPECT_FALSE(ADVManager::TexEffect());
    EXPECT_NEAR(Sound_Manager::BGMVolume(), 0.5f, 0.05f);
}

// The bombs switched on in the options while the avatar gathers by itself count the rocks that want a bomb among what
// is left to gather as soon as the window closes.
TEST_F(MenuWindows, TheBombChoiceReachesAGatheringThatRuns) {
    EnterLakeside();
    GiveTheFieldInput();
    Do("tap Switch\nwait Running\nseconds 2");
    const Handle<DebugAllPick> gathering = Game_Manager::GetInst()->Object()->Get<DebugAllPick>();
    ASSERT_TRUE(gathering);
    // Empty entries in the target list are left out, so this counts the targets that still exist
    // at the moment of the call.
    const auto targets = [&] {
        return static_cast<int>(
            std::ranges::count_if(gathering->Targets(), [](const auto& target) { return !!target; }));
    };
    ASSERT_FALSE(GameStateManager::Instance()->AutoPickBomb());
    // With the option off, the rest falls short of the targets by the rocks that want a bomb. With
    // ten targets and three such rocks, it would be 7 against 10. Without this gap the last check
    // would prove nothing.
    ASSERT_LT(gathering->GetRestNum(), targets()) << "the lakeside's rocks want bombs";

    Do("tap メニュー\ntap オプション\nwait UI_Option_Wid\ntap AutoPickBomb/Switch\nback\ngone UI_Option_Wid");
    ASSERT_TRUE(GameStateManager::Instance()->AutoPickBomb());
    // The gathering has to be running still, since a new one would read the option at its start
    // and hide a missing update.
    ASSERT_TRUE(Game_UI_MA_Manager::IsAutoPick());
    // The targets are counted anew here because the avatar may have gathered some since the first
    // count.
    EXPECT_EQ(gathering->GetRestNum(), targets());
}

TEST_F(MenuWindows, TheWebViewShowsItsPageOnlyWhileItStandsStill) {
    Do("include steps/to_title.steps\nscreen 2272 1280");
    // The screen is exactly twice this resolution in both directions, 2272 to 1136 and 1280 to
    // 640. A page placed in the wrong one of the two units would miss its area by far more than
    // 0.01.
    Screen::SetResolution(1136, 640);
    const Handle<WebViewWindow> window = WebViewWindow::Create();
    window->Init(URLDefine::csLAW_TERMS());
    // Two frames after Init the window is still moving in, so neither the page nor the close
    // button may be there yet.
    Game().Step(2);
    EXPECT_FALSE(window->Get<WebView>()->IsVisible());
    EXPECT_FALSE(CanTap("UI_Web_View/Moving/Frame/Close"));

    Do(R"(wait "第1条*")");
    // The page has to follow its area when the screen changes shape, from 4:3 at 1024 by 768 to
    // about 2.2:1 at 1400 by 640. The short waits give the layout time to settle.
    for (const char* resize : {"", "screen 1024 768\nseconds 0.2", "screen 1400 640\nseconds 0.2"}) {
        Do(resize);
        const auto page = SceneObject::Find("WebPage")->Get<Widget>()->WorldCorners();
        const auto area = SceneObject::Find("DispArea")->Get<Widget>()->WorldCorners();
        // Corners 0 and 2 lie opposite each other, so together they fix both the place and the
        // size of an upright rectangle.
        for (const int corner : {0, 2})
            EXPECT_LT(glm::distance(Vec2(page[corner]), Vec2(area[corner])), 0.01f) << resize;
        // The page's heading stands at the top of the area, with no blank strip above it.
        const auto text = SceneObject::Find("Page")->Get<Widget>()->WorldCorners();
        EXPECT_LT(glm::distance(Vec2(text[1]), Vec2(area[1])), 0.01f) << resize;
    }

    Do("back");
    // The page disappears as soon as the window starts to leave, while the window itself is still
    // active and moving out.
    EXPECT_FALSE(IsShown("第1条*"));
    EXPECT_TRUE(window->Object()->IsActive());
    Do("gone UI_Web_View");

    // Create gives back the window that was closed, so the old handle stays good and Init can be
    // called on it again.
    EXPECT_EQ(WebViewWindow::Create(), window);
    window->Init("file:///etc/passwd");
    Do("seconds 1");
    // An address of the file scheme must not be taken over by the view. The window can still be
    // closed in the usual way.
    EXPECT_EQ(window->Get<WebView>()->Url(), "");
    Do("back\ngone UI_Web_View");

    // Nothing listens on this port.
    window->Init("http://127.0.0.1:1/");
    // A connection that fails shows a message in the window, and the player can still go back.
    Do("wait ページを開けませんでした\nback\ngone UI_Web_View");
}

TEST_F(MenuWindows, TheContactNoticeStaysForThePolicyAndClosesForTheForm) {
    // Create hands out the window that already exists, so this reads the address of the page now
    // open.
    const auto address = [] { return WebViewWindow::Create()->Get<WebView>()->Url(); };
    Do("include steps/to_title.steps\ntap メニュー\ntap お問い合わせ\ntap Privacy\nseconds 1");
    EXPECT_THAT(address(), testing::HasSubstr("privacy"));
    // Going back closes the policy alone. The notice is still there for the consent, and the
    // consent closes it and opens the form.
    Do("back\ntap 同意して進む\ngone Dialog_Inquiry");
    EXPECT_EQ(address(), URLDefine::GetContactUsURL());
    Do("seconds 1\nback\ngone UI_Web_View");

    int closed = 0;
    const Handle<DialogUnsupportedDevice> notice = DialogUnsupportedDevice::Create();
    // The callback captures the counter by reference, so the counter has to outlive the notice.
    notice->Init(Unowned([&] { ++closed; }));
    Do("tap Site\nseconds 1");
    EXPECT_THAT(address(), testing::HasSubstr("requirements"));
    Do("back\ntap OK\nseconds 1");
    EXPECT_FALSE(notice);
    // One call, from OK. Opening the site and coming back must not count as closing the notice.
    EXPECT_EQ(closed, 1);
}

// The fixture starts at the home. Open builds a menu directly for tests that look into it, while
// others reach the menu through the home's own buttons and leave m_menu empty.
class OtherMenu : public RoadTest {
protected:
    OtherMenu() {
        GoHome();
        Do("seconds 5");
    }

    void Open() {
        // Taps and checks find things by their name or text, so an earlier menu left standing
        // could answer for the new one.
        if (m_menu) Destroy(m_menu->Object());
        m_menu = Resources::Instantiate<OtherMenuManager>("UI/UI_OtherMenu");
        m_menu->Init(nullptr);
        Do("seconds 1");
    }

    Handle<OtherMenuManager> m_menu;
};

TEST_F(OtherMenu, ListsWhatIsUnlockedAndCountsFriendRequests) {
    TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_CharaEdit, false);
    TutorialManager::Instance()->SetFlag(eTutorial::First_UnlockChapter, false);
    Open();
    // Two entries are still locked by the two flags cleared above: 13 in full, less 2, makes 11.
    EXPECT_EQ(m_menu->GetAllInChildren<OtherMenuItem>().Count(), 11);

    FriendInfoResponse friends;
    friends.ERR = 0;
    friends.API = MakeRef(FriendList{.APLD = List<Ref<FriendData>>::Filled(3, MakeRef<FriendData>())});
    // The prepared reply serves a single request, so the next opening gets the sandbox's own
    // answer again.
    Proxy().Spoil("friend/Info", FaultProxy::Answer(MessagePack::Encode(friends)));
    TutorialManager::Instance()->SetAllFlag(true);
    Open();
    EXPECT_TRUE(IsShown("Button/Badge") && IsShown("3"));

    // The same menu, opened again.
    Do("back\ngone UI_OtherMenu");
    m_menu->Init(nullptr);
    Do("seconds 1");
    // Init on a menu that is already filled must replace its entries. Adding to them would give
    // more than 13.
    EXPECT_EQ(m_menu->GetAllInChildren<OtherMenuItem>().Count(), 13);
    // The sandbox's own reply: one resident greets every newcomer.
    EXPECT_TRUE(IsShown("Button/Badge") && IsShown("1") && !IsShown("3"));
    EXPECT_TRUE(CanTap("個人情報保護方針"));

    // With no request waiting, no entry carries a badge.
    friends.API = MakeRef(FriendList{.APLD = List<Ref<FriendData>>::Empty()});
    Proxy().Spoil("friend/Info", FaultProxy::Answer(MessagePack::Encode(friends)));
    Open();
    EXPECT_FALSE(IsShown("Button/Badge"));
}

TEST_F(OtherMenu, EveryScreenThatItOpensLeadsBack) {
    TutorialManager::Instance()->SetAllFlag(true);
    Do("tap メニュー\ntap その他");
    for (const char* entry : {"大事なもの(財貨)", "プレイヤー情報", "遊び方/攻略", "データダウンロード", "お問い合わせ",
                              "引継ぎ", "個人情報保護方針", "キャラエディット", "フレンド"}) {
        SCOPED_TRACE(entry);
        Tap(entry);
        Do("seconds 0.7");
        // If the menu can still be tapped after the pause, no screen has covered it and the entry
        // must show the coming soon notice. Otherwise a screen has opened and has to be left. A
        // shorter pause could take a screen still on its way for none.
        if (CanTap("タイトルに戻る"))
            UiDriver::Wait(kComingSoonNotice);
        else
            Do("back\nseconds 1");
        ASSERT_TRUE(CanTap("タイトルに戻る")) << UiDriver::Dump();
    }
}

// An entry whose request the server refuses opens nothing: the menu stays as it was, ready for the next tap.
TEST_F(OtherMenu, AnEntryTheServerRefusesOpensNothing) {
    TutorialManager::Instance()->SetAllFlag(true);
    Do("tap メニュー\ntap その他\nseconds 1");
    for (const auto& [entry, path] : {std::pair{"大事なもの(財貨)", "wealth/Info"},
                                      {"プレイヤー情報", "profile/Info"},
                                      {"キャラエディット", "salon/Info"},
                                      {"フレンド", "friend/Info"}}) {
        SCOPED_TRACE(entry);
        // The refusal is set before the tap, since the tap itself sends the request.
        Refuse(path, "お断りします");
        Tap(entry);
        Do("wait お断りします\ntap OK\ngone お断りします\nseconds 1");
        EXPECT_TRUE(CanTap("タイトルに戻る")) << UiDriver::Dump();
    }
}

// The own profile lies on the common UI, which outlasts the home: when a fatal reply takes the player from the open
// profile to the title, the profile leaves with the home's menu and does not stand over the title screen.
TEST_F(OtherMenu, TheOwnProfileLeavesWithTheHome) {
    Do("tap メニュー\ntap その他\ntap プレイヤー情報\nwait プロフィール\nseconds 1\ntap コメント変更\nwait "
       "CommentEditor\n"
       "seconds 1");
    // The code of -1 makes this refusal fatal: OK leads to the title, where the ordinary refusals
    // in the test above leave the menu standing.
    Refuse("profile/Comment", "致命的です", -1);
    Do("tap CommentEditor/Frame/Decide\nwait 致命的です\ntap OK\nscene Title\nwait \"タップしてスタート\"\nseconds 1");
    EXPECT_FALSE(IsShown("プロフィール")) << UiDriver::Dump();
    // Inactive children are searched too, so a profile that was merely hidden and left on the
    // common UI would fail here.
    EXPECT_FALSE(Game_UI_Common::Instance()->Object()->GetInChildren<PlayerDetailManager>(Inactive::Include));
}

TEST_F(OtherMenu, OpensPagesClearsTheCacheAndLogsOut) {
    Open();
    Do("tap 公式コミュニティ\ntap 使用許諾契約書\nwait 第1条*\nback");
    // Read after the licence page was opened, so this also shows that the licence did not go to
    // the browser.
    EXPECT_EQ(Browser::LastAddress(), URLDefine::csTWITTER());

    Do("preference ASSET_ALL_DOWNLOAD 1\ntap キャッシュクリア\ntap はい\nwait キャッシュをクリアしました。\ntap OK");
    // The folder itself has to remain, as is_empty throws for a path that does not exist.
    EXPECT_TRUE(std::filesystem::is_empty(LocalDirectory::CachesDirectoryPath()));
    EXPECT_FALSE(Preferences::HasKey("ASSET_ALL_DOWNLOAD"));

    Do("tap タイトルに戻る\ntap いいえ\ntap タイトルに戻る");
    // Asking twice and answering no once must not have sent a logout yet.
    EXPECT_EQ(Requests("user/Logout"), 0);
    Do("tap はい\nscene Title");
    EXPECT_EQ(Requests("user/Logout"), 1);
    // The cleared cache shows at the next start: the title finds data to download and asks before
    // it goes on to the home.
    Do("tap \"タップしてスタート\"\nwait 更新データがあります\ntap はい\nscene Academy");
}

}  // namespace
