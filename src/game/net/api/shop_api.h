// The request classes of the item shop, the gacha and the paid-currency products.
#pragma once

#include "game/messages/home/gacha.h"
#include "game/messages/home/gacha_lot.h"
#include "game/messages/home/item_shop.h"
#include "game/messages/home/product.h"
#include "game/net/api/api_base.h"

struct APIHomeShopInfo : MsgPackAPICommon<ShopInfoResponse> {};

// The body is held through a Ref, unlike the other requests here that define their own Request, so
// that it can be left out altogether. The village and home classes below add nothing and exist to
// be told apart by type.
struct APIShopComInfo : MsgPackAPICommon<ShopComInfoResponse> {
    struct Request {
        int CATEG = 0;
        FIELDS(CATEG)
    };
    Ref<Request> m_sRequest;  // nil asks for every category
};
struct APIExploreVillageShopComInfo : APIShopComInfo {};
struct APIHomeShopComInfo : APIShopComInfo {};

// Uses ResponseBase as the body of a request, which NetworkManager fills with a single id.
struct APIShopComShow : APISending<ResponseBase, ShopComShowResponse> {};
struct APIExploreVillageShopComShow : APIShopComShow {};
struct APIHomeShopComShow : APIShopComShow {};

// Asks for several shops at once; SHPDF takes the caller's list as it is.
struct APIShopComSummary : MsgPackAPICommon<ShopComSummaryResponse> {
    struct Request {
        List<int> SHPDF;
        FIELDS(SHPDF)
    } m_sRequest;
};
struct APIExploreVillageShopComSummary : APIShopComSummary {};
struct APIHomeShopComSummary : APIShopComSummary {};

// Shared by the item shop purchase and the gacha draw, which fill it by position as {id, sell id}.
// The order of the fields is therefore part of the contract with those calls.
struct PurchaseRequest {
    int DF = 0;      // a product or a gacha
    int SELLID = 1;  // which of its prices
    FIELDS(DF, SELLID)
};

struct APIShopComBuy : APISending<PurchaseRequest, BuyResponse> {};
struct APIExploreVillageShopComBuy : APIShopComBuy {};
struct APIHomeShopComBuy : APIShopComBuy {};

struct APIHomeShopGachaInfo : MsgPackAPICommon<GachaInfoResponse> {};
struct APIHomeShopGachaShow : APISending<ResponseBase, ShopGachaShowResponse> {};
struct APIHomeShopGachaLot : APISending<PurchaseRequest, ShopGachaLotResponse> {};
struct APIHomeShopGachaLot10 : APISending<ResponseBase, ShopGachaLotResponse> {};
struct APIHomeShopGachaLotP : APISending<ResponseBase, ShopGachaLotResponse> {};

// The same Request is sent to the server and written to the preferences as JSON, so a change to
// its fields affects both.
struct APIHomeShopGachaDisassemble : MsgPackAPICommon<ShopGachaDisassembleResponse> {
    struct Request {
        using LotInfo = GachaLotInfo;
        int DF = 0;  // 0 for a draw that the home entry handed back
        // GachaDisassemble fills this with AddRange, and PostProcess reads it again once the
        // request has been sent, so it must stay intact until then.
        List<Ref<LotInfo>> LOT;
        FIELDS(DF, LOT)
    } m_sRequest;
    // Removes the listed items from the local inventory and drops the saved note.
    void PostProcess() override;
};

struct APIComProductInfo : MsgPackAPICommon<ProductInfoResponse> {};

struct APIComProductPurchase : MsgPackAPICommon<ProductPurchaseResponse> {
    struct Request {
        Text PID;  // the store's product id
        FIELDS(PID)
    } m_sRequest;
};

// Needs no reply record of its own, so its caller passes a plain Response callback.
struct APIComProductRegisterAge : APISimple {
    struct Request {
        int AGE_CLASS = 0;
        int IS_CHECKED = 0;  // 1: do not ask again
        FIELDS(AGE_CLASS, IS_CHECKED)
    } m_sRequest;
};
