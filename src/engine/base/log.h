// The log, and the reports that bypass its switch. Safe to call from any thread.
#pragma once

#include <fmt/format.h>

#include <exception>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace Log {

enum class Level { Info, Warning, Error };

void SetEnabled(bool enabled);
bool IsEnabled();
void Write(Level level, std::string_view message);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    if (IsEnabled()) Write(Level::Info, fmt::vformat(format, fmt::make_format_args(args...)));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    if (IsEnabled()) Write(Level::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    if (IsEnabled()) Write(Level::Error, fmt::vformat(format, fmt::make_format_args(args...)));
}

// Trouble that the program lives with: missing or damaged content, a failed write. Each distinct message is
// printed once, also while the log is switched off.
void Problem(std::string_view message);

// A bug: a caught exception or a broken template. Always printed, and it fails the test that met it.
void Fault(std::string_view message);
int FaultCount();
// Hands over the faults met so far and starts counting anew.
std::vector<std::string> TakeFaults();

// Runs `work`, turning an exception into a fault so that the frame can finish.
template <class Work>
void Guard(std::string_view where, Work&& work) {
    try {
        work();
    } catch (const std::exception& error) {
        Fault(std::string(where) + ": " + error.what());
    }
}

void NotBuilt(std::source_location where = std::source_location::current());

// Forgets what was printed once and the faults met, and switches the log on, as at start-up.
void Restart();

}  // namespace Log

// Opens the body of a function that has callers but is not written yet.
#define NOT_BUILT() ::Log::NotBuilt()
