// ShopHomeManager: opens the item shop or the gacha.
#pragma once

#include "engine/scene/component.h"
#include "game/shop/shop_menu_base.h"

class ShopHomeManager : public Component {
public:
    // `onClose` is told whether the gacha badge should show. A restart presents the unsettled draw again.
    void Init(ShopMenuBase::EKind kind, Callback<bool> onClose, bool isRestart);
};
