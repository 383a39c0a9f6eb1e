#include <limits>

#include "engine/base/time.h"
#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_root.h"
#include "game/tutorial/tutorial_data.h"
#include "game/tutorial/tutorial_window.h"
#include "game/ui/connecting_icon.h"
#include "game/ui/dialog_common.h"
#include "game/ui/information_manager.h"
#include "game/ui/loading_manager.h"
#include "game/ui/widgets/ui_curve_label.h"
#include "support/boxes.h"
#include "support/game_ui_fixture.h"

namespace {

// In design units: how high above the bottom edge the mark of a wait and its word reach at most, below a battle's skill
// cards, and how wide they are.
constexpr float kMarkStrip = 36;
constexpr float kMarkWidth = 160;

// Where the mark's disc, its icon and the word's letters lie. The spinner turns within the disc, and the box around
// its turned square would reach past it.
std::vector<Box> MarkParts(const Handle<SceneObject>& sign) {
    std::vector<Box> parts;
    for (const Handle<UiRect>& part : sign->GetAllInChildren<UiRect>())
        if (part->Object() != sign && part->Size().x > 0 && part->Object()->Name() != "Spinner")
            parts.push_back(BoxOf(*part));
    return parts;
}

Box Around(const std::vector<Box>& boxes) {
    Box all{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    for (const Box& box : boxes) {
        all.min = glm::min(all.min, box.min);
        all.max = glm::max(all.max, box.max);
    }
    return all;
}

// The screen in world units, around the UI camera's centre.
Box ScreenBox() {
    const Vec2 half = Vec2(UiRoot::ScreenSize()) * UiRoot::Scale() / 2.0f;
    return {-half, half};
}

class OverlayTest : public GameUiTest {
protected:
    // The notices that the ticker shows until it rests.
    std::string WatchTicker() {
        std::string seen, last;
        const auto label = InformationManager::Instance()->GetInChildren<Label>(Inactive::Include);
        EXPECT_TRUE(StepUntil([&] {
            if (label->IsVisible() && label->text != last) seen += last = label->text;
            return !InformationManager::Instance()->IsMove();
        }));
        return seen;
    }
};

TEST_F(OverlayTest, ACurtainThatIsDismissedEarlyStillCoversTheScreenOnce) {
    EXPECT_TRUE(LoadingManager::IsEnd());
    LoadingManager::Enable(0.5f);
    LoadingManager::Disable(0.5f);
    int frames = 0, covered = 0;
    for (; !LoadingManager::IsEnd() && frames < 100; ++frames) {
        Step();
        if (!LoadingManager::IsBlackOut()) continue;
        ++covered;
        EXPECT_EQ(Named<Sprite>("Cover")->color, Color::Black());
    }
    EXPECT_EQ(covered, 1);
    EXPECT_NEAR(frames, 32, 2);
}

TEST_F(OverlayTest, TheCurtainTurnsBackFromWhereItStands) {
    LoadingManager::Enable(Color::White(), 0);
    Step(2);
    EXPECT_TRUE(LoadingManager::IsBlackOut());
    LoadingManager::Disable(1);
    Step(16);
    const float alpha = Named<Sprite>("Cover")->Alpha();
    EXPECT_NEAR(alpha, 0.5, 0.05);
    LoadingManager::Enable(1);
    Step();
    EXPECT_NEAR(Named<Sprite>("Cover")->Alpha(), alpha, 0.05);
    Step(17);
    EXPECT_TRUE(LoadingManager::IsBlackOut());
}

TEST_F(OverlayTest, TheCurtainLiftsThoughItsTextWasHiddenHalfwayIn) {
    LoadingManager::Enable(0);
    LoadingManager::Instance()->Object()->FindDescendant("Texts")->SetActive(true);
    ASSERT_TRUE(StepUntil(LoadingManager::IsBlackOut));
    LoadingManager::Enable(0);
    LoadingManager::Disable(0);
    EXPECT_TRUE(StepUntil(LoadingManager::IsEnd));
}

// A covered screen shows the waiting mark for as long as it stays covered, within two frames of being covered, and
// lets it go once the curtain lifts; a curtain that shows its own text over the black shows no mark.
TEST_F(OverlayTest, ACoveredCurtainShowsTheWaitingMarkUntilItLifts) {
    const Handle<SceneObject> sign = ConnectingIcon::Instance()->Object()->FindChild("Sign");
    const Handle<UICurveLabel> word =
        ConnectingIcon::Instance()->Object()->GetInChildren<UICurveLabel>(Inactive::Include);
    LoadingManager::Enable(0.5f);
    ASSERT_TRUE(StepUntil(LoadingManager::IsBlackOut));
    Step(2);
    EXPECT_TRUE(sign->IsActiveInHierarchy());
    EXPECT_EQ(word->GetText(), "Loading");
    StepSeconds(3);
    EXPECT_TRUE(sign->IsActiveInHierarchy()) << "a long wait";
    LoadingManager::Disable(0.5f);
    ASSERT_TRUE(StepUntil(LoadingManager::IsEnd));
    EXPECT_FALSE(sign->IsActiveInHierarchy());

    LoadingManager::Enable(0);
    LoadingManager::Instance()->Object()->FindDescendant("Texts")->SetActive(true);
    ASSERT_TRUE(StepUntil(LoadingManager::IsBlackOut));
    StepSeconds(1);
    EXPECT_FALSE(sign->IsActiveInHierarchy()) << "the curtain's own text";
}

TEST_F(OverlayTest, TheDownloadPanelShowsProgressAndAnotherTipAtATouch) {
    LoadingManager::Enable(0);
    LoadingManager::SetDownload(true);
    LoadingManager::SetProgress(0.5f);
    UiDriver::Wait("DOWNLOADING...50.00%");
    const auto tip = Named<Label>("Content");
    const std::string first = tip->text;
    for (int i = 0; i < 20 && tip->text == first; ++i) UiDriver::Tap("0,-300");
    EXPECT_NE(tip->text, first);

    DialogCommon::CreateOKDialog("in front of the curtain");
    UiDriver::Tap("OK");
}

// While requests go on, a frame apart at most, and a moment after, the indicator swallows taps. A tap in that moment,
// when nothing is waited for any more, is made again once the indicator has gone, as a person taps the button they see
// is ready; a tap during the wait is not.
TEST_F(OverlayTest, TheIndicatorSwallowsTapsDuringTheWaitAndMakesOneAfterItAgain) {
    Spawn("use: kit/Modal\nchildren: [{use: kit/Button, name: Go}]");
    int clicks = 0;
    Named<Button>("Go")->onClick.Add(Unowned([&clicks] { ++clicks; }));
    const Vec2 go = Vec2(Screen::Width(), Screen::Height()) / 2.0f;
    const auto tap = [go] {
        Input::FeedTouchDown(0, go);
        Input::FeedTouchUp(0, go);
    };
    EXPECT_FALSE(ConnectingIcon::IsDisp()) << "no request was made";
    for (int i = 0; i < 30; ++i) {
        // A frame without a request between two waits that follow each other.
        if (i != 15) ConnectingIcon::DispRequest("Connecting");
        if (i == 10 || i == 15) tap();
        Step();
        EXPECT_FALSE(UiDriver::CanTap("Go")) << "frame " << i;
    }
    Step(3);
    EXPECT_TRUE(ConnectingIcon::IsDisp()) << "the mark stays a moment";
    EXPECT_FALSE(UiDriver::CanTap("Go"));
    tap();
    Step(3);
    EXPECT_EQ(clicks, 0);
    StepSeconds(0.3f);
    EXPECT_FALSE(ConnectingIcon::IsDisp());
    EXPECT_TRUE(UiDriver::CanTap("Go"));
    EXPECT_EQ(clicks, 1) << "the tap made after the wait, and only that one";
}

// The mark of a wait keeps to a low strip in the middle of the bottom edge, at every window's shape, clear of the
// buttons that screens keep in the corners: the main action at the lower right (the prologue's 次へ, the gacha's
// 受け取る), the field's menu and the battle's zone.
TEST_F(OverlayTest, TheWaitingMarkKeepsToTheBottomEdgeClearOfTheButtonsInTheCorners) {
    const Handle<SceneObject> screen = Spawn(R"(use: kit/Screen
children:
  - use: kit/Area
    name: Corners
    stretch: Both
    children:
      - {use: kit/Button, name: Main, dock: BottomRight, at: [-150, 50]}
      - {use: kit/Button, name: Skip, dock: TopRight, at: [-110, -46]}
      - {use: kit/Button, name: Back, dock: BottomLeft, at: [110, 50]}
      - {use: kit/Button, name: Close, dock: TopLeft, at: [110, -46]}
      - {name: Menu, Widget: {size: [130, 130]}, dock: BottomRight, at: [-85, 95]}
      - {name: Zone, Widget: {size: [200, 120]}, dock: BottomRight, at: [-122, 100]})");
    const Handle<SceneObject> corners = screen->FindChild("Corners");
    const Handle<SceneObject> sign = ConnectingIcon::Instance()->Object()->FindChild("Sign");
    ASSERT_TRUE(sign);
    for (const auto& [width, height] : {std::pair{1136, 640}, {1280, 720}, {900, 560}, {2000, 900}, {960, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Screen::SetDisplaySize(width, height);
        ConnectingIcon::DispRequest("DataLoading");
        Step(2);
        ASSERT_TRUE(sign->IsActiveInHierarchy());
        const std::vector<Box> mark = MarkParts(sign);
        ASSERT_GT(mark.size(), 5u) << "the disc and the word's letters";
        const Box whole = Around(mark);
        const Box shown = ScreenBox();
        EXPECT_TRUE(shown.Contains(whole))
            << "on the screen: " << whole.min.y / UiRoot::Scale() << " to " << whole.max.y / UiRoot::Scale();
        EXPECT_LE((whole.max.y - shown.min.y) / UiRoot::Scale(), kMarkStrip) << "above the strip";
        EXPECT_NEAR((whole.min.x + whole.max.x) / 2 / UiRoot::Scale(), 0, 20) << "off the middle";
        EXPECT_LE((whole.max.x - whole.min.x) / UiRoot::Scale(), kMarkWidth) << "wide";
        for (const Handle<SceneObject>& button : corners->Children())
            EXPECT_FALSE(whole.Overlaps(BoxOf(*button->Get<UiRect>()))) << button->Name();
    }
}

// Nor does it lie on what the scenes show while it waits: the field's and the academy's buttons and bars, a battle's
// skill cards, reserved skills and counters, a victory's panel and drops, and a talk's lines. Whatever is drawn of
// them, but for what fills the screen, stands clear of every part of the mark.
TEST_F(OverlayTest, TheWaitingMarkKeepsClearOfWhatTheScenesShow) {
    const Handle<SceneObject> sign = ConnectingIcon::Instance()->Object()->FindChild("Sign");
    ASSERT_TRUE(sign);
    for (const char* path : {"UI/Field/FieldHud", "UI/Academy/Launcher", "Game/UI/BattleArea/UI_BA_Root",
                             "Game/UI/BattleArea/UI_BA_Result_Info", "UI/ADV/ADV_UI"}) {
        const Handle<SceneObject> shown = Resources::Instantiate(path, m_systemUi);
        ASSERT_TRUE(shown) << path;
        // What a scene shows of it in play: its rows, cards and lines are filled in, so each holds something.
        for (const Handle<Label>& label : shown->GetAllInChildren<Label>()) label->text = "ミナトのアイテム";
        for (const auto& [width, height] : {std::pair{1136, 640}, {1280, 720}, {900, 560}, {2000, 900}}) {
            SCOPED_TRACE(std::string(path) + " at " + std::to_string(width) + "x" + std::to_string(height));
            Screen::SetDisplaySize(width, height);
            ConnectingIcon::DispRequest("Downloading");
            Step(2);
            ASSERT_TRUE(sign->IsActiveInHierarchy());
            const std::vector<Box> mark = MarkParts(sign);
            const Box screen = ScreenBox();
            const float screenArea = (screen.max.x - screen.min.x) * (screen.max.y - screen.min.y);
            int drawn = 0;
            const auto check = [&](const Widget& widget) {
                if (!widget.IsVisible() || widget.Size().x <= 0 || widget.Size().y <= 0) return;
                const Box box = BoxOf(widget);
                if ((box.max.x - box.min.x) * (box.max.y - box.min.y) > screenArea / 2) return;
                ++drawn;
                for (const Box& part : mark) EXPECT_FALSE(part.Overlaps(box)) << widget.Object()->Path();
            };
            for (const Handle<Sprite>& sprite : shown->GetAllInChildren<Sprite>()) check(*sprite);
            for (const Handle<Picture>& picture : shown->GetAllInChildren<Picture>()) check(*picture);
            for (const Handle<Label>& label : shown->GetAllInChildren<Label>()) check(*label);
            EXPECT_GT(drawn, 0) << "nothing of it shows";
        }
        DestroyImmediate(shown);
    }
}

// Nor does it lie on what the curtain's download panel shows while it waits: the tip, the progress and its gauge.
TEST_F(OverlayTest, TheWaitingMarkAndItsWordStandClearOfTheDownloadPanel) {
    const Handle<SceneObject> sign = ConnectingIcon::Instance()->Object()->FindChild("Sign");
    ASSERT_TRUE(sign);
    LoadingManager::Enable(0);
    LoadingManager::SetDownload(true);
    LoadingManager::SetProgress(0.5f);
    for (const auto& [width, height] : {std::pair{1136, 640}, {1280, 720}, {2000, 900}, {960, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Screen::SetDisplaySize(width, height);
        ConnectingIcon::DispRequest("Downloading");
        Step(2);
        ASSERT_TRUE(sign->IsActiveInHierarchy());
        std::vector<Box> mark;
        for (const Handle<UiRect>& part : sign->GetAllInChildren<UiRect>())
            if (part->Object() != sign) mark.push_back(BoxOf(*part));
        ASSERT_GT(mark.size(), 5u) << "the disc and the word's letters";
        for (const char* shown : {"Tips", "Progress", "Gauge"}) {
            const Handle<SceneObject> panel = LoadingManager::Instance()->Object()->FindDescendant(shown);
            ASSERT_TRUE(panel && panel->IsActiveInHierarchy()) << shown;
            for (const Box& part : mark) EXPECT_FALSE(part.Overlaps(BoxOf(*panel->Get<UiRect>()))) << shown;
        }
    }
}

TEST_F(OverlayTest, TheTickerShowsItsQueueInOrderAndCanBeCleared) {
    const auto ticker = InformationManager::Instance();
    const auto queue = [&] {
        ticker->Init("a", 1);
        ticker->Init("b", 1);
        ticker->Init("c");
        Step(10);
    };
    queue();
    EXPECT_EQ(WatchTicker(), "abc");
    queue();
    ticker->Clear(false);
    ticker->Init("d");
    EXPECT_EQ(WatchTicker(), "ad") << "the notice on screen stays and finishes";
    queue();
    ticker->Clear(1);
    EXPECT_EQ(WatchTicker(), "ac");

    queue();
    Step(28);
    ticker->Clear(true);
    ticker->Init("d");
    EXPECT_EQ(WatchTicker(), "d");
}

// Only the end of a slide moves the ticker on: a stray end while a notice is held, or after a clear, changes nothing,
// and a ticker that is switched off is not moving, whatever it holds.
TEST_F(OverlayTest, TheTickerMovesOnOnlyAtTheEndsOfItsSlides) {
    const auto ticker = InformationManager::Instance();
    const auto label = ticker->GetInChildren<Label>(Inactive::Include);
    ticker->Init("a");
    ticker->Init("b");
    ASSERT_TRUE(StepUntil([&] { return label->IsVisible(); }));
    StepSeconds(0.5f);
    ticker->OnAnimEnd();
    EXPECT_EQ(WatchTicker(), "ab");

    ticker->Init("c");
    ticker->Object()->SetActive(false);
    EXPECT_FALSE(ticker->IsMove());
    ticker->Clear(true);
    ticker->OnAnimEnd();
    EXPECT_FALSE(ticker->IsMove());
    ticker->Init("d");
    EXPECT_EQ(WatchTicker(), "d");
}

TEST_F(OverlayTest, ANoticeCanAskToBeHeldLongerThanTheTickersOwnTime) {
    const auto ticker = InformationManager::Instance();
    const auto shownSeconds = [&](float hold) {
        ticker->Init("x", 0, hold);
        const auto label = ticker->GetInChildren<Label>(Inactive::Include);
        EXPECT_TRUE(StepUntil([&] { return label->IsVisible(); }));
        const float start = Time::Now();
        EXPECT_TRUE(StepUntil([&] { return !ticker->IsMove(); }, 600));
        return Time::Now() - start;
    };
    const float usual = shownSeconds(0);
    EXPECT_GT(usual, 1);
    EXPECT_NEAR(shownSeconds(2.5f) - usual, 1.5f, 0.1f);
}

// A notice queued while a tutorial's window is open, or about to open, waits until the window has closed.
TEST_F(OverlayTest, ANoticeWaitsForTheTutorialsWindowToClose) {
    const auto ticker = InformationManager::Instance();
    const Handle<TutorialWindow> window = TutorialWindow::Instance();
    ASSERT_TRUE(window);
    const auto label = ticker->GetInChildren<Label>(Inactive::Include);
    auto page = MakeRef<Tutorial::Data>();
    page->strParamList = {"回復", "みんなの体力を回復しましょう。"};
    window->Init({page}, "", 0.5f);
    ticker->Init("オズウェルが参戦しました！");
    Step(5);
    EXPECT_FALSE(label->IsVisible()) << "the window is about to show";
    Step(60);
    EXPECT_FALSE(window->IsEnd());
    EXPECT_FALSE(label->IsVisible()) << "the window is open";
    EXPECT_TRUE(ticker->IsMove()) << "the notice is kept";
    window->ForceEnd();
    EXPECT_EQ(WatchTicker(), "オズウェルが参戦しました！");

    // Without a window the notice comes in at once.
    ticker->Init("b");
    Step(5);
    EXPECT_TRUE(label->IsVisible());

    // One on screen when a window opens leaves it at once and comes in whole once it has closed.
    window->Init({page}, "", 0);
    Step(2);
    EXPECT_FALSE(label->IsVisible()) << "the notice stands over the window";
    EXPECT_TRUE(ticker->IsMove());
    window->ForceEnd();
    EXPECT_EQ(WatchTicker(), "b");
}

TEST_F(OverlayTest, OnlyTheFrontBackgroundIsDrawn) {
    const auto background = [&](int depth) {
        return Spawn(fmt::format("Panel: {{depth: {}}}\nSprite: {{}}\nUIBackground: {{}}", depth))->Get<Sprite>();
    };
    const auto low = background(5), high = background(10), equal = background(10);
    EXPECT_FALSE(low->IsEnabled());
    EXPECT_TRUE(high->IsEnabled());
    EXPECT_FALSE(equal->IsEnabled());
    high->Object()->SetActive(false);
    Destroy(equal->Object());
    EXPECT_TRUE(low->IsEnabled());
}

}  // namespace
