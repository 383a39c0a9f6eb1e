/*
 * Tells whether a sale is over, counts what a player has bought of it and takes the price. Days
 * and months are compared as text in the form that Today gives, and PayPrice throws on failure, so
 * the code after it runs only once the price is paid.
 */
#include "sandbox/server/purchases.h"

#include "engine/base/date_time.h"
#include "game/assets/master/master_wealth.h"
#include "game/messages/home/product.h"
#include "sandbox/server/action.h"

namespace sandbox {

std::string Today() {
    return DateTime::Now().ToString("yyyy-MM-dd");
}

bool HasEnded(const Ref<ProductionInfo>& period) {
    if (!period || period->END.empty()) return false;
    const std::optional<DateTime> end = DateTime::Parse(period->END);
    // A date that cannot be parsed counts as no end.
    return end && *end < DateTime::Now();
}

int CountPurchases(const List<Ref<ShopPurchase>>& purchases, int sellId, Period period) {
    const std::string today = Today();
    const auto inPeriod = [&](std::string_view date) {
        switch (period) {
            case Period::kDay: return date == today;
            // The first seven characters are year and month, so DATE must be stored in Today's
            // form.
            case Period::kMonth: return date.substr(0, 7) == std::string_view(today).substr(0, 7);
            default: return true;
        }
    };
    int count = 0;
    for (const Ref<ShopPurchase>& purchase : purchases)
        if (purchase->SELLID == sellId && inPeriod(purchase->DATE)) ++count;
    return count;
}

void PayPrice(Account& account, int kind, int amount, bool paidOnly) {
    if (paidOnly ? account.PayPaid(kind, amount) : account.Pay(kind, amount)) return;
    const Ref<MasterWealth> row = MasterData::Wealth ? MasterData::Wealth->Find(kind) : nullptr;
    throw Refusal{(row ? std::string(row->NAME) : "通貨") + "が不足しています。"};
}

}  // namespace sandbox
