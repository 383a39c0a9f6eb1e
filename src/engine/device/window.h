// The game's resizable window. It turns the desktop's events into Input and Screen, and shows frames.
// Without one the game runs headless and only Screenshot draws.
#pragma once

#include <memory>
#include <string>

class Window {
public:
    // What the desktop asked of the application. Losing focus is not a pause; being minimised is.
    struct Requests {
        bool quit = false;
        bool paused = false;
    };

    // Throws std::runtime_error when there is no display or no OpenGL ES 3.
    Window(const std::string& title, int width, int height);
    ~Window();

    // Call before each frame.
    Requests PollEvents();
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
