// TakeoverItem: one login provider's row in the account link dialog.
#pragma once

#include "engine/scene/component.h"
#include "game/platform/sdk/orv_core_kinds.h"

class Button;
class Label;

class TakeoverItem : public Component {
public:
    // Shows whether the account is linked to that provider now.
    void Init(ORVOAuthProviderType type);
    ORVOAuthProviderType AuthType() const { return m_eAuthType; }

private:
    Handle<Label> m_sName;
    Handle<SceneObject> m_goLink;
    Handle<SceneObject> m_goUnLink;
    Handle<Button> m_sButton;
    ORVOAuthProviderType m_eAuthType = ORVOAuthProviderType::GUEST;
};
