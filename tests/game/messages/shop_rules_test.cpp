/*
 * Checks which purchase limit applies to shop items and gacha draws, and how buying uses it up.
 * Sell builds a shop price from short limit rows; the gacha tests set their counters directly.
 */
#include <gtest/gtest.h>

#include "game/messages/home/gacha.h"
#include "game/messages/home/item_shop.h"

namespace {

using enum EShopLimitKind;

struct Limit {
    EShopLimitKind kind;
    int allowed;
    int used;
};

Ref<ShopComInfo::ShopSellInfo> Sell(const std::vector<Limit>& limits, int group = 0) {
    const auto sell = MakeRef(ShopComInfo::ShopSellInfo{.SELLGRPID = group});
    for (const auto [kind, allowed, used] : limits)
        sell->LMT.Add(MakeRef(ShopComInfo::LimitTypeInfo{kind, MakeRef(ShopComInfo::LimitInfo{allowed, used})}));
    return sell;
}

TEST(ItemShopLimits, TheLimitInForceDecidesWhatIsLeft) {
    // Daily goes before monthly and monthly before once, whatever is left of the others: with 2
    // left today, a used-up month does not matter. Of two daily limits the last counts, of two
    // once limits the first. The result -1 means unlimited, so 3 allowed and 4 used must give 0,
    // not the bare difference.
    const std::pair<std::vector<Limit>, int> cases[] = {
        {{}, -1},
        {{{eNONE, 0, 0}}, -1},
        {{{eONCE, 1, 1}}, 0},
        {{{eONCE, 1, 1}, {eNONE, 0, 0}}, -1},
        {{{eMONTHLY, 5, 4}, {eONCE, 9, 0}}, 1},
        {{{eDAILY, 3, 1}, {eMONTHLY, 10, 10}}, 2},
        {{{eMONTHLY, 10, 2}, {eDAILY, 3, 3}}, 0},
        {{{eDAILY, 3, 0}, {eDAILY, 7, 0}}, 7},
        {{{eONCE, 3, 0}, {eONCE, 7, 0}}, 3},
        // Overdrawn is sold out, not unlimited.
        {{{eDAILY, 3, 4}}, 0},
        {{{eDAILY, 3, 9}}, 0},
    };
    for (const auto& entry : cases) {
        // The index comes from the entry's address, so the loop must bind by reference.
        SCOPED_TRACE(&entry - cases);
        EXPECT_EQ(Sell(entry.first)->GetRemainCount(), entry.second);
        EXPECT_EQ(Sell(entry.first)->IsEnableBuy(), entry.second != 0);
    }
}

TEST(ItemShopLimits, PurchasesAreCountedWithinTheirGroupUntilTheCategorySellsOut) {
    const auto product = MakeRef<ShopComInfo::Data>();
    // Group 1 has one daily purchase, group 2 a single one, and the null between them is passed
    // over. Using up group 1 leaves the category open through group 2.
    product->SELL = {Sell({{eONCE, 0, 0}, {eDAILY, 1, 0}}, 1), nullptr, Sell({{eONCE, 1, 0}}, 2)};
    // A product without a price cannot be bought, and keeps no category open.
    const auto unpriced = MakeRef<ShopComInfo::Data>();
    EXPECT_FALSE(unpriced->IsEnableBuy());
    const ShopComInfo category{.LIST = {nullptr, unpriced, product}};

    product->AddUseCount(1);
    EXPECT_EQ(product->SELL[0]->LMT[0]->INFO->USD, 0);
    EXPECT_FALSE(product->SELL[0]->IsEnableBuy());
    EXPECT_TRUE(category.IsEnable());
    product->AddUseCount(2);
    EXPECT_FALSE(category.IsEnable());
}

TEST(Gacha, ADailyLimitDecidesAlone) {
    GachaInfo::SellInfo sell{.WL_LMT = 1, .DAY_LMT = 2};
    // One draw counts towards both limits. That leaves 1 of 2 for the day, and once DAY_LMT is 0
    // the used-up WL_LMT of 1 decides.
    sell.AddLottery();
    EXPECT_TRUE(sell.IsEnableLottery());
    sell.DAY_LMT = 0;
    EXPECT_FALSE(sell.IsEnableLottery());
    sell.DAY_LMT = 1;
    sell.WL_LMT = 9;
    EXPECT_FALSE(sell.IsEnableLottery());

    GachaInfo::SellInfo unlimited;
    unlimited.AddLottery();
    EXPECT_EQ(unlimited.WL_CNT + unlimited.DAY_CNT, 0);
    EXPECT_FALSE(unlimited.IsLimited());
    EXPECT_TRUE(unlimited.IsEnableLottery());
}

TEST(Gacha, AGroupIsListedByItsSteps) {
    GachaInfo::Data gacha;
    for (const auto [id, group] : {std::pair{7, 1}, {2, 2}, {3, 1}})
        gacha.SELL.Add(MakeRef(GachaInfo::SellInfo{.SELLID = id, .SELLGRPID = group}));
    // Added as 7 and 3, the group comes back sorted by SELLID.
    EXPECT_EQ(gacha.GetSellGroup(1).Map([](const auto& sell) { return sell->SELLID; }), (List<int>{3, 7}));
    EXPECT_TRUE(gacha.GetSellGroup(9).empty());
}

}  // namespace
