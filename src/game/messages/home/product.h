// The paid-currency catalogue with its age limits, and two small records that the other catalogues embed.
#pragma once

#include "game/net/schema/banner.h"
#include "game/net/schema/response.h"

// A sale period, as date-time texts; an empty one is open.
struct ProductionInfo {
    Text STA;
    Text END;
    FIELDS(STA, END)
};

struct PurchaseBenefit {
    int SELL_ID = 0;
    int PUR_CNT = 0;
    int REWARD_ID = 0;
    FIELDS(SELL_ID, PUR_CNT, REWARD_ID)
};

struct ProductInfo {
    int PLAT = 0;
    Text PRD;     // the store's product id
    Text NM;      // name
    int PRC = 0;  // yen
    int RWD = 0;
    int DSP = 0;  // display order
    int ICON = 0;
    int LMT = 0;  // purchases allowed; 0 or less for any number
    Text OPDT;
    Text CLDT;  // when not empty, the product is on sale for a limited time
    List<Ref<RewardInfoExt>> rewards;
    int limitType = 0;
    Text limitStart;
    Text limitEnd;
    int buyCnt = 0;
    FIELDS(PLAT, PRD, NM, PRC, RWD, DSP, ICON, LMT, OPDT, CLDT, rewards, limitType, limitStart, limitEnd, buyCnt)
};

struct ProductInfoList {
    struct AgeRange4Product {
        int ageClass = 0;
        int ageLowerLimit = 0;  // below 1: none
        int ageUpperLimit = 0;  // 999 or more: none
        int purchaseLimit = 0;  // yen a month
        FIELDS(ageClass, ageLowerLimit, ageUpperLimit, purchaseLimit)
    };

    List<Ref<ProductInfo>> productList;
    List<Ref<AgeRange4Product>> ageRangeList;
    int monthlyPay = 0;
    List<Ref<ShopBanner>> bannerList;
    int ageClass = 0;       // 0 until one is registered
    int isRegisterAge = 0;  // not 0: ask for the age class before the next purchase
    FIELDS(productList, ageRangeList, monthlyPay, bannerList, ageClass, isRegisterAge)
};

using ProductInfoResponse = ResponseData<ProductInfoList>;
using ProductPurchaseResponse = ResponseData<ProductInfoList>;
