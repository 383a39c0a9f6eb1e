/*
 * Runs the shop's menus one at a time. Init starts the first through MenuStart; OnUpdate then
 * polls the current menu for the next kind, and MenuStart either swaps menus or, when no menu has
 * that kind, closes the shop.
 */
#include "game/shop/shop_manager.h"

#include "engine/scene/component_type.h"
#include "game/ui/animation_controller.h"

COMPONENT(ShopManager, Component, FIELDS(m_sAnim, m_eStartKind))

using EKind = ShopMenuBase::EKind;

void ShopManager::OnWake() {
    // The newest instance wins: an older one still registered is destroyed.
    if (s_sharedInstance && s_sharedInstance != Handle<ShopManager>(this)) Destroy(s_sharedInstance->Object());
    s_sharedInstance = this;
    m_vMenuList = Object()->GetAllInChildren<ShopMenuBase>(Inactive::Include);
}

void ShopManager::OnDestroy() {
    s_bUpdateLineup = true;
}

void ShopManager::Init(Callback<bool> onExit, bool isRestart) {
    m_sOnExit = std::move(onExit);
    m_sNowMenu = nullptr;
    m_eForceNext = EKind::eNONE;
    for (const Handle<ShopMenuBase>& menu : m_vMenuList) menu->Object()->SetActive(false);
    Object()->SetActive(true);
    if (m_sAnim) m_sAnim->PlayInAnimation();
    StartRoutine(MenuStart(m_eStartKind, nullptr, isRestart));
}

void ShopManager::Bringin() {
    Object()->SetActive(true);
}

void ShopManager::OnUpdate() {
    // MenuStart holds eCHANGE while it runs, which keeps a second change from starting over it.
    if (m_eStatus != EStatus::eCONTROLL) return;
    EKind next = m_eForceNext;
    if (next == EKind::eNONE && m_sNowMenu) next = m_sNowMenu->Next();
    if (next == EKind::eNONE) return;
    StartRoutine(MenuStart(next, nullptr, false));
}

Handle<ShopMenuBase> ShopManager::FindMenu(EKind kind) const {
    return m_vMenuList.Find([kind](const Handle<ShopMenuBase>& menu) { return menu && menu->Kind() == kind; });
}

Routine ShopManager::MenuStart(EKind next, Callback<> didEnd, bool isRestart) {
    m_eStatus = EStatus::eCHANGE;
    m_eForceNext = EKind::eNONE;
    const Handle<ShopMenuBase> menu = FindMenu(next);
    if (menu) {
        // The next menu gets ready before the current one is dismissed, so a failed load leaves
        // the player where they were.
        menu->Init();
        co_await NextFrame{};
        while (!menu->IsInit()) co_await NextFrame{};
        if (menu->IsError()) {
            if (m_sNowMenu) m_sNowMenu->Cancel();
            m_eStatus = EStatus::eCONTROLL;
            co_return;
        }
        // A menu that names itself as next is initialised and brought in again without being
        // dismissed.
        if (m_sNowMenu && m_sNowMenu != menu) {
            m_sNowMenu->Dismiss();
            while (!m_sNowMenu->IsAnimEnd()) co_await NextFrame{};
            m_sNowMenu->Object()->SetActive(false);
        }
        menu->Bringin();
        if (isRestart) menu->Restart();
        m_sNowMenu = menu;
        m_eStatus = EStatus::eCONTROLL;
        didEnd();
        co_return;
    }

    // Reached when no menu matches `next`. The status stays eCHANGE, so OnUpdate starts nothing
    // more until Init runs again.
    if (m_sAnim) m_sAnim->PlayOutAnimation();
    if (m_sNowMenu) m_sNowMenu->Dismiss();
    while ((m_sNowMenu && !m_sNowMenu->IsAnimEnd()) || (m_sAnim && !m_sAnim->IsAnimationEnd())) co_await NextFrame{};
    m_sOnExit(m_sNowMenu ? m_sNowMenu->IsDispBadge() : false);
    Object()->SetActive(false);
    didEnd();
}
