// OrvNativeBridge: how the SDK's services reach their classes in the native half.
//
//   UtilCall(5, callback, startIndex, count);     a function key, the callback or nullptr, the message's fields
//   UtilGet<bool>(21, permissions);               answered at once
#pragma once

#include <string>
#include <string_view>

#include "game/platform/bridge/native_plugin_util.h"
#include "game/platform/bridge/orv_callback_handler.h"

namespace OrvNativeBridge {

inline constexpr std::string_view ORV_CORE_CLASS = "OrvCore";
inline constexpr std::string_view ORV_PURCHASE_CLASS = "OrvPurchase";
inline constexpr std::string_view ORV_RANKING_CLASS = "OrvRanking";
inline constexpr std::string_view ORV_SOCIAL_CLASS = "OrvSocial";
inline constexpr std::string_view ORV_CONFIG_CLASS = "OrvConfiguration";
inline constexpr std::string_view ORV_UTIL_CLASS = "OrvUtil";
inline constexpr std::string_view ORV_UI_CLASS = "OrvUi";
inline constexpr std::string_view ORV_SUPPORT_PLATFORM_CLASS = "OrvSupportPlatform";
inline constexpr std::string_view DEPRECATED_GAMEMAIL_CLASS = "OrvGameMail";
inline constexpr std::string_view DEPRECATED_MSG_CLASS = "OrvMessage";

// For bool, int, int64_t, double and Text. Null gives false, 0 or null; a malformed text throws.
template <class T>
T ConvertValue(const Text& text);
template <>
bool ConvertValue(const Text& text);
template <>
int ConvertValue(const Text& text);
template <>
int64_t ConvertValue(const Text& text);
template <>
double ConvertValue(const Text& text);
template <>
Text ConvertValue(const Text& text);

// A static method of the native half that takes a function key.
struct Method {
    std::string_view className;
    std::string_view name;

    void Invoke(int funcKey, int handle, const std::string& message) const;
    Text Invoke(int funcKey, const Text& message) const;
};

struct Call : Method {
    template <class Key, class Kind, class... Fields>
    void operator()(Key funcKey, const Kind& callback, const Fields&... fields) const {
        const int handle = ORVCallbackHandler::RegisterCallback(callback);
        Invoke(static_cast<int>(funcKey), handle, NativePluginUtil::StringBuilder::MakeMessage(fields...));
    }
};

template <class T>
struct Getter : Method {
    template <class Key, class... Fields>
    T operator()(Key funcKey, const Fields&... fields) const {
        return ConvertValue<T>(
            Invoke(static_cast<int>(funcKey), NativePluginUtil::StringBuilder::MakeMessage(fields...)));
    }
};

inline constexpr Call CoreCall{{ORV_CORE_CLASS, "orvCoreCall"}};
inline constexpr Call PurchaseCall{{ORV_PURCHASE_CLASS, "orvPurchaseCall"}};
inline constexpr Call UtilCall{{ORV_UTIL_CLASS, "orvUtilCall"}};
inline constexpr Call SocialCall{{ORV_SOCIAL_CLASS, "orvSocialCall"}};
inline constexpr Call RankingCall{{ORV_RANKING_CLASS, "orvRankingCall"}};
inline constexpr Call UiCall{{ORV_UI_CLASS, "orvUiCall"}};
inline constexpr Call SupportPlatformCall{{ORV_SUPPORT_PLATFORM_CLASS, "orvSupportPlatformCall"}};
inline constexpr Call MailCall{{DEPRECATED_GAMEMAIL_CLASS, "orvMailCall"}};
inline constexpr Call MsgCall{{DEPRECATED_MSG_CLASS, "orvMsgCall"}};

template <class T>
inline constexpr Getter<T> CoreGet{{ORV_CORE_CLASS, "orvCoreGet"}};
template <class T>
inline constexpr Getter<T> PurchaseGet{{ORV_PURCHASE_CLASS, "orvPurchaseGet"}};
template <class T>
inline constexpr Getter<T> UtilGet{{ORV_UTIL_CLASS, "orvUtilGet"}};
template <class T>
inline constexpr Getter<T> SocialGet{{ORV_SOCIAL_CLASS, "orvSocialGet"}};
template <class T>
inline constexpr Getter<T> RankingGet{{ORV_RANKING_CLASS, "orvRankingGet"}};
template <class T>
inline constexpr Getter<T> RankingScoreGet{{ORV_RANKING_CLASS, "orvRankingScoreGet"}};
template <class T>
inline constexpr Getter<T> UiGet{{ORV_UI_CLASS, "orvUiGet"}};
template <class T>
inline constexpr Getter<T> SupportPlatformGet{{ORV_SUPPORT_PLATFORM_CLASS, "orvSupportPlatformGet"}};

// The configuration has no handles, and its getter's message is not encoded.
template <class Key, class... Fields>
void ConfigCall(Key funcKey, const Fields&... fields) {
    const std::string message = NativePluginUtil::StringBuilder::MakeMessage(fields...);
    Method{ORV_CONFIG_CLASS, "orvConfigCall"}.Invoke(static_cast<int>(funcKey), message);
}

template <class T, class Key>
T ConfigGet(Key funcKey, const Text& paramMsg = nullptr) {
    return ConvertValue<T>(Method{ORV_CONFIG_CLASS, "orvConfigGet"}.Invoke(static_cast<int>(funcKey), paramMsg));
}

// Lets the native half drop the object that it keeps under the index.
void ReleaseObject(int index);

}  // namespace OrvNativeBridge
