#include "game/platform/sdk/orv_payment.h"

#include "game/platform/bridge/message_reader.h"
#include "game/platform/bridge/native_half.h"
#include "game/platform/sdk/orv_log.h"
#include "game/platform/sdk/orv_result_code.h"
#include "game/platform/sdk/orv_string_res.h"

namespace {

constexpr const char* kDomain = ORVResult::ORVResultDomain::ORV_RESULT_DOMAIN_PAYMENTSERVICE;

template <class Item>
void AnswerWithNothing(const ORVCore::DataDelegate<List<Item>>& callback) {
    callback(ORVResult::CreateNotSupportPlatformSuccessResult(kDomain), List<Item>::Empty());
}

}  // namespace

ORVPaymentProductInfo::ORVPaymentProductInfo(int index) {
    const NativeObject product{"OrvProductInfo", index};
    productID = product.Call("getProductId").AsText();
    productName = product.Call("getProductName").AsText();
    productDescription = product.Call("getProductDescription").AsText();
    poductInformation = product.Call("getProductInformation").AsText();
    currency = product.Call("getCurrency").AsText();
    price = product.Call("getPrice").ToDouble().value_or(0);
    validStartDate = product.Call("getValidStartDate").AsText();
    validEndDate = product.Call("getValidEndDate").AsText();
    const Text items = product.Call("getItemInfos").AsText();
    OrvNativeBridge::ReleaseObject(index);
    itemInfos = MessageReader(items).Read<List<ORVPaymentItemInfo>>();
}

bool ORVPayment::Purchase(const Text& productId, ORVPurchaseCB callback) {
    Call(Key::Purchase, callback, productId);
    return true;
}

bool ORVPayment::Purchase(const Text& productId, int64_t receiverMemberNo, ORVPurchaseCB callback) {
    Call(Key::PurchaseForMember, callback, productId, receiverMemberNo);
    return true;
}

bool ORVPayment::Purchase(const Text& productId, const Text& data, ORVPurchaseCB callback) {
    Call(Key::PurchaseWithData, callback, productId, data);
    return true;
}

void ORVPayment::Purchase(const OrvDictionary& purchaseInfo, ORVCore::DataDelegate<OrvDictionary> callback) {
    ORVLog::Warn(ORVStringRes::NOT_SUPPORTED_METHOD_CURRENT_PLATFORM);
    callback({kDomain, ORVResult::ORVResultCode::ORV_RESULT_CODE_PAYMENT_FAILED, "Not supported platform!!!"}, {});
}

void ORVPayment::LoadStoreProductInfos(const List<Text>& productIdList, ORVStoreProductInfoCB callback) {
    ORVLog::Warn(ORVStringRes::NOT_SUPPORTED_PLATFORM_ALWAYS_SUCCESS);
    callback(List<StoreProductInfo>::Empty());
}

void ORVPayment::SubscriptionTransactions(ORVCore::DataDelegate<List<Text>> callback) {
    AnswerWithNothing(callback);
}

void ORVPayment::SetSubscriptionNotification(ORVCore::DataDelegate<List<Text>> callback) {
    AnswerWithNothing(callback);
}

void ORVPayment::RestoreSubscriptions(ORVCore::DataDelegate<List<AppstoreSubscriptionInfo>> callback) {
    AnswerWithNothing(callback);
}
