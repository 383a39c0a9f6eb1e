// The item shop. Its tabs, prices and contents come from the catalog; each account's purchases are kept to count the
// limits. What is bought goes into the rucksack while it has room, then into the container.
#include "engine/base/copy.h"
#include "game/net/api/shop_api.h"
#include "sandbox/server/action.h"
#include "sandbox/server/catalog.h"
#include "sandbox/server/purchases.h"

namespace sandbox {
namespace {

using Sell = ShopComInfo::ShopSellInfo;

// Purchases of one price within the period of a limit.
int UsedWithin(const Account& account, int sellId, EShopLimitKind kind) {
    const Period period = kind == EShopLimitKind::eDAILY     ? Period::kDay
                          : kind == EShopLimitKind::eMONTHLY ? Period::kMonth
                                                             : Period::kEver;
    return CountPurchases(account.shopPurchases, sellId, period);
}

// The limits that the account has reached nothing of are the catalog's own.
void CountLimits(const Account& account, Sell& sell) {
    for (const Ref<ShopComInfo::LimitTypeInfo>& limit : sell.LMT) {
        if (!limit->INFO) limit->INFO = MakeRef<ShopComInfo::LimitInfo>();
        if (limit->TYPE != EShopLimitKind::eNONE) limit->INFO->USD = UsedWithin(account, sell.SELLID, limit->TYPE);
    }
}

void ShowShop(Call& call, const Ref<APIShopComInfo::Request>&, ShopComInfoResponse& reply) {
    auto categories = DeepCopy(call.catalog.shopCategories);
    for (const Ref<ShopComInfo>& category : categories) {
        category->LIST.RemoveAll([](const auto& product) { return HasEnded(product->PRD); });
        for (const Ref<ShopComInfo::Data>& product : category->LIST)
            for (const Ref<Sell>& sell : product->SELL) CountLimits(*call.account, *sell);
    }
    reply.API = MakeRef(ShopComInfoList{NeverNull(categories)});
}

// A product's contents as the buyer will hold them: an item line that names no level comes at the level
// a new item starts at, so the equipment page shows the stats of what is bought.
Ref<ShopComDetail> AsBought(const Ref<ShopComDetail>& contents) {
    Ref<ShopComDetail> copy = DeepCopy(contents);
    for (const Ref<ShopComDetail::Item>& line : copy->ITM)
        if (line->LV < 1) line->LV = InventoryInfo{}.STT->LV;
    return copy;
}

Ref<ShopComDetail> ContentsOf(const Catalog& catalog, int df) {
    const Ref<ShopComDetailInfo> entry = catalog.shopContents.Find([df](const auto& info) { return info->DF == df; });
    if (!entry || !entry->SCD) throw Refusal{"その商品は販売されていません。"};
    return AsBought(entry->SCD);
}

void ShowProduct(Call& call, const ResponseBase& request, ShopComShowResponse& reply) {
    reply.API = ContentsOf(call.catalog, request.DF);
}

// What each of the named products gives; ids that sell nothing are left out.
void Summarize(Call& call, const APIShopComSummary::Request& request, ShopComSummaryResponse& reply) {
    reply.API = MakeRef(ShopComDetailInfoList{List<Ref<ShopComDetailInfo>>::Empty()});
    for (const int df : request.SHPDF) {
        const Ref<ShopComDetailInfo> entry =
            call.catalog.shopContents.Find([df](const auto& info) { return info->DF == df; });
        if (entry && entry->SCD) reply.API->SDIL.Add(MakeRef(ShopComDetailInfo{entry->DF, AsBought(entry->SCD)}));
    }
}

Ref<ShopComInfo::Data> FindProduct(const Catalog& catalog, int df) {
    for (const Ref<ShopComInfo>& category : catalog.shopCategories)
        if (const auto product = category->LIST.Find([df](const auto& offer) { return offer->DF == df; }))
            return product;
    return nullptr;
}

void Buy(Call& call, const PurchaseRequest& request, BuyResponse& reply) {
    Account& account = *call.account;
    const Ref<ShopComInfo::Data> product = FindProduct(call.catalog, request.DF);
    const Ref<Sell> sell =
        product ? product->SELL.Find([&](const auto& price) { return price->SELLID == request.SELLID; }) : nullptr;
    if (!sell) throw Refusal{"その商品は販売されていません。"};
    if (HasEnded(product->PRD)) throw Refusal{"販売期間が終了しました。"};
    for (const Ref<ShopComInfo::LimitTypeInfo>& limit : sell->LMT) {
        const int allowed = limit->INFO ? limit->INFO->NUM : 0;
        if (limit->TYPE != EShopLimitKind::eNONE && allowed > 0 &&
            UsedWithin(account, sell->SELLID, limit->TYPE) >= allowed)
            throw Refusal{"購入できる回数の上限に達しています。"};
    }
    PayPrice(account, sell->WTHDF, sell->WTHCNT, sell->PAYONLY > 0);

    reply.INV_ADD = MakeRef<InventoryList>();
    reply.API = MakeRef(ShopBuy{List<Ref<ShopBuy::GetItem>>::Empty()});
    const Ref<ShopComDetail> contents = ContentsOf(call.catalog, product->DF);
    for (const Ref<ShopComDetail::Item>& line : contents->ITM) {
        for (int i = 0; i < line->CNT; ++i) {
            const Ref<InventoryInfo> item = account.MakeItem(line->DF, line->QTY, line->TRT);
            item->STT->LV = line->LV;
            account.Obtain(item, *reply.INV_ADD);
            reply.API->GET.Add(MakeRef(ShopBuy::GetItem{{item->ID, item->DF, item->QTY, item->TRT}, 1}));
        }
    }
    for (const Ref<PresentWealthInfo>& line : contents->WTH) account.Earn(line->DF, line->CNT);
    account.shopPurchases.Add(MakeRef(ShopPurchase{sell->SELLID, Today()}));
    reply.WTH = account.WealthBlock();
}

const ActionTable kShopActions{
    Serve<APIHomeShopComInfo, APIExploreVillageShopComInfo>(ShowShop),
    Serve<APIHomeShopComShow, APIExploreVillageShopComShow>(ShowProduct),
    Serve<APIHomeShopComSummary, APIExploreVillageShopComSummary>(Summarize),
    Serve<APIHomeShopComBuy, APIExploreVillageShopComBuy>(Buy),
};

}  // namespace
}  // namespace sandbox
