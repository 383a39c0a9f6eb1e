/*
 * Opens one of two shop roots and, when it closes, passes the badge flag to the caller before
 * deactivating itself; OnDisable then releases both roots.
 */
#include "game/shop/shop_home_manager.h"

#include "engine/scene/component_type.h"
#include "game/shop/shop_manager.h"

COMPONENT(ShopHomeManager, Component, FIELDS(m_sShopTop, m_sGachaTop))

void ShopHomeManager::Init(ShopMenuBase::EKind kind, Callback<bool> onClose, bool isRestart) {
    Object()->SetActive(true);
    // Every kind other than eGACHA opens the item shop root.
    SpawnPrefabData& top = kind == ShopMenuBase::EKind::eGACHA ? m_sGachaTop : m_sShopTop;
    m_sCloseEvent = std::move(onClose);
    top.GetObject<ShopManager>()->Init({this, &ShopHomeManager::OnClose}, isRestart);
}

void ShopHomeManager::OnClose(bool dispBadge) {
    m_sCloseEvent(dispBadge);
    Object()->SetActive(false);
}

void ShopHomeManager::OnDisable() {
    m_sShopTop.ReleaseInstance();
    m_sGachaTop.ReleaseInstance();
}
