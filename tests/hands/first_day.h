// What the tests with real input see and do on the way from a first start into the field.
#pragma once

#include <optional>
#include <string>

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
// On its dark plate, which lets little of the ground through, it looks alike in every field, by day and by night.
inline const Hands::Sight kAutoGathering{"auto_gathering", {382, 268}, Side::TopRight};
inline const Hands::Sight kMenu{"menu", {483, -225}, Side::BottomRight};
inline const Hands::Sight kGate{"gate", {483, -87}, Side::BottomRight};
// The same button at the academy, a little higher.
inline const Hands::Sight kHomeGate{"gate", {483, -81}, Side::BottomRight};
// The field's own, which the academy does not show.
inline const Hands::Sight kAlchemy{"alchemy", {-502, 123}, Side::Left};
inline const Hands::Sight kMenuWindow{"menu_window", {0, 190}};
// A battle: にげる at the top right, greyed while its gauge runs down and lit once a tap takes it, the party's tactics
// at the top left; its end, and the result's way out.
inline const Hands::Sight kFlee{"flee", {390, 274}, Side::TopRight};
inline const Hands::Sight kFleeLocked{"flee_locked", {390, 274}, Side::TopRight};
inline const Hands::Sight kTactics{"tactics", {-407, 276}, Side::TopLeft};
inline const Hands::Sight kEndBattle{"end_battle", {409, -255}, Side::BottomRight};
// The practice wood's round map where the gate list sets a player down, before the hollow: its path and the gathering
// points on either side, beside and below the player's mark.
inline const Hands::Sight kWoodRadar{"wood_radar", {475, 90}, Side::TopRight};

inline constexpr double kStartSeconds = 60;
// Enrolment downloads what the first day needs.
inline constexpr double kToHomeSeconds = 120;
inline constexpr double kToFieldSeconds = 60;

// The terms' 同意する and the title, which waits for a tap anywhere, until enrolment shows.
void ThroughTheTitle(Hands& hands);
// That, and enrolment under the offered name.
void AgreeAndEnrol(Hands& hands);
// What a first day at the academy brings up, closed, and フィールドへ, until the field shows its HUD.
void IntoTheField(Hands& hands);

// In the field: the options' controls set to both, so that a click on the ground walks there and a drag is still the
// pad, and back to the field.
void WalkByTapsToo(Hands& hands);

// From the field, by the gate map, into the practice wood, whose two jellies stand still up its path.
void IntoThePracticeWood(Hands& hands);

enum class Walk { Pad, Tap };
// Walks by the pad or by taps on the ground towards the nearest enemy on the round map, or `search` while none shows,
// until the field's HUD goes and a battle shows; fails when the avatar touched one and stood against it longer than
// `touchToBattleSeconds` without a battle.
void WalkIntoAnEnemy(Hands& hands, Walk walk, Vec2 search, const std::string& name, double touchToBattleSeconds);
// The party fights on its own to the victory, and the result leads back to the field.
void FinishTheBattle(Hands& hands, const std::string& name);

// Whether the shot shows a battle's にげる, locked or lit.
bool SeesFlee(const Hands& hands, const Bitmap& shot);

// A field enemy's mark on the round map at the upper right, as an offset from the player's mark there in the map's
// design units (y up): the nearest of them, if any shows.
std::optional<Vec2> NearestEnemyOnTheRadar(const Hands& hands, const Bitmap& shot);

}  // namespace first_day
