/*
 * Gives menus their common frame step, in which a session-out check comes before the menu's own
 * update, and passes fades and the cover on to the system's managers.
 */
#include "game/core/boot/menu_base.h"

#include "engine/scene/component_type.h"
#include "game/core/system/system_time_manager.h"
#include "game/ui/loading_manager.h"

COMPONENT(Menu_Base, Component)

void Menu_Base::OnUpdate() {
    // In a frame where the check holds, MenuUpdate is not run.
    if (SessionOutCheck())
        SetSessionOut();
    else
        MenuUpdate();
}

float Menu_Base::GetDeltaTime() const {
    return System_TimeManager::GetDeltaTime();
}

void Menu_Base::SetSystemFadeIn() {
    LoadingManager::Disable(System_MenuManager::kFadeSeconds);
}

bool Menu_Base::IsSystemFadeInEnd() const {
    return LoadingManager::IsEnd();
}

// The menu kind is ignored: every black-out is the same fade.
void Menu_Base::SetSystemBlackOut(eSystemMenuKind) {
    LoadingManager::Enable(System_MenuManager::kFadeSeconds);
}

bool Menu_Base::IsSystemBlackOutEnd() const {
    return LoadingManager::IsBlackOut();
}

void Menu_Base::SetSystemCover(bool bEnable) {
    System_MenuManager::GetInst()->SetCover(bEnable);
}
