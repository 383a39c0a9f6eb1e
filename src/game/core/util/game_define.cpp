/*
 * Supplies the values that must be looked up or built at run time: server addresses, room property
 * keys, navigation areas and the download flag.
 */
#include "game/core/util/game_define.h"

#include <array>
#include <bit>

#include "engine/device/preferences.h"
#include "engine/device/settings.h"

namespace GameDefine {
namespace {

// By EPhotonHashKey.
constexpr std::array sPHOTON_HASHKEY{"RoomID", "RIDX", "AreaID", "RoomName", "UserIDList", "FriendIDList"};

}  // namespace

std::string sBASE_URL() {
    return Settings::Get("api_url");
}

std::string AssetURL() {
    return sASSET_URL + "/Android/";
}

std::string AssetCommonURL() {
    return sASSET_URL + "/Common/";
}

std::string GetPhotonHashKey(EPhotonHashKey key) {
    // A key outside the table, such as eEnumMax, throws std::out_of_range.
    return sPHOTON_HASHKEY.at(static_cast<int>(key));
}

std::string GetRoomIndexHashKey(int playerId) {
    // Player 3 gets "RIDX3".
    return GetPhotonHashKey(EPhotonHashKey::eRoomIndex) + std::to_string(playerId);
}

ENavMeshArea GetNavMeshArea(int mask) {
    const auto bits = static_cast<unsigned>(mask);
    // The bit's position is the area: mask 4 gives 2, Jump, while 0 or 5 gives AllAreas.
    return std::has_single_bit(bits) ? static_cast<ENavMeshArea>(std::countr_zero(bits)) : ENavMeshArea::AllAreas;
}

bool IsAllAssetDL() {
    return Preferences::HasKey(sKEY_ALL_ASSET_DOWNLOAD);
}

}  // namespace GameDefine
