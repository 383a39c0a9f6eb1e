#include "game/hud/launcher_base.h"

#include "engine/scene/component_type.h"

COMPONENT(LauncherBase, Component)

void LauncherBase::UpdateBadge(bool grow, bool mission, bool present, bool quest, bool alter) {
    NOT_BUILT();
}
