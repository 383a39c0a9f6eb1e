// ShopHomeManager: the home hub's way into the shop. It holds a root that starts on the item shop and one that starts
// on the gacha, and opens the one that the hub asks for.
#pragma once

#include "engine/base/callback.h"
#include "engine/scene/component.h"
#include "game/shop/shop_menu_base.h"
#include "game/ui/widgets/spawn_prefab_data.h"

class ShopHomeManager : public Component {
public:
    // `onClose` is told whether the gacha badge should show. A restart presents the unsettled draw again.
    void Init(ShopMenuBase::EKind kind, Callback<bool> onClose, bool isRestart);

    void OnDisable() override;

private:
    void OnClose(bool dispBadge);

    SpawnPrefabData m_sShopTop;
    SpawnPrefabData m_sGachaTop;
    Callback<bool> m_sCloseEvent;
};
