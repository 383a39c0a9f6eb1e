#include "game/platform/sdk/orv_util.h"

#include "engine/base/json.h"
#include "game/platform/sdk/orv_engine_plugin.h"
#include "game/platform/sdk/orv_string_res.h"

Text ORVUtil::ORVEngineSdkVersion() {
    return ORVEnginePlugin::Version;
}

void ORVUtil::SetCountryCode(const Text& countryCode) {
    ORVLog::Warn(ORVStringRes::NOT_SUPPORTED_METHOD_CURRENT_PLATFORM);
}

void ORVUtil::SetTermsOfService(const List<ORVTermsOfService>& termValues, TermsCallback cb) {
    const auto answerText = [](const ORVTermsOfService& terms) { return Text(terms.answer ? "Y" : "N"); };
    Call(32, cb, termValues.Map(&ORVTermsOfService::category), termValues.Map(answerText),
         termValues.Map(&ORVTermsOfService::firstDate), termValues.Map(&ORVTermsOfService::modDate));
}

ValueMap ORVUtil::GetBundleLaunchedFromPush() {
    const std::optional<Value> bundle = Json::Parse(Get<Text>(25));
    return bundle && bundle->GetKind() == Value::Kind::Map ? bundle->AsMap() : ValueMap();
}
