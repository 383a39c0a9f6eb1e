/*
 * Answers the game's calls to the platform SDK in process, sorting them by method name and integer
 * key. Getters hand their value straight back, while requests return null and reply through
 * SendMessage, tagged with the handle that came in. Logging in and linking work in two steps: a
 * Try method decides the result and changes the state, then its caller packs the result with the
 * member's data into one answer. The member, the login type and the receiver's name are shared by
 * these paths, so Init must have named the receiver before an answer can reach it. Settings are
 * read anew on each request, so a changed outcome applies to the next one.
 */
#include "sandbox/platform/local_platform.h"

#include "engine/base/strings.h"
#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "game/platform/bridge/function_keys.h"
#include "game/platform/sdk/orv_result_code.h"
#include "sandbox/platform/refusals.h"
#include "sandbox/platform/reports.h"

namespace sandbox {
namespace {

using NativePluginUtil::StringBuilder::MakeMessage;
using Code = ORVResult::ORVResultCode;
using Domain = ORVResult::ORVResultDomain;

// Stands for an argument that is no integer. Refuse sends nothing for it, since no request would
// match the reply.
constexpr int kNoHandle = -1;
constexpr int kSdkVersionKey = 0;
constexpr int kLanguageKey = 2;
constexpr int kCurrentViewKey = 1;
constexpr int kUiAddressKey = 6;
// Unlike the keys above, this is a position in the argument list.
constexpr int kCrashVersionArgument = 2;

// A social login, as the different requests name it.
struct Provider {
    ORVLoginType login;
    ORVOAuthProviderType oauth;
    ORVMappingType mapping;
    // Must be lower case, because ReadNamedProvider lowers what it looks up. It is also the prefix
    // under which accounts are linked to members, so renaming one cuts off the links already made.
    std::string name;
};

const List<Provider> kProviders{
    {ORVLoginType::FACEBOOK, ORVOAuthProviderType::FACEBOOK, ORVMappingType::FACEBOOK, "facebook"},
    {ORVLoginType::TWITTER, ORVOAuthProviderType::TWITTER, ORVMappingType::TWITTER, "twitter"},
    {ORVLoginType::GOOGLE, ORVOAuthProviderType::GOOGLE, ORVMappingType::GOOGLE, "google"},
};

// Its login type is UNKNOWN when there is none.
template <class Field>
Provider ProviderWith(Field Provider::* field, const Field& value) {
    // Guests have no row in the table, so a caller that accepts GUEST has to handle it before it
    // looks here.
    return kProviders.Find([&](const Provider& provider) { return provider.*field == value; });
}

// Takes one field off the caller's reader, which then stands at the next field;
// AccountMappingWithToken relies on that to read its overwrite flag.
ORVLoginType ReadNamedProvider(MessageReader& message) {
    return ProviderWith(&Provider::name, Strings::ToLower(message.Read<Text>())).login;
}

// The providers share one account setting, and the prefix keeps them apart: with the setting
// "anna", Facebook gives "facebook:anna" and Google "google:anna", which can belong to different
// members.
std::string SocialAccount(ORVLoginType type) {
    return ProviderWith(&Provider::login, type).name + ':' + Settings::Get("sandbox_social_account");
}

bool IsUnderMaintenance() {
    return Settings::Get("sandbox_login_outcome") == "maintenance";
}

ORVResult LoginResult(int code, Text message = "") {
    return {Domain::ORV_RESULT_DOMAIN_LOGINSERVICE, code, std::move(message)};
}

ORVResult NotSupported() {
    return {Domain::ORV_RESULT_DOMAIN_ETC, Code::ORV_RESULT_CODE_NOT_SUPPORTED_FUNCTION,
            "Not supported by the sandbox."};
}

// The members' files are the platform's servers: trouble with them fails the request.
template <class Work>
ORVResult WithMembers(Work work) {
    // Turning the exception into a result lets the caller still send its answer, so the game isn't
    // left waiting for one. Only std::runtime_error is caught; other exceptions pass through.
    try {
        return work();
    } catch (const std::runtime_error& error) {
        Log::Problem(error.what());
        return LoginResult(Code::ORV_RESULT_CODE_INTERNAL_ERROR, error.what());
    }
}

ORVResult Sell(bool loggedIn) {
    const auto result = [](int code, const char* message) {
        return ORVResult(Domain::ORV_RESULT_DOMAIN_PAYMENTSERVICE, code, message);
    };
    // The login check comes before the outcome, so even "bought" fails while nobody is logged in.
    // A value other than "bought" or "cancelled" counts as a failed store.
    const std::string& outcome = Settings::Get("sandbox_store_outcome");
    if (!loggedIn) return result(Code::ORV_RESULT_CODE_PAYMENT_NOT_LOGGED_IN, "Not logged in.");
    if (outcome == "bought") return result(Code::ORV_RESULT_CODE_SUCCESS, "");
    if (outcome == "cancelled") return result(Code::ORV_RESULT_CODE_PAYMENT_SK_PAYMENT_CANCELLED, "Cancelled.");
    return result(Code::ORV_RESULT_CODE_PAYMENT_FAILED, "The test store failed.");
}

int IntAt(const ValueList& arguments, int index) {
    return arguments.At(index).ToInt().value_or(kNoHandle);
}

}  // namespace

// The first argument is read as the key and the last as the message; for methods ending in "Call"
// the second is the handle. Both are read up front, whatever the method, so a call without a key
// just gets kNoHandle there.
Value LocalPlatform::OnStaticCall(std::string_view className, std::string_view method, const ValueList& arguments) {
    const int key = IntAt(arguments, 0);
    const Text message = arguments.At(arguments.Count() - 1).AsText();
    if (method == "orvCoreGet") return CoreGet(key, MessageReader(message));
    if (method == "orvUtilGet" && key == kSdkVersionKey) return "sandbox";
    if (method == "orvUtilGet" && key == kLanguageKey) return Device::Language();
    if (method == "orvUiGet" && (key == kCurrentViewKey || key == kUiAddressKey)) return "-1";
    // An entry that was never configured is created here with a default Text, which is then
    // returned. For unnamed entries the message has to be empty to match what Configure stored.
    if (method == "orvConfigGet") return m_configuration[{key, message}];

    if (className == "Attribution") {
        Reports::Attribution(method, arguments);
    } else if (className == "Crashvane") {
        // This branch and the next must stay ahead of the "Call" test: orvConfigCall ends in
        // "Call" too and would otherwise be treated as a request with a handle.
        Reports::WatchForCrashes(arguments.At(kCrashVersionArgument).AsText());
    } else if (method == "orvConfigCall") {
        Configure(key, message);
    } else if (method.ends_with("Call")) {
        const int handle = IntAt(arguments, 1);
        // At most one of the two handlers runs, and one that returns true has already sent its
        // answer. Refusing after that would answer the same handle twice.
        const bool served = (method == "orvCoreCall" && CoreCall(key, handle, MessageReader(message))) ||
                            (method == "orvPurchaseCall" && PurchaseCall(key, handle));
        if (!served) Refuse(method, key, handle);
    } else {
        // Without a known key layout, the handle is taken from the last argument. Getters whose
        // key isn't handled above end up here as well.
        Refuse(method, Refused::kNoKey, IntAt(arguments, arguments.Count() - 1));
    }
    return nullptr;
}

Value LocalPlatform::OnObjectCall(std::string_view className, int index, std::string_view method,
                                  const ValueList& arguments) {
    Refuse(method, Refused::kNoKey, IntAt(arguments, arguments.Count() - 1));
    return nullptr;
}

// Each case that returns true must have sent exactly one answer, directly or through LogIn or Map,
// because the caller refuses only on false.
bool LocalPlatform::CoreCall(int key, int handle, MessageReader message) {
    switch (OrvCoreCallKey{key}) {
        using enum OrvCoreCallKey;
        case Login:
        case LoginByGuest: LogIn(handle, ORVLoginType::GUEST); return true;
        case LoginByProvider: {
            const auto asked = message.Read<ORVOAuthProviderType>();
            // A provider without a row becomes UNKNOWN, which TryLogIn turns into a "not
            // supported" result, so the game still gets its onLogin.
            LogIn(handle, asked == ORVOAuthProviderType::GUEST ? ORVLoginType::GUEST
                                                               : ProviderWith(&Provider::oauth, asked).login);
            return true;
        }
        case LoginWithAccessToken: LogIn(handle, ReadNamedProvider(message)); return true;
        // Repeats the last successful login or link. Before the first login and after a logout the
        // type is UNKNOWN, so resuming fails as not supported. A guest who has linked Google
        // resumes through the Google account.
        case Resume: LogIn(handle, m_loginType); return true;
        case Logout:
        case LogoutWithView:
            // Logging out succeeds even when nobody is logged in. The service properties stay
            // loaded.
            m_member = Members::kNobody;
            m_loginType = ORVLoginType::UNKNOWN;
            Answer("onLogout", handle, "", LoginResult(Code::ORV_RESULT_CODE_SUCCESS));
            return true;
        case AccountMapping:
        case AccountMappingWithToken: {
            // The type is read in a statement of its own because the overwrite flag follows it in
            // the message. As two arguments of one call, the reads could happen in either order.
            const ORVLoginType type = OrvCoreCallKey{key} == AccountMapping
                                          ? ProviderWith(&Provider::mapping, message.Read<ORVMappingType>()).login
                                          : ReadNamedProvider(message);
            Map(handle, type, message.Read<bool>());
            return true;
        }
        case LoadServiceProperties:
            m_hasServiceProperties = true;
            Answer("onServicePropertiesLoad", handle, "", {});
            return true;
        default: return false;
    }
}

bool LocalPlatform::PurchaseCall(int key, int handle) {
    if (OrvPurchaseCallKey{key} != OrvPurchaseCallKey::Purchase) return false;
    Answer("onPurchase", handle, "", Sell(m_member != Members::kNobody));
    return true;
}

Text LocalPlatform::CoreGet(int key, MessageReader message) {
    // Enum values travel as decimal text, so a state whose value is 3 is returned as "3".
    const auto number = [](auto value) { return std::to_string(static_cast<int>(value)); };
    switch (OrvCoreGetKey{key}) {
        case OrvCoreGetKey::Init:
            // Fields can only be read in order, so these three are read and dropped to get to the
            // receiver's name.
            message.Read<int>();   // game number
            message.Read<Text>();  // game id
            message.Read<Text>();  // game version
            m_receiverName = message.Read<Text>();
            return m_receiverName.empty() ? "false" : "true";
        case OrvCoreGetKey::State:
            return number(m_member == Members::kNobody ? ORVState::ORV_STATE_INIT : ORVState::ORV_STATE_ONLINE);
        case OrvCoreGetKey::LaunchingState:
            return number(IsUnderMaintenance() ? ORVLaunchingState::ORV_LAUNCHINGSTATE_GAME_INSPECTION
                                               : ORVLaunchingState::ORV_LAUNCHINGSTATE_OK);
        case OrvCoreGetKey::HasServiceProperties: return m_hasServiceProperties ? "true" : "false";
        case OrvCoreGetKey::LaunchingInfo: return R"({"idpInfo":{}})";
        default: return nullptr;
    }
}

void LocalPlatform::Configure(int key, std::string_view message) {
    MessageReader reader(message);
    // Only Info entries carry a name, and it precedes the value, so it has to be read first. Other
    // entries are stored under an empty name.
    const std::string name = OrvConfigKey{key} == OrvConfigKey::Info ? reader.Read<Text>() : Text();
    // The comparison depends on the order of OrvConfigKey: each key up to MarketCode is decoded as
    // text. Values of other keys are kept as written up to the first '$', so "30$" is stored as
    // "30"; without a '$' the whole message is kept.
    const bool isText = OrvConfigKey{key} <= OrvConfigKey::MarketCode || OrvConfigKey{key} == OrvConfigKey::Info;
    m_configuration[{key, name}] = isText ? reader.Read<Text>() : Text(message.substr(0, message.find('$')));
}

void LocalPlatform::LogIn(int handle, ORVLoginType type) {
    const ORVResult result = WithMembers([&] { return TryLogIn(type); });
    // The result is computed first, so Membership already sees the member who has just logged in.
    Answer("onLogin", handle, MakeMessage(result.IsSuccess()) + Membership(result), result);
}

ORVResult LocalPlatform::TryLogIn(ORVLoginType type) {
    if (type == ORVLoginType::UNKNOWN) return NotSupported();
    // Maintenance has to be tested before the general check, since "maintenance" isn't "ok" either
    // and would be reported as a plain login failure.
    if (IsUnderMaintenance()) return LoginResult(Code::ORV_RESULT_CODE_GAME_INSPECTION, "Under maintenance.");
    if (Settings::Get("sandbox_login_outcome") != "ok")
        return LoginResult(Code::ORV_RESULT_CODE_LOGIN_FAIL, "The login failed.");

    // A social account that nobody holds gets a new member and is linked to it at once, so the
    // next login with that account finds the same member.
    int64_t member = type == ORVLoginType::GUEST ? Members::Guest() : Members::HolderOf(SocialAccount(type));
    if (member == Members::kNobody) {
        member = Members::Create();
        Members::Link(SocialAccount(type), member);
    }
    // The state changes only after the calls to Members have gone through. A refused login or one
    // that throws leaves the earlier login in place.
    m_member = member;
    m_loginType = type;
    m_hasServiceProperties = true;
    return LoginResult(Code::ORV_RESULT_CODE_SUCCESS);
}

void LocalPlatform::Map(int handle, ORVLoginType type, bool overwrite) {
    // TryMap fills this in and it is sent on failure too, so that the game can tell which member
    // holds the account. After a success it names the holder from before the link: kNobody for a
    // free account, the other member for an overwritten one.
    int64_t holder = Members::kNobody;
    const ORVResult result = WithMembers([&] { return TryMap(type, overwrite, holder); });
    Answer("onAccountRemapping", handle, MakeMessage(holder) + Membership(result), result);
}

ORVResult LocalPlatform::TryMap(ORVLoginType type, bool overwrite, int64_t& holder) {
    const std::string& outcome = Settings::Get("sandbox_link_outcome");
    if (type == ORVLoginType::UNKNOWN) return NotSupported();
    if (m_member == Members::kNobody) return LoginResult(Code::ORV_RESULT_CODE_NOT_LOGIN, "Not logged in.");
    if (outcome == "cancelled") return LoginResult(Code::ORV_RESULT_CODE_USER_CANCELED, "Cancelled.");
    if (outcome != "ok" && outcome != "held") return LoginResult(Code::ORV_RESULT_CODE_ERROR, "The link failed.");

    const std::string account = SocialAccount(type);
    // "held" provokes the conflict by giving a free account to a new member. An account that the
    // current member already holds is left alone, so linking it again succeeds even under "held".
    if (outcome == "held" && Members::HolderOf(account) == Members::kNobody) Members::Link(account, Members::Create());
    holder = Members::HolderOf(account);
    // Without the overwrite flag, only another member's hold stops the link; a free account and
    // the member's own both go on.
    if (holder != Members::kNobody && holder != m_member && !overwrite)
        return LoginResult(Code::ORV_RESULT_CODE_ALREADY_MAPPED_ACCOUNT_TO_SNO, "Another member holds this account.");
    Members::Link(account, m_member);
    // From here on Resume goes through the linked account instead of the guest login.
    m_loginType = type;
    return LoginResult(Code::ORV_RESULT_CODE_SUCCESS);
}

std::string LocalPlatform::Membership(const ORVResult& result) const {
    // A failure sends the same three fields with blank values, even if a member is still logged
    // in, so that the result after them stays in its place.
    if (!result.IsSuccess()) return MakeMessage(ORVLoginType::UNKNOWN, -1, "");
    return MakeMessage(m_loginType, m_member, Members::TicketOf(m_member));
}

// The fields must be empty or come from MakeMessage already, because they are joined in without
// further encoding.
void LocalPlatform::Answer(std::string_view event, int handle, const std::string& fields,
                           const ORVResult& result) const {
    SendMessage(
        m_receiverName, std::string(event),
        MakeMessage(handle) + fields + MakeMessage(result.domain, result.code, result.detailCode, result.message));
}

void LocalPlatform::Refuse(std::string_view method, int key, int handle) const {
    // A request without an entry among the refusals is dropped silently, as there is no event to
    // answer with.
    const Refused* refused = FindRefused(method, key);
    if (!refused || handle == kNoHandle) return;
    const ORVResult failure = NotSupported();
    const std::string result = MakeMessage(failure.domain, failure.code, failure.detailCode, failure.message);
    const std::string time = MakeMessage(DateTime::UtcNow().ToString(NativePluginUtil::kDatePattern));
    // In the layout, T stands for the time and R for the result, so other fields there can't
    // contain these capitals. T is replaced first so that a T in the result's text isn't taken for
    // a placeholder.
    SendMessage(m_receiverName, refused->event,
                MakeMessage(handle) + Strings::Replace(Strings::Replace(refused->layout, "T", time), "R", result));
}

}  // namespace sandbox
