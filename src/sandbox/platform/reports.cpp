#include "sandbox/platform/reports.h"

#include <execinfo.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <utility>

#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/device/device.h"

namespace sandbox::Reports {
namespace {

constexpr int kMostFrames = 64;
constexpr size_t kHandlerStackBytes = 64 * 1024;

// Everything is prepared beforehand: a handler may not allocate.
struct Watch {
    int signal;
    const char* name;
    char heading[128];
    struct sigaction previous;
};

// An uncaught exception ends in SIGABRT, after its message has been printed.
Watch s_watches[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}, {SIGABRT, "SIGABRT"},
};

void OnCrash(int signal, siginfo_t* info, void*) {
    const Watch& watch = *std::ranges::find(s_watches, signal, &Watch::signal);
    sigaction(signal, &watch.previous, nullptr);
    if (write(STDERR_FILENO, watch.heading, std::strlen(watch.heading)) > 0) {
        void* frames[kMostFrames];
        backtrace_symbols_fd(frames, backtrace(frames, kMostFrames), STDERR_FILENO);
    }
    // A faulting instruction runs again by itself, and so reaches the earlier handler with its true context.
    if (info->si_code <= 0) std::raise(signal);
}

// A stack overflow leaves no room for the handler on the stack it happened on.
void ProvideHandlerStack() {
    static char bytes[kHandlerStackBytes];
    stack_t stack{};
    if (sigaltstack(nullptr, &stack) != 0 || !(stack.ss_flags & SS_DISABLE)) return;
    stack = {.ss_sp = bytes, .ss_flags = 0, .ss_size = sizeof bytes};
    sigaltstack(&stack, nullptr);
}

}  // namespace

void Attribution(std::string_view method, const ValueList& arguments) {
    if (!method.starts_with("track")) return;
    // The service counts a device's install once, however often the game reports it: at every start.
    if (method == "trackInstall") {
        const Files::Path installed = Device::DataFolder() / "platform_installed";
        if (Files::IsFile(installed)) return;
        if (const std::error_code error = Files::Write(installed, ""))
            fmt::print(stderr, "[attribution] {} cannot be written: {}\n", installed.string(), error.message());
    }
    fmt::print(stderr, "[attribution] {}{}\n", method, arguments.empty() ? "" : ' ' + Json::Write(arguments[0]));
}

void WatchForCrashes(std::string_view version) {
    static bool watching = false;
    if (std::exchange(watching, true)) return;

    void* frame = nullptr;
    backtrace(&frame, 1);  // Its first call loads a library, which a handler may not do.
    ProvideHandlerStack();

    struct sigaction action{};
    action.sa_sigaction = OnCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (Watch& watch : s_watches) {
        fmt::format_to_n(watch.heading, sizeof watch.heading - 1, "[crash] {} in version {}\n", watch.name, version);
        sigaction(watch.signal, &action, &watch.previous);
    }
}

}  // namespace sandbox::Reports
