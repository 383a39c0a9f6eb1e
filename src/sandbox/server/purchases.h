// What the item shop and the gacha share: counting purchases within a limit's period, and paying a price.
#pragma once

#include <string>

#include "sandbox/server/account.h"

namespace sandbox {

enum class Period { kEver, kDay, kMonth };

// yyyy-MM-dd, on the sandbox's clock.
std::string Today();
int CountPurchases(const List<Ref<ShopPurchase>>& purchases, int sellId, Period period);
// Takes the paid part alone when `paidOnly`. Refuses, naming the currency, when there is not enough.
void PayPrice(Account& account, int kind, int amount, bool paidOnly);

}  // namespace sandbox
