/*
 * Works out what can still be bought in the shop and counts purchases. Availability builds upward:
 * a sell asks its active limit, a product its sells, a category its products.
 */
#include "game/messages/home/item_shop.h"

#include <algorithm>

Ref<ShopComInfo::LimitTypeInfo> ShopComInfo::ShopSellInfo::GetActiveLimit() const {
    auto limits = LMT.FindAll([](const auto& limit) { return static_cast<bool>(limit); });
    limits.Sort([](const auto& a, const auto& b) { return a->TYPE < b->TYPE; });

    Ref<LimitTypeInfo> active = limits.At(0);
    for (const auto& limit : limits) {
        // The list is sorted by TYPE, so once then monthly ends on monthly, daily then monthly
        // stays on daily, and none is kept when once follows.
        const bool replaces = limit->TYPE == EShopLimitKind::eNONE || limit->TYPE == EShopLimitKind::eDAILY ||
                              (limit->TYPE == EShopLimitKind::eMONTHLY && active->TYPE != EShopLimitKind::eDAILY);
        if (replaces) active = limit;
    }
    return active;
}

int ShopComInfo::ShopSellInfo::GetRemainCount() const {
    const Ref<LimitTypeInfo> limit = GetActiveLimit();
    // Without a limit the result is kUnlimited, but a limit that lacks its INFO leaves 0 and
    // blocks buying.
    if (!limit || limit->TYPE == EShopLimitKind::eNONE) return kUnlimited;
    // An overdrawn limit must not read as kUnlimited.
    return limit->INFO ? std::max(limit->INFO->NUM - limit->INFO->USD, 0) : 0;
}

bool ShopComInfo::ShopSellInfo::IsEnableBuy() const {
    // Compared with 0 rather than tested for above 0, because kUnlimited is -1.
    return GetRemainCount() != 0;
}

void ShopComInfo::ShopSellInfo::AddUseCount() {
    // Counts against every limit with a nonzero NUM, not just the active one.
    for (const auto& limit : LMT)
        if (limit && limit->INFO && limit->INFO->NUM != 0) ++limit->INFO->USD;
}

bool ShopComInfo::Data::IsEnableBuy() const {
    return SELL.Exists([](const auto& sell) { return sell && sell->IsEnableBuy(); });
}

void ShopComInfo::Data::AddUseCount(int groupID) {
    for (const auto& sell : SELL)
        if (sell && sell->SELLGRPID == groupID) sell->AddUseCount();
}

bool ShopComInfo::IsEnable() const {
    return LIST.Exists([](const auto& product) { return product && product->IsEnableBuy(); });
}
