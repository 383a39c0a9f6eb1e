// Game_BA_AnimeEvent: takes the animation events that the battle motions carry (camera, movement, effects, face and
// shake cues) on a battle model's body. The stage's own directing handles these moments, so each cue is accepted and
// left alone; without a receiver the clip player would find no one to take them.
#pragma once

#include <string>

#include "engine/scene/component.h"

class Game_BA_AnimeEvent : public Component {
public:
    void ResetCamera() {}
    void SetCamera_AttackNode() {}
    void SetFov_Size(float) {}
    void SetMove_Attack(std::string) {}
    void SetMove_Damage(std::string) {}
    void SetSkillBg(bool) {}
    void SetEffect(std::string) {}
    void SetBillboard(bool) {}
    void SetFace_Attack(std::string) {}
    void SetShake() {}
};
