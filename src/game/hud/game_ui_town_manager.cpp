/*
 * Slides the town's HUD in and out and passes launcher requests on to m_scrLauncher. Dismiss
 * leaves the object active while the out animation plays; the end of that animation calls
 * OnDismiss, which deactivates it.
 */
#include "game/hud/game_ui_town_manager.h"

#include "engine/scene/component_type.h"
#include "game/hud/game_ui_field_launcher.h"
#include "game/party/inn/inn_manager.h"
#include "game/ui/animation_controller.h"

COMPONENT(Game_UI_Town_Manager, Component, FIELDS(m_scrInoutAnim, m_scrLauncher, m_scrINN), METHODS(OnDismiss))

void Game_UI_Town_Manager::Bringin() {
    Object()->SetActive(true);
    m_scrInoutAnim->PlayInAnimation();
}

void Game_UI_Town_Manager::Dismiss() {
    // The end method is given by name, so this string has to match the entry under METHODS. It is
    // set before the animation starts, so that the end cannot be missed.
    m_scrInoutAnim->SetOnEndMethod(Object(), "OnDismiss");
    m_scrInoutAnim->PlayOutAnimation();
}

void Game_UI_Town_Manager::OnEnable() {
    if (m_scrLauncher) m_scrLauncher->UpdateUIActive();
}

void Game_UI_Town_Manager::OpenLauncher() {
    m_scrLauncher->Open();
}

void Game_UI_Town_Manager::CloseLauncher() {
    m_scrLauncher->Close();
}

bool Game_UI_Town_Manager::IsOpenLauncher() const {
    return m_scrLauncher->IsOpen();
}

bool Game_UI_Town_Manager::IsEndLauncherAnimation() const {
    return m_scrLauncher->IsEndAnimation();
}
