/*
 * Looks for the ship marker among the parents of whatever enters the landing trigger and passes
 * the arrival to its boat man; other colliders, and markers without a boat man, change nothing.
 */
#include "game/field/map/game_ma_boat_goal.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_type.h"
#include "game/field/population/game_gimmick_boat.h"

COMPONENT(Game_MA_Ship, Component, FIELDS(m_scrBoat))
COMPONENT(Game_MA_BoatGoal, Component)

void Game_MA_Ship::ApproachGoal() {
    if (m_scrBoat) m_scrBoat->SetApproach();
}

void Game_MA_BoatGoal::OnTriggerEnter(Handle<Collider> other) {
    if (!other) return;
    if (const Handle<Game_MA_Ship> ship = other->Object()->GetInParents<Game_MA_Ship>()) ship->ApproachGoal();
}
