#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "engine/debug_gui/debug_gui.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/screenshot.h"
#include "engine/scene/component_type.h"
#include "support/engine_fixture.h"

namespace {

// A tool's window: a button that counts its presses, a label, a field and a list to choose from.
class SampleTool : public DebugGuiBehaviour {
public:
    void OnGui() override {
        DebugGui::Begin("", {100, 80, 0, 0});
        DebugGui::BeginHorizontal();
        if (DebugGui::Button("押す", {120, 40})) ++presses;
        DebugGui::Label("Seed指定 :");
        DebugGui::TextField("seed", seed, 80);
        DebugGui::EndHorizontal();
        DebugGui::PushStyle({.text = Color::FromRgb(0xffff00)});
        DebugGui::DropDown("kind", {"Plain", "Cave"}, chosen);
        DebugGui::PopStyle();
        // Left open on purpose: the frame still closes whole.
        DebugGui::Begin("Unclosed", {600, 300, 200, 100});
    }

    int presses = 0;
    int chosen = 0;
    std::string seed = "7";
};

// A window with a title, wanted where another tool may already stand.
class TitledTool : public DebugGuiBehaviour {
public:
    void OnGui() override {
        DebugGui::Begin(title, {at.x, at.y, 0, 0});
        for (int i = 0; i < rows; ++i) DebugGui::Button(fmt::format("{} {}", title, i), {160, 24});
        DebugGui::End();
    }

    std::string title;
    Vec2 at{0};
    int rows = 2;
};

SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x, event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT, event.button.x = x, event.button.y = y;
    }
    return event;
}

class DebugGuiTest : public EngineTest {
protected:
    void SetUp() override {
        Screen::SetDisplaySize(1136, 640);
        Spawn("Camera: {background: \"#000000\"}");
        m_tool = Spawn("{}")->Add<SampleTool>();
    }

    Handle<SampleTool> m_tool;
};

TEST_F(DebugGuiTest, DrawsAboveEverythingAndTakesTheMouseOnlyOverItself) {
    // A window that fits its widgets measures them in its first frame, unseen.
    Screenshot::Take();
    Bitmap shot = Screenshot::Take();
    // The window's background and the button, at the top left where the tool put them; black elsewhere.
    EXPECT_NE(shot.At(110, 90), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(shot.At(1000, 600), (Pixel{0, 0, 0, 255}));

    // A press away from it is the game's.
    EXPECT_FALSE(DebugGui::TakeEvent(Mouse(SDL_MOUSEMOTION, 1000, 600)));
    Screenshot::Take();
    EXPECT_FALSE(DebugGui::TakeEvent(Mouse(SDL_MOUSEBUTTONDOWN, 1000, 600)));
    EXPECT_FALSE(DebugGui::TakeEvent(Mouse(SDL_MOUSEBUTTONUP, 1000, 600)));

    DebugGui::TakeEvent(Mouse(SDL_MOUSEMOTION, 130, 100));
    Screenshot::Take();
    EXPECT_TRUE(DebugGui::TakeEvent(Mouse(SDL_MOUSEBUTTONDOWN, 130, 100)));
    Screenshot::Take();
    EXPECT_TRUE(DebugGui::TakeEvent(Mouse(SDL_MOUSEBUTTONUP, 130, 100)));
    EXPECT_EQ(m_tool->presses, 0);
    Screenshot::Take();
    EXPECT_EQ(m_tool->presses, 1);

    m_tool->SetEnabled(false);
    shot = Screenshot::Take();
    EXPECT_EQ(shot.At(110, 90), (Pixel{0, 0, 0, 255}));
}

// A hand's click comes between two frames: the move onto the button, its press and its release, all before the GUI has
// seen the mouse there. It presses the button once, and a click that moves off the window in the same way is the
// game's.
TEST_F(DebugGuiTest, AClickBetweenTwoFramesPressesOnce) {
    DebugGui::TakeEvent(Mouse(SDL_MOUSEMOTION, 1000, 600));
    Screenshot::Take();
    Screenshot::Take();
    const auto buttons = DebugGui::LastButtons();
    ASSERT_EQ(buttons.Count(), 1);
    EXPECT_EQ(buttons[0].title, "押す");
    const Vec2 at = buttons[0].pixels.Center();
    DebugGui::TakeEvent(Mouse(SDL_MOUSEMOTION, at.x, at.y));
    EXPECT_TRUE(DebugGui::TakeEvent(Mouse(SDL_MOUSEBUTTONDOWN, at.x, at.y)));
    EXPECT_TRUE(DebugGui::TakeEvent(Mouse(SDL_MOUSEBUTTONUP, at.x, at.y)));
    for (int i = 0; i < 3; ++i) Screenshot::Take();
    EXPECT_EQ(m_tool->presses, 1);

    DebugGui::TakeEvent(Mouse(SDL_MOUSEMOTION, 1000, 600));
    EXPECT_FALSE(DebugGui::TakeEvent(Mouse(SDL_MOUSEBUTTONDOWN, 1000, 600)));
    EXPECT_FALSE(DebugGui::TakeEvent(Mouse(SDL_MOUSEBUTTONUP, 1000, 600)));
    for (int i = 0; i < 3; ++i) Screenshot::Take();
    EXPECT_EQ(m_tool->presses, 1);
}

// The device draws the scene again where the GUI was: every pixel the GUI changed lies in a box that it reports, and
// those boxes leave most of the screen out.
TEST_F(DebugGuiTest, ReportsWhereItDrew) {
    m_tool->chosen = 1;
    Screenshot::Take();
    const Bitmap with = Screenshot::Take();
    const List<Rect> covered = DebugGui::LastCovered();
    ASSERT_FALSE(covered.empty());
    m_tool->SetEnabled(false);
    const Bitmap without = Screenshot::Take();
    float area = 0;
    for (const Rect& box : covered) area += box.width * box.height;
    EXPECT_LT(area, 0.3f * 1136 * 640);
    int changed = 0, outside = 0;
    for (int y = 0; y < 640; ++y) {
        for (int x = 0; x < 1136; ++x) {
            if (with.At(x, y) == without.At(x, y)) continue;
            ++changed;
            const Vec2 pixel(x + 0.5f, 640 - y - 0.5f);  // from the bottom left
            outside += std::ranges::none_of(covered, [&](const Rect& box) { return box.Contains(pixel); });
        }
    }
    EXPECT_GT(changed, 1000);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(DebugGui::LastCovered().empty());
}

// Where each titled window of the last frame stood, by the title that it shows.
std::map<std::string, Rect> TitledWindows() {
    std::map<std::string, Rect> windows;
    for (const DebugGui::Drawn& drawn : DebugGui::LastWindows())
        if (!drawn.title.empty()) windows[drawn.title.substr(0, drawn.title.find("##"))] = drawn.pixels;
    return windows;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
}

// Tools that want one place: the later window moves to the nearest clear spot and keeps clear as the earlier one
// grows; one that the player drags stays where it was put.
TEST_F(DebugGuiTest, WindowsWithTitlesKeepClearOfEachOtherAndStayWhereTheyAreDragged) {
    m_tool->SetEnabled(false);
    // The GUI keeps a window where the player dragged it for as long as the process runs: each run of this test gives
    // its windows names of their own behind the titles they show, so that a second run in one process starts anew.
    static int runs = 0;
    const std::string own = fmt::format("##{}", ++runs);
    const auto tool = [&](const char* title, Vec2 at) {
        const Handle<TitledTool> made = Spawn("{}")->Add<TitledTool>();
        made->title = title + own;
        made->at = at;
        return made;
    };
    const Handle<TitledTool> first = tool("First", {16, 340});
    tool("Second", {10, 330});
    tool("Third", {400, 340});
    const auto apart = [&] {
        const auto windows = TitledWindows();
        EXPECT_EQ(windows.size(), 3u);
        for (const auto& [title, box] : windows) {
            EXPECT_GE(box.x, 0) << title;
            EXPECT_LE(box.Max().y, 640) << title;
            for (const auto& [other, otherBox] : windows)
                if (title < other) EXPECT_FALSE(Overlap(box, otherBox)) << title << " covers " << other;
        }
        return windows;
    };
    for (int i = 0; i < 3; ++i) Screenshot::Take();
    auto windows = apart();
    EXPECT_EQ(windows["First"].Min(), Vec2(16, 340));
    EXPECT_EQ(windows["Third"].Min(), Vec2(400, 340));
    EXPECT_EQ(windows["Second"].x, 10) << "below the first, the nearest clear spot";
    EXPECT_GT(windows["Second"].y, windows["First"].Max().y);

    // The first grows over the place the second had: the second moves on.
    const Rect before = windows["Second"];
    first->rows = 5;
    for (int i = 0; i < 3; ++i) Screenshot::Take();
    windows = apart();
    EXPECT_GT(windows["First"].Max().y, before.y);

    // Dragged by its title bar into an empty corner, the third stays there.
    const Vec2 bar = windows["Third"].Min() + Vec2(40, 8);
    DebugGui::TakeEvent(Mouse(SDL_MOUSEMOTION, bar.x, bar.y));
    Screenshot::Take();
    DebugGui::TakeEvent(Mouse(SDL_MOUSEBUTTONDOWN, bar.x, bar.y));
    Screenshot::Take();
    for (int step = 1; step <= 4; ++step) {
        DebugGui::TakeEvent(Mouse(SDL_MOUSEMOTION, bar.x + 25 * step, bar.y + 40 * step));
        Screenshot::Take();
    }
    DebugGui::TakeEvent(Mouse(SDL_MOUSEBUTTONUP, bar.x + 100, bar.y + 160));
    for (int i = 0; i < 3; ++i) Screenshot::Take();
    windows = apart();
    EXPECT_NEAR(windows["Third"].x, bar.x + 100 - 40, 1);
    EXPECT_NEAR(windows["Third"].y, bar.y + 160 - 8, 1);
}

}  // namespace

COMPONENT(SampleTool, DebugGuiBehaviour)
COMPONENT(TitledTool, DebugGuiBehaviour)
