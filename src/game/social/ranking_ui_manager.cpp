#include "game/social/ranking_ui_manager.h"

#include "engine/scene/component_type.h"
#include "game/ui/coming_soon.h"

COMPONENT(RankingUIManager, Component)

void RankingUIManager::Init() {
    NOT_BUILT();
    ShowComingSoon();
    Object()->SetActive(false);
}
