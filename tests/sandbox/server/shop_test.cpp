/*
 * Shops, draws from gachas and buys gems as a new player of a running sandbox, and compares the
 * replies with what later queries report. SetClock moves the server's time, so that daily and
 * monthly limits, sales and gacha periods can be crossed at once. A gacha draw stays pending until
 * a receipt settles it, and a further draw is refused until then, so tests that draw repeatedly
 * settle in between. Several tests also load the catalog in this process and hold the server's
 * pages against it.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/date_time.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/game_util.h"
#include "game/messages/home/gacha.h"
#include "game/messages/home/home_enter.h"
#include "game/net/api/field_api.h"
#include "game/net/api/home_api.h"
#include "game/net/api/inventory_api.h"
#include "game/net/api/network_define.h"
#include "game/net/api/shop_api.h"
#include "sandbox/server/catalog.h"
#include "sandbox/server/sandbox_fixture.h"

namespace {

using sandbox::Refusal;

constexpr int kCall = static_cast<int>(EWealthKind::eCALL);
constexpr int kEther = static_cast<int>(EWealthKind::eETHER);
constexpr int kTicket = static_cast<int>(EWealthKind::eTICKET);
// This lies on the first day of a month of 30 days: 29 days later is that month's last day and 30
// days later the first of the next, which the monthly limits below rely on.
constexpr int64_t kStart = 1711940400;  // the sandbox's start date
constexpr int64_t kDay = 24 * 60 * 60;

// Products of the sample catalog.
constexpr PurchaseRequest kTickets{401, 4011};     // 5 tickets for 50 gems
constexpr PurchaseRequest kFeather{403, 4031};     // free, once a day
constexpr PurchaseRequest kSpoon{402, 4021};       // a time sale until 2024-04-08
constexpr PurchaseRequest kLimitStone{301, 3011};  // 300 bought gems, once
constexpr PurchaseRequest kBombs{202, 2021};       // 3 items for 300 ether
constexpr PurchaseRequest kSword{101, 1011};       // a sword for 3000 ether
constexpr PurchaseRequest kIncense{203, 2031};     // 30 gems, three a month

using Limit = ShopComInfo::LimitTypeInfo;

class ShopServer : public SandboxTest {
protected:
    // Loads the item table into the test's own process, apart from the server's; the check for
    // equipment further down looks items up in it.
    ShopServer() { EXPECT_TRUE(MasterData::LoadFromFolder()); }

    BuyResponse Buy(PurchaseRequest request) { return m_device.Send<APIHomeShopComBuy>(request); }
    Ref<WealthList> Wealth() { return m_device.Send<APIComWealthInfo>().WTH; }
    // Gives the bought part of a currency's balance, while GetCount() gives bought and free
    // together. It is 0 when the currency has no entry or the entry has no such split.
    int Paid(int kind) {
        const Ref<WealthInfo> held = Wealth()->LIST.Find([kind](const auto& entry) { return entry->DF == kind; });
        return held && held->CHG ? held->CHG->PRC : 0;
    }
    // Finds the product in the shop's current list and gives the first limit of its first sell, or
    // null when it is not listed. Tests use the null to show that a product is off sale. A product
    // asked for here needs at least one sell with a limit, since the first of both is taken by
    // index.
    Ref<Limit> LimitOf(int df) {
        const ShopComInfoResponse reply = m_device.Send<APIHomeShopComInfo>();
        for (const Ref<ShopComInfo>& category : reply.API->CTG)
            for (const Ref<ShopComInfo::Data>& product : category->LIST)
                if (product->DF == df) return product->SELL[0]->LMT[0];
        return nullptr;
    }
    Device m_device = NewPlayer();
};

TEST_F(ShopServer, WhatIsPaidIsDeductedAndWhatIsBoughtIsAdded) {
    const Ref<WealthList> before = Wealth();
    const BuyResponse tickets = Buy(kTickets);
    ASSERT_EQ(tickets.ERR, 0);
    EXPECT_EQ(tickets.WTH->GetCount(kCall), before->GetCount(kCall) - 50);
    EXPECT_EQ(tickets.WTH->GetCount(kTicket), before->GetCount(kTicket) + 5);

    const BuyResponse bombs = Buy(kBombs);
    ASSERT_EQ(bombs.ERR, 0);
    EXPECT_EQ(bombs.WTH->GetCount(kEther), before->GetCount(kEther) - 300);
    // The three bombs arrive as three separate items, not as one stack. Each is then looked up by
    // ID in a fresh inventory, which shows that it was stored and not only announced.
    ASSERT_EQ(bombs.INV_ADD->RCK.Count(), 3);
    EXPECT_EQ(bombs.API->GET.Count(), 3);
    const Ref<InventoryList> inventory = m_device.Send<APIHomeInventorySummary>().INV;
    for (const Ref<InventoryInfo>& item : bombs.INV_ADD->RCK) {
        EXPECT_EQ(item->DF, 10200001);
        EXPECT_TRUE(inventory->Find(item->ID, true));
    }
}

// The equipment page shows the stats of the level in the contents, so they name the level that is bought.
TEST_F(ShopServer, TheContentsNameTheLevelOfWhatIsBought) {
    // Both pages are asked before the purchase, as a buyer would see them, and are compared
    // afterwards with the sword that came.
    const Ref<ShopComDetail> shown = m_device.Send<APIHomeShopComShow>({kSword.DF}).API;
    const ShopComSummaryResponse summary = m_device.Send<APIHomeShopComSummary>({{kSword.DF}});
    ASSERT_EQ(summary.API->SDIL.Count(), 1);
    const BuyResponse bought = Buy(kSword);
    ASSERT_EQ(bought.ERR, 0);
    ASSERT_EQ(bought.INV_ADD->RCK.Count(), 1);
    const int level = bought.INV_ADD->RCK[0]->STT->LV;
    // Fixes the level itself, so that the pages and the item cannot pass by agreeing on a wrong
    // one.
    EXPECT_EQ(level, 1);
    EXPECT_EQ(shown->ITM[0]->LV, level);
    EXPECT_EQ(summary.API->SDIL[0]->SCD->ITM[0]->LV, level);
}

TEST_F(ShopServer, LimitsAreCountedInTheirPeriod) {
    EXPECT_EQ(LimitOf(kFeather.DF)->INFO->USD, 0);
    EXPECT_EQ(Buy(kFeather).ERR, 0);
    EXPECT_EQ(LimitOf(kFeather.DF)->INFO->USD, 1);
    EXPECT_EQ(Buy(kFeather).ERR, Refusal::kNotAllowed);

    // SetClock takes a point in time, not a step forward, so the later calls also count from
    // kStart and not from the time set before.
    m_sandbox.SetClock(kStart + kDay);
    EXPECT_EQ(LimitOf(kFeather.DF)->INFO->USD, 0);
    EXPECT_EQ(Buy(kFeather).ERR, 0);

    // A monthly count holds to the month's last day and starts again with the next month.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Buy(kIncense).ERR, 0);
    EXPECT_EQ(LimitOf(kIncense.DF)->INFO->USD, 3);
    EXPECT_EQ(Buy(kIncense).ERR, Refusal::kNotAllowed);
    // The last day of the month is reached from its second day, where the three were bought. A
    // count that lapsed by the day, as the feather's does, would be 0 here.
    m_sandbox.SetClock(kStart + 29 * kDay);  // 2024-04-30
    EXPECT_EQ(LimitOf(kIncense.DF)->INFO->USD, 3);
    EXPECT_EQ(Buy(kIncense).ERR, Refusal::kNotAllowed);
    m_sandbox.SetClock(kStart + 30 * kDay);  // 2024-05-01
    EXPECT_EQ(LimitOf(kIncense.DF)->INFO->USD, 0);
    EXPECT_EQ(Buy(kIncense).ERR, 0);
}

TEST_F(ShopServer, APaidOnlyPriceTakesOnlyBoughtGems) {
    const int gems = Wealth()->GetCount(kCall);
    // With at least 300 gems in all, the refusal below cannot come from too small a total; it must
    // come from too few of them being bought ones.
    ASSERT_GE(gems, 300);
    EXPECT_EQ(Buy(kLimitStone).ERR, Refusal::kNotAllowed);
    EXPECT_EQ(Wealth()->GetCount(kCall), gems);

    ASSERT_EQ(m_device.Send<APIComProductPurchase>({"quillmere.call.1050"}).ERR, 0);
    const int paid = Paid(kCall);
    // The free part is the total less the bought part. The purchase has to lower the bought part
    // by 300 and leave this figure as it was, so a price taken partly from free gems would be
    // noticed.
    const int free = Wealth()->GetCount(kCall) - paid;
    ASSERT_EQ(Buy(kLimitStone).ERR, 0);
    EXPECT_EQ(Paid(kCall), paid - 300);
    EXPECT_EQ(Wealth()->GetCount(kCall) - Paid(kCall), free);
    EXPECT_EQ(Buy(kLimitStone).ERR, Refusal::kNotAllowed);
}

TEST_F(ShopServer, WhatTheRucksackCannotHoldGoesToTheContainerUntilBothAreFull) {
    // Gives the free places of the rucksack or the container, as size less count, from a fresh
    // inventory.
    const auto room = [this](EStorageKind kind) {
        const Ref<InventoryList> inventory = m_device.Send<APIHomeInventorySummary>().INV;
        const auto& have = kind == EStorageKind::eRUCK ? *inventory->INFO->RCK : *inventory->INFO->CON;
        return have.SZ - have.CNT;
    };
    while (room(EStorageKind::eRUCK) >= 3) ASSERT_EQ(Buy(kBombs).ERR, 0);
    // The loop stops with 0, 1 or 2 places free, too few for another three bombs. With 1 left, one
    // bomb goes to the rucksack and 3 - 1 = 2 go to the container.
    const int left = room(EStorageKind::eRUCK);
    const BuyResponse split = Buy(kBombs);
    ASSERT_EQ(split.ERR, 0);
    EXPECT_EQ(split.INV_ADD->RCK.Count(), left);
    EXPECT_EQ(split.INV_ADD->CON.Count(), 3 - left);
    EXPECT_EQ(room(EStorageKind::eRUCK), 0);
}

TEST_F(ShopServer, WhatIsNotOnSaleIsRefused) {
    // Compared at the end of the test, after all the refused purchases, to show that none of them
    // took gems.
    const int gems = Wealth()->GetCount(kCall);
    // The first request names a product that does not exist. The second names a real product with
    // a sell that is not its own, so both numbers have to be checked together.
    for (const PurchaseRequest request : {PurchaseRequest{999, 1}, PurchaseRequest{401, 2011}})
        EXPECT_EQ(Buy(request).ERR, Refusal::kNotAllowed);
    EXPECT_EQ(m_device.Send<APIHomeShopComShow>({999}).ERR, Refusal::kNotAllowed);
    EXPECT_EQ(m_device.Send<APIHomeShopComShow>({kBombs.DF}).API->ITM[0]->CNT, 3);

    m_sandbox.SetClock(kStart + 7 * kDay);
    EXPECT_EQ(Buy(kSpoon).ERR, Refusal::kNotAllowed);
    // An ended sale disappears from the list as well as being refused.
    EXPECT_FALSE(LimitOf(kSpoon.DF));
    EXPECT_EQ(Wealth()->GetCount(kCall), gems);
}

// The spoon's sale ends as 2024-04-08 begins, in the zone that the sandbox shares with this process: it is shown and
// sold up to that second itself.
TEST_F(ShopServer, ATimeSaleIsOnUpToTheSecondItEnds) {
    const int64_t kEnd = DateTime(2024, 4, 8).ToUnixSeconds();
    m_sandbox.SetClock(kEnd);
    EXPECT_TRUE(LimitOf(kSpoon.DF));
    EXPECT_EQ(Buy(kSpoon).ERR, 0);
    // One second past the end is the nearest time at which the spoon must be gone, so a sale that
    // ran even slightly long would fail here.
    m_sandbox.SetClock(kEnd + 1);
    EXPECT_FALSE(LimitOf(kSpoon.DF));
    EXPECT_EQ(Buy(kSpoon).ERR, Refusal::kNotAllowed);
}

}  // namespace

namespace {

TEST_F(ShopServer, GemsAreSoldWithinTheMonthlyLimitOfTheRegisteredAge) {
    // An age registered without its box ticked is asked for again at the next visit.
    ASSERT_EQ(m_device.Send<APIComProductRegisterAge>({.AGE_CLASS = 2, .IS_CHECKED = 0}).ERR, 0);
    EXPECT_EQ(m_device.Send<APIComProductInfo>().API->isRegisterAge, 1);
    ASSERT_EQ(m_device.Send<APIComProductRegisterAge>({.AGE_CLASS = 1, .IS_CHECKED = 1}).ERR, 0);
    // The second registration replaces the first: the class is now 1, and the ticked box stops the
    // question from coming back.
    const ProductInfoResponse info = m_device.Send<APIComProductInfo>();
    EXPECT_EQ(info.API->ageClass, 1);
    EXPECT_EQ(info.API->isRegisterAge, 0);

    // The number in a pack's name is not its price. This one costs 4,800 yen and leaves 200 of the
    // month's 5,000, too little for the 1050 pack but enough for the one of 120 yen.
    ASSERT_EQ(m_device.Send<APIComProductPurchase>({"quillmere.call.5400"}).ERR, 0);
    const int gems = Wealth()->GetCount(kCall);
    EXPECT_EQ(m_device.Send<APIComProductPurchase>({"quillmere.call.1050"}).ERR, Refusal::kNotAllowed);
    EXPECT_EQ(Wealth()->GetCount(kCall), gems);
    // 4,800 and 120 yen of 5,000: the limit may be reached, not passed.
    EXPECT_EQ(m_device.Send<APIComProductPurchase>({"quillmere.call.120"}).API->monthlyPay, 4920);

    // In the next month the total starts again, so the pack that was refused above is sold.
    m_sandbox.SetClock(kStart + 30 * kDay);
    EXPECT_EQ(m_device.Send<APIComProductPurchase>({"quillmere.call.1050"}).ERR, 0);
}

}  // namespace

namespace {

TEST_F(ShopServer, ALimitedPackIsCountedAndGivesItsItems) {
    constexpr const char* kStarter = "quillmere.call.starter";
    // Asks for the product list again on each call, so the count read after the purchase is the
    // server's new one.
    const auto starter = [this] {
        const ProductInfoResponse info = m_device.Send<APIComProductInfo>();
        return info.API->productList.Find([](const auto& pack) { return pack->PRD == kStarter; });
    };
    EXPECT_EQ(starter()->buyCnt, 0);
    const ProductPurchaseResponse bought = m_device.Send<APIComProductPurchase>({kStarter});
    ASSERT_EQ(bought.ERR, 0);
    ASSERT_EQ(bought.INV_ADD->RCK.Count(), 1);
    EXPECT_EQ(bought.INV_ADD->RCK[0]->DF, 60060001);
    // No gems were bought in this test before the pack, so the bought part of the balance is what
    // the pack gave.
    EXPECT_EQ(Paid(kCall), 480);
    EXPECT_EQ(starter()->buyCnt, 1);
    EXPECT_EQ(m_device.Send<APIComProductPurchase>({kStarter}).ERR, Refusal::kNotAllowed);
}

}  // namespace

namespace {

// Draws use the same request type as purchases: the first number names the gacha and the second
// one of its sells, which sets how many are drawn and what is paid.
constexpr PurchaseRequest kOneDraw{1, 11};
constexpr PurchaseRequest kTenDraws{1, 12};
constexpr PurchaseRequest kDailyPaidDraw{1, 13};

TEST_F(ShopServer, ADrawIsPaidKeptPendingAndSettledByItsReceipt) {
    const int gems = Wealth()->GetCount(kCall);
    const ShopGachaLotResponse draw = m_device.Send<APIHomeShopGachaLot>(kTenDraws);
    ASSERT_EQ(draw.ERR, 0) << (draw.POP.empty() ? "" : std::string(draw.POP[0]->MSG));
    EXPECT_EQ(draw.WTH->GetCount(kCall), gems - 500);
    ASSERT_EQ(draw.API->LOT.Count(), 10);
    // Items that do not fit into the rucksack go to the container, so only both counts together
    // make ten.
    EXPECT_EQ(draw.INV_ADD->RCK.Count() + draw.INV_ADD->CON.Count(), 10);
    // The result card shows an item's stats at the level that the result names: the level of the item it gave.
    for (const auto& result : draw.API->LOT) {
        if (result->IsChara()) continue;
        const Ref<InventoryInfo> item = draw.INV_ADD->Find(result->ID, true);
        ASSERT_TRUE(item) << result->DF;
        EXPECT_EQ(result->LV, item->STT->LV) << result->DF;
    }
    // Entering home gives the unsettled draw back with all its results, so a player who left
    // before settling can still do so.
    const HomeEnterResponse entry = m_device.Send<APIHomeEnter>();
    ASSERT_EQ(entry.ERR, 0);
    ASSERT_TRUE(entry.API->GACHA_RESULT);
    EXPECT_EQ(entry.API->GACHA_RESULT->LOT.Count(), 10);
    EXPECT_EQ(m_device.Send<APIHomeShopGachaLot>(kOneDraw).ERR, Refusal::kNotAllowed) << "the last one is unsettled";

    // Break down the first result that can be.
    const auto breakable = draw.API->LOT.Find([](const auto& result) { return !result->MAT.empty(); });
    ASSERT_TRUE(breakable);
    APIHomeShopGachaDisassemble::Request receipt{.DF = 1};
    // The receipt names just the results to be broken down, by their number in the draw and their
    // ID. Those it leaves out are kept.
    receipt.LOT = {MakeRef(GachaLotInfo{breakable->NO, breakable->ID})};
    const ShopGachaDisassembleResponse settled = m_device.Send<APIHomeShopGachaDisassemble>(receipt);
    ASSERT_EQ(settled.ERR, 0);
    ASSERT_EQ(settled.API.Count(), 1);
    EXPECT_EQ(settled.API[0]->GET.Count(), breakable->MAT.Count());
    const Ref<InventoryList> inventory = m_device.Send<APIHomeInventorySummary>().INV;
    // The broken item must be gone and its first material present, so the exchange is seen on both
    // sides.
    EXPECT_FALSE(inventory->Find(breakable->ID, true));
    EXPECT_TRUE(inventory->Find(settled.API[0]->GET[0]->ID, true));
    EXPECT_FALSE(m_device.Send<APIHomeEnter>().API->GACHA_RESULT);
    // Sent again, the receipt changes nothing.
    const ShopGachaDisassembleResponse again = m_device.Send<APIHomeShopGachaDisassemble>(receipt);
    // A repeated receipt is answered with success but an empty list, not refused, and so a client
    // that missed the first answer can send it again. The material from the first time is still
    // there afterwards.
    EXPECT_EQ(again.ERR, 0);
    EXPECT_TRUE(again.API.empty());
    EXPECT_TRUE(m_device.Send<APIHomeInventorySummary>().INV->Find(settled.API[0]->GET[0]->ID, true));
}

// The step-up gacha's ten-draw, whose prizes include potions.
constexpr PurchaseRequest kStepUpDraws{3, 31};

TEST_F(ShopServer, AnEmptyReceiptKeepsEveryResultAndAPotionCannotBeBrokenDown) {
    const ShopGachaLotResponse draw = m_device.Send<APIHomeShopGachaLot>(kStepUpDraws);
    ASSERT_EQ(draw.ERR, 0);
    // Characters are passed over because they may have an empty material list too, without being
    // items at all.
    const auto potion =
        draw.API->LOT.Find([](const auto& result) { return !result->IsChara() && result->MAT.empty(); });
    ASSERT_TRUE(potion);
    APIHomeShopGachaDisassemble::Request receipt{.DF = kStepUpDraws.DF};
    receipt.LOT = {MakeRef(GachaLotInfo{potion->NO, potion->ID})};
    EXPECT_EQ(m_device.Send<APIHomeShopGachaDisassemble>(receipt).ERR, Refusal::kNotAllowed);
    // An empty list settles the draw and breaks nothing down, so every item that was drawn has to
    // be in the inventory afterwards.
    ASSERT_EQ(m_device.Send<APIHomeShopGachaDisassemble>({.DF = kStepUpDraws.DF, .LOT = {}}).ERR, 0);
    const Ref<InventoryList> inventory = m_device.Send<APIHomeInventorySummary>().INV;
    for (const auto& result : draw.API->LOT)
        if (!result->IsChara()) EXPECT_TRUE(inventory->Find(result->ID, true)) << result->DF;
}

TEST_F(ShopServer, GachaLimitsAreCountedAndAPaidOnlyDrawWantsBoughtGems) {
    // The new account has gems, but not bought ones, so the paid draw is refused until a pack is
    // bought.
    EXPECT_EQ(m_device.Send<APIHomeShopGachaLot>(kDailyPaidDraw).ERR, Refusal::kNotAllowed);
    ASSERT_EQ(m_device.Send<APIComProductPurchase>({"quillmere.call.120"}).ERR, 0);
    ASSERT_EQ(m_device.Send<APIHomeShopGachaLot>(kDailyPaidDraw).ERR, 0);
    EXPECT_EQ(Paid(kCall), 90);
    // The draw has to be settled first. Otherwise the next refusal could be due to the pending
    // draw and would say nothing about the daily limit.
    ASSERT_EQ(m_device.Send<APIHomeShopGachaDisassemble>({.DF = 1, .LOT = {}}).ERR, 0);
    EXPECT_EQ(m_device.Send<APIHomeShopGachaLot>(kDailyPaidDraw).ERR, Refusal::kNotAllowed);

    const GachaInfoResponse info = m_device.Send<APIHomeShopGachaInfo>();
    // The sell at index 2 is the daily paid draw, whose count for the day must now be 1.
    const auto sell = info.API->CTG[0]->LIST.Find([](const auto& gacha) { return gacha->DF == 1; })->SELL[2];
    EXPECT_EQ(sell->DAY_CNT, 1);
    m_sandbox.SetClock(kStart + kDay);
    EXPECT_EQ(m_device.Send<APIHomeShopGachaLot>(kDailyPaidDraw).ERR, 0);
}

// The home entry lists the gachas' sells with the same counts as the gacha menu, so that the menu's gacha mark reads
// the same after a restart as when the gacha closed: here the day's paid draw, once drawn, can no longer light it.
TEST_F(ShopServer, TheHomeEntryCountsTheGachaSellsAsTheGachaMenuDoes) {
    using Counts = std::vector<std::array<int, 4>>;  // gacha, sell, drawn today, drawn in all
    // Turns a map from gacha to sells into flat rows of four numbers, so that two such maps can be
    // compared with one check. The keys are gacha numbers written as text and are read back as
    // numbers.
    const auto countsIn = [](const OrderedMap<std::string, List<Ref<GachaInfo::SellInfo>>>& sells) {
        Counts counts;
        for (const auto& [gacha, list] : sells)
            for (const auto& sell : list)
                counts.push_back({std::stoi(gacha), sell->SELLID, sell->DAY_CNT, sell->WL_CNT});
        return counts;
    };
    // Regroups the menu's categories into the shape that the home entry uses, so both sides go
    // through countsIn().
    const auto menuCounts = [&] {
        OrderedMap<std::string, List<Ref<GachaInfo::SellInfo>>> sells;
        const GachaInfoResponse reply = m_device.Send<APIHomeShopGachaInfo>();
        for (const Ref<GachaInfo>& category : reply.API->CTG)
            for (const Ref<GachaInfo::Data>& gacha : category->LIST) sells[std::to_string(gacha->DF)] = gacha->SELL;
        return countsIn(sells);
    };
    const auto homeCounts = [&] {
        const Ref<HomeEnter::GachaBadgeInfo> badge = m_device.Send<APIHomeEnter>().API->GB;
        // Without badge data the result is empty. That cannot pass unnoticed, since the menu's
        // rows are shown to hold at least one entry before the two are compared.
        return badge ? countsIn(badge->GI) : Counts{};
    };

    ASSERT_EQ(m_device.Send<APIComProductPurchase>({"quillmere.call.120"}).ERR, 0);
    ASSERT_EQ(m_device.Send<APIHomeShopGachaLot>(kDailyPaidDraw).ERR, 0);
    ASSERT_EQ(m_device.Send<APIHomeShopGachaDisassemble>({.DF = 1, .LOT = {}}).ERR, 0);
    const Counts menu = menuCounts();
    // The row reads gacha 1, the paid draw's sell, 1 drawn today and 0 in all: a daily sell adds
    // to the day's count and not to the overall one.
    EXPECT_THAT(menu, testing::Contains(std::array{1, kDailyPaidDraw.SELLID, 1, 0}));
    EXPECT_EQ(homeCounts(), menu);
}

// A gacha runs for its period: once it has ended it is no longer listed, drawn or shown on the lineup and rates
// pages. The sample's gachas run on the machine's own date, which is the sandbox's clock in a real run.
TEST_F(ShopServer, AGachaIsOfferedOnlyWithinItsPeriodAndTheSamplesRunToday) {
    // The page addresses are built from this setting, so it has to point at the test's own sandbox
    // before any page is fetched.
    Settings::Set("web_url", m_sandbox.Address() + "/web");
    // Fetches a page with a plain request that carries neither session nor cookie.
    const auto page = [](const std::string& url) {
        HttpRequest http(url);
        Complete(http);
        return http.Body();
    };
    const auto listed = [&](int df) {
        const GachaInfoResponse reply = m_device.Send<APIHomeShopGachaInfo>();
        for (const Ref<GachaInfo>& category : reply.API->CTG)
            if (category->LIST.Exists([df](const auto& gacha) { return gacha->DF == df; })) return true;
        return false;
    };
    const sandbox::Catalog catalog = sandbox::Catalog::Load();
    // Uses the machine's real time, not the sandbox's, because the question is whether the
    // sample's gachas are running today.
    const auto realNow =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::optional<int64_t> firstEnd;
    for (const Ref<GachaInfo>& category : catalog.gachaCategories) {
        for (const Ref<GachaInfo::Data>& gacha : category->LIST) {
            // A gacha without a period or without an end never runs out and has nothing to
            // compare.
            if (!gacha->PRD || gacha->PRD->END.empty()) continue;
            const std::optional<DateTime> end = DateTime::Parse(gacha->PRD->END);
            ASSERT_TRUE(end) << gacha->NAME;
            EXPECT_GT(end->ToUnixSeconds(), realNow) << gacha->NAME << " ended on " << gacha->PRD->END;
            if (gacha->DF == kOneDraw.DF) firstEnd = end->ToUnixSeconds();
        }
    }
    ASSERT_TRUE(firstEnd) << "the equipment gacha has an end";
    const std::string name = "<h2>錬金術師の装備ガチャ</h2>";

    // A minute before the end the gacha must still be listed, shown and drawn; a minute after it
    // none of these may hold.
    m_sandbox.SetClock(*firstEnd - 60);
    EXPECT_TRUE(listed(kOneDraw.DF));
    EXPECT_THAT(page(URLDefine::csGACHA_LINEUP()), testing::HasSubstr(name));
    const ShopGachaLotResponse last = m_device.Send<APIHomeShopGachaLot>(kOneDraw);
    ASSERT_EQ(last.ERR, 0);
    // Settled here so that the refusal after the end comes from the period and not from a draw
    // still pending.
    ASSERT_EQ(m_device.Send<APIHomeShopGachaDisassemble>({.DF = 1, .LOT = {}}).ERR, 0);

    m_sandbox.SetClock(*firstEnd + 60);
    EXPECT_FALSE(listed(kOneDraw.DF));
    EXPECT_TRUE(listed(2)) << "a gacha without an end runs on";
    EXPECT_THAT(page(URLDefine::csGACHA_LINEUP()), testing::Not(testing::HasSubstr(name)));
    EXPECT_THAT(page(URLDefine::csRANDOM_POLICY()), testing::Not(testing::HasSubstr(name)));
    const int gems = Wealth()->GetCount(kCall);
    EXPECT_EQ(m_device.Send<APIHomeShopGachaLot>(kOneDraw).ERR, Refusal::kNotAllowed);
    EXPECT_EQ(Wealth()->GetCount(kCall), gems);
}

// A gacha's page shows its characters apart from its items: each prize once, in its own list.
TEST_F(ShopServer, AGachasPickupShowsItsCharactersApartFromItsItems) {
    const sandbox::Catalog catalog = sandbox::Catalog::Load();
    for (const Ref<sandbox::GachaPool>& pool : catalog.gachaPools) {
        // Multisets keep repeated numbers, so a prize shown twice, left out or put in the other
        // list makes the comparison fail.
        std::multiset<int> characters, items;
        for (const Ref<sandbox::GachaPrize>& prize : pool->PRIZES)
            (prize->CHR > 0 ? characters : items).insert(prize->DF);
        const ShopGachaShowResponse shown = m_device.Send<APIHomeShopGachaShow>({pool->DF});
        ASSERT_EQ(shown.ERR, 0) << pool->DF;
        std::multiset<int> shownCharacters, shownItems;
        for (const auto& chara : shown.API->PKU->CHR) shownCharacters.insert(chara->DF);
        for (const auto& item : shown.API->PKU->ITM) shownItems.insert(item->DF);
        EXPECT_EQ(shownCharacters, characters) << pool->DF;
        EXPECT_EQ(shownItems, items) << pool->DF;
        // Each list runs from the most likely prize down.
        std::map<int, int> weights;
        for (const Ref<sandbox::GachaPrize>& prize : pool->PRIZES) weights[prize->DF] = prize->WEIGHT;
        // Comparing neighbours is enough to prove the order of the whole list. Prizes of equal
        // weight may stand either way round.
        for (int i = 1; i < shown.API->PKU->ITM.Count(); ++i)
            EXPECT_GE(weights[shown.API->PKU->ITM[i - 1]->DF], weights[shown.API->PKU->ITM[i]->DF]) << pool->DF;
        for (int i = 1; i < shown.API->PKU->CHR.Count(); ++i)
            EXPECT_GE(weights[shown.API->PKU->CHR[i - 1]->DF], weights[shown.API->PKU->CHR[i]->DF]) << pool->DF;
    }
}

// An equipment gacha's lineup holds equipment only, so that its pages show equipment and its draws give nothing else.
TEST_F(ShopServer, AnEquipmentGachaGivesOnlyEquipment) {
    const sandbox::Catalog catalog = sandbox::Catalog::Load();
    // A number without a row in the item table counts as not being equipment, so an unknown prize
    // fails the test instead of being skipped.
    const auto isEquipment = [](int df) {
        const Ref<MasterItem> row = MasterData::Item->Load(df);
        return row && GameUtil::IsEquip(row->CATEG);
    };
    int equipmentGachas = 0;
    for (const Ref<GachaInfo>& category : catalog.gachaCategories) {
        for (const Ref<GachaInfo::Data>& gacha : category->LIST) {
            if (gacha->CATEG != static_cast<int>(EGachaKind::eEQUIP)) continue;
            // Counted so that the test cannot pass merely because the catalog has no equipment
            // gacha to look at.
            ++equipmentGachas;
            const ShopGachaShowResponse shown = m_device.Send<APIHomeShopGachaShow>({gacha->DF});
            ASSERT_EQ(shown.ERR, 0) << gacha->DF;
            EXPECT_TRUE(shown.API->PKU->CHR.empty()) << gacha->NAME;
            for (const auto& item : shown.API->PKU->ITM)
                EXPECT_TRUE(isEquipment(item->DF)) << gacha->NAME << ": " << item->DF;
        }
    }
    EXPECT_GE(equipmentGachas, 1);

    // Three draws of ten cost 3 × 500 = 1,500 gems, so a large pack is bought first.
    ASSERT_EQ(m_device.Send<APIComProductPurchase>({"quillmere.call.5400"}).ERR, 0);
    for (int draw = 0; draw < 3; ++draw) {
        const ShopGachaLotResponse drawn = m_device.Send<APIHomeShopGachaLot>(kTenDraws);
        ASSERT_EQ(drawn.ERR, 0);
        for (const auto& result : drawn.API->LOT)
            EXPECT_TRUE(!result->IsChara() && isEquipment(result->DF)) << result->DF;
        ASSERT_EQ(m_device.Send<APIHomeShopGachaDisassemble>({.DF = kTenDraws.DF, .LOT = {}}).ERR, 0);
    }
}

// The equipment gacha's prizes, each with its quality and its weight against the others, as the catalog offers them:
// a hundred draws give each about its share, and a sandbox started again with the same seed draws the same ones.
TEST_F(ShopServer, PrizesComeByTheirWeightsAndTheSameSeedDrawsTheSameOnes) {
    // The weights add up to 62, so the prize of weight 20 should come in about 32 of a hundred
    // draws and the one of weight 2 in about 3. The table repeats the catalog's figures, and a
    // change there has to be made here too.
    const struct {
        int df, quality, weight;
    } pool[] = {
        {20010001, 70, 10}, {20030001, 70, 10}, {20050001, 80, 5},
        {20120001, 60, 15}, {30010001, 60, 20}, {40030001, 90, 2},
    };
    // Draws ten, settles them and gives the prize numbers in the order drawn. It takes the device
    // as a parameter because the second half of the test plays with another one. A failed draw
    // gives an empty list, and the checks are EXPECT because ASSERT cannot be used where a value
    // is returned.
    const auto tenDraws = [&pool](Device& device) {
        std::vector<int> drawn;
        const ShopGachaLotResponse draw = device.Send<APIHomeShopGachaLot>(kTenDraws);
        EXPECT_EQ(draw.ERR, 0);
        if (draw.ERR != 0) return drawn;
        for (const auto& result : draw.API->LOT) {
            const auto row = std::ranges::find(pool, result->DF, [](const auto& prize) { return prize.df; });
            if (row == std::end(pool)) {
                ADD_FAILURE() << result->DF << " is not a prize of this gacha";
                continue;
            }
            EXPECT_EQ(result->QTY, row->quality) << result->DF;
            drawn.push_back(result->DF);
        }
        EXPECT_EQ(device.Send<APIHomeShopGachaDisassemble>({.DF = 1, .LOT = {}}).ERR, 0);
        return drawn;
    };
    // Ten draws of ten cost 10 × 500 = 5,000 gems, which the new account's own gems are not
    // counted on to cover.
    ASSERT_EQ(m_device.Send<APIComProductPurchase>({"quillmere.call.5400"}).ERR, 0);
    const std::vector<int> first = tenDraws(m_device);
    std::map<int, int> counts;
    for (const int df : first) ++counts[df];
    // Starts at 1 because the first ten are already counted, which makes a hundred in all.
    for (int draw = 1; draw < 10; ++draw)
        for (const int df : tenDraws(m_device)) ++counts[df];
    int total = 0;
    for (const auto& prize : pool) total += prize.weight;
    for (const auto& prize : pool) {
        // Four standard deviations of a hundred draws either way.
        const double p = static_cast<double>(prize.weight) / total;
        // For weight 20, p is 20/62 and the deviation about 4.7, so counts from about 13 to 52
        // pass. For weight 2 the band is about 3 ± 8, which lets a rare prize be absent
        // altogether.
        EXPECT_NEAR(counts[prize.df], 100 * p, 4 * std::sqrt(100 * p * (1 - p)) + 1) << prize.df;
    }

    // The process is stopped before its database is removed, then started on an empty one.
    // Otherwise the old account, with its purchases and draws, would still be there.
    m_sandbox.Kill();
    std::filesystem::remove_all(DataFolder() / "sandbox" / "accounts.sqlite");
    m_sandbox.Start();
    // The old account is gone, so a new player has to be made. It draws without buying gems first,
    // and so the match also shows that the earlier purchase did not shift the sequence of prizes.
    Device again = NewPlayer();
    EXPECT_EQ(tenDraws(again), first);
}

TEST_F(ShopServer, ANewCharacterJoinsThePartyAndComesAgainAsItsOwnCandies) {
    constexpr PurchaseRequest kLibraryDraw{4, 41};
    constexpr int kNoel = 7;
    constexpr int kNoelCandies = 12;
    constexpr int kFeathers = static_cast<int>(EWealthKind::eREVIVETICKET);
    // Adds the bought and the free part, since a gain in either would matter to the checks at the
    // end.
    const auto held = [this](int kind) {
        const Ref<WealthInfo> entry = Wealth()->LIST.Find([kind](const auto& w) { return w->DF == kind; });
        return entry && entry->CHG ? entry->CHG->PRC + entry->CHG->GVN : 0;
    };
    const int feathers = held(kFeathers);
    int joined = 0, candies = 0;
    // Draws until the character has come twice, with twelve as the limit. Whether that is enough
    // depends on the seed and the gacha's prizes, so a change to either may call for another
    // limit.
    for (int draws = 0; draws < 12 && candies == 0; ++draws) {
        const ShopGachaLotResponse draw = m_device.Send<APIHomeShopGachaLot>(kLibraryDraw);
        ASSERT_EQ(draw.ERR, 0);
        ASSERT_EQ(m_device.Send<APIHomeShopGachaDisassemble>({.DF = 4, .LOT = {}}).ERR, 0);
        const Ref<ShopGachaLot::LotResult> result = draw.API->LOT[0];
        // Results that are items carry the ID of the item given and a character's carries 0, so
        // this leaves only draws of the character herself.
        if (result->DF != kNoel || result->ID != 0) continue;
        if (joined == 0) {
            joined = 1;
            EXPECT_EQ(result->NEW, 1);
            EXPECT_EQ(result->WTH, 0);
            ASSERT_TRUE(draw.PTY);
            EXPECT_TRUE(draw.PTY->GetMember(kNoel));
            EXPECT_TRUE(draw.INV_ADD->EQU.Exists([](const auto& item) { return item->EC == kNoel; }))
                << "she comes dressed, and the client learns of what she wears";
        } else {
            candies = result->WTH;
            EXPECT_EQ(result->NEW, 0);
        }
    }
    ASSERT_EQ(joined, 1);
    // The loop ends at the first repeat, so this is the gain from a single one. The balance
    // checked next must be the same 5, since none were held before.
    ASSERT_EQ(candies, 5);
    EXPECT_EQ(held(kNoelCandies), 5);
    EXPECT_EQ(held(kFeathers), feathers) << "candies are in the character's own currency";
}

TEST_F(ShopServer, APurchaseBenefitGoesToThePresentBoxAndTheDrawNamesIt) {
    const ShopGachaLotResponse draw = m_device.Send<APIHomeShopGachaLot>({4, 41});
    ASSERT_EQ(draw.ERR, 0);
    ASSERT_EQ(draw.API->BEN.Count(), 1);
    ASSERT_EQ(draw.API->BEN[0]->REWARDLIST.Count(), 1);
    // The benefit names its reward by the ID of a present, which is then looked for in the present
    // list of the same reply.
    const int64_t id = draw.API->BEN[0]->REWARDLIST[0];
    ASSERT_TRUE(draw.PNT);
    const Ref<PresentInfo> present = draw.PNT->LIST.Find([id](const auto& p) { return p->ID == id; });
    ASSERT_TRUE(present);
    EXPECT_EQ(present->ITEM.Count(), 1);
    EXPECT_EQ(present->WTH[0]->DF, kTicket);
    // Without this receipt the draw from the other gacha below would be refused.
    ASSERT_EQ(m_device.Send<APIHomeShopGachaDisassemble>({.DF = 4, .LOT = {}}).ERR, 0);

    // A gacha without benefits names none.
    const ShopGachaLotResponse plain = m_device.Send<APIHomeShopGachaLot>(kOneDraw);
    ASSERT_EQ(plain.ERR, 0);
    EXPECT_TRUE(plain.API->BEN.empty());
    EXPECT_FALSE(plain.PNT);
}

// The inn's stay: the game heals the party only on the reply that says it was healed, and the price is its 5 gems.
TEST_F(ShopServer, AStayAtTheInnIsPaidOnceAndRepliesThatThePartyWasHealed) {
    const int gems = Wealth()->GetCount(kCall);
    ASSERT_GE(gems, 5);
    const VillageHealResponse stay = m_device.Send<APIExploreVillageHeal>({1});
    ASSERT_EQ(stay.ERR, 0);
    ASSERT_TRUE(stay.API);
    EXPECT_EQ(stay.API->HEAL, 1);
    // The balance is checked both in the reply and in a fresh query, so a price that was shown but
    // not stored would be found, as would one taken twice.
    EXPECT_EQ(stay.WTH->GetCount(kCall), gems - 5);
    EXPECT_EQ(Wealth()->GetCount(kCall), gems - 5);

    EXPECT_EQ(m_device.Send<APIExploreVillageHeal>({99}).ERR, Refusal::kNotAllowed) << "a town that is not there";
    EXPECT_EQ(Wealth()->GetCount(kCall), gems - 5);
}

}  // namespace
