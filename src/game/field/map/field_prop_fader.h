// FieldPropFader: the trees and other tall things of a map area, the renderers below this object, turn see-through
// while they stand between the field camera and an avatar, the player's own or another player's, so that nobody walks
// unseen behind a tree with only a name over it.
#pragma once

#include "game/field/map/sight_fader.h"

class FieldPropFader : public SightFader {
protected:
    std::vector<Handle<Renderer>> Hiders() const override;
};
