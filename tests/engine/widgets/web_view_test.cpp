/*
 * Shows pages in a WebView, given as text or fetched from a sandbox server, and checks what is
 * drawn, which links it follows and what it reports. Messages and errors are added to one string
 * under different first words. The last test works on HtmlPage alone, through its cycle: lay out,
 * take the addresses it wants, supply their contents, lay out again.
 */
#include "engine/widgets/web_view.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/device/settings.h"
#include "engine/render/screenshot.h"
#include "play/sandbox_process.h"
#include "support/ui_fixture.h"

using namespace UiDriver;

namespace {

// Nothing listens on this port.
constexpr const char* kAddress = "http://127.0.0.1:1/web/terms.html";

class WebViewTest : public UiTest {
protected:
    WebViewTest() {
        m_view->onMessage = Unowned([&heard = m_heard](const std::string& text) { heard += "message " + text; });
        m_view->onError = Unowned([&heard = m_heard](const std::string& text) { heard += "error " + text; });
        m_view->SetMargins(100, 100, 100, 100);
        // The address given with the text is the base for its links, so next.html becomes
        // /web/next.html on the same host. The tall empty div keeps 以上 below the visible part
        // until the page is scrolled.
        m_view->LoadHtml(R"(<title>見えない</title><h1>利用規約</h1>
            <p><a href="#end">末尾へ</a> と <a href="app:agree">同意</a> と <a href="next.html">次へ</a> と <a href="file:///etc/passwd">外へ</a>
            <div style="height: 900px"></div><p id="end">以上</p>)",
                         kAddress);
        m_view->SetVisible(true);
        Step();
    }

    std::string m_heard;
    Handle<WebView> m_view = Show("WebView: {}")->Get<WebView>();
};

TEST_F(WebViewTest, ShowsAndScrollsThePage) {
    EXPECT_TRUE(IsShown("利用規約"));
    EXPECT_FALSE(IsShown("見えない") || IsShown("以上"));
    Drag("Page", {0, 200});
    EXPECT_FALSE(IsShown("利用規約"));
    // Dragging back by more than the 200 before brings the top of the page into view again, with
    // the link to tap.
    Drag("Page", {0, -250});
    Tap("末尾へ");
    Wait("以上", 1);

    m_view->SetVisible(false);
    EXPECT_FALSE(IsShown("以上"));
    m_view->SetVisible(true);
    // Removes only the component, not its object, and the page must go with it.
    Destroy(m_view);
    Gone("以上", 1);
}

// A border is drawn in its style's colour, and one whose style hides it is not drawn at all.
TEST_F(WebViewTest, ABorderShowsUnlessItsStyleHidesIt) {
    const auto reds = [] {
        const Bitmap shot = Screenshot::Take();
        // Green is tested too, since white is just as high in red.
        return std::ranges::count_if(shot.pixels, [](const Pixel& pixel) { return pixel.r > 200 && pixel.g < 60; });
    };
    for (const auto& [style, shown] :
         {std::pair{"solid", true}, std::pair{"hidden", false}, std::pair{"none", false}}) {
        m_view->LoadHtml(fmt::format(R"(<div style="border: 12px {} #ff0000; height: 60px">枠</div>)", style),
                         kAddress);
        Step(2);
        // Asks for more than 100 pixels, so that a few stray reddish ones do not pass for a
        // border.
        EXPECT_EQ(reds() > 100, shown) << style;
    }
}

TEST_F(WebViewTest, FollowsOnlyWebLinksAndReportsFailures) {
    Tap("同意");
    // Emptied here, so that the error further down is at the start of the string.
    EXPECT_EQ(std::exchange(m_heard, ""), "message agree");
    Tap("外へ");
    EXPECT_EQ(m_view->Url(), kAddress);

    Tap("次へ");
    ASSERT_TRUE(StepUntil([&] { return !m_view->IsLoading(); }));
    EXPECT_TRUE(m_heard.starts_with("error http://127.0.0.1:1/web/next.html")) << m_heard;
    // A load that fails leaves the page before it on show.
    EXPECT_TRUE(IsShown("利用規約"));
}

TEST_F(WebViewTest, BrowsesPagesFromAServer) {
    const SandboxProcess sandbox(DataFolder() / "sandbox");
    // Must be set before the load, which needs this certificate to accept the sandbox's.
    Settings::Set("ca_file", (DataFolder() / "sandbox/ca.pem").string());
    m_view->Load(sandbox.Address() + "/web/privacy");
    Wait("プライバシーポリシー", 1);
    Tap("遊び方");
    Gone("プライバシーポリシー", 1);
    EXPECT_TRUE(m_view->Url().ends_with("/playguide/"));
    EXPECT_EQ(m_heard, "");

    // An answer with an error status counts as a failure too, and is reported with its code.
    m_view->Load(sandbox.Address() + "/web/nothing");
    ASSERT_TRUE(StepUntil([&] { return !m_view->IsLoading(); }));
    EXPECT_TRUE(m_heard.ends_with("HTTP 404")) << m_heard;
}

TEST(HtmlPage, AsksOnceForWhatItRefersToAndUsesIt) {
    HtmlPage page(
        R"(<link rel="stylesheet" href="/a.css"><img src="b.svg"><img src="b.svg"><img src="file:///c.png"><p id="p">文)",
        kAddress);
    page.LayOut({400, 300});
    const std::vector<std::string> wanted = page.TakeWanted();
    // The image used twice is wanted once, and the file address not at all. A leading slash counts
    // from the host, b.svg from the folder of the page.
    ASSERT_THAT(wanted, testing::UnorderedElementsAre("http://127.0.0.1:1/a.css", "http://127.0.0.1:1/web/b.svg"));

    page.Supply("http://127.0.0.1:1/a.css", "img { display: block }");
    page.Supply("http://127.0.0.1:1/web/b.svg", R"(<svg width="50" height="200"></svg>)");
    page.LayOut({400, 300});
    // As blocks the two images stand one above the other, 200 each, which puts the paragraph below
    // 400.
    EXPECT_GT(page.PlaceOf("p"), 400);
    EXPECT_GT(page.Height(), 400);
    EXPECT_TRUE(page.TakeWanted().empty());
}

}  // namespace
