// The item shop's catalogue, the contents of its products, and what a purchase gave.
#pragma once

#include "game/messages/home/product.h"
#include "game/net/schema/banner.h"
#include "game/net/schema/response.h"

enum class EShopComKind { eEQUIP = 1, eITEM, eHIGHGRADE, eOTHER, eCANDY };
enum class EShopLimitKind { eNONE, eONCE, eDAILY, eMONTHLY };

struct ShopInfo {
    int COM = 0;
    int GAC = 0;
    FIELDS(COM, GAC)
};

// One category, which is one tab of the shop.
struct ShopComInfo {
    struct LimitInfo {
        int NUM = 0;  // purchases allowed in the period
        int USD = 0;  // purchases made
        FIELDS(NUM, USD)
    };
    struct LimitTypeInfo {
        EShopLimitKind TYPE = EShopLimitKind::eNONE;
        Ref<LimitInfo> INFO;
        FIELDS(TYPE, INFO)
    };
    using PriceInfo = DfCntInfo;

    // One way to pay for a product.
    struct ShopSellInfo {
        static constexpr int kUnlimited = -1;

        int SELLID = 0;
        int SELLGRPID = 0;  // the entries of one group share a price button
        int WTHDF = 0;      // currency
        int PAYONLY = 0;    // above 0: only the paid part of the currency counts
        int WTHCNT = 0;     // price
        List<Ref<LimitTypeInfo>> LMT;
        FIELDS(SELLID, SELLGRPID, WTHDF, PAYONLY, WTHCNT, LMT)

        // The limit in force: daily before monthly before none before once. Empty without limits.
        Ref<LimitTypeInfo> GetActiveLimit() const;
        // Purchases left, or kUnlimited.
        int GetRemainCount() const;
        bool IsEnableBuy() const;
        void AddUseCount();
    };

    // One product.
    struct Data {
        int DF = 0;
        int CATEG = 0;
        int ICON = 0;  // a currency or item id; 0 or less shows IMG
        Text IMG;
        Text NAME;
        Text KANA;  // the reading, for sorting
        Text DESC;
        Ref<ShopBanner> BNR;
        Ref<ShopBanner> BNR_L;
        Ref<EventInfo> MRK;
        Ref<ProductionInfo> PRD;
        Ref<LimitInfo> LMT;
        List<Ref<PriceInfo>> PRC;
        List<Ref<ShopSellInfo>> SELL;
        FIELDS(DF, CATEG, ICON, IMG, NAME, KANA, DESC, BNR, BNR_L, MRK, PRD, LMT, PRC, SELL)

        bool IsEnableBuy() const;
        void AddUseCount(int groupID);
    };

    int NO = 0;
    Text NAME;
    List<Ref<Data>> LIST;
    FIELDS(NO, NAME, LIST)

    // Whether anything in the category can still be bought.
    bool IsEnable() const;
};

struct ShopComInfoList {
    List<Ref<ShopComInfo>> CTG;
    FIELDS(CTG)
};

struct ShopComList {
    List<Ref<ShopComInfo>> COM;
    List<Ref<ShopComInfo>> GAC;
    FIELDS(COM, GAC)
};

// What one product gives.
struct ShopComDetail {
    struct Item {
        int DF = 0;
        int CNT = 0;
        int QTY = 0;
        int TRT = 0;
        int LV = 0;
        FIELDS(DF, CNT, QTY, TRT, LV)
    };

    List<Ref<Item>> ITM;
    List<Ref<PresentWealthInfo>> WTH;
    FIELDS(ITM, WTH)

    bool IsMultiItem() const { return ITM.Count() + WTH.Count() > 1; }
    Ref<Item> GetCurrentItem() const { return ITM.At(0); }
    Ref<PresentWealthInfo> GetCurrentWealth() const { return WTH.At(0); }
};

struct ShopComDetailInfo {
    int DF = 0;
    Ref<ShopComDetail> SCD;
    FIELDS(DF, SCD)
};

struct ShopComDetailInfoList {
    List<Ref<ShopComDetailInfo>> SDIL;
    FIELDS(SDIL)
};

struct ShopBuy {
    struct GetItem : InventoryDetail {
        int CNT = 0;
        DERIVED_FIELDS(InventoryDetail, CNT)
    };

    List<Ref<GetItem>> GET;
    FIELDS(GET)
};

using ShopInfoResponse = ResponseData<ShopInfo>;
using ShopComInfoResponse = ResponseData<ShopComInfoList>;
using ShopComShowResponse = ResponseData<ShopComDetail>;
using ShopComSummaryResponse = ResponseData<ShopComDetailInfoList>;
using BuyResponse = ResponseData<ShopBuy>;
