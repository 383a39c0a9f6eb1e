// The platform SDK's settings, and the host object that carries them and receives the native half's answers.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "game/platform/sdk/orv_configuration.h"

NAMED_ENUM(ORVAndroidMarkets, GOOGLE = 0, TSTORE = 1, _360 = 2, BAIDU = 3, XIAOMI = 4, UC = 5, BILIBILI = 6, FLYME = 7,
           _37 = 8, RAKUTEN = 9, HUAWEI = 10, OPPO = 11, WANDOU = 12, ANZHI = 13, OTAKU = 14, OTAKUCHANNEL = 15,
           XINDONG = 16, VIVO = 17, AMAZON = 18, ACFUN = 19)
NAMED_ENUM(ORVIOSMarkets, APPLE = 0, _91 = 1)
NAMED_ENUM(ORVEngineMarkets, DESKTOP = 0, FACEBOOK = 1)

// The settings in force.
namespace ORVEnginePlugin {

inline constexpr char Version[] = "2.75.0";
// The native half sends every answer to the object of this name.
inline Text ObjectName;
inline int GameNo = 0;
inline Text GameId;
inline Text GameVersion;
inline ORVLaunchingZoneType LaunchingZone = ORVLaunchingZoneType::ALPHA_KR;
inline LogLevelType LogLevel = LogLevelType::DEBUG;
inline ORVAndroidMarkets AndroidMarket = ORVAndroidMarkets::GOOGLE;
inline ORVIOSMarkets IOSMarket = ORVIOSMarkets::APPLE;
inline ORVEngineMarkets EngineMarket = ORVEngineMarkets::DESKTOP;
inline bool IsWebViewLogin = false;
inline bool IsWebViewPurchase = false;

}  // namespace ORVEnginePlugin

struct ORVEnginePluginSetting {
    int gameNo = 0;
    Text gameId = "GAME_ID";
    Text gameVersion = "1.0.0";
    ORVLaunchingZoneType launchingZone = ORVLaunchingZoneType::ALPHA_KR;
    ORVLogLevelType logLevel = ORVLogLevelType::MIDDLE;
    ORVAndroidMarkets androidMarket = ORVAndroidMarkets::GOOGLE;
    ORVIOSMarkets iosMarket = ORVIOSMarkets::APPLE;
    ORVEngineMarkets engineMarket = ORVEngineMarkets::DESKTOP;
    bool isWebViewLogin = true;
    bool isWebViewPurchase = true;
};

// Lives for the whole run.
class ORVEnginePluginController : public Component {
public:
    static inline Handle<ORVEnginePluginController> Instance;
    static bool HasInstance() { return static_cast<bool>(Instance); }

    template <class T>
    static Handle<T> GetHostComponent() {
        return Instance->Get<T>();
    }
    template <class T>
    static Handle<T> AddHostComponent() {
        return Instance->Object()->Add<T>();
    }

    // Both put the settings in force and add the receiver; the second takes the host's own.
    void Init(const ORVEnginePluginSetting& setting);
    void Init();

protected:
    void OnWake() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override { isQuit = true; }
    void OnDestroy() override;

private:
    void InitElse();

    int gameNo = 0;
    Text gameId = "GAME_ID";
    Text gameVersion = "1.0.0";
    ORVLaunchingZoneType launchingZone = ORVLaunchingZoneType::ALPHA_KR;
    LogLevelType logLevel = LogLevelType::INFO;
    ORVAndroidMarkets androidMarket = ORVAndroidMarkets::GOOGLE;
    ORVIOSMarkets iosMarket = ORVIOSMarkets::APPLE;
    ORVEngineMarkets engineMarket = ORVEngineMarkets::DESKTOP;
    bool isWebViewLogin = true;
    bool isWebViewPurchase = true;
    bool isQuit = false;
};
