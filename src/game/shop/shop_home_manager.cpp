#include "game/shop/shop_home_manager.h"

#include "engine/scene/component_type.h"
#include "game/ui/coming_soon.h"

COMPONENT(ShopHomeManager, Component)

void ShopHomeManager::Init(ShopMenuBase::EKind kind, Callback<bool> onClose, bool isRestart) {
    NOT_BUILT();
    ShowComingSoon();
    Object()->SetActive(false);
    onClose(false);
}
