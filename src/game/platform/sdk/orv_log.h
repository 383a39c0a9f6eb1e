// ORVLog: the platform SDK's logger. It has a level of its own and writes to the engine's log.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/fields.h"

NAMED_ENUM(LogLevelType, DEBUG = 0, INFO = 1, WARN = 2, ERROR = 3, NONE = 4)

namespace ORVLog {

inline LogLevelType LogLevel = LogLevelType::DEBUG;
inline std::string ComponentName;

void Debug(std::string_view message, std::string_view className = {}, std::string_view methodName = {});
void Info(std::string_view message, std::string_view className = {}, std::string_view methodName = {});
void Warn(std::string_view message, std::string_view className = {}, std::string_view methodName = {});
// Written at every level.
void Error(std::string_view message, std::string_view className = {}, std::string_view methodName = {});

// "[Component][Class::method] message", without the pieces that are empty.
std::string MakeLogString(std::string_view message, std::string_view className, std::string_view methodName);

}  // namespace ORVLog
