#include "game/alchemy/composite_manager.h"

#include "engine/scene/component_type.h"
#include "game/ui/coming_soon.h"

COMPONENT(CompositeManager, Component)

void CompositeManager::Init(Callback<> onExit) {
    NOT_BUILT();
    ShowComingSoon();
    onExit();
}
