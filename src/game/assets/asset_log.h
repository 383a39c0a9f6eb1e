// The log channel of downloads and bundles.
#pragma once

#include "engine/base/log.h"

namespace AssetLog {

// The message is put together only when logging is on. The arguments themselves are evaluated by
// the caller either way, so they should be cheap.
template <Log::Level level, class... Args>
void Write(fmt::format_string<Args...> format, Args&&... args) {
    if (Log::IsEnabled()) Log::Write(level, "[AssetBundle] " + fmt::format(format, std::forward<Args>(args)...));
}

// The format string is checked against the argument types where the caller is compiled, so a
// mismatch does not build.
template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write<Log::Level::Info>(format, std::forward<Args>(args)...);
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write<Log::Level::Warning>(format, std::forward<Args>(args)...);
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write<Log::Level::Error>(format, std::forward<Args>(args)...);
}

}  // namespace AssetLog
