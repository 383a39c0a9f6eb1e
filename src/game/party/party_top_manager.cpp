#include "game/party/party_top_manager.h"

#include "engine/scene/component_type.h"
#include "game/ui/coming_soon.h"

COMPONENT(PartyTopManager, Component)

void PartyTopManager::Init(Callback<> onClose, EPartyMode defaultMode) {
    NOT_BUILT();
    ShowComingSoon();
    onClose();
}
