#include "game/platform/sdk/native_orv_core.h"

#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "game/platform/sdk/orv_core_impl.h"
#include "game/platform/sdk/orv_string_res.h"
#include "game/platform/sdk/orv_util.h"

namespace {

using Markets = ORVConfiguration::Markets;
using Stores = ORVConfiguration::AndroidStores;
using Provider = ORVOAuthProviderType;

struct MarketRow {
    ORVAndroidMarkets market;
    const char* code;
    const char* store;
};

constexpr MarketRow kMarkets[] = {
    {ORVAndroidMarkets::GOOGLE, Markets::GOOGLE, Stores::GOOGLE},
    {ORVAndroidMarkets::TSTORE, Markets::TSTORE, Stores::TSTORE},
    {ORVAndroidMarkets::_360, Markets::_360, Stores::_360},
    {ORVAndroidMarkets::BAIDU, Markets::BAIDU, Stores::BAIDU},
    {ORVAndroidMarkets::XIAOMI, Markets::XIAOMI, Stores::XIAOMI},
    {ORVAndroidMarkets::UC, Markets::UC, Stores::UC},
    {ORVAndroidMarkets::BILIBILI, Markets::BILIBILI, Stores::BILIBILI},
    {ORVAndroidMarkets::FLYME, Markets::FLYME, Stores::FLYME},
    {ORVAndroidMarkets::_37, Markets::_37, Stores::_37},
    {ORVAndroidMarkets::RAKUTEN, Markets::RAKUTEN, Stores::RAKUTEN},
    {ORVAndroidMarkets::HUAWEI, Markets::HUAWEI, Stores::HUAWEI},
    {ORVAndroidMarkets::OPPO, Markets::OPPO, Stores::OPPO},
    {ORVAndroidMarkets::WANDOU, Markets::WANDOU, Stores::WANDOU},
    {ORVAndroidMarkets::ANZHI, Markets::ANZHI, Stores::ANZHI},
    {ORVAndroidMarkets::OTAKU, Markets::OTAKU, Stores::OTAKU},
    {ORVAndroidMarkets::OTAKUCHANNEL, Markets::OTAKUCHANNEL, Stores::OTAKUCHANNEL},
    {ORVAndroidMarkets::XINDONG, Markets::XINDONG, Stores::XINDONG},
    {ORVAndroidMarkets::VIVO, Markets::VIVO, Stores::VIVO},
    {ORVAndroidMarkets::AMAZON, Markets::AMAZON, Stores::AMAZON},
    {ORVAndroidMarkets::ACFUN, Markets::ACFUN, Stores::ACFUN},
};

const OrderedMap<std::string, Provider> kProvidersByName{
    {ORVCore::AuthTypes::Facebook, Provider::FACEBOOK}, {ORVCore::AuthTypes::Google, Provider::GOOGLE},
    {ORVCore::AuthTypes::Naver, Provider::NAVER},       {ORVCore::AuthTypes::Pellora, Provider::PELLORA},
    {ORVCore::AuthTypes::Line2, Provider::LINE2},
};

}  // namespace

bool NativeOrvCore::Init(int gameNo, const Text& gameId, const Text& gameVersion) {
    SetAndroidMarketAndStore(ORVEnginePlugin::AndroidMarket);
    return OrvNativeBridge::CoreGet<bool>(OrvCoreGetKey::Init, gameNo, gameId, gameVersion,
                                          ORVEnginePlugin::ObjectName);
}

void NativeOrvCore::SetAndroidMarketAndStore(ORVAndroidMarkets market) {
    const MarketRow* row = std::ranges::find(kMarkets, market, &MarketRow::market);
    if (row == std::end(kMarkets)) return;
    ORVConfiguration::SetMarketCode(row->code);
    ORVConfiguration::SetStoreId(row->store);
}

void NativeOrvCore::WriteInitLog() {
    using namespace ORVEnginePlugin;
    ORVLog::Info(Format::Composite(
        "*****Inspector*****\nGameNo : {0}\nGameId : {1}\nGameVersion : {2}\nLaunchingZone : {3}\nLogLevel : {4}\n"
        "AndroidMarket : {5}\nIOSMarket : {6}\nEngineMarket : {7}\nIsWebViewLogin : {8}\nIsWebViewPurchase : {9}\n"
        "NativeSdkVersion : {10}\nEngineSdkVersion : {11}",
        GameNo, GameId, GameVersion, EnumName(LaunchingZone), EnumName(LogLevel), EnumName(AndroidMarket),
        EnumName(IOSMarket), EnumName(EngineMarket), IsWebViewLogin, IsWebViewPurchase, ORVUtil::ORVNativeSdkVersion(),
        Version));
}

void NativeOrvCore::Login(ORVOAuthProviderType providerType, ORVCore::ORVLoginCB callback) {
    OrvCoreImpl& impl = OrvCoreImpl::Instance();
    if (providerType == Provider::FACEBOOK && impl.HasFacebookAdapter())
        impl.LoginWithFacebookAccessToken(callback);
    else if (providerType == Provider::GOOGLE && impl.HasGPGSAdapter())
        impl.LoginWithGPGSAuthCode(callback);
    else if (providerType == Provider::_91)
        ORVLog::Warn(ORVStringRes::ONLY_IOS);
    else
        OrvNativeBridge::CoreCall(OrvCoreCallKey::LoginByProvider, AsResultDelegate(callback), providerType);
}

void NativeOrvCore::Login(const Text& loginType, ORVCore::ResultDelegate callback) {
    if (loginType.IsNull()) throw std::invalid_argument("a login needs its type");
    const Provider provider = kProvidersByName.At(Strings::ToLower(loginType), Provider::GUEST);
    OrvNativeBridge::CoreCall(OrvCoreCallKey::LoginByProvider, callback, provider);
}

void NativeOrvCore::AnswerUnofferedLogin(ORVCore::ResultDelegate callback) {
    ORVLog::Warn(ORVStringRes::NOT_SUPPORTED_PLATFORM_ALWAYS_SUCCESS);
    callback(
        ORVResult::CreateNotSupportPlatformSuccessResult(ORVResult::ORVResultDomain::ORV_RESULT_DOMAIN_LOGINSERVICE));
}

ORVCore::ResultDelegate NativeOrvCore::AsResultDelegate(ORVCore::ORVLoginCB callback) {
    return Unowned([callback](const ORVResult& result) { callback(result, result.IsSuccess()); });
}
