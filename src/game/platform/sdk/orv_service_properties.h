// What the platform says about the game when the native half starts: whether it is open, its addresses, and the
// settings of the social logins.
#pragma once

#include "engine/base/value.h"
#include "game/platform/bridge/function_keys.h"
#include "game/platform/bridge/orv_native_bridge.h"
#include "game/platform/sdk/orv_core_kinds.h"
#include "game/platform/sdk/orv_result.h"

class ORVServiceProperties {
public:
    ORV_CALLBACK(ORVLoadServicePropertiesCB, ORVResult);

    // The native half numbers its servers from 0 to 14.
    enum class ORVServerName {};

    struct ORVWebName {
        static constexpr const char* ORV_WEBNAME_PRIVACY_URL = "privacyUrl";
        static constexpr const char* ORV_WEBNAME_TERMS_URL = "termsUrl";
        static constexpr const char* ORV_WEBNAME_SMART_TERMS_URL = "smartTermsUrl";
        static constexpr const char* ORV_WEBNAME_PERSONAL_INFO_COLLECTION_URL = "personalInfoCollectionUrl";
        static constexpr const char* ORV_WEBNAME_PERSONAL_INFO_CONSIGNMENT = "personalInfoConsignmentUrl";
        static constexpr const char* ORV_WEBNAME_PELLORA_PERSONALINFO_PROVIDING = "pelloraPersonalInfoProvidingUrl";
        static constexpr const char* ORV_WEBNAME_PERSONAL_INFO_SUPPORTS_URL = "personalInfoSupportsUrl";
        static constexpr const char* ORV_WEBNAME_DOWNLOAD_URL = "downloadUrl";
        static constexpr const char* ORV_WEBNAME_SMS_CERT_HELP_URL = "smsCertHelpUrl";
        static constexpr const char* ORV_WEBNAME_FAQ_URL = "faqUrl";
        static constexpr const char* ORV_WEBNAME_PUNISH_INFO_URL = "punishInfoUrl";
        static constexpr const char* ORV_WEBNAME_MINI_BANNER_URL = "miniBannerUrl";
        static constexpr const char* ORV_CUSTOMER_CENTER_URL = "customerCenterUrl";
        static constexpr const char* ORV_WEBNAME_WEB_CS_URL = "webCSUrl";
        static constexpr const char* ORV_WEBNAME_GAME_REDIRECTION = "gameRedirectionUrl";
        static constexpr const char* ORV_WEBNAME_WEBUIBASE = "webUiBase";
        static constexpr const char* ORV_WEBNAME_MAINTENANCE_INFO_URL = "maintenanceInfoUrl";
        static constexpr const char* ORV_WEBNAME_BRENN_EVENT_URL = "brennEventPageUrl";
    };

    void LoadServiceProperties(ORVLoadServicePropertiesCB cb) const {
        OrvNativeBridge::CoreCall(OrvCoreCallKey::LoadServiceProperties, cb);
    }
    ORVLaunchingState GetLaunchingState() const { return ORVLaunchingState{Get<int>(Key::LaunchingState)}; }
    Text GetWebURL(const Text& webName) const { return Get<Text>(Key::WebUrl, webName); }
    Text GetServerAddress(ORVServerName serverName) const { return Get<Text>(Key::ServerAddress, serverName); }
    int GetMaxRankingSize() const { return Get<int>(Key::MaxRankingSize); }
    bool HasORVServiceProperties() const { return Get<bool>(Key::HasServiceProperties); }
    // Not offered: gives the text that says so.
    Text GetServiceProperties(const Text& key) const;
    // Its "idpInfo", if it has one, is that object's raw text in Base64. Throws BridgeError when it is no JSON object.
    ValueMap GetLaunchingInfo() const;

private:
    using Key = OrvCoreGetKey;
    template <class T>
    static constexpr OrvNativeBridge::Getter<T> Get = OrvNativeBridge::CoreGet<T>;
};

// Keeps the launching info, which is loaded at most once a run.
class ORVLaunchingInfo {
public:
    static constexpr const char* KEY_IDP_INFO = "idpInfo";
    static constexpr const char* KEY_MEMO = "memo";
    static constexpr const char* KEY_FACEBOOK_PERMISSION = "facebook_permission";

    static ORVLaunchingInfo& Instance();
    static bool JsonDataContainsKey(const Value& json, const std::string& key) { return json.AsMap().Contains(key); }

    bool HasLaunchingInfo() const { return !launchingInfo.IsNull(); }
    // Calls back at once when it is loaded. Only the latest caller is answered, with a failure too.
    void LoadLaunchingInfo(Callback<ORVResult> callback);
    void OnServicePropertiesLoad(ORVResult result);
    // Null when the platform names none.
    List<Text> GetFacebookPermission() const;

private:
    ValueMap launchingInfo;
    Callback<ORVResult> loadLaunchingInfocallback;
};
