#include "game/shop/product_manager.h"

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/hud/game_ui_common.h"
#include "game/messages/home/product.h"
#include "game/net/api/network_manager.h"
#include "game/ui/coming_soon.h"

COMPONENT(ProductManager, Component)

Handle<ProductManager> ProductManager::Create() {
    return Resources::Instantiate<ProductManager>("UI/UI_CallShop/UI_CallShop_Root",
                                                  Game_UI_Common::Instance()->m_trAlwaysRoot);
}

void ProductManager::Request(Callback<> onGotoShop, Callback<> onGotoGacha) {
    NetworkManager::ProductInfo(Unowned([onGotoShop, onGotoGacha](Ref<ProductInfoResponse> res) {
        if (res->ERR == 0) Create()->Init(res->API, onGotoShop, onGotoGacha);
    }));
}

void ProductManager::Init(Ref<ProductInfoList> info, Callback<> onGotoShop, Callback<> onGotoGacha) {
    NOT_BUILT();
    ShowComingSoon();
    Destroy(Object());
}
