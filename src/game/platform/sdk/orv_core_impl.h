// OrvCoreImpl: starts the SDK, and runs the logins and mappings whose credential a social adapter has to fetch first.
#pragma once

#include <memory>

#include "game/platform/sdk/native_orv_core.h"
#include "game/platform/sdk/social_adapters.h"

class OrvCoreImpl {
public:
    // The error text of a social login that was cancelled or not authorised.
    static constexpr const char* FB_ERROR_USER_CANCELLED = "403";

    static OrvCoreImpl& Instance();
    // Logged out, with new adapters and no screen state, as before the SDK's start.
    static void Reset() { Instance() = OrvCoreImpl(); }
    static bool Is64Bit();

    NativeOrvCore core;
    std::unique_ptr<GPGSInterface> gpgsImplementation = std::make_unique<GPGSImplementation>();
    std::unique_ptr<FacebookInterface> facebookImplementation = std::make_unique<FacebookImplementation>();
    std::unique_ptr<WebAdapterInterface> webAdapterImplementation = std::make_unique<WebAdapterImplementation>();
    Callback<ORVScreenState> screenStateCallback;

    // The first takes zone and log level from the native configuration; the other two write them there.
    bool Init(int gameNo, const Text& gameId, const Text& gameVersion);
    bool Init(const ORVEnginePluginSetting& setting);
    bool Init(const Text& launchingZone);

    bool HasGPGSAdapter() const { return gpgsImplementation->HasAdapter(); }
    bool HasFacebookAdapter() const { return facebookImplementation->HasAdapter(); }
    bool HasWebAdapter() const { return webAdapterImplementation->HasWebAdapter(); }
    WebAdapterInterface& GetWebAdapter() const { return *webAdapterImplementation; }

    void TestLogin(const Text& uuid, ORVCore::ResultDelegate callback) {
        NativeOrvCore::AnswerUnofferedLogin(callback);
    }
    void LoginWithAccessToken(const Text& loginType, const OrvDictionary& datas, ORVCore::ResultDelegate callback);
    void LoginWithFacebookAccessToken(ORVCore::ORVLoginCB callback);
    void LoginWithGPGSAuthCode(ORVCore::ORVLoginCB callback);
    void AccountMapping(const Text& mappingType, bool overwrite, const OrvDictionary& datas,
                        ORVCore::ORVReMappingAndMemberNoCB callback);
    void MappingToAccountWithFacebookAccessToken(bool overwrite, ORVCore::ORVReMappingAndMemberNoCB callback);
    void MappingToAccountWithGPGSAuthCode(bool overwrite, ORVCore::ORVReMappingAndMemberNoCB callback);
    // Logs out the adapter that the member came in with.
    void IDPLogout();

    // A close without an opening before it is dropped.
    void OnScreenStateCallback(ORVScreenState state);

private:
    OrvCoreImpl();

    void SetLoginExtraType(const Text& type);

    ORVScreenState screenState = ORVScreenState::ORV_WEBVIEW_NONE;
};
