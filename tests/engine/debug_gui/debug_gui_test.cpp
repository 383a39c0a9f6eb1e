#include <SDL.h>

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

}  // namespace

COMPONENT(SampleTool, DebugGuiBehaviour)
