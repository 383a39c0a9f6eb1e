#include "game/platform/sdk/orv_core_impl.h"

#include <cstdlib>

#include "engine/base/strings.h"
#include "engine/base/time.h"
#include "game/platform/sdk/orv_result_code.h"
#include "game/platform/sdk/orv_string_res.h"
#include "game/platform/sdk/orv_utility.h"

namespace {

using Code = ORVResult::ORVResultCode;
// Gets a failure, or a success and the data of the token login.
using CredentialReceiver = Callback<ORVResult, OrvDictionary>;

// How long the network's own screen is given to close before the native half shows one.
constexpr float kFacebookSettleSeconds = 2.3f;
constexpr float kGoogleSettleSeconds = 1;

bool Require(bool holds, const char* error) {
    if (!holds) ORVLog::Error(error);
    return holds;
}

bool CheckEnginePluginObject(const ORVEnginePluginSetting* setting = nullptr) {
    if (!Require(ORVEnginePluginController::HasInstance(), ORVStringRes::ERROR_NOT_EXIST_SDK_HOST_OBJECT)) return false;
    if (setting)
        ORVEnginePluginController::Instance->Init(*setting);
    else
        ORVEnginePluginController::Instance->Init();
    ORVLog::ComponentName = "ORVEngineSDK";
    return true;
}

bool CheckSettings() {
    return Require(ORVEnginePlugin::GameNo != 0, ORVStringRes::ERROR_NOT_SETTING_GAME_NO) &&
           Require(!ORVEnginePlugin::GameId.empty(), ORVStringRes::ERROR_NOT_SETTING_GAME_ID) &&
           Require(!ORVEnginePlugin::GameVersion.empty(), ORVStringRes::ERROR_NOT_SETTING_GAME_VERSION);
}

bool InitNativeHalf() {
    if (!NativeOrvCore::Init(ORVEnginePlugin::GameNo, ORVEnginePlugin::GameId, ORVEnginePlugin::GameVersion))
        return false;
    NativeOrvCore::WriteInitLog();
    return true;
}

ORVResult LoginFailure(int code, Text message) {
    return {ORVResult::ORVResultDomain::ORV_RESULT_DOMAIN_LOGINSERVICE, code, std::move(message)};
}

// What an adapter answered. It is shared, since the answer may outlive the routine that waits for it.
struct AdapterAnswer {
    bool done = false;
    Text error;
    Text credential;
};

void LogInToFacebook(Ref<AdapterAnswer> answer) {
    OrvCoreImpl::Instance().facebookImplementation->FBLogin(Unowned([answer](bool cancelled, const Text& error) {
        if (!cancelled && !error.empty()) {
            ORVLog::Warn("Facebook login failed. error is " + error);
            answer->error = error;
        } else if (!cancelled) {
            answer->credential = OrvCoreImpl::Instance().facebookImplementation->FBAccessToken();
        }
        if (answer->error.empty() && answer->credential.empty()) answer->error = OrvCoreImpl::FB_ERROR_USER_CANCELLED;
        answer->done = true;
    }));
}

Routine GetFacebookAccessToken(CredentialReceiver receiver) {
    const auto answer = MakeRef<AdapterAnswer>();
    OrvCoreImpl::Instance().facebookImplementation->FBInit(Unowned([answer] { LogInToFacebook(answer); }));
    co_await WaitUntil{[&] { return answer->done; }};
    for (float waited = Time::Delta(); waited <= kFacebookSettleSeconds; waited += Time::Delta()) co_await NextFrame{};

    if (answer->error.empty())
        receiver({}, {{ORVCore::LoginParams::AccessToken, answer->credential}});
    else if (answer->error == OrvCoreImpl::FB_ERROR_USER_CANCELLED)
        receiver(LoginFailure(Code::ORV_RESULT_CODE_USER_CANCELED, "User cancelled login or did not fully authorize."),
                 {});
    else
        receiver(LoginFailure(Code::ORV_RESULT_CODE_INVALID_PARAMETER, answer->error), {});
}

Routine GetGPGSAuthCode(CredentialReceiver receiver) {
    const auto answer = MakeRef<AdapterAnswer>();
    OrvCoreImpl::Instance().gpgsImplementation->GetGoogleServerAuthCode(
        Unowned([answer](const Text& code) { *answer = {.done = true, .credential = code}; }));
    co_await WaitUntil{[&] { return answer->done; }};
    if (answer->credential.empty()) {
        receiver(LoginFailure(Code::ORV_RESULT_CODE_GPGS_AUTHCODE_EMPTY, ORVStringRes::GPGS_GETAUTHCODE_NEED_LOGOUT),
                 {});
        co_return;
    }
    co_await WaitSeconds{kGoogleSettleSeconds};
    receiver({}, {{ORVCore::LoginParams::Code, answer->credential}});
}

void RunOnHost(Routine routine) {
    ORVEnginePluginController::Instance->StartRoutine(std::move(routine));
}

// The permissions to ask for come with the launching info.
void FetchFacebookToken(CredentialReceiver receiver) {
    if (ORVLaunchingInfo::Instance().HasLaunchingInfo()) return RunOnHost(GetFacebookAccessToken(receiver));
    ORVLaunchingInfo::Instance().LoadLaunchingInfo(Unowned([receiver](const ORVResult& result) {
        if (!result.IsSuccess()) return receiver(result, {});
        FacebookImplementation::Permissions = ORVLaunchingInfo::Instance().GetFacebookPermission();
        RunOnHost(GetFacebookAccessToken(receiver));
    }));
}

// A refused credential logs the adapter out, so that the next try fetches a fresh one.
CredentialReceiver ThenLogIn(const char* loginType, ORVCore::ORVLoginCB callback, Callback<> logOutAdapter) {
    return Unowned([=](const ORVResult& fetched, const OrvDictionary& datas) {
        if (!fetched.IsSuccess()) return callback(fetched, false);
        const auto answered = [=](const ORVResult& result) {
            if (callback && result.code == Code::ORV_RESULT_CODE_LOGIN_FAIL) logOutAdapter();
            callback(result, result.IsSuccess());
        };
        OrvCoreImpl::Instance().LoginWithAccessToken(loginType, datas, Unowned(answered));
    });
}

CredentialReceiver ThenMap(const char* mappingType, bool overwrite, ORVCore::ORVReMappingAndMemberNoCB callback) {
    return Unowned([=](const ORVResult& fetched, const OrvDictionary& datas) {
        if (!fetched.IsSuccess()) return callback(fetched, 0);
        OrvCoreImpl::Instance().AccountMapping(mappingType, overwrite, datas, callback);
    });
}

}  // namespace

OrvCoreImpl::OrvCoreImpl() {
    if (HasGPGSAdapter()) gpgsImplementation->InitializeGPGS();
}

OrvCoreImpl& OrvCoreImpl::Instance() {
    static OrvCoreImpl instance;
    return instance;
}

bool OrvCoreImpl::Is64Bit() {
    const char* architecture = std::getenv("PROCESSOR_ARCHITECTURE");
    return architecture && !std::string_view(architecture).starts_with("x86");
}

bool OrvCoreImpl::Init(int gameNo, const Text& gameId, const Text& gameVersion) {
    if (!CheckEnginePluginObject()) return false;
    ORVEnginePlugin::GameNo = gameNo;
    ORVEnginePlugin::GameId = gameId;
    ORVEnginePlugin::GameVersion = gameVersion;
    if (!CheckSettings()) return false;
    ORVLog::LogLevel = ORVUtility::ConvertORVLogLevelTypeToLogLevelType(ORVConfiguration::LogLevel());
    return InitNativeHalf();
}

bool OrvCoreImpl::Init(const ORVEnginePluginSetting& setting) {
    if (!CheckEnginePluginObject(&setting) || !CheckSettings()) return false;
    ORVConfiguration::SetLaunchingZone(setting.launchingZone);
    ORVConfiguration::SetLogLevel(setting.logLevel);
    ORVLog::LogLevel = ORVUtility::ConvertORVLogLevelTypeToLogLevelType(setting.logLevel);
    return InitNativeHalf();
}

bool OrvCoreImpl::Init(const Text& launchingZone) {
    if (!CheckEnginePluginObject() || !CheckSettings()) return false;
    ORVConfiguration::SetLaunchingZone(launchingZone.empty()
                                           ? ORVEnginePlugin::LaunchingZone
                                           : ORVConfiguration::ConvertEngineLaunchingZone(launchingZone));
    ORVLog::LogLevel = ORVEnginePlugin::LogLevel;
    ORVConfiguration::SetLogLevel(ORVUtility::ConvertLogLevelTypeToORVLogLevelType(ORVLog::LogLevel));
    return InitNativeHalf();
}

void OrvCoreImpl::LoginWithAccessToken(const Text& loginType, const OrvDictionary& datas,
                                       ORVCore::ResultDelegate callback) {
    SetLoginExtraType(loginType);
    OrvNativeBridge::CoreCall(OrvCoreCallKey::LoginWithAccessToken, callback, loginType, datas);
}

void OrvCoreImpl::LoginWithFacebookAccessToken(ORVCore::ORVLoginCB callback) {
    FetchFacebookToken(
        ThenLogIn(ORVCore::AuthTypes::Facebook, callback, [] { Instance().facebookImplementation->FBLogout(); }));
}

void OrvCoreImpl::LoginWithGPGSAuthCode(ORVCore::ORVLoginCB callback) {
    RunOnHost(GetGPGSAuthCode(
        ThenLogIn(ORVCore::AuthTypes::Google, callback, [] { Instance().gpgsImplementation->GoogleLogout(); })));
}

void OrvCoreImpl::AccountMapping(const Text& mappingType, bool overwrite, const OrvDictionary& datas,
                                 ORVCore::ORVReMappingAndMemberNoCB callback) {
    SetLoginExtraType(mappingType);
    OrvNativeBridge::CoreCall(OrvCoreCallKey::AccountMappingWithToken, callback, mappingType, overwrite, datas);
}

void OrvCoreImpl::MappingToAccountWithFacebookAccessToken(bool overwrite, ORVCore::ORVReMappingAndMemberNoCB callback) {
    FetchFacebookToken(ThenMap(ORVCore::AuthTypes::Facebook, overwrite, callback));
}

void OrvCoreImpl::MappingToAccountWithGPGSAuthCode(bool overwrite, ORVCore::ORVReMappingAndMemberNoCB callback) {
    RunOnHost(GetGPGSAuthCode(ThenMap(ORVCore::AuthTypes::Google, overwrite, callback)));
}

void OrvCoreImpl::IDPLogout() {
    if (core.LoginExtraType == ORVLoginType::FACEBOOK && HasFacebookAdapter()) {
        ORVLog::Debug("FacebookLogout", "OrvCoreImpl", "LogoutAdapter");
        facebookImplementation->FBLogout();
    } else if (core.LoginExtraType == ORVLoginType::GOOGLE && HasGPGSAdapter()) {
        ORVLog::Debug("GPGSLogout", "OrvCoreImpl", "LogoutAdapter");
        gpgsImplementation->GoogleLogout();
    }
}

void OrvCoreImpl::OnScreenStateCallback(ORVScreenState state) {
    if (!screenStateCallback) return;
    if (state == ORVScreenState::ORV_WEBVIEW_CLOSE && screenState != ORVScreenState::ORV_WEBVIEW_OPEN) return;
    screenState = state;
    screenStateCallback(state);
}

void OrvCoreImpl::SetLoginExtraType(const Text& type) {
    if (Strings::EqualsIgnoringCase(type, ORVCore::AuthTypes::Facebook)) core.LoginExtraType = ORVLoginType::FACEBOOK;
    if (Strings::EqualsIgnoringCase(type, ORVCore::AuthTypes::Google)) core.LoginExtraType = ORVLoginType::GOOGLE;
}
