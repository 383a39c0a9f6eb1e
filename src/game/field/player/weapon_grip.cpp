/*
 * Rewrites the node's pose from the hand on each late update, or leaves it alone when no hand is
 * set.
 */
#include "game/field/player/weapon_grip.h"

#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"

COMPONENT(WeaponGrip, Component, FIELDS(m_hand, m_atHand, m_turnAtHand))

void WeaponGrip::OnLateUpdate() {
    if (!m_hand) return;
    Object()->SetPosition(m_hand->ToWorld(m_atHand));
    // The hand's rotation is the left factor, so m_turnAtHand applies in the hand's own space.
    Object()->SetRotation(m_hand->Rotation() * Math::FromEuler(m_turnAtHand));
}
