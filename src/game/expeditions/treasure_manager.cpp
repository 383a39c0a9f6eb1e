#include "game/expeditions/treasure_manager.h"

#include "engine/scene/component_type.h"
#include "game/ui/coming_soon.h"

COMPONENT(TreasureManager, Component)

void TreasureManager::Init(Ref<HuntStatus> stat, Callback<Ref<HuntStatus>> onResult) {
    NOT_BUILT();
    ShowComingSoon();
    Object()->SetActive(false);
    onResult(stat);
}
