#include "game/quests/guide_manager.h"

#include "engine/scene/component_type.h"

COMPONENT(GuideManager, Component)

void GuideManager::Init(std::string msg, eSoundID sound) {
    NOT_BUILT();
}

void GuideManager::InitRecipe(int leader) {
    NOT_BUILT();
}
