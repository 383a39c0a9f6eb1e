// What other players of the room answered of their party leader's equipment, by player number, for the detail window
// that the information bar opens. An entry without a profile means that the player answered it has no leader.
#pragma once

#include <map>

#include "engine/base/ref.h"
#include "game/social/player_detail_manager.h"

namespace MultiPlayProfile {

using Profile = PlayerDetailManager::OthersProfile_Photon;

inline constexpr int kEquipSlots = 7;
inline constexpr int kVisualSlots = 9;

// s_othersInfo of the room object.
std::map<int, Ref<Profile>>& OthersInfo();
bool Has(int charaID);
// Null for none, or for a player without a leader.
Ref<Profile> Get(int charaID);
void Remove(int charaID);

}  // namespace MultiPlayProfile
