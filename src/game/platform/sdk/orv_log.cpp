#include "game/platform/sdk/orv_log.h"

#include "engine/base/log.h"

namespace ORVLog {

void Debug(std::string_view message, std::string_view className, std::string_view methodName) {
    if (LogLevel == LogLevelType::DEBUG) Log::Info("{}", MakeLogString(message, className, methodName));
}

void Info(std::string_view message, std::string_view className, std::string_view methodName) {
    if (LogLevel <= LogLevelType::INFO) Log::Info("{}", MakeLogString(message, className, methodName));
}

void Warn(std::string_view message, std::string_view className, std::string_view methodName) {
    if (LogLevel <= LogLevelType::WARN) Log::Warning("{}", MakeLogString(message, className, methodName));
}

void Error(std::string_view message, std::string_view className, std::string_view methodName) {
    Log::Error("{}", MakeLogString(message, className, methodName));
}

std::string MakeLogString(std::string_view message, std::string_view className, std::string_view methodName) {
    std::string line = ComponentName.empty() ? "" : fmt::format("[{}]", ComponentName);
    if (!methodName.empty())
        line += fmt::format("[{}::{}] ", className, methodName);
    else if (!className.empty())
        line += fmt::format("[{}] ", className);
    return line.append(message);
}

}  // namespace ORVLog
