#include "engine/base/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <unordered_set>
#include <utility>

namespace Log {
namespace {

// A fault that recurs every frame must not fill memory or the terminal.
constexpr int kMostFaultsKept = 100;
// Nor may messages that differ each time, as those that quote what a peer or a downloaded file said: past this many,
// further new ones are not remembered, and only faults among them are printed.
constexpr std::size_t kMostMessagesRemembered = 10'000;

struct State {
    std::mutex mutex;
    std::unordered_set<std::string> printed;
    std::vector<std::string> faults;
    int faultCount = 0;
};

State& TheState() {
    static auto* state = new State;
    return *state;
}

std::atomic<bool> s_enabled = true;

void Print(std::string_view tag, std::string_view message) {
    const std::string line = fmt::format("[{}] {}\n", tag, message);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void PrintOnce(std::string_view tag, std::string_view message) {
    const std::lock_guard lock(TheState().mutex);
    std::unordered_set<std::string>& printed = TheState().printed;
    std::string key(message);
    if (printed.contains(key)) return;
    if (printed.size() < kMostMessagesRemembered) {
        printed.emplace(std::move(key));
        Print(tag, message);
    } else if (tag == "fault") {
        Print(tag, message);
    } else if (printed.emplace("\x01too many").second) {
        Print("problem", "too many different problems: further ones are not printed");
    }
}

}  // namespace

void Restart() {
    {
        const std::lock_guard lock(TheState().mutex);
        TheState().printed.clear();
        TheState().faults.clear();
        TheState().faultCount = 0;
    }
    s_enabled = true;
}

void SetEnabled(bool enabled) {
    s_enabled = enabled;
}

bool IsEnabled() {
    return s_enabled;
}

void Write(Level level, std::string_view message) {
    constexpr std::string_view kTags[] = {"info", "warning", "error"};
    if (s_enabled) Print(kTags[static_cast<int>(level)], message);
}

void Problem(std::string_view message) {
    PrintOnce("problem", message);
}

void Fault(std::string_view message) {
    PrintOnce("fault", message);
    const std::lock_guard lock(TheState().mutex);
    if (TheState().faultCount++ < kMostFaultsKept) TheState().faults.emplace_back(message);
}

int FaultCount() {
    const std::lock_guard lock(TheState().mutex);
    return TheState().faultCount;
}

std::vector<std::string> TakeFaults() {
    const std::lock_guard lock(TheState().mutex);
    TheState().faultCount = 0;
    return std::exchange(TheState().faults, {});
}

void NotBuilt(std::source_location where) {
    PrintOnce("not built", where.function_name());
}

}  // namespace Log
