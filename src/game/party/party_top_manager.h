// PartyTopManager: the party screen.
#pragma once

#include "engine/scene/component.h"
#include "game/party/party_mode.h"

class PartyTopManager : public Component {
public:
    void Init(Callback<> onClose, EPartyMode defaultMode);
};
