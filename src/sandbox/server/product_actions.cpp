// Paid currency. No money changes hands: the client's report that the store's stand-in sold a product is believed.
#include "engine/base/date_time.h"
#include "game/net/api/shop_api.h"
#include "sandbox/server/action.h"
#include "sandbox/server/catalog.h"

namespace sandbox {
namespace {

void TurnMonth(Account& account) {
    const std::string month = DateTime::Now().ToString("yyyy-MM");
    if (account.paidMonth != month) account.paidYen = 0;
    account.paidMonth = month;
}

void ShowProducts(Call& call, ProductInfoResponse& reply) {
    Account& account = *call.account;
    TurnMonth(account);
    reply.API = MakeRef(ProductInfoList{
        .productList = call.catalog.products,
        .ageRangeList = call.catalog.ageRanges,
        .monthlyPay = account.paidYen,
        .bannerList = call.catalog.Banners(BannerCategory::PRODUCT, call.address),
        .ageClass = account.ageClass,
        .isRegisterAge = account.asksAgeAgain ? 1 : 0,
    });
}

void Purchase(Call& call, const APIComProductPurchase::Request& request, ProductPurchaseResponse& reply) {
    const Ref<ProductInfo> product =
        call.catalog.products.Find([&](const auto& offer) { return offer->PRD == request.PID; });
    if (!product) throw Refusal{"その商品は販売されていません。"};
    Account& account = *call.account;
    TurnMonth(account);
    account.paidYen += product->PRC;
    for (const Ref<RewardInfoExt>& reward : product->rewards) account.Earn(reward->DF, reward->CNT, reward->PRC);
    reply.WTH = account.WealthBlock();
    ShowProducts(call, reply);
}

void RegisterAge(Call& call, const APIComProductRegisterAge::Request& request, ResponseDataCommon&) {
    if (!call.catalog.ageRanges.Exists([&](const auto& range) { return range->ageClass == request.AGE_CLASS; }))
        throw Refusal{"その年齢区分はありません。"};
    call.account->ageClass = request.AGE_CLASS;
    call.account->asksAgeAgain = request.IS_CHECKED == 0;
}

const ActionTable kActions{
    Serve<APIComProductInfo>(ShowProducts),
    Serve<APIComProductPurchase>(Purchase),
    Serve<APIComProductRegisterAge>(RegisterAge),
};

}  // namespace
}  // namespace sandbox
