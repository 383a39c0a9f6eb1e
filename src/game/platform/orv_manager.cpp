// Creation, login and purchases. Linking is in orv_manager_linking.cpp.
#include "game/platform/orv_manager.h"

#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "game/messages/home/product.h"
#include "game/net/api/network_manager.h"
#include "game/platform/crashvane.h"
#include "game/platform/orv_call_back.h"
#include "game/platform/sdk/orv_configuration.h"
#include "game/platform/sdk/orv_result_code.h"
#include "game/ui/dialog_common.h"

namespace {

constexpr const char* kLaunchingZone = ORVConfiguration::LAUNCHINGZONE_REAL_BRENN;
constexpr ORVLogLevelType kLogLevel = ORVLogLevelType::LOW;
constexpr const char* kGameVersion = "2.4.0";
constexpr int kCollectorPort = 80;

// Ties a login provider to its link type and display name.
struct OrvIdpTypes {
    ORVOAuthProviderType authType;
    ORVMappingType mappingType;
    const char* idpName;
};

// A guest has no link type, so its row holds -1. That row must stay first, because RowOf falls
// back to it.
constexpr OrvIdpTypes AUTH_TYPE_MAP[] = {
    {ORVOAuthProviderType::GUEST, ORVMappingType{-1}, "Guest"},
    {ORVOAuthProviderType::FACEBOOK, ORVMappingType::FACEBOOK, "Facebook"},
    {ORVOAuthProviderType::TWITTER, ORVMappingType::TWITTER, "Twitter"},
    {ORVOAuthProviderType::GOOGLE, ORVMappingType::GOOGLE, "Google"},
};

// A provider without a row is treated as a guest, so an unknown number in the preferences still
// gives a usable login type.
const OrvIdpTypes& RowOf(ORVOAuthProviderType type) {
    const OrvIdpTypes* row = std::ranges::find(AUTH_TYPE_MAP, type, &OrvIdpTypes::authType);
    return row == std::end(AUTH_TYPE_MAP) ? AUTH_TYPE_MAP[0] : *row;
}

// Lives to the end of the process.
ORVManager* s_instance = nullptr;

}  // namespace

// The first call creates the core and the manager, and later calls return the same one. If the
// core cannot be created, s_instance stays null and the next call tries again.
Handle<ORVManager> ORVManager::GetInstance() {
    if (s_instance) return s_instance;
    // Log level and zone are set before the core is created.
    ORVConfiguration::SetLogLevel(kLogLevel);
    ORVConfiguration::SetLaunchingZone(ORVConfiguration::ConvertEngineLaunchingZone(kLaunchingZone));
    if (!ORVCore::CreateInstance(Settings::GetInt("platform_game_number"), Settings::Get("platform_game_id"),
                                 kGameVersion)) {
        Log::Error("ORV CreateInstance() Failed. launchingZone:{}", kLaunchingZone);
        return nullptr;
    }
    s_instance = new ORVManager();
    // Has to follow CreateInstance, since GetGameVersion asks the core for the version.
    Crashvane::Initialize(Settings::Get("crash_collector_url"), Settings::Get("crash_app_key"),
                          s_instance->GetGameVersion(), kCollectorPort);
    return s_instance;
}

void ORVManager::DestroyInstance() {
    // The pointer is cleared before the destructor runs, so IsInitialized is already false by
    // then. The core goes after the manager.
    delete std::exchange(s_instance, nullptr);
    ORVCore::DestroyInstance();
}

bool ORVManager::IsInitialized() {
    return s_instance != nullptr;
}

std::string ORVManager::GetAuthTypeString(ORVOAuthProviderType type) {
    return RowOf(type).idpName;
}

ORVMappingType ORVManager::getMappingType(ORVOAuthProviderType type) {
    return RowOf(type).mappingType;
}

ORVOAuthProviderType ORVManager::GetAuthTypeFromPrefs() {
    // With nothing stored, the player counts as a guest.
    return ORVOAuthProviderType{Preferences::GetInt(KEY_PP_AUTH_TYPE, static_cast<int>(ORVOAuthProviderType::GUEST))};
}

void ORVManager::SaveAuthTypeInPrefs(ORVOAuthProviderType type) {
    Preferences::SetInt(KEY_PP_AUTH_TYPE, static_cast<int>(type));
    Preferences::Save();
}

void ORVManager::Login() {
    // Keeps OnPauseChange from starting a second login while this one is under way; a successful
    // Response_Login resets it.
    IsInProcess = true;
    const ORVOAuthProviderType remembered = GetAuthTypeFromPrefs();
    // A remembered Facebook login does not go to ORVCore::Login. ForceChangeMappingFB2Guest takes
    // over, with FinishProcess for both of its callbacks.
    if (remembered == ORVOAuthProviderType::FACEBOOK) {
        const OrvDelegate finish{this, &ORVManager::FinishProcess};
        return ForceChangeMappingFB2Guest(finish, finish);
    }
    // Taken from the table and not from the preferences, so an unknown stored number becomes
    // GUEST.
    m_authType = RowOf(remembered).authType;
    ORVCore::GetInstance()->Login(m_authType, ORVCallBack::LoginCB());
    m_bLoginSuccess = false;
}

void ORVManager::Login(OrvDelegate callback) {
    // Kept until a login succeeds, through failed attempts too. A later call with another callback
    // replaces it.
    m_loginCB = std::move(callback);
    Login();
}

void ORVManager::ManualLogin() {
    ORVCore::GetInstance()->Login(true, ORVCallBack::LoginCB());
}

void ORVManager::LoginAndAuth(bool bResume, Response callback) {
    m_authCB = std::move(callback);
    Login({this, [this] {
               // Emptied as it is handed over, so a later login cannot send the same callback to
               // AuthTicket twice.
               if (m_authCB) NetworkManager::AuthTicket(std::exchange(m_authCB, nullptr));
           }});
}

void ORVManager::Response_Login(const ORVResult& result, bool isPlayalble) {
    Log::Info("Response_Login Called.");
    m_bLoginSuccess = result.IsSuccess();
    m_nCode = result.code;
    m_nDetailCode = result.detailCode;
    m_strMessage = result.message;
    if (!m_bLoginSuccess) {
        Log::Info("ORV login failed.{}", m_strMessage);
        // OK starts the login again. Until one succeeds, IsInProcess stays true and m_loginCB
        // stays stored, so the caller is still answered after a retry.
        DialogCommon::CreateOKDialog(isMainte() ? "メンテナンス中です。" : "ログインに失敗しました。\r\n再接続します。",
                                     {this, [this] { Login(); }});
        return;
    }
    // Number and ticket are stored before the callback runs, so that it can already read them
    // through GetMemberNo and GetTicket.
    m_strMemberNo = std::to_string(ORVCore::MemberNo());
    m_strTicket = ORVCore::Ticket();
    Log::Info("ORV login success. member_no:{}", m_strMemberNo);
    IsInProcess = false;
    // The member is emptied before the call, so a callback that logs in with a new callback does
    // not have that one wiped afterwards.
    std::exchange(m_loginCB, nullptr)();
}

void ORVManager::OnPauseChange(bool isPaused) {
    // Coming back to the foreground logs in again, which also renews the stored ticket. A login or
    // purchase in process is left alone.
    if (IS_LOGIN() && !IsInProcess && !isPaused) Login();
}

bool ORVManager::IS_LOGIN() const {
    return ORVCore::IsLoggedIn();
}

std::string ORVManager::GetMemberNo() const {
    // The stored number outlives the login, so the state is asked each time.
    return IS_LOGIN() ? m_strMemberNo : "";
}

std::string ORVManager::GetTicket() const {
    return IS_LOGIN() ? m_strTicket : "";
}

bool ORVManager::isMainte() const {
    using enum ORVLaunchingState;
    // Read at the time of the call; any of three inspection states counts as maintenance.
    const ORVLaunchingState state = ORVCore::GetInstance()->GetServiceProperties().GetLaunchingState();
    return state == ORV_LAUNCHINGSTATE_PELLORA_INSPECTION || state == ORV_LAUNCHINGSTATE_GAME_INSPECTION ||
           state == ORV_LAUNCHINGSTATE_PLATFORM_INSPECTION;
}

std::string ORVManager::GetGameVersion() const {
    return ORVCore::GetInstance()->GetGameVersion();
}

// Runs in stages: log in, authenticate with the game server, pay in the store, then report the
// purchase to the server through SendPurchaseAPI. The callback runs after that last stage, if the
// server accepts.
void ORVManager::Purchase(std::string productId, MsgPackResponse<ProductPurchaseResponse> callback) {
    Log::Info("Purchase start.");
    IsInProcess = true;
    // Product id and callback are captured by copy because the reply comes after Purchase has
    // returned. They become members just before the store is opened, for OnPurchase to find.
    const auto authenticated = [this, productId, callback](Ref<ResponseDataCommon> reply) {
        // The server could not credit what the store would charge for.
        if (reply->ERR != 0) return;
        m_strProductId = productId;
        m_purchaseCB = callback;
        ORVPurchase::Purchase(productId);
    };
    LoginAndAuth(false, {this, authenticated});
}

void ORVManager::OnPurchase(const ORVResult& result) {
    Log::Info("OnPurchase called.");
    if (result.IsSuccess())
        SendPurchaseAPI(m_strProductId);
    else
        OnPaymentError(result);
}

void ORVManager::SendPurchaseAPI(const std::string& productId) {
    const auto reported = [this](Ref<ProductPurchaseResponse> reply) {
        // The callback has to run before ClearPurchaseCB drops it. When the server reports an
        // error it is not called, but the purchase state is cleared all the same.
        if (reply->ERR == 0) m_purchaseCB(reply);
        ClearProductId();
        ClearPurchaseCB();
        IsInProcess = false;
    };
    NetworkManager::PurchaseProduct(productId, {this, reported});
}

void ORVManager::OnPaymentError(const ORVResult& result) {
    // The buyer's callback is dropped without being called, so a failed or cancelled payment shows
    // up as a dialog alone.
    ClearProductId();
    ClearPurchaseCB();
    if (result.code == ORVResult::ORVResultCode::ORV_RESULT_CODE_PAYMENT_SK_PAYMENT_CANCELLED)
        DialogCommon::CreateOKDialog("キャンセルしました。");
    else
        OnError(result);
}

void ORVManager::OnError(const ORVResult& result) {
    const std::string description = DescribeError(result);
    // The description is an argument and not the format, so braces in the SDK's message are
    // printed as they are.
    Log::Error("{}", description);
    // Lets OnPauseChange log in again after the failure.
    IsInProcess = false;
    DialogCommon::CreateOKDialog("エラーが発生しました。\r\n" + description);
}

std::string ORVManager::DescribeError(const ORVResult& result) {
    // Code 7 with the message "busy" gives "Error code : 7, msg : busy ", with the closing space.
    return fmt::format("Error code : {}, msg : {} ", result.code, result.message.c_str());
}
