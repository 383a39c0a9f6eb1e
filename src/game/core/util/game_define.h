// The build's constants: versions, limits, the interface's layers, preference keys, room property keys and the server's
// addresses.
#pragma once

#include <string>

enum class EPlatformKind { eUNKNOWN, eIOS, eANDROID, eWINDOWS, eEDITOR };
enum class ENavMeshArea { AllAreas = -1, Walkable, Not_Walkable, Jump, Water };
enum class EPhotonHashKey { eRoomID, eRoomIndex, eAreaID, eRoomNameID, eUserIDList, eFriendIDList, eEnumMax };

namespace GameDefine {

inline constexpr const char* csBundleVersion = "2.4.0";
inline constexpr int ciVESION = 20400;
inline constexpr int AOS_BUNDLE_VERSION_CODE = 43;

inline constexpr int ciSELECT_MAX = 20;
inline constexpr int iPLAYER_MAX = 4;
inline constexpr int iPARTY_MAX = 4;
inline constexpr int iQUEST_MAX = 5;
inline constexpr int iEVENT_QUEST_MAX = 5;
inline constexpr int iDISP_LIMITBREAK_STAR = 6;
inline constexpr int iSYNC_ITEM_MAX = 20;
inline constexpr int iSYNC_ITEM_FILL = 10;

// The render layers of the interface.
inline constexpr int kFirstUiLayer = 21;
inline constexpr int kLastUiLayer = 27;

// Preference keys.
inline constexpr const char* sKEY_USERID = "USERID";
inline constexpr const char* sKEY_USERNAME = "USERNAME";
inline constexpr const char* sKEY_UUID = "UUID";
inline constexpr const char* sKEY_CUSTOMERID = "CUSTOMERID";
inline constexpr const char* sKEY_STRATEGY_KIND = "STRATEGYKIND";
inline constexpr const char* sKEY_TIMESCALE = "TIMESCALE";
inline constexpr const char* sKEY_CONTROLER = "CONTROLER";
inline constexpr const char* sKEY_RAREANIM = "RAREANIM";
inline constexpr const char* sKEY_AUTOPICK_BOMB = "AUTOPICK_BOMB";
inline constexpr const char* sKEY_USE_CONTAINER_ITEM = "USE_CONTAINER_ITEM";
inline constexpr const char* sKEY_RESOLUTION = "RESOLUTION_LEVEL";
inline constexpr const char* sKEY_DISASSEMBLE_VALUE = "DISASSEMBLE_VALUE";
inline constexpr const char* sKEY_LOGINBONUS_INFO = "LOGIN_BONUS_INFO";
// Of these, only the presence counts.
inline constexpr const char* sKEY_IGNORE_TUTORIAL = "IGNORE_TUTORIAL";
inline constexpr const char* sKEY_ALL_ASSET_DOWNLOAD = "ASSET_ALL_DOWNLOAD";
inline constexpr const char* sKEY_AGREE_TERMS = "AGREE_TERMS";
inline constexpr const char* sKEY_AGREE_VDR_TERMS = "AGREE_VDR_TERMS";
inline constexpr const char* sKEY_FIRST_GEN_CHOOSED = "FIRST_GEN_CHOOSED";

// Only rooms whose "RoomName" property has this value are considered.
inline constexpr const char* sROOM_ID = "TALVIK_MASTER";

// Where the game server is first asked; its host is a setting.
std::string sBASE_URL();
// Set from the server's replies during the title flow, and kept from then on.
inline std::string sAPI_URL;
inline std::string sWEB_URL;
inline std::string sASSET_URL;

// The bases of this platform's bundles, and of the assets that all platforms share.
std::string AssetURL();
std::string AssetCommonURL();

// The client presents itself as an ordinary, supported Android phone.
constexpr EPlatformKind GetPlatformKind() {
    return EPlatformKind::eANDROID;
}
constexpr bool IsiPhoneX() {
    return false;
}
constexpr bool IsUnsupportedDevice() {
    return false;
}

std::string GetPhotonHashKey(EPhotonHashKey key);
std::string GetRoomIndexHashKey(int playerId);
// AllAreas unless exactly one bit is set.
ENavMeshArea GetNavMeshArea(int mask);
// The player chose to download everything at once.
bool IsAllAssetDL();

}  // namespace GameDefine
