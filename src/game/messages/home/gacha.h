// The gacha catalogue and the pickup detail of one gacha.
#pragma once

#include "game/messages/home/product.h"
#include "game/net/schema/banner.h"
#include "game/net/schema/response.h"

enum class EGachaKind { eNONE, eMATERIAL, eHERO, eBEGINNER, eEQUIP };

// One category of gachas.
struct GachaInfo {
    // One way to pay for a draw.
    struct SellInfo {
        int SELLID = 0;
        int SELLGRPID = 0;  // the sells of one group are the steps of one price button
        int WTHDF = 0;      // currency
        int PAYONLY = 0;    // above 0: only the paid part of the currency counts
        int WTHCNT = 0;     // price
        int LOTCNT = 0;     // results of one purchase
        int WL_LMT = 0;     // purchases allowed in total; 0 for any number
        int WL_CNT = 0;
        int DAY_LMT = 0;  // purchases allowed a day; 0 for any number
        int DAY_CNT = 0;
        FIELDS(SELLID, SELLGRPID, WTHDF, PAYONLY, WTHCNT, LOTCNT, WL_LMT, WL_CNT, DAY_LMT, DAY_CNT)

        bool IsLimited() const;
        // A daily limit, where there is one, decides alone.
        bool IsEnableLottery() const;
        void AddLottery();
    };
    struct LimitInfo {
        int NUM = 0, NUM_1 = 0, NUM_10 = 0, NUM_P = 0;
        int NOD_1 = 0, NOD_10 = 0, NOD_P = 0;
        int CNT = 0, CNT_1 = 0, CNT_10 = 0, CNT_P = 0;
        int COD_1 = 0, COD_10 = 0, COD_P = 0;
        FIELDS(NUM, NUM_1, NUM_10, NUM_P, NOD_1, NOD_10, NOD_P, CNT, CNT_1, CNT_10, CNT_P, COD_1, COD_10, COD_P)
    };
    struct PriceInfo {
        int DF = 0;
        int CNT_1 = 0, CNT_10 = 0, CNT_P = 0;
        FIELDS(DF, CNT_1, CNT_10, CNT_P)
    };

    // One gacha.
    struct Data {
        int DF = 0;
        int CATEG = 0;
        int ICON = 0;
        Text IMG;
        Text NAME;
        Text DESC;
        Ref<ShopBanner> BNR;
        Ref<ShopBanner> BNR_L;
        Ref<EventInfo> MRK;
        Ref<ProductionInfo> PRD;
        Ref<LimitInfo> LMT;
        List<Ref<PriceInfo>> PRC;
        List<Ref<SellInfo>> SELL;
        Text DISPORDER;
        FIELDS(DF, CATEG, ICON, IMG, NAME, DESC, BNR, BNR_L, MRK, PRD, LMT, PRC, SELL, DISPORDER)

        // The sells of one group, by ascending id.
        List<Ref<SellInfo>> GetSellGroup(int groupID) const;
    };

    int NO = 0;
    Text NAME;
    List<Ref<Data>> LIST;
    FIELDS(NO, NAME, LIST)
};

struct GachaInfoList {
    List<Ref<GachaInfo>> CTG;
    FIELDS(CTG)
};

struct ShopGachaShow {
    struct Item {
        int DF = 0;
        int QTY = 0;
        List<int> TRT;  // the traits it can come with
        int LV = 0;
        FIELDS(DF, QTY, TRT, LV)
    };
    // An outfit on a mannequin. The slots hold item master ids.
    struct Coordinate {
        struct Accessory {
            int NO = 0;
            int DF = 0;
            FIELDS(NO, DF)
        };

        int GEN = 0;
        int HD = 0;
        int BD = 0;
        int WR = 0;
        int WL = 0;
        List<Ref<Accessory>> AC;
        FIELDS(GEN, HD, BD, WR, WL, AC)
    };
    using Chara = ResponseBase;
    struct PickupInfo {
        List<Ref<Coordinate>> CRD = List<Ref<Coordinate>>::Empty();
        List<Ref<Chara>> CHR = List<Ref<Chara>>::Empty();
        List<Ref<Item>> ITM = List<Ref<Item>>::Empty();
        FIELDS(CRD, CHR, ITM)
    };
    struct Benefit {
        Ref<PurchaseBenefit> BENE;
        List<Ref<RewardInfoExt>> INFO;
        FIELDS(BENE, INFO)
    };

    Ref<PickupInfo> PKU;
    List<Ref<Benefit>> BENEINFO;
    FIELDS(PKU, BENEINFO)
};

using GachaInfoResponse = ResponseData<GachaInfoList>;
using ShopGachaShowResponse = ResponseData<ShopGachaShow>;
