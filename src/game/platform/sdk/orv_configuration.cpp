#include "game/platform/sdk/orv_configuration.h"

namespace {

using Config = ORVConfiguration;

// Both are in the order of their enumerations, whose first value stands in for anything unknown.
const List<std::string_view> kZones{Config::LAUNCHINGZONE_ALPHA_KR,     Config::LAUNCHINGZONE_ALPHA_JP,
                                    Config::LAUNCHINGZONE_DEREZERAZ,    Config::LAUNCHINGZONE_REAL_JP,
                                    Config::LAUNCHINGZONE_REAL_US,      Config::LAUNCHINGZONE_REAL_BRENN,
                                    Config::LAUNCHINGZONE_REAL_BRENN_CN};
const List<std::string_view> kLogLevels{Config::LOG_LEVEL_NONE, Config::LOG_LEVEL_LOW, Config::LOG_LEVEL_MIDDLE,
                                        Config::LOG_LEVEL_HIGH};

}  // namespace

ORVLaunchingZoneType ORVConfiguration::ConvertEngineLaunchingZone(std::string_view zone) {
    return static_cast<ORVLaunchingZoneType>(std::max(kZones.IndexOf(zone), 0));
}

void ORVConfiguration::SetLaunchingZone(ORVLaunchingZoneType zone) {
    if (zone == ORVLaunchingZoneType::DEREZERAZ) {
        ORVLog::Warn("Use REAL_BRENN zone instead of DEREZERAZ zone.");
        zone = ORVLaunchingZoneType::REAL_BRENN;
    }
    Set(Key::LaunchingZone, kZones.At(static_cast<int>(zone), kZones[0]));
}

ORVLogLevelType ORVConfiguration::LogLevel() {
    return static_cast<ORVLogLevelType>(std::max(kLogLevels.IndexOf(Get<Text>(Key::LogLevel)), 0));
}

void ORVConfiguration::SetLogLevel(ORVLogLevelType level) {
    Set(Key::LogLevel, kLogLevels.At(static_cast<int>(level), kLogLevels[0]));
}
