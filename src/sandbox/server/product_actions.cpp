// Paid currency. No money changes hands: the client's report that the store's stand-in sold a product is believed,
// within the monthly limit of the age class that the player registered.
#include "engine/base/copy.h"
#include "engine/base/date_time.h"
#include "game/net/api/shop_api.h"
#include "sandbox/server/action.h"
#include "sandbox/server/catalog.h"

namespace sandbox {
namespace {

// Must run before paidYen is read or added to, or last month's spending would count against this
// month's limit. Within the same month it changes nothing.
void TurnMonth(Account& account) {
    const std::string month = DateTime::Now().ToString("yyyy-MM");
    if (account.paidMonth != month) account.paidYen = 0;
    account.paidMonth = month;
}

constexpr int kItemReward = 1;

// The list holds one entry for each purchase, so repeats of a product are its count.
int BoughtCount(const Account& account, const ProductInfo& product) {
    return static_cast<int>(std::ranges::count(account.boughtProducts, product.PRD));
}

void ShowProducts(Call& call, ProductInfoResponse& reply) {
    Account& account = *call.account;
    TurnMonth(account);
    // The catalog's products are not one player's own, so the counts are written into a deep copy
    // and the catalog stays unchanged.
    auto products = DeepCopy(call.catalog.products);
    for (const Ref<ProductInfo>& product : products) product->buyCnt = BoughtCount(account, *product);
    reply.API = MakeRef(ProductInfoList{
        .productList = products,
        .ageRangeList = call.catalog.ageRanges,
        .monthlyPay = account.paidYen,
        .bannerList = call.catalog.Banners(BannerCategory::PRODUCT, call.address),
        .ageClass = account.ageClass,
        .isRegisterAge = account.asksAgeAgain ? 1 : 0,
    });
}

// Every refusal comes before the first payment or reward is recorded, so a refused purchase leaves
// no half of itself behind.
void Purchase(Call& call, const APIComProductPurchase::Request& request, ProductPurchaseResponse& reply) {
    const Ref<ProductInfo> product =
        call.catalog.products.Find([&](const auto& offer) { return offer->PRD == request.PID; });
    if (!product) throw Refusal{"その商品は販売されていません。"};
    Account& account = *call.account;
    TurnMonth(account);
    // A player who has not told an age yet is not held to a limit: the client asks before it buys.
    const Ref<ProductInfoList::AgeRange4Product> range =
        call.catalog.ageRanges.Find([&](const auto& entry) { return entry->ageClass == account.ageClass; });
    // Reaching the limit exactly is allowed: with 4000 paid and a limit of 5000, a product for
    // 1000 passes and one for 1001 is refused.
    if (range && account.paidYen + product->PRC > range->purchaseLimit)
        throw Refusal{"今月の購入制限を超えるため購入できません。"};
    // An LMT of 0 means no limit on the count.
    if (product->LMT > 0 && BoughtCount(account, *product) >= product->LMT)
        throw Refusal{"購入できる回数の上限に達しています。"};
    account.paidYen += product->PRC;
    account.boughtProducts.Add(product->PRD);
    reply.INV_ADD = MakeRef<InventoryList>();
    for (const Ref<RewardInfoExt>& reward : product->rewards) {
        if (reward->TYPE != kItemReward) {
            account.Earn(reward->DF, reward->CNT, reward->PRC);
            continue;
        }
        // Each unit becomes an item of its own, of quality 50. INV_ADD is dereferenced here, so it
        // has to be created before the loop.
        for (int i = 0; i < reward->CNT; ++i) account.Obtain(account.MakeItem(reward->DF, 50), *reply.INV_ADD);
    }
    reply.WTH = account.WealthBlock();
    // Comes last, so that the reply shows the new count and monthly total.
    ShowProducts(call, reply);
}

void RegisterAge(Call& call, const APIComProductRegisterAge::Request& request, ResponseDataCommon&) {
    if (!call.catalog.ageRanges.Exists([&](const auto& range) { return range->ageClass == request.AGE_CLASS; }))
        throw Refusal{"その年齢区分はありません。"};
    call.account->ageClass = request.AGE_CLASS;
    // An unchecked box, 0, is kept as the wish to be asked again, which ShowProducts reports in
    // isRegisterAge.
    call.account->asksAgeAgain = request.IS_CHECKED == 0;
}

const ActionTable kProductActions{
    Serve<APIComProductInfo>(ShowProducts),
    Serve<APIComProductPurchase>(Purchase),
    Serve<APIComProductRegisterAge>(RegisterAge),
};

}  // namespace
}  // namespace sandbox
