#include "game/platform/sdk/orv_service_properties.h"

#include "engine/base/json.h"
#include "game/platform/sdk/orv_core.h"
#include "game/platform/sdk/orv_result_code.h"
#include "game/platform/sdk/orv_string_res.h"
#include "game/platform/sdk/orv_utility.h"

namespace {

Value ParseJson(std::string_view text) {
    std::optional<Value> json = Json::Parse(text);
    if (!json) throw BridgeError("a JSON text is malformed");
    return std::move(*json);
}

}  // namespace

Text ORVServiceProperties::GetServiceProperties(const Text& key) const {
    ORVLog::Warn(ORVStringRes::NOT_SUPPORTED_METHOD_CURRENT_PLATFORM);
    return ORVStringRes::NOT_SUPPORTED_METHOD_CURRENT_PLATFORM;
}

ValueMap ORVServiceProperties::GetLaunchingInfo() const {
    const Text text = Get<Text>(Key::LaunchingInfo);
    const Value json = ParseJson(text);
    if (json.GetKind() != Value::Kind::Map) throw BridgeError("the launching info is no object");
    ValueMap info = json.AsMap();
    Value* idpInfo = info.Find(ORVLaunchingInfo::KEY_IDP_INFO);
    if (!idpInfo || idpInfo->GetKind() != Value::Kind::Map) return info;
    try {
        *idpInfo = ORVUtility::EncodeToBase64(ORVUtility::RetrieveJsonString(text, ORVLaunchingInfo::KEY_IDP_INFO));
    } catch (const std::invalid_argument&) {
        // Its name was written with escapes, which the raw text does not match.
        throw BridgeError("the launching info's idpInfo cannot be cut out");
    }
    return info;
}

ORVLaunchingInfo& ORVLaunchingInfo::Instance() {
    static ORVLaunchingInfo instance;
    return instance;
}

void ORVLaunchingInfo::LoadLaunchingInfo(Callback<ORVResult> callback) {
    if (HasLaunchingInfo()) return callback({});
    loadLaunchingInfocallback = std::move(callback);
    ORVServiceProperties().LoadServiceProperties(
        [](const ORVResult& result) { Instance().OnServicePropertiesLoad(result); });
}

void ORVLaunchingInfo::OnServicePropertiesLoad(ORVResult result) {
    try {
        if (result.IsSuccess()) launchingInfo = ORVServiceProperties().GetLaunchingInfo();
    } catch (const BridgeError& error) {
        result = {ORVResult::ORVResultDomain::ORV_RESULT_DOMAIN_LAUNCHINGSERVICE,
                  ORVResult::ORVResultCode::ORV_RESULT_CODE_INVALID_LAUNCHING_INFO, error.what()};
    }
    if (!result.IsSuccess())
        ORVLog::Debug(
            fmt::format("Failed to load service properties. code:{}, message:{}", result.code, result.message.c_str()));
    loadLaunchingInfocallback(result);
}

List<Text> ORVLaunchingInfo::GetFacebookPermission() const {
    const Text idpInfo = launchingInfo.At(KEY_IDP_INFO).AsText();
    if (idpInfo.IsNull()) return nullptr;
    const std::string advice = ORVStringRes::LOG_LAUNCHING_ERROR_FACEBOOK_PERMISSIONS;
    try {
        const Value facebook =
            ParseJson(ORVUtility::DecodeFromBase64(idpInfo)).AsMap().At(ORVCore::AuthTypes::Facebook);
        if (!JsonDataContainsKey(facebook, KEY_MEMO)) return nullptr;
        const Value memo = ParseJson(facebook.AsMap().At(KEY_MEMO).AsText());
        if (JsonDataContainsKey(memo, KEY_FACEBOOK_PERMISSION)) {
            const Value permissions = memo.AsMap().At(KEY_FACEBOOK_PERMISSION);
            ORVLog::Debug("Facebook Permissions:" + Json::Write(permissions));
            return permissions.AsList().Map(&Value::AsText);
        }
        ORVLog::Warn(advice + "\n Key not found:" + KEY_FACEBOOK_PERMISSION);
    } catch (const BridgeError& error) {
        ORVLog::Warn(advice + "\n exception.Message:" + error.what());
    }
    return nullptr;
}
