// ORVUtil: the device, permissions, push messages, terms of service and re-authentication. ORVWebClient: links that
// the native half handles itself. Each operation is one request; the number is its function key.
#pragma once

#include "game/platform/sdk/orv_core.h"

NAMED_ENUM(ORVAgeRequirement, ORV_KID_NOT_PERMITTED_BY_PARENTS = 0, ORV_KID_PERMITTED_BY_PARENTS = 1, ORV_ADULT = 2,
           ORV_ALREADY_AUTHENTICATED_AS_ADULT = 3)
NAMED_ENUM(ORVVavaResult, ORV_VAVA_AGREE = 0, ORV_VAVA_CANCELED = 1, ORV_VAVA_ALREADY_AGREED = 2)

enum class ORVBrennAuthType { ORV_BRENN_REAUTH_TYPE, ORV_BRENN_REAUTH_PAYMENT_TYPE, ORV_BRENN_GOSTOP_REAUTH_TYPE };

enum class ORVTermsViewStyle {
    TERMS_THIRDPARTY_PUSH,
    TERMS_PUSH,
    TERMS_THIRDPARTY,
    TERMS_ONLY,
    PUSH_ONLY,
    TERMS_PELLORA_THIRDPARTY_PUSH,
    TERMS_PELLORA_PUSH,
    TERMS_PELLORA_THIRDPARTY,
    TERMS_PELLORA,
};

struct ORVTermsOfServiceCategory {
    static constexpr const char* CATEGORY_AGREED_APPLICATION_TERMS = "agreedApplicationTerms";
    static constexpr const char* CATEGORY_AGREED_PRIVACY_COLLECTION = "agreedPrivacyCollection";
    static constexpr const char* CATEGORY_AGREED_PROVIDE_TILVO_WITH_PRIVACY = "agreedProvideTilvoWithPrivacy";
    static constexpr const char* CATEGORY_AGREED_PROVIDE_PELLORA_WITH_PRIVACY = "agreedProvidePelloraWithPrivacy";
};

// One category of the terms, and the player's answer to it.
struct ORVTermsOfService {
    Text category = "";
    bool answer = false;
    Text firstDate = "";
    Text modDate = "";
    FIELDS(category, answer, firstDate, modDate)
};

struct ORVAddressBookPersonalInfo {
    Text _name;
    Text _phoneNo;
    FIELDS(_name, _phoneNo)

    const Text& GetName() const { return _name; }
    const Text& GetPhoneNo() const { return _phoneNo; }
};

class ORVUtil {
public:
    ORV_CALLBACK(ORVAddressBookInfosCB, List<ORVAddressBookPersonalInfo>, ORVResult);
    ORV_CALLBACK(ORVAlertViewWithAgeRequirementCB, ORVAgeRequirement);
    ORV_CALLBACK(ORVVavaWebViewCB, ORVVavaResult);
    ORV_CALLBACK(ORVAlertViewWithBrennTermsCB, bool /* isAgree */);
    using AuthValidCallback = Callback<ORVResult, Text, bool>;
    using AgreementCallback = Callback<bool>;
    using TermsCallback = Callback<ORVResult, List<ORVTermsOfService>>;
    using ResultDelegate = ORVCore::ResultDelegate;

    static Text ORVEngineSdkVersion();
    static Text ORVNativeSdkVersion() { return Get<Text>(0); }
    static Text GetUniqueDeviceID() { return Get<Text>(1); }
    static Text GetSystemLanguageCode() { return Get<Text>(2); }
    static Text GetCountryCode() { return Get<Text>(3); }
    static Text GetCarrierName() { return Get<Text>(4); }
    static Text GetCarrierCode() { return Get<Text>(5); }
    static Text GetUsimCountryCode() { return Get<Text>(11); }
    static Text GetDeviceCountryCode() { return Get<Text>(12); }
    // Not offered: only warns.
    static void SetCountryCode(const Text& countryCode);

    static bool CheckPermissions(const List<Text>& permissions) { return Get<bool>(21, permissions); }
    static bool ShouldShowRequestPermissionRationale(const Text& permission) { return Get<bool>(24, permission); }
    static void RequestPermissions(const List<Text>& permissions, ResultDelegate cb) { Call(29, cb, permissions); }
    static void ShowApplicationSettings(ResultDelegate cb) { Call(34, cb); }

    static void GetAddressBookInfos(int startIndex, int count, ORVAddressBookInfosCB cb) {
        Call(5, cb, startIndex, count);
    }
    static void GetMyPhoneNumber(ORVCore::DataDelegate<Text> cb) { Call(12, cb); }
    static void RegisterMyPhoneNumber(ResultDelegate cb) { Call(13, cb); }
    static void ShowDevicePossessionWebView(ResultDelegate cb) { Call(14, cb); }
    static void SendSMSToPhoneNumber(const Text& phoneNumber, const Text& inviteMessage) {
        Call(15, nullptr, phoneNumber, inviteMessage);
    }
    static void GetAddressBookInfosCount(ORVCore::DataDelegate<int> cb) { Call(16, cb); }
    static void GetRegisteredPhoneNumberByMemberNo(int64_t memberNo, ORVCore::DataDelegate<Text> cb) {
        Call(17, cb, memberNo);
    }

    static Text GetPelloraUserAuthValidUrl() { return Get<Text>(6); }
    static Text GetBrennUserAuthValidUrl(ORVBrennAuthType reauthType) {
        return Get<Text>(7, std::to_string(static_cast<int>(reauthType)));
    }
    static Text GetBrennUserAuthValidUrl(const Text& reauthType) { return Get<Text>(10, reauthType); }
    static void CheckBrennUserAuthValid(AuthValidCallback cb) { Call(7, cb); }
    static void RequestBrennUserAuthValidToken(const OrvDictionary& parameters, ORVCore::DataDelegate<> cb) {
        Call(36, cb, parameters);
    }
    static void RequestBrennUserAuthValidToken(const Text& reauthType, const OrvDictionary& parameters,
                                               ORVCore::DataDelegate<> cb) {
        Call(37, cb, reauthType, parameters);
    }

    static void AlertViewWithAgeRequirement(ORVAlertViewWithAgeRequirementCB cb) { Call(2, cb); }
    static void VavaWebView(ORVVavaWebViewCB cb) { Call(3, cb); }
    static void AlertViewWithBrennTerms(ORVAlertViewWithBrennTermsCB cb) { Call(4, cb); }
    static void ShowTermsView(bool showAdPush, AgreementCallback cb) { Call(30, cb, showAdPush); }
    static void ShowTermsView(ORVTermsViewStyle style, AgreementCallback cb) { Call(35, cb, style); }
    static void ShowAdPushAgreementView(AgreementCallback cb) { Call(31, cb); }
    static bool IsOpenedTermsWebview() { return Get<bool>(23); }
    static void SetTermsOfService(const List<ORVTermsOfService>& termValues, TermsCallback cb);
    static void GetTermsOfService(TermsCallback cb) { Call(33, cb); }
    static void CheckUnderGDPRPolicy(ORVCore::DataDelegate<bool> cb) { Call(38, cb); }
    static void ShowGDPRWebView(ResultDelegate cb) { Call(39, cb); }

    static bool IsLaunchedFromPush() { return Get<bool>(9); }
    // Null unless the native half gives a JSON object.
    static ValueMap GetBundleLaunchedFromPush();

    static void ReportGameLogData(const Text& logType, const OrvDictionary& data) { Call(10, nullptr, logType, data); }
    static void ReportLog(const Text& logLevel, const Text& message) { Call(11, nullptr, logLevel, message); }

private:
    static constexpr OrvNativeBridge::Call Call = OrvNativeBridge::UtilCall;
    template <class T>
    static constexpr OrvNativeBridge::Getter<T> Get = OrvNativeBridge::UtilGet<T>;
};

class ORVWebClient {
public:
    ORV_CALLBACK(ORVWebClientCB, Text /* script for the page to run */, ORVResult);

    static bool IsSupportedURI(const Text& url) { return OrvNativeBridge::UtilGet<bool>(20, url); }
    static void Process(const Text& url, ORVWebClientCB callback) { OrvNativeBridge::UtilCall(20, callback, url); }
};
