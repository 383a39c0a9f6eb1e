// The game's resizable window. It turns the desktop's events into Input and Screen, and shows frames.
// Without one the game runs headless and only Screenshot draws.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/base/math.h"

class Window {
public:
    // What the desktop asked of the application. Losing focus is not a pause; being minimised is.
    struct Requests {
        bool quit = false;
        bool paused = false;
    };

    // Throws std::runtime_error when there is no display or no OpenGL ES 3. A size that the desktop cannot hold, such
    // as one kept from a larger screen, is brought within it, and one below the smallest window is raised to it.
    Window(const std::string& title, int width, int height);
    ~Window();

    // The window's size in pixels as the window system last had it: also after it was closed or destroyed from outside.
    glm::ivec2 Size() const;

    // Call before each frame.
    Requests PollEvents();
    // Sleeps until `due`, reading the desktop's events as they come, for the next PollEvents. A key is told apart by
    // the keyboard's layout when it is read, and a tool that types each character by changing the layout for it, as
    // xdotool does for characters that the layout lacks, changes it back a moment after the key is let go.
    void WaitUntil(std::chrono::steady_clock::time_point due);
    // Draws every camera and shows the picture. Call in the frame's drawing phase. A window left alone draws only
    // some of its frames (`DrawingPace`).
    void Present();
    // Draws every frame however long the window is left alone, so that what a frame's drawing costs can be measured.
    void DrawEveryFrame() { m_everyFrame = true; }

private:
    struct State;
    std::unique_ptr<State> m_state;
    bool m_everyFrame = false;
};
