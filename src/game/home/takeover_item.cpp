/*
 * Sets up one provider's row: the provider the game is signed in with gets the linked sign and a
 * disabled button, any other the unlinked sign and an enabled one.
 */
#include "game/home/takeover_item.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/platform/orv_manager.h"

COMPONENT(TakeoverItem, Component, FIELDS(m_sName, m_goLink, m_goUnLink, m_sButton, m_eAuthType))

void TakeoverItem::Init(ORVOAuthProviderType type) {
    m_eAuthType = type;
    const bool linked = type == ORVManager::GetInstance()->AuthType();
    m_goLink->SetActive(linked);
    m_goUnLink->SetActive(!linked);
    m_sButton->interactable = !linked;
    switch (type) {
        case ORVOAuthProviderType::FACEBOOK: m_sName->text = "Facebook"; break;
        case ORVOAuthProviderType::GOOGLE: m_sName->text = "Google Play"; break;
        case ORVOAuthProviderType::TWITTER: m_sName->text = "Twitter"; break;
        // GUEST lands here and leaves the label's text as it was.
        default: break;
    }
}
