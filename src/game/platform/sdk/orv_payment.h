// ORVPayment: store purchases and product information. ORVItemDelivery: what was bought outside the game.
#pragma once

#include "engine/base/fields.h"
#include "engine/base/ref.h"
#include "game/platform/bridge/orv_base_disposable.h"
#include "game/platform/sdk/orv_core.h"

// The field lists of these records are their order in an answer.
struct StoreProductInfo {
    Text mProductIdentifier;
    Text mPriceLocale;
    Text mPrice;
    Text mlocalizedDescription;
    Text mlocalizedTitle;
    Text mCurrencyCode;
    Text mCurrencyIsoCode;
    FIELDS(mProductIdentifier, mPriceLocale, mPrice, mlocalizedDescription, mlocalizedTitle, mCurrencyCode,
           mCurrencyIsoCode)
};

struct GoogleProductInfo {
    Text mProductId;
    Text mType;
    Text mPrice;
    Text mTitle;
    Text mDescription;
    Text mCurrencyCode;
    Text mPriceAmountMicro;
    FIELDS(mProductId, mType, mPrice, mTitle, mDescription, mCurrencyCode, mPriceAmountMicro)
};

struct GoogleSubscriptionInfo {
    Text orderId;
    Text sku;
    int64_t purchaseTime = 0;
    int purchaseState = 0;
    Text developerPayload;
    Text token;
    Text autoRenewing;
    Text signature;
    FIELDS(orderId, sku, purchaseTime, purchaseState, developerPayload, token, autoRenewing, signature)
};

struct AppstoreSubscriptionInfo {
    Text transactionID;
    Text originalTransactionID;
    int64_t memberNO = 0;
    Text productID;
    FIELDS(transactionID, originalTransactionID, memberNO, productID)
};

// One item that a product grants.
struct ORVPaymentItemInfo {
    enum class ORVItemProvideType { ORV_ITEMPROVIDETYPE_COIN, ORV_ITEMPROVIDETYPE_ITEM };
    enum class ORVItemUseType { ORV_ITEMUSETYPE_ONCE, ORV_ITEMUSETYPE_FOREVER };

    Text _itemID;
    Text _itemName;
    ORVItemProvideType _itemProvideType{};
    ORVItemUseType _itemUseType{};
    Text _itemDescription;
    Text _itemInfomation;
    int _itemQuantity = 0;
    FIELDS(_itemID, _itemName, _itemProvideType, _itemUseType, _itemDescription, _itemInfomation, _itemQuantity)

    const Text& GetItemID() const { return _itemID; }
    const Text& GetItemName() const { return _itemName; }
    ORVItemProvideType GetItemProvideType() const { return _itemProvideType; }
    ORVItemUseType GetItemUseType() const { return _itemUseType; }
    const Text& GetItemDescription() const { return _itemDescription; }
    const Text& GetItemInfomation() const { return _itemInfomation; }
    int GetItemQuantity() const { return _itemQuantity; }
};

// One product of the platform's list. It copies the native object's values and releases that object at once.
class ORVPaymentProductInfo : public OrvBaseDisposable {
public:
    explicit ORVPaymentProductInfo(int index);

    const Text& GetProductID() const { return productID; }
    const Text& GetProductName() const { return productName; }
    const Text& GetProductDescription() const { return productDescription; }
    const Text& GetProductInformation() const { return poductInformation; }
    const Text& GetCurrency() const { return currency; }
    double GetPrice() const { return price; }
    const Text& GetValidStartDate() const { return validStartDate; }
    const Text& GetValidEndDate() const { return validEndDate; }
    const List<ORVPaymentItemInfo>& GetItemInfoList() const { return itemInfos; }

private:
    Text productID;
    Text productName;
    Text productDescription;
    Text poductInformation;
    Text currency;
    double price = 0;
    Text validStartDate;
    Text validEndDate;
    List<ORVPaymentItemInfo> itemInfos;
};

class ORVPayment {
public:
    ORV_CALLBACK(ORVPurchaseCB, ORVResult);
    ORV_CALLBACK(ORVProductInfosCB, List<Ref<ORVPaymentProductInfo>>, ORVResult);
    ORV_CALLBACK(ORVStoreProductInfoCB, List<StoreProductInfo>);
    ORV_CALLBACK(ORVGoogleProductInfoCB, List<GoogleProductInfo>);
    ORV_CALLBACK(ORVGoogleSubscriptionInfoCB, List<GoogleSubscriptionInfo>);
    ORV_CALLBACK(ORVPreparePaymentForPCCB, Text /* url */, Text /* productId */, int64_t /* txId */, ORVResult);

    // True only says that the request was handed on; a failure comes in the answer.
    static bool Purchase(const Text& productId, ORVPurchaseCB callback);
    static bool Purchase(const Text& productId, int64_t receiverMemberNo, ORVPurchaseCB callback);
    static bool Purchase(const Text& productId, const Text& data, ORVPurchaseCB callback);

    static Text GetPurchaseInfo() { return Get<Text>(GetKey::PurchaseInfo); }
    static void LoadProductInfos(ORVProductInfosCB callback) { Call(Key::LoadProductInfos, callback); }
    static void LoadGoogleIabProductInfos(const List<Text>& productIdList, ORVGoogleProductInfoCB callback) {
        Call(Key::LoadGoogleIabProductInfos, callback, productIdList);
    }
    static void Redeem(const List<Text>& productIdList, ORVCore::ResultDelegate callback) {
        Call(Key::Redeem, callback, productIdList);
    }
    static void LoadGoogleSubscriptionInfo(ORVGoogleSubscriptionInfoCB callback) {
        Call(Key::LoadGoogleSubscriptionInfo, callback);
    }
    static void RequestAvailableAmount(const Text& itemGroup, ORVCore::DataDelegate<int64_t> callback) {
        Call(Key::RequestAvailableAmount, callback, itemGroup);
    }
    static bool IsReceivedRedeemBroadcast() { return Get<bool>(GetKey::IsReceivedRedeemBroadcast); }
    static bool ClosePaymentService() { return Get<bool>(GetKey::ClosePaymentService); }
    static bool IsGambling() { return Get<bool>(GetKey::IsGambling); }
    static void SetGambling(bool gameblingOption) { Call(Key::SetGambling, nullptr, gameblingOption); }

    // This platform does not offer these. They answer at once: the first with a failure, the others with nothing.
    static void Purchase(const OrvDictionary& purchaseInfo, ORVCore::DataDelegate<OrvDictionary> callback);
    static void LoadStoreProductInfos(const List<Text>& productIdList, ORVStoreProductInfoCB callback);
    static void SubscriptionTransactions(ORVCore::DataDelegate<List<Text>> callback);
    static void SetSubscriptionNotification(ORVCore::DataDelegate<List<Text>> callback);
    static void RestoreSubscriptions(ORVCore::DataDelegate<List<AppstoreSubscriptionInfo>> callback);

private:
    using Key = OrvPurchaseCallKey;
    using GetKey = OrvPurchaseGetKey;
    static constexpr OrvNativeBridge::Call Call = OrvNativeBridge::PurchaseCall;
    template <class T>
    static constexpr OrvNativeBridge::Getter<T> Get = OrvNativeBridge::PurchaseGet<T>;
};

class ORVItemDelivery {
public:
    struct ORVItemInfo {
        Text _itemId;
        int64_t _itemSeq = 0;
        int _quantity = 0;
        Text _storeId;
        int64_t _sentMemberNo = 0;
        FIELDS(_itemId, _itemSeq, _quantity, _storeId, _sentMemberNo)

        const Text& GetItemId() const { return _itemId; }
        int64_t GetItemSequence() const { return _itemSeq; }
        int GetQuantity() const { return _quantity; }
        const Text& GetStoreId() const { return _storeId; }
        int64_t GetSentMemberNo() const { return _sentMemberNo; }
    };
    ORV_CALLBACK(ORVRequestItemDeliveryCB, ORVResult, int64_t /* transactionId */, List<ORVItemInfo>,
                 Text /* receipt */);

    static void RequestItemDelivery(ORVRequestItemDeliveryCB cb) {
        OrvNativeBridge::PurchaseCall(OrvPurchaseCallKey::RequestItemDelivery, cb);
    }
    // Confirms that these items of the transaction were handed over.
    static bool FinishItemDelivery(int64_t transactionId, const List<int64_t>& itemSeqList) {
        return OrvNativeBridge::PurchaseGet<bool>(OrvPurchaseGetKey::FinishItemDelivery, transactionId, itemSeqList);
    }
};
