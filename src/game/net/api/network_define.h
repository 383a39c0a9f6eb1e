// The constants of the network layer, and the addresses of the pages that the game opens in its web view.
#pragma once

#include <string>

namespace NetworkDefine {

inline constexpr const char* csSERVER_DISCONECT =
    "サーバに接続できませんでした\r\n通信環境のいいところなどで再度お試しください";
inline constexpr const char* ssDATE_FORMAT = "yyyy-MM-dd HH:mm:ss";

// The preference that holds the session cookie, and how that cookie begins.
inline constexpr const char* sKEY_COOKIE = "Cookie";
inline constexpr const char* kSessionCookieName = "JSESSIONID";

}  // namespace NetworkDefine

// Functions, because the hosts are settings.
namespace URLDefine {

std::string csINFO();
std::string csSUPPORT();
std::string csTAKEOVER();
std::string csPLAYGUIDE();
std::string csTREASURE_GUIDE();
std::string csENHANCEMENT();
std::string csLAW_TERMS();
// The notice under the payment services law.
std::string csSELLEMENT();
std::string csTRANSACTION_LAW();
std::string csPRIVACY_POLICY();
std::string csRANDOM_POLICY();
std::string csGACHA_LINEUP();
std::string csHOWTO_TREASURE();
std::string csSYSTEM_REQUIREMENTS();
std::string csTWITTER();

// The contact form with placeholders for the player, without and with the platform.
std::string csCONTACT_US_COM_PART();
std::string csCONTACT_US();
// The contact form, filled in for this player.
std::string GetContactUsURL();

}  // namespace URLDefine
