#include "game/scripts/adv_manager.h"

#include "engine/scene/component_type.h"

COMPONENT(ADVManager, Component)

void ADVManager::SetEnd() {
    NOT_BUILT();
}

bool ADVManager::IsAlmostEnd() const {
    NOT_BUILT();
    return true;
}

void ADVManager::SetRollbackBGM(eMusicID id) {
    NOT_BUILT();
}
