// LoginBonusManager: presents the login bonuses that the home entry has stored.
#pragma once

#include "engine/scene/component.h"

class LoginBonusManager : public Component {
public:
    // False when there is nothing to show.
    static bool DispLoginBonus();
    static bool IsEnd();
};
