#include "game/platform/sdk/orv_core.h"

#include <optional>

#include "game/platform/bridge/orv_callback_handler.h"
#include "game/platform/sdk/orv_core_impl.h"
#include "game/platform/sdk/orv_engine_plugin.h"
#include "game/platform/sdk/orv_event_listener.h"
#include "game/platform/sdk/orv_log.h"
#include "game/platform/sdk/orv_service_properties.h"
#include "game/platform/sdk/orv_string_res.h"
#include "game/platform/sdk/social_adapters.h"

namespace {

std::optional<ORVCore> s_instance;
bool s_running = false;

OrvCoreImpl& Impl() {
    return OrvCoreImpl::Instance();
}

template <class... Arguments>
bool Create(const Arguments&... arguments) {
    if (s_running) {
        ORVLog::Warn(ORVStringRes::ALREADY_INITIALIZED);
        return true;
    }
    if (!s_instance) s_instance.emplace();
    return s_running = Impl().Init(arguments...);
}

ORVCore::ResultDelegate AsResultDelegate(ORVCore::ORVLogoutCB cb) {
    return Unowned([cb](const ORVResult& result) { cb(result); });
}

}  // namespace

void ORVCore::DestroyInstance() {
    s_instance.reset();
    s_running = false;
    OrvCoreImpl::Reset();
    ORVLaunchingInfo::Instance() = {};
    ORVCallbackHandler::Clear();
    ORVEnginePlugin::ObjectName = {};
    ORVEnginePlugin::GameNo = 0;
    ORVEnginePlugin::GameId = {};
    ORVEnginePlugin::GameVersion = {};
    ORVEnginePlugin::LaunchingZone = ORVLaunchingZoneType::ALPHA_KR;
    ORVEnginePlugin::LogLevel = LogLevelType::DEBUG;
    ORVEnginePlugin::AndroidMarket = ORVAndroidMarkets::GOOGLE;
    ORVEnginePlugin::IOSMarket = ORVIOSMarkets::APPLE;
    ORVEnginePlugin::EngineMarket = ORVEngineMarkets::DESKTOP;
    ORVEnginePlugin::IsWebViewLogin = false;
    ORVEnginePlugin::IsWebViewPurchase = false;
    ORVLog::LogLevel = LogLevelType::DEBUG;
    ORVLog::ComponentName.clear();
    FacebookImplementation::Permissions = {};
    using namespace ORVEventListener;
    for (List<Callback<>>* list :
         {&afterLoginListenerList, &afterLogoutListenerList, &afterResetAccountListenerList,
          &afterMappingToAccountListenerList, &sReceiveBeforeLoginListenerSet, &sReceiveBeforeLogoutListenerSet,
          &sReceiveBeforeResetAccountListenerSet, &sReceiveBeforeMappingToAccountListenerSet})
        *list = {};
    sReceiveMessageListenerSet = {};
    sReceivePacketListenerSet = {};
    sReceivePushNotificationListenerSet = {};
    sChangeMyProfileListenerSet = {};
    sUiEventListnerSet = {};
}

bool ORVCore::CreateInstance(int gameNo, const Text& gameId, const Text& gameVersion) {
    return Create(gameNo, gameId, gameVersion);
}

bool ORVCore::CreateInstance(const ORVEnginePluginSetting& setting) {
    return Create(setting);
}

bool ORVCore::CreateInstance(const Text& launchingZone) {
    return Create(launchingZone);
}

ORVCore* ORVCore::GetInstance() {
    return s_instance ? &*s_instance : nullptr;
}

bool ORVCore::IsLoggedIn() {
    return Impl().core.IsLoggedIn;
}

Text ORVCore::Ticket() {
    return Impl().core.Ticket;
}

int64_t ORVCore::MemberNo() {
    return Impl().core.MemberNo;
}

ORVLoginType ORVCore::GetLoginType() const {
    return Impl().core.LoginType;
}

ORVState ORVCore::GetState() const {
    return NativeOrvCore::State();
}

int ORVCore::GetGameNo() const {
    return ORVEnginePlugin::GameNo;
}

Text ORVCore::GetGameID() const {
    return ORVEnginePlugin::GameId;
}

Text ORVCore::GetGameVersion() const {
    return ORVEnginePlugin::GameVersion;
}

void ORVCore::Login(bool useManualLogin, ORVLoginCB cb) {
    Call(Key::Login, NativeOrvCore::AsResultDelegate(cb), useManualLogin);
}

void ORVCore::Login(ORVOAuthProviderType providerType, ORVLoginCB cb) {
    NativeOrvCore::Login(providerType, cb);
}

void ORVCore::Login(const Text& loginType, ResultDelegate cb, const OrvDictionary& datas) {
    Impl().LoginWithAccessToken(loginType, datas, cb);
}

void ORVCore::LoginByGuest(ORVLoginCB cb) {
    Call(Key::LoginByGuest, NativeOrvCore::AsResultDelegate(cb));
}

void ORVCore::LoginWithBrennToken(const Text& loginType, ResultDelegate cb, const Text& brennAccessToken) {
    NativeOrvCore::AnswerUnofferedLogin(cb);
}

void ORVCore::Resume(ORVResumeCB cb) {
    if (IsLoggedIn()) Call(Key::Resume, NativeOrvCore::AsResultDelegate(cb));
}

void ORVCore::Logout(ResultDelegate cb) {
    ORVLog::Debug(std::string("Logout call!! IsLoggedIn : ") + (IsLoggedIn() ? "True" : "False"));
    Call(Key::Logout, cb);
}

void ORVCore::Logout(ORVLogoutCB cb) {
    Impl().IDPLogout();
    Call(Key::Logout, AsResultDelegate(cb));
}

void ORVCore::Logout(bool openLogoutView, ORVLogoutCB cb) {
    Impl().IDPLogout();
    Call(Key::LogoutWithView, AsResultDelegate(cb), openLogoutView);
}

void ORVCore::GPGSLogout() {
    Impl().gpgsImplementation->GoogleLogout();
}

void ORVCore::RequestMappingToAccount(ORVMappingType mappingType, bool overwrite, ORVReMappingAndMemberNoCB cb) {
    if (mappingType == ORVMappingType::GOOGLE && Impl().HasGPGSAdapter())
        Impl().MappingToAccountWithGPGSAuthCode(overwrite, cb);
    else if (mappingType == ORVMappingType::FACEBOOK && Impl().HasFacebookAdapter())
        Impl().MappingToAccountWithFacebookAccessToken(overwrite, cb);
    else
        Call(Key::AccountMapping, cb, mappingType, overwrite);
}

void ORVCore::RequestMappingToAccount(const Text& mappingType, bool overwrite, const OrvDictionary& datas,
                                      ORVReMappingAndMemberNoCB cb) {
    Impl().AccountMapping(mappingType, overwrite, datas, cb);
}

void ORVCore::WithdrawAccount(ORVWithdrawAccountCB cb) {
    Impl().IDPLogout();
    Call(Key::WithdrawAccount, cb);
}

void ORVCore::OpenVerificationWebview(VoidDelegate cb) {
    ORVLog::Warn(ORVStringRes::NOT_SUPPORTED_METHOD_CURRENT_PLATFORM);
    cb();
}

void ORVCore::SetWebviewDebugEnable(bool enable) {
    Impl().GetWebAdapter().SetWebviewDebugEnable(enable);
}

void ORVCore::AddScreenStateCallback(Callback<ORVScreenState> cb) {
    Impl().screenStateCallback = std::move(cb);
}
