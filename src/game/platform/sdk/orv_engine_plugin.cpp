#include "game/platform/sdk/orv_engine_plugin.h"

#include "engine/scene/component_type.h"
#include "game/platform/sdk/orv_callback_manager.h"
#include "game/platform/sdk/orv_core.h"
#include "game/platform/sdk/orv_utility.h"

COMPONENT(ORVEnginePluginController, Component,
          FIELDS(gameNo, gameId, gameVersion, launchingZone, logLevel, androidMarket, iosMarket, engineMarket,
                 isWebViewLogin, isWebViewPurchase))

void ORVEnginePluginController::Init(const ORVEnginePluginSetting& setting) {
    ORVEnginePlugin::GameNo = setting.gameNo;
    ORVEnginePlugin::GameId = setting.gameId;
    ORVEnginePlugin::GameVersion = setting.gameVersion;
    ORVEnginePlugin::LaunchingZone = setting.launchingZone;
    ORVEnginePlugin::LogLevel = ORVUtility::ConvertORVLogLevelTypeToLogLevelType(setting.logLevel);
    ORVEnginePlugin::AndroidMarket = setting.androidMarket;
    ORVEnginePlugin::IOSMarket = setting.iosMarket;
    ORVEnginePlugin::EngineMarket = setting.engineMarket;
    ORVEnginePlugin::IsWebViewLogin = setting.isWebViewLogin;
    ORVEnginePlugin::IsWebViewPurchase = setting.isWebViewPurchase;
    InitElse();
}

void ORVEnginePluginController::Init() {
    Init({gameNo, gameId, gameVersion, launchingZone, ORVLogLevelType::NONE, androidMarket, iosMarket, engineMarket,
          isWebViewLogin, isWebViewPurchase});
    ORVEnginePlugin::LogLevel = logLevel;  // The native scale has no WARN.
}

void ORVEnginePluginController::InitElse() {
    Object()->GetOrAdd<ORVCallbackManager>();
}

void ORVEnginePluginController::OnWake() {
    Object()->KeepAcrossScenes();
    Instance = this;
    ORVEnginePlugin::ObjectName = Name();
}

void ORVEnginePluginController::OnAppPause(bool paused) {
    if (paused && ORVCore::IsLoggedIn()) OrvNativeBridge::CoreCall(OrvCoreCallKey::Pause, nullptr);
}

void ORVEnginePluginController::OnDestroy() {
    if (!isQuit) Log::Error("{} must not be destroyed: it receives the SDK's callbacks.", Name());
}
