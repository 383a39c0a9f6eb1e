// What the tests with real input see and do on the way from a first start into the field.
#pragma once

#include <optional>

#include "support/hands.h"

namespace first_day {

using Side = Hands::Side;

inline const Hands::Sight kAgree{"agree", {135, -130}};
inline const Hands::Sight kEnrol{"enrol", {270, -212}};
inline const Hands::Sight kYes{"yes", {135, -152}};
inline const Hands::Sight kSkip{"skip", {474, 274}, Side::TopRight};
inline const Hands::Sight kCloseMissions{"close", {479, 272}};
inline const Hands::Sight kCloseNews{"close", {499, 277}};
inline const Hands::Sight kToTheField{"to_the_field", {282, -245}, Side::BottomRight};
inline const Hands::Sight kAutoGathering{"auto_gathering", {382, 268}, Side::TopRight};
inline const Hands::Sight kMenu{"menu", {483, -225}, Side::BottomRight};
inline const Hands::Sight kGate{"gate", {483, -87}, Side::BottomRight};
inline const Hands::Sight kMenuWindow{"menu_window", {0, 190}};
// A battle: にげる at the top right, the party's tactics at the top left; its end, and the result's way out.
inline const Hands::Sight kFlee{"flee", {390, 274}, Side::TopRight};
inline const Hands::Sight kTactics{"tactics", {-407, 276}, Side::TopLeft};
inline const Hands::Sight kEndBattle{"end_battle", {409, -255}, Side::BottomRight};

inline constexpr double kStartSeconds = 60;
// Enrolment downloads what the first day needs.
inline constexpr double kToHomeSeconds = 120;
inline constexpr double kToFieldSeconds = 60;

// The title, which waits for a tap anywhere, and enrolment under the offered name, from the terms' 同意する.
void AgreeAndEnrol(Hands& hands);
// What a first day at the academy brings up, closed, and フィールドへ, until the field shows its HUD.
void IntoTheField(Hands& hands);

// A field enemy's mark on the round map at the upper right, as an offset from the player's mark there in the map's
// design units (y up): the nearest of them, if any shows.
std::optional<Vec2> NearestEnemyOnTheRadar(const Hands& hands, const Bitmap& shot);

}  // namespace first_day
