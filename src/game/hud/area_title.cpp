#include "game/hud/area_title.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"

COMPONENT(AreaTitle, Component)

bool AreaTitle::Play(int areaId) {
    NOT_BUILT();
    return false;
}

bool AreaTitle::IsEnd() {
    NOT_BUILT();
    return true;
}

void AreaTitle::Remove() {
    NOT_BUILT();
}
