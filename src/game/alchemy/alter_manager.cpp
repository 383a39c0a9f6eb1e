#include "game/alchemy/alter_manager.h"

#include "engine/scene/component_type.h"
#include "game/ui/coming_soon.h"

COMPONENT(AlterManager, Component)

void AlterManager::Disp(AlterCallback onExit) {
    NOT_BUILT();
    ShowComingSoon();
    onExit(false, nullptr, nullptr);
}

void AlterManager::Disp(int, AlterCallback onExit, bool) {
    NOT_BUILT();
    Disp(std::move(onExit));
}

void AlterManager::Disp(int, List<Ref<InventoryInfo>>, List<Ref<InventoryInfo>>, AlterCallback onExit, bool) {
    NOT_BUILT();
    Disp(std::move(onExit));
}

void AlterManager::AllClose() {
    NOT_BUILT();
}

bool AlterManager::IsAllClose() const {
    NOT_BUILT();
    return true;
}
