/*
 * Builds the addresses of the web pages that the game opens. Most functions put a fixed path
 * behind the web_url setting, while the social page has a setting of its own. The contact
 * addresses share one builder, filled either with placeholders or with the player's stored data.
 * Nothing is kept between calls: settings and preferences are read anew each time.
 */
#include "game/net/api/network_define.h"

#include <fmt/format.h>

#include "engine/base/encoding.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "game/core/util/game_define.h"

namespace URLDefine {
namespace {

// Starts with an ampersand because it is appended to a query that already has parameters.
constexpr const char* kPlatformQuery = "&platform-id=500";

std::string Page(const std::string& path) {
    // Adds no slash between the two; the paths here bring their own at the start.
    return Settings::Get("web_url") + path;
}

// The name is free text, so it is escaped: an ampersand in it would otherwise end the parameter.
// The version goes in as it is and must need no escaping.
std::string ContactForm(std::string_view userId, std::string_view name, std::string_view version) {
    return Page(fmt::format("/contact/inquiry/?title-id={}&user-id={}&name={}&ver-info={}",
                            Encoding::EscapeUrl(Settings::Get("contact_title_id")), Encoding::EscapeUrl(userId),
                            Encoding::EscapeUrl(name), version));
}

}  // namespace

std::string csINFO() {
    return Page("/webview/news/");
}
std::string csSUPPORT() {
    return Page("/support/");
}
std::string csTAKEOVER() {
    return Page("/webview/id_cooperation/");
}
std::string csPLAYGUIDE() {
    return Page("/webview/playguide/");
}
std::string csTREASURE_GUIDE() {
    return Page("/webview/treasure_guide/");
}
std::string csENHANCEMENT() {
    return Page("/webview/equipment_enhancement/");
}
std::string csLAW_TERMS() {
    return Page("/webview/law_terms/");
}
std::string csSELLEMENT() {
    return Page("/webview/settlement/");
}
std::string csTRANSACTION_LAW() {
    return Page("/webview/transactions_law/");
}
std::string csPRIVACY_POLICY() {
    return Page("/privacy/");
}
std::string csRANDOM_POLICY() {
    return Page("/webview/randompolicy/");
}
std::string csGACHA_LINEUP() {
    return Page("/webview/gacha/");
}
// Same path as csTREASURE_GUIDE, so a move of that page must be made in both.
std::string csHOWTO_TREASURE() {
    return Page("/webview/treasure_guide/");
}
std::string csSYSTEM_REQUIREMENTS() {
    return Page("/requirements/");
}
std::string csTWITTER() {
    return Settings::Get("social_page_url");
}
std::string csCONTACT_US_COM_PART() {
    // Letters and underscores pass through URL escaping unchanged, so the placeholders can still
    // be found by their exact text.
    return ContactForm("_PLAYERID_", "_NAME_", "_VERSION_");
}
std::string csCONTACT_US() {
    return csCONTACT_US_COM_PART() + kPlatformQuery;
}

std::string GetContactUsURL() {
    return ContactForm(Preferences::GetString(GameDefine::sKEY_USERID),
                       Preferences::GetString(GameDefine::sKEY_USERNAME), GameDefine::csBundleVersion) +
           kPlatformQuery;
}

}  // namespace URLDefine
