// ORVConfiguration: the settings that the native half keeps. Nothing is cached on this side.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/platform/bridge/function_keys.h"
#include "game/platform/bridge/orv_native_bridge.h"
#include "game/platform/sdk/orv_log.h"

NAMED_ENUM(ORVLaunchingZoneType, ALPHA_KR = 0, ALPHA_JP = 1, DEREZERAZ = 2, REAL_JP = 3, REAL_US = 4, REAL_BRENN = 5,
           REAL_BRENN_CN = 6)

// The native half's scale.
enum class ORVLogLevelType { NONE, LOW, MIDDLE, HIGH };

class ORVConfiguration {
public:
    static constexpr const char* LOG_LEVEL_NONE = "NONE";
    static constexpr const char* LOG_LEVEL_LOW = "LOW";
    static constexpr const char* LOG_LEVEL_MIDDLE = "MIDDLE";
    static constexpr const char* LOG_LEVEL_HIGH = "HIGH";
    static constexpr const char* LAUNCHINGZONE_ALPHA_KR = "ALPHA-KR";
    static constexpr const char* LAUNCHINGZONE_ALPHA_JP = "ALPHA-JP";
    static constexpr const char* LAUNCHINGZONE_DEREZERAZ = "DEREZERAZ";
    static constexpr const char* LAUNCHINGZONE_REAL_JP = "REAL-JP";
    static constexpr const char* LAUNCHINGZONE_REAL_US = "REAL-US";
    static constexpr const char* LAUNCHINGZONE_REAL_BRENN = "REAL-BRENN";
    static constexpr const char* LAUNCHINGZONE_REAL_BRENN_CN = "REAL-BRENN-CN";
    static constexpr const char* KEY_STORE_ID = "ORV_PAYMENT_STORE_ID";

    struct Markets {
        static constexpr const char* APPLE = "KA";
        static constexpr const char* GOOGLE = "KG";
        static constexpr const char* TSTORE = "KS";
        static constexpr const char* _360 = "C3";
        static constexpr const char* BAIDU = "CB";
        static constexpr const char* _91 = "C9";
        static constexpr const char* XIAOMI = "CX";
        static constexpr const char* UC = "CU";
        static constexpr const char* BILIBILI = "CI";
        static constexpr const char* FLYME = "CF";
        static constexpr const char* _37 = "CA";
        static constexpr const char* RAKUTEN = "JR";
        static constexpr const char* HUAWEI = "CH";
        static constexpr const char* OPPO = "CP";
        static constexpr const char* WANDOU = "CN";
        static constexpr const char* ANZHI = "CZ";
        static constexpr const char* OTAKU = "CK";
        static constexpr const char* OTAKUCHANNEL = "CC";
        static constexpr const char* XINDONG = "CJ";
        static constexpr const char* VIVO = "CV";
        static constexpr const char* AMAZON = "UA";
        static constexpr const char* ACFUN = "CM";
        static constexpr const char* DESKTOP = "KM";
        static constexpr const char* FACEBOOK = "GF";
        static constexpr const char* PELLORA_WEB = "KM";
    };
    struct AndroidStores {
        static constexpr const char* GOOGLE = "GG";
        static constexpr const char* TSTORE = "TS";
        static constexpr const char* _360 = "A1";
        static constexpr const char* BAIDU = "A3";
        static constexpr const char* XIAOMI = "A4";
        static constexpr const char* UC = "A2";
        static constexpr const char* BILIBILI = "A7";
        static constexpr const char* FLYME = "A8";
        static constexpr const char* _37 = "A9";
        static constexpr const char* RAKUTEN = "RK";
        static constexpr const char* HUAWEI = "AA";
        static constexpr const char* OPPO = "AB";
        static constexpr const char* WANDOU = "AC";
        static constexpr const char* ANZHI = "AG";
        static constexpr const char* OTAKU = "AH";
        static constexpr const char* OTAKUCHANNEL = "AI";
        static constexpr const char* XINDONG = "AJ";
        static constexpr const char* VIVO = "AF";
        static constexpr const char* AMAZON = "AM";
        static constexpr const char* ACFUN = "AK";
    };
    struct PCStores {
        static constexpr const char* DESKTOP = "PC";
        static constexpr const char* FACEBOOK = "FB";
    };

    // Exact and case-sensitive; any other text gives ALPHA_KR.
    static ORVLaunchingZoneType ConvertEngineLaunchingZone(std::string_view zone);

    static ORVLaunchingZoneType LaunchingZone() { return ConvertEngineLaunchingZone(Get<Text>(Key::LaunchingZone)); }
    static void SetLaunchingZone(ORVLaunchingZoneType zone);
    static ORVLogLevelType LogLevel();
    static void SetLogLevel(ORVLogLevelType level);
    static Text MarketCode() { return Get<Text>(Key::MarketCode); }
    static void SetMarketCode(const Text& code) { Set(Key::MarketCode, code); }
    static int64_t TimeoutTCP() { return Get<int64_t>(Key::TimeoutTcp); }
    static void SetTimeoutTCP(int64_t timeout) { Set(Key::TimeoutTcp, timeout); }
    static int64_t TimeoutHTTP() { return Get<int64_t>(Key::TimeoutHttp); }
    static void SetTimeoutHTTP(int64_t timeout) { Set(Key::TimeoutHttp, timeout); }
    static bool UseUiForVersionCheck() { return Get<bool>(Key::UseUiForVersionCheck); }
    static void SetUseUiForVersionCheck(bool use) { Set(Key::UseUiForVersionCheck, use); }
    static bool UseUiForMaintenance() { return Get<bool>(Key::UseUiForMaintenance); }
    static void SetUseUiForMaintenance(bool use) { Set(Key::UseUiForMaintenance, use); }
    static bool UsePush() { return Get<bool>(Key::UsePush); }
    static void SetUsePush(bool use) { Set(Key::UsePush, use); }
    static bool UseWebviewHardwareAcceleration() { return Get<bool>(Key::UseWebviewHardwareAcceleration); }
    static void SetUseWebviewHardwareAcceleration(bool use) { Set(Key::UseWebviewHardwareAcceleration, use); }
    static Text GetConfigurationInfo(const Text& key) { return OrvNativeBridge::ConfigGet<Text>(Key::Info, key); }
    static void SetConfigurationInfo(const Text& key, const Text& val) { Set(Key::Info, key, val); }
    static Text StoreId() { return GetConfigurationInfo(KEY_STORE_ID); }
    static void SetStoreId(const Text& id) { SetConfigurationInfo(KEY_STORE_ID, id); }

private:
    using Key = OrvConfigKey;

    template <class T>
    static T Get(Key key) {
        return OrvNativeBridge::ConfigGet<T>(key);
    }
    template <class... Fields>
    static void Set(Key key, const Fields&... fields) {
        OrvNativeBridge::ConfigCall(key, fields...);
    }
};
