#include "engine/device/x_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <fmt/format.h>

#include <atomic>

#include "engine/base/log.h"

// Xlib's short macro names would clash with the engine's.
#undef None
#undef Bool
#undef Status

namespace XWindow {
namespace {

using GetGeometry = decltype(&XGetGeometry);
using SetErrorHandler = decltype(&XSetErrorHandler);
using GetErrorText = decltype(&XGetErrorText);

struct State {
    Display* display = nullptr;
    ::Window window = 0;
    GetGeometry getGeometry = nullptr;
    GetErrorText getErrorText = nullptr;
};

State s_state;
std::atomic<bool> s_failed = false;
std::atomic<bool> s_gone = false;

// Xlib's own handler ends the process. A request that fails, such as the software renderer's copy of a picture whose
// size the window has just left, costs one picture: the next is drawn whole. A window that no longer exists, as when
// a window manager or another program destroyed it, ends the game as its close button does.
int OnError(Display* display, XErrorEvent* error) {
    const bool ownWindow = s_state.window && error->resourceid == s_state.window;
    if (ownWindow && (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        if (!s_gone.exchange(true)) Log::Problem("The game's window was closed from outside; the game ends");
        return 0;
    }
    char text[256] = "";
    if (s_state.getErrorText) s_state.getErrorText(display, error->error_code, text, sizeof text);
    Log::Problem(fmt::format("The X server refused a request ({}, request {}.{}); the picture is drawn again", text,
                             int(error->request_code), int(error->minor_code)));
    s_failed = true;
    return 0;
}

}  // namespace

void Attach(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // SDL has loaded it already; this only finds it.
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return;
    const auto setErrorHandler = reinterpret_cast<SetErrorHandler>(dlsym(library, "XSetErrorHandler"));
    s_state.getGeometry = reinterpret_cast<GetGeometry>(dlsym(library, "XGetGeometry"));
    s_state.getErrorText = reinterpret_cast<GetErrorText>(dlsym(library, "XGetErrorText"));
    if (!setErrorHandler || !s_state.getGeometry) return;
    s_state.display = info.info.x11.display;
    s_state.window = info.info.x11.window;
    setErrorHandler(OnError);
}

std::optional<glm::ivec2> Size() {
    if (!s_state.display) return std::nullopt;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!s_state.getGeometry(s_state.display, s_state.window, &root, &x, &y, &width, &height, &border, &depth))
        return std::nullopt;
    return glm::ivec2(width, height);
}

bool TakeFailure() {
    return s_failed.exchange(false);
}

bool IsGone() {
    return s_gone;
}

}  // namespace XWindow
