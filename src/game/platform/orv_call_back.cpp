/*
 * Connects the SDK's callbacks to ORVManager: login, linking, purchase results and the native
 * screens. The product list is the exception, as it ends in the log.
 */
#include "game/platform/orv_call_back.h"

#include "game/platform/orv_manager.h"

namespace ORVCallBack {

ORVCore::ORVLoginCB LoginCB() {
    // The manager is looked up when the answer arrives, not when the callback is made. The SDK's
    // second argument is dropped.
    return [](const ORVResult& result, bool) { ORVManager::GetInstance()->Response_Login(result, false); };
}

ORVCore::ORVReMappingAndMemberNoCB IdpMapping() {
    return {ORVManager::GetInstance(), &ORVManager::OnIdpIDMap};
}

void Mapping(ORVMappingType type, bool isOverwrite) {
    ORVCore::GetInstance()->RequestMappingToAccount(type, isOverwrite, IdpMapping());
}

void UiEventListerner::OnShow() {
    // Ended by FinishProcess in OnClose; OnHide alone does not end it.
    ORVManager::GetInstance()->BeginProcess();
    Log::Info("show");
}

void UiEventListerner::OnHide() {
    Log::Info("hide");
}

void UiEventListerner::OnClose() {
    ORVManager::GetInstance()->FinishProcess();
    Log::Info("close");
}

}  // namespace ORVCallBack

void ORVPurchase::Purchase(const Text& productId) {
    ORVPayment::Purchase(productId, &OnPurchase);
}

void ORVPurchase::OnPurchase(const ORVResult& result) {
    // The product id is not passed along; the manager uses the one it stored before the payment
    // began.
    ORVManager::GetInstance()->OnPurchase(result);
}

void ORVProductInfo::LoadProductInfo() {
    ORVPayment::LoadProductInfos(&onProductInfos);
}

void ORVProductInfo::onProductInfos(const List<Ref<ORVPaymentProductInfo>>& productInfos, const ORVResult& result) {
    // After a failure the list is not read.
    if (!result.IsSuccess()) return Log::Error("{}", ORVManager::DescribeError(result));
    for (const Ref<ORVPaymentProductInfo>& product : productInfos) {
        Log::Info("ProductID:{}", product->GetProductID().c_str());
        Log::Info("Price:{}", product->GetPrice());
        Log::Info("Currency:{}", product->GetCurrency().c_str());
        // One product can bring several items, so they are logged under it.
        for (const ORVPaymentItemInfo& item : product->GetItemInfoList()) {
            Log::Info(" ItemID:{}", item.GetItemID().c_str());
            Log::Info(" ItemName:{}", item.GetItemName().c_str());
            Log::Info(" Quantity:{}", item.GetItemQuantity());
        }
    }
}
