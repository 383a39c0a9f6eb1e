#include "game/home/login_bonus_manager.h"

#include "engine/scene/component_type.h"

COMPONENT(LoginBonusManager, Component)

bool LoginBonusManager::DispLoginBonus() {
    NOT_BUILT();
    return false;
}

bool LoginBonusManager::IsEnd() {
    NOT_BUILT();
    return true;
}
