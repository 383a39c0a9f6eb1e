// The SDK's optional login and payment add-ons. A base class is the add-on when it is absent: it logs that and never
// calls back. Only the Facebook one is present in this game.
#pragma once

#include "game/platform/sdk/orv_core.h"
#include "game/platform/sdk/orv_log.h"
#include "game/platform/sdk/orv_string_res.h"

struct AdapterInterface {
    virtual ~AdapterInterface() = default;
    virtual bool HasAdapter() const { return false; }
};

class FacebookInterface : public AdapterInterface {
public:
    bool HasFacebookAdapter() const { return HasAdapter(); }
    // A credential: never log it.
    virtual Text FBAccessToken() const { return nullptr; }
    virtual void FBInit(Callback<> onInitCompleted) { Missing(); }
    // Answers with (cancelled, error).
    virtual void FBLogin(Callback<bool, Text> callback) { Missing(); }
    virtual void FBLogout() {}
    // Answers with (error, raw result).
    virtual void FBCanvasPay(const Text& productUrl, const Text& requestId, Callback<Text, Text> action) { Missing(); }

private:
    static void Missing() { ORVLog::Error(ORVStringRes::NEED_FACEBOOK_ADAPTER); }
};

class FacebookImplementation : public FacebookInterface {
public:
    // What a login asks for. While it is null, the first login fills in the usual ones.
    static inline List<Text> Permissions;

    bool HasAdapter() const override { return true; }
    Text FBAccessToken() const override;
    void FBInit(Callback<> onInitCompleted) override;
    void FBLogin(Callback<bool, Text> callback) override;
    void FBLogout() override;
    void FBCanvasPay(const Text& productUrl, const Text& requestId, Callback<Text, Text> action) override;
};

class GPGSInterface : public AdapterInterface {
public:
    virtual void InitializeGPGS() { Missing(); }
    virtual void GetGoogleServerAuthCode(Callback<Text> callback) { Missing(); }
    virtual void GoogleLogout() { Missing(); }

private:
    static void Missing() { ORVLog::Error(ORVStringRes::NEED_GPGS_ADAPTER); }
};

class GPGSImplementation : public GPGSInterface {};

class WebAdapterInterface {
public:
    virtual ~WebAdapterInterface() = default;

    virtual bool HasWebAdapter() const { return Missing(false); }
    virtual void Initialize() { Missing(); }
    virtual bool IsOpenWebview() const { return Missing(false); }
    virtual void OpenWebview(const Text& url, bool isTitleBar, ORVCore::VoidDelegate callback) { Missing(); }
    virtual void OpenLoginWebview(const Text& loginType, ORVCore::ResultDelegate callback) { Missing(); }
    virtual ExplorerState GetExplorerState() const { return Missing(ExplorerState::NOT_SUPPORTED); }
    virtual void OpenPaymentBrowser(const Text& url, Callback<ExplorerState> closeCallback) { Missing(); }
    virtual void OpenPaymentWebview(const OrvDictionary& countryCode, ORVCore::DataDelegate<OrvDictionary> callback) {
        Missing();
    }
    virtual void SetWebviewDebugEnable(bool enable) { Missing(); }

private:
    static void Missing() { ORVLog::Error(ORVStringRes::NEED_PELLORA_MIX_SDK); }
    template <class T>
    static T Missing(T answer) {
        Missing();
        return answer;
    }
};

class WebAdapterImplementation : public WebAdapterInterface {};
