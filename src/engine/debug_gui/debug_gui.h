// The immediate-mode GUI of the development tools, drawn above the interface in every frame that is drawn. A
// DebugGuiBehaviour's OnGui runs then and asks for its widgets anew; a widget that was pressed answers true. The GUI
// takes the mouse and keys only while they are over it or one of its text fields has the focus. Pixels count from
// the window's top left, as the mouse does.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

union SDL_Event;

class DebugGuiBehaviour : public Component {
public:
    // Once a drawn frame, while enabled on an active object, in the order they were enabled.
    virtual void OnGui() = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

namespace DebugGui {

struct Style {
    Color text = Color::White();
    // Of buttons and fields; clear keeps the GUI's own.
    Color background{0, 0, 0, 0};
    // In pixels; 0 keeps the GUI's own.
    float fontSize = 0;
};

// A window of widgets laid out from the top down, from `pixels`' top left corner; it grows to fit them unless
// `pixels` has a size, and with a width alone only its height grows. Without a title it has no bar and cannot be moved.
// With one, the player can drag it, and it moves to the nearest place where it covers no window drawn before it in the
// frame.
void Begin(std::string_view title, const Rect& pixels);
void End();
// Widgets side by side, until the end of the group.
void BeginHorizontal();
void EndHorizontal();

// True in the frame it was pressed. A size of 0 fits the text.
bool Button(std::string_view text, Vec2 size = Vec2(0));
// A button of its own at a place on the screen, outside any window.
bool Button(const Rect& pixels, std::string_view text);
void Label(std::string_view text);
// True when the text was changed. The id tells fields of the same text apart.
bool TextField(std::string_view id, std::string& text, float width = 0);
// A list that opens on a press; true when another entry was chosen.
bool DropDown(std::string_view id, const List<std::string>& entries, int& chosen, float width = 0);

void PushStyle(const Style& style);
void PopStyle();

// Some behaviour asks for widgets.
bool IsActive();

// The windows of the last drawn frame in drawing order, with where they stood; those without a title have none.
struct Drawn {
    std::string title;
    Rect pixels;
};
List<Drawn> LastWindows();
// The buttons of the last drawn frame, each with its text as its tool gave it.
List<Drawn> LastButtons();

// For the window: true when the event was the GUI's and the game must not see it.
bool TakeEvent(const SDL_Event& event);
// For the device, with the framebuffer bound: builds the frame's GUI and draws it. Nothing without a behaviour.
void Draw(int width, int height, float seconds);
// The boxes of pixels that the last Draw drew over, counted from the framebuffer's bottom left; none once it drew
// nothing.
List<Rect> LastCovered();

}  // namespace DebugGui
