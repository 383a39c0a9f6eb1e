// The end of a boat ride in a map area: the boat's marker tells its boat man that it has reached the shore.
#pragma once

#include "engine/scene/component.h"

class Game_Gimmick_BoatMan;

// On the boat: the boat man it belongs to.
class Game_MA_Ship : public Component {
public:
    void ApproachGoal();

    Handle<Game_Gimmick_BoatMan> m_scrBoat;
};

// A trigger at the landing place; a boat's marker entering it lands the boat.
class Game_MA_BoatGoal : public Component {
protected:
    void OnTriggerEnter(Handle<Collider> other) override;
};
