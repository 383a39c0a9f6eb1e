// ORVUtility: the conversions that the platform SDK's services share.
#pragma once

#include <string>
#include <string_view>

#include "game/platform/sdk/orv_configuration.h"

namespace ORVUtility {

using OrvNativeBridge::ReleaseObject;

ORVLogLevelType ConvertLogLevelTypeToORVLogLevelType(LogLevelType level);
LogLevelType ConvertORVLogLevelTypeToLogLevelType(ORVLogLevelType level);

std::string EncodeToBase64(std::string_view text);
// Throws BridgeError when it is not Base64.
std::string DecodeFromBase64(std::string_view text);

// The raw text of the first object after the member name `key`, or all that is left when that object never closes.
// Throws std::invalid_argument when there is none.
std::string RetrieveJsonString(std::string_view jsonString, std::string_view key);

}  // namespace ORVUtility
