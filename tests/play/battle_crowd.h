// BattleCrowd: how much of each party member of the battle on the stage the player cannot see, as the battle camera
// shows it now. A member's body is hidden where a combatant who stands nearer the camera, another's name and bar, one
// of the HUD's pieces over the stage or a notice is drawn over it, or where it lies outside the window; its name and
// bar where another's, a HUD piece or a notice lies over them, or where they leave the window.
#pragma once

#include <optional>
#include <string>

namespace BattleCrowd {

struct Sight {
    int members = 0;    // the party members measured
    float hidden = 0;   // the largest share of one body or of one name and bar that cannot be seen
    std::string worst;  // whose that was, and what lay over it
    // The same, counting only what the other members' bodies, names and bars cover of them.
    float amongMembers = 0;
    std::string worstAmongMembers;
};

// Nothing without a battle on the stage and its camera.
std::optional<Sight> Measure();

}  // namespace BattleCrowd
