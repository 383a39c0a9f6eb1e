// DungeonWallFader: on a generated floor, the walls that stand between the field camera and the avatar turn
// see-through, so that a player in a doorway or under a wall still sees the avatar; they come back whole once the
// avatar is clear of them. It sits on the floor's generator and fades only the rooms it built.
#pragma once

#include "game/field/map/sight_fader.h"

class DungeonWallFader : public SightFader {
protected:
    // The floor's renderers that the sight lines from the camera to the avatar cross.
    std::vector<Handle<Renderer>> Hiders() const override;
};
