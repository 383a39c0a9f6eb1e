// The close request that a window manager sends when its close button is clicked: a WM_DELETE_WINDOW message of the
// WM_PROTOCOLS kind. The display has no window manager, and xdotool can only destroy a window, so the hands send it
// themselves, through the Xlib that SDL has already brought onto the machine.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <string>

#include "support/hands.h"

#undef None
#undef Bool
#undef Status

namespace {

struct Xlib {
    decltype(&XOpenDisplay) openDisplay = nullptr;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XSendEvent) sendEvent = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XCloseDisplay) closeDisplay = nullptr;

    bool Load() {
        void* library = dlopen("libX11.so.6", RTLD_LAZY);
        if (!library) return false;
        openDisplay = reinterpret_cast<decltype(openDisplay)>(dlsym(library, "XOpenDisplay"));
        internAtom = reinterpret_cast<decltype(internAtom)>(dlsym(library, "XInternAtom"));
        sendEvent = reinterpret_cast<decltype(sendEvent)>(dlsym(library, "XSendEvent"));
        sync = reinterpret_cast<decltype(sync)>(dlsym(library, "XSync"));
        closeDisplay = reinterpret_cast<decltype(closeDisplay)>(dlsym(library, "XCloseDisplay"));
        return openDisplay && internAtom && sendEvent && sync && closeDisplay;
    }
};

}  // namespace

bool Hands::AskToClose() {
    Note("ask the window to close, as a window manager's close button does");
    static Xlib xlib;
    static const bool loaded = xlib.Load();
    if (!loaded) return false;
    Display* display = xlib.openDisplay(m_display.c_str());
    if (!display) return false;
    const ::Window window = std::stoul(m_window);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = xlib.internAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(xlib.internAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = xlib.sendEvent(display, window, False, NoEventMask, &event) != 0;
    xlib.sync(display, False);
    xlib.closeDisplay(display);
    return sent;
}
