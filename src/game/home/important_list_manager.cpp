#include "game/home/important_list_manager.h"

#include "engine/scene/component_type.h"

COMPONENT(ImportantListManager, UIWindowBase)

void ImportantListManager::Init() {
    NOT_BUILT();
}
