/*
 * Checks and counts purchases against a sell's limits, and picks out the sells of one group.
 */
#include "game/messages/home/gacha.h"

bool GachaInfo::SellInfo::IsLimited() const {
    return DAY_LMT > 0 || WL_LMT > 0;
}

bool GachaInfo::SellInfo::IsEnableLottery() const {
    if (DAY_LMT > 0) return DAY_CNT < DAY_LMT;
    return WL_LMT < 1 || WL_CNT < WL_LMT;
}

void GachaInfo::SellInfo::AddLottery() {
    // Both counts advance, although IsEnableLottery() reads only the daily one when a daily limit
    // exists.
    if (DAY_LMT > 0) ++DAY_CNT;
    if (WL_LMT > 0) ++WL_CNT;
}

List<Ref<GachaInfo::SellInfo>> GachaInfo::Data::GetSellGroup(int groupID) const {
    auto group = SELL.FindAll([&](const auto& sell) { return sell && sell->SELLGRPID == groupID; });
    group.Sort([](const auto& a, const auto& b) { return a->SELLID < b->SELLID; });
    return group;
}
