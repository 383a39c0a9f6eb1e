// What the item shop and the gacha share: a sale's period, counting purchases within a limit's period, and paying a
// price; and the gachas on offer, which the home entry's gacha mark is told from too.
#pragma once

#include <string>

#include "sandbox/server/account.h"

struct GachaInfo;
struct ProductionInfo;

namespace sandbox {

enum class Period { kEver, kDay, kMonth };

// yyyy-MM-dd, on the sandbox's clock.
std::string Today();
// True once the sandbox's clock has passed the period's end; a period without an end never ends.
bool HasEnded(const Ref<ProductionInfo>& period);
int CountPurchases(const List<Ref<ShopPurchase>>& purchases, int sellId, Period period);
// Takes the paid part alone when `paidOnly`. Refuses, naming the currency, when there is not enough.
void PayPrice(Account& account, int kind, int amount, bool paidOnly);

struct Catalog;
// The gacha categories of those still running, each sell with the player's purchases within its limits counted.
List<Ref<GachaInfo>> OfferedGachas(const Catalog& catalog, const Account& account);

}  // namespace sandbox
