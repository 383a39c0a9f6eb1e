// What the game hands to the SDK's services to be called back on. It all leads to ORVManager.
#pragma once

#include "game/platform/sdk/orv_core.h"
#include "game/platform/sdk/orv_payment.h"

namespace ORVCallBack {

ORVCore::ORVLoginCB LoginCB();
ORVCore::ORVReMappingAndMemberNoCB IdpMapping();
// Requests a link that IdpMapping answers.
void Mapping(ORVMappingType type, bool isOverwrite);

// Keeps the manager in process while one of the native half's screens is up.
struct UiEventListerner : ORVUiEventListener {
    void OnShow() override;
    void OnHide() override;
    void OnClose() override;
};

}  // namespace ORVCallBack

namespace ORVPurchase {

void Purchase(const Text& productId);
void OnPurchase(const ORVResult& result);

}  // namespace ORVPurchase

// A development aid: writes the platform's product list to the log.
namespace ORVProductInfo {

void LoadProductInfo();
void onProductInfos(const List<Ref<ORVPaymentProductInfo>>& productInfos, const ORVResult& result);

}  // namespace ORVProductInfo
