#include "engine/device/window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/debug_gui/debug_gui.h"
#include "engine/device/drawing_pace.h"
#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/device/x_window.h"
#include "engine/render/graphics_device.h"

namespace {

constexpr int kSmallestWidth = 568;
constexpr int kSmallestHeight = 320;
constexpr int kMouseFinger = 0;
constexpr size_t kFingerCount = 10;
constexpr size_t kEventsMovedAtOnce = 64;
constexpr size_t kMostEventsSetAside = 4096;

Key KeyOf(const SDL_Keysym& key) {
    if (key.sym == SDLK_v) return key.mod & KMOD_CTRL ? Key::Paste : Key::None;
    if (key.sym == SDLK_a && key.mod & KMOD_CTRL) return Key::SelectAll;
    switch (key.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_w: return Key::W;
        case SDLK_a: return Key::A;
        case SDLK_s: return Key::S;
        case SDLK_d: return Key::D;
        case SDLK_F1: return Key::F1;
        case SDLK_F2: return Key::F2;
        case SDLK_F3: return Key::F3;
        case SDLK_F4: return Key::F4;
        case SDLK_F9: return Key::F9;
        default: return Key::None;
    }
}

void FeedKey(const SDL_KeyboardEvent& event) {
    if (event.type == SDL_KEYUP) {
        // Control may have been let go first.
        if (event.keysym.sym == SDLK_a) Input::FeedKeyUp(Key::SelectAll);
        Input::FeedKeyUp(event.keysym.sym == SDLK_v ? Key::Paste : KeyOf(event.keysym));
    } else if (Input::Composition().empty()) {  // While composing, the keys are the input method's.
        Input::FeedKeyDown(KeyOf(event.keysym));
    }
}

// Of all the process's threads.
double ProcessSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// From a share of the window, counted from its top left.
Vec2 ToScreen(Vec2 share) {
    return Vec2(share.x, 1 - share.y) * Screen::Size();
}

}  // namespace

struct Window::State {
    SDL_Window* window = nullptr;
    Requests requests;
    bool redraw = true;
    DrawingPace pace;
    // A touch screen's fingers take the lowest free number.
    std::array<std::optional<SDL_FingerID>, kFingerCount> fingers;
    // Events read while the loop waited for the next frame, which that frame takes first.
    std::vector<SDL_Event> read;

    // The window's size as the window system has it at the start of the frame: SDL hears of a resize only from an
    // event that may come frames later, and a picture drawn at the size it knew would be shifted and cut.
    Vec2 size{1, 1};

    Vec2 Size() const { return size; }

    void ReadSize() {
        if (const std::optional<glm::ivec2> now = XWindow::Size()) {
            size = Vec2(*now);
            Screen::SetDisplaySize(now->x, now->y);
            return;
        }
        int width = 1, height = 1;
        SDL_GetWindowSize(window, &width, &height);
        size = Vec2(width, height);
        SDL_GL_GetDrawableSize(window, &width, &height);
        Screen::SetDisplaySize(width, height);
    }

    Vec2 MouseToScreen(int x, int y) const { return ToScreen(Vec2(x, y) / Size()); }

    void FeedFinger(const SDL_TouchFingerEvent& event) {
        if (SDL_GetTouchDeviceType(event.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
        const bool lands = event.type == SDL_FINGERDOWN;
        const auto slot = std::ranges::find(fingers, lands ? std::nullopt : std::optional(event.fingerId));
        if (slot == fingers.end()) return;
        const int finger = static_cast<int>(slot - fingers.begin());
        const Vec2 position = ToScreen({event.x, event.y});
        if (lands) {
            *slot = event.fingerId;
            Input::FeedTouchDown(finger, position);
        } else if (event.type == SDL_FINGERUP) {
            slot->reset();
            Input::FeedTouchUp(finger, position);
        } else {
            Input::FeedTouchMove(finger, position);
        }
    }

    static double Now() { return static_cast<double>(SDL_GetTicks64()) / 1000; }

    // Any input, the development tools' too, brings back every frame.
    void Notice(const SDL_Event& event) {
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_MOUSEWHEEL:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_TEXTINPUT:
            case SDL_TEXTEDITING:
            case SDL_TEXTEDITING_EXT: pace.Touched(Now()); break;
            default: break;
        }
    }

    void Handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT: requests.quit = true; break;
            case SDL_WINDOWEVENT:
                // What the window showed may be gone: it is drawn again even if nothing changed.
                if (event.window.event != SDL_WINDOWEVENT_MOVED) redraw = true;
                if (event.window.event == SDL_WINDOWEVENT_SHOWN) TakeKeyboard();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.type == SDL_MOUSEBUTTONDOWN) TakeKeyboard();
                if (event.button.button != SDL_BUTTON_LEFT) break;
                (event.type == SDL_MOUSEBUTTONDOWN ? Input::FeedTouchDown : Input::FeedTouchUp)(
                    kMouseFinger, MouseToScreen(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION:
                Input::FeedTouchMove(kMouseFinger, MouseToScreen(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEWHEEL:
                Input::FeedWheel(event.wheel.preciseY, MouseToScreen(event.wheel.mouseX, event.wheel.mouseY));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: FeedFinger(event.tfinger); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: FeedKey(event.key); break;
            case SDL_TEXTINPUT: Input::FeedText(event.text.text); break;
            case SDL_TEXTEDITING: Input::FeedComposition(event.edit.text); break;
            case SDL_TEXTEDITING_EXT:
                Input::FeedComposition(event.editExt.text);
                SDL_free(event.editExt.text);
                break;
            default: break;
        }
    }

    // Reads what the desktop sent so far, for the next frame.
    void SetAsideEvents() {
        SDL_PumpEvents();
        // Past this many, they wait in SDL's queue, which drops the newest once full.
        if (read.size() >= kMostEventsSetAside) return;
        std::array<SDL_Event, kEventsMovedAtOnce> events;
        for (int count; (count = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_GETEVENT,
                                                SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0;)
            read.insert(read.end(), events.begin(), events.begin() + count);
    }

    // A window that is hidden takes the keyboard with it, and the X server leaves the keys to nobody once it is shown
    // again: without a window manager nothing else hands them back, and a click does not either. A window shown again,
    // or clicked, takes them itself, as a player expects of the window in front.
    void TakeKeyboard() const {
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) return;
        SDL_SetWindowInputFocus(window);
    }

    void FollowTextEntry() const {
        if (!Input::IsTextEntryActive()) {
            if (SDL_IsTextInputActive()) SDL_StopTextInput();
            return;
        }
        const Rect field = Input::TextEntryField();
        const Vec2 scale = Size() / Screen::Size();
        const SDL_Rect place{static_cast<int>(field.x * scale.x),
                             static_cast<int>((Screen::Height() - field.y - field.height) * scale.y),
                             static_cast<int>(field.width * scale.x), static_cast<int>(field.height * scale.y)};
        SDL_SetTextInputRect(&place);
        if (!SDL_IsTextInputActive()) SDL_StartTextInput();
    }

    static void FollowKeepAwake() {
        if (Screen::KeepAwake() != static_cast<bool>(SDL_IsScreenSaverEnabled())) return;
        Screen::KeepAwake() ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }
};

Window::Window(const std::string& title, int width, int height) : m_state(std::make_unique<State>()) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    m_state->window =
        GraphicsDevice::OpenWindow(title, std::max(width, kSmallestWidth), std::max(height, kSmallestHeight));
    SDL_SetWindowMinimumSize(m_state->window, kSmallestWidth, kSmallestHeight);
    XWindow::Attach(m_state->window);
    m_state->ReadSize();
    // A window that has just opened is not yet left alone.
    m_state->pace.Touched(State::Now());
}

glm::ivec2 Window::Size() const {
    return glm::ivec2(m_state->size);
}

// The window holds the graphics context, which stays until the process ends.
Window::~Window() {
    if (!XWindow::IsGone()) SDL_HideWindow(m_state->window);
}

Window::Requests Window::PollEvents() {
    m_state->FollowTextEntry();
    State::FollowKeepAwake();
    SDL_PumpEvents();
    m_state->ReadSize();
    const auto take = [this](const SDL_Event& event) {
        m_state->Notice(event);
        if (!DebugGui::TakeEvent(event)) m_state->Handle(event);
    };
    for (const SDL_Event& event : std::exchange(m_state->read, {})) take(event);
    for (SDL_Event event; SDL_PollEvent(&event);) take(event);
    m_state->requests.paused = SDL_GetWindowFlags(m_state->window) & SDL_WINDOW_MINIMIZED;
    // A window destroyed from outside sends no close, and would leave a game that nobody can see or end.
    if (XWindow::IsGone()) m_state->requests.quit = true;
    return m_state->requests;
}

void Window::WaitUntil(std::chrono::steady_clock::time_point due) {
    using std::chrono::steady_clock;
    if (m_state->read.size() >= kMostEventsSetAside) return std::this_thread::sleep_until(due);
    for (steady_clock::time_point now = steady_clock::now(); now < due; now = steady_clock::now()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
        // Moved aside, or the wait would end at once while they lay in the queue.
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(left)) == 1) m_state->SetAsideEvents();
    }
}

void Window::Present() {
    if (m_state->requests.paused) return;
    if (!m_state->redraw && !m_everyFrame &&
        !m_state->pace.ShouldDraw(State::Now(), GraphicsDevice::LastChangedShare(), ProcessSeconds()))
        return;
    // A picture that cannot have changed is not drawn again; the window keeps showing it.
    if (GraphicsDevice::DrawToWindow(std::exchange(m_state->redraw, false))) SDL_GL_SwapWindow(m_state->window);
}
