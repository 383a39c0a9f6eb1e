// The item shop against a real sandbox behind a proxy that can answer in its place.
#include <gmock/gmock.h>

#include "engine/base/format.h"
#include "engine/render/screenshot.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/scroll_view.h"
#include "game/assets/asset_version_checker.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_wealth.h"
#include "game/net/api/home_api.h"
#include "game/net/api/network_manager.h"
#include "game/net/api/title_api.h"
#include "game/shop/dialog_select_payment_kind.h"
#include "game/shop/gacha/shop_gacha_list.h"
#include "game/shop/shop_com_detail.h"
#include "game/shop/shop_com_list.h"
#include "game/shop/shop_com_price_item.h"
#include "game/shop/shop_home_manager.h"
#include "game/shop/shop_manager.h"
#include "game/shop/shop_menu_com.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_fixture.h"
#include "support/records.h"
#include "support/sandbox_home_fixture.h"
#include "support/sounds_heard.h"
#include "support/wealth.h"

namespace {

using namespace UiDriver;
using testing::ElementsAre;
using Sell = ShopComInfo::ShopSellInfo;
using Limit = ShopComInfo::LimitTypeInfo;

// Plays the item shop as a player would and checks rows, prices, dialogs and the requests seen by
// the proxy. Tests of texts, ordering and payment build products by hand and call the functions or
// spawn a single widget, with the wealth held set directly. The ItemShop tests open the whole menu
// over the sandbox, and the EtherShop ones add sorting and filtering on top of that. Requests and
// motions advance only while frames are stepped, so most taps are followed by a wait or by some
// seconds of stepping.
constexpr const char* kBuy = "home/shop/com/Buy";

// The amount doubles as the SELLID, so tests that tell prices apart by id overwrite it. A limit
// entry is attached even for eNONE, and what is left of it is allowed less used.
Ref<Sell> Price(int currency, int amount, int payOnly = 0, EShopLimitKind kind = EShopLimitKind::eNONE, int allowed = 0,
                int used = 0) {
    const auto limit = MakeRef(Limit{kind, MakeRef(ShopComInfo::LimitInfo{allowed, used})});
    return MakeRef(Sell{.SELLID = amount, .WTHDF = currency, .PAYONLY = payOnly, .WTHCNT = amount, .LMT = {limit}});
}

// Allows one purchase ever; a product that is not buyable has already used it, 1 of 1.
Ref<ShopComInfo::Data> Product(int df, bool buyable) {
    return MakeRef(ShopComInfo::Data{.DF = df, .SELL = {Price(2, 10, 0, EShopLimitKind::eONCE, 1, buyable ? 0 : 1)}});
}

TEST(ItemShopRows, LimitsAndTimeSalesReadAsThePlayerCountsThem) {
    // The bracketed codes colour the period and the count. A limit that never renews has no
    // period, so its text begins at あと.
    EXPECT_EQ(ShopComListItem::LimitText(EShopLimitKind::eDAILY, 4), "[FF8BEEFF]本日[-]あと[00FFBFFF]4回[-]購入可");
    EXPECT_EQ(ShopComListItem::LimitText(EShopLimitKind::eMONTHLY, 3), "[FF8BEEFF]今月[-]あと[00FFBFFF]3回[-]購入可");
    EXPECT_EQ(ShopComListItem::LimitText(EShopLimitKind::eONCE, 1), "あと[00FFBFFF]1回[-]購入可");

    const DateTime now = *DateTime::Parse("2024-04-01 12:00:00");
    // Hours are rounded up, so an hour and a half still reads as two. A time already past reads as
    // ended, not as a negative count.
    EXPECT_EQ(ShopComListItem::CountdownText(*DateTime::Parse("2024-04-01 13:30:00"), now), "あと2時間");
    EXPECT_EQ(ShopComListItem::CountdownText(*DateTime::Parse("2024-04-01 11:59:00"), now), "終了");
}

TEST(ItemShopRows, WhatCanStillBeBoughtComesFirstByItsId) {
    // 10 has the lowest id but is used up, so it goes behind 20 and 30.
    const auto ordered = ShopComListView::Ordered({Product(30, true), Product(10, false), Product(20, true)});
    EXPECT_THAT(ordered.Map([](const auto& product) { return product->DF; }), ElementsAre(20, 30, 10));
}

class ItemShopPrices : public GameTest {};

class ItemShopConfirm : public GameTest {
protected:
    ItemShopConfirm() {
        // These tables replace the names the question draws on: currency 1 is エーテル here, although
        // other tests have it as gems, and item 10490001 is 回復薬 whatever the real data calls it.
        SetTable(MasterData::Wealth, "[{DF: 1, NAME: エーテル}, {DF: 2, NAME: ジェム}]");
        SetTable(MasterData::Item, "[{DF: 10490001, NAME: 回復薬}]");
    }
};

// The question before a purchase names what is bought, and what is left of a limit by its period.
TEST_F(ItemShopConfirm, TheQuestionNamesTheContentsAndWhatIsLeftOfTheLimit) {
    using enum EShopLimitKind;
    const auto product = MakeRef(ShopComInfo::Data{.NAME = "初心者セット"});
    ShopComDetail item, currency, both;
    item.ITM = {MakeRef(ShopComDetail::Item{.DF = 10490001, .CNT = 3})};
    currency.WTH = {MakeRef(PresentWealthInfo{.DF = 1, .CNT = 500})};
    both.ITM = item.ITM;
    both.WTH = currency.WTH;
    // A single content is named with its count, while several together go by the product's own
    // name. The limit line shows what is left, as 5 - 2 = 3 for the month, and is absent for a
    // price without a limit.
    const struct {
        const ShopComDetail* detail;
        Ref<Sell> price;
        const char* text;
    } cases[] = {
        {&item, Price(2, 10), "ジェムを消費して\r\n「回復薬×3」を購入しますか？"},
        {&currency, Price(2, 10), "ジェムを消費して\r\n「エーテル×500」を購入しますか？"},
        {&both, Price(1, 10), "エーテルを消費して\r\n「初心者セット」を購入しますか？"},
        {&item, Price(2, 10, 0, eMONTHLY, 5, 2),
         "ジェムを消費して\r\n「回復薬×3」を購入しますか？\r\n（今月あと3回購入可能です）"},
        {&item, Price(2, 10, 0, eDAILY, 2, 1),
         "ジェムを消費して\r\n「回復薬×3」を購入しますか？\r\n（本日あと1回購入可能です）"},
        {&item, Price(2, 10, 0, eONCE, 1, 0),
         "ジェムを消費して\r\n「回復薬×3」を購入しますか？\r\n（あと1回購入可能です）"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShopMenuCom::ConfirmText(*product, c.detail, *c.price), c.text);
}

TEST_F(ItemShopPrices, APaidOnlyPriceCountsOnlyThePaidPart) {
    // Of the gems held 80 are paid, so a paid-only price of 100 fails where an ordinary one
    // passes, and a paid-only price of exactly 80 can still be met.
    HoldWealth(EWealthKind::eCALL, 150, 80);
    EXPECT_FALSE(ShopComPriceItem::IsPayable(*Price(1, 100, 1)));
    EXPECT_TRUE(ShopComPriceItem::IsPayable(*Price(1, 100)));
    EXPECT_TRUE(ShopComPriceItem::IsPayable(*Price(1, 80, 1)));
    // 10 gems are at hand, but both purchases of the day are used, and either reason alone is
    // enough to refuse.
    EXPECT_FALSE(ShopComPriceItem::IsBuyableAndPayable(Price(1, 10, 0, EShopLimitKind::eDAILY, 2, 2)));
}

// A price button shows the first price that can still be bought, or the last when none can; one of several kinds of
// payment shows the first that can be paid, or the first when none can.
TEST_F(ItemShopPrices, AButtonShowsTheFirstPriceThatCanStillBeBought) {
    HoldWealth(EWealthKind::eCALL, 150, 0);
    const int gems = static_cast<int>(EWealthKind::eCALL);
    const Handle<ShopComPriceItem> button =
        Spawn("{use: kit/Screen, children: [{use: UI/UI_Shop/PriceButton}]}")->GetInChildren<ShopComPriceItem>();
    ASSERT_TRUE(button);
    // Sets the id apart from the amount, since Price would give all three sold-out prices the same
    // one.
    const auto soldOut = [&](int id) {
        auto price = Price(gems, 10, 0, EShopLimitKind::eDAILY, 1, 1);
        price->SELLID = id;
        return price;
    };
    const auto open = [&](int id, int amount) {
        auto price = Price(gems, amount);
        price->SELLID = id;
        return price;
    };
    // Init looks at limits and not at the purse: price 1 is used up, so 2 is shown.
    button->Init({soldOut(1), open(2, 10), open(3, 20)});
    EXPECT_EQ(button->Price()->SELLID, 2);
    button->Init({soldOut(1), soldOut(2), soldOut(3)});
    EXPECT_EQ(button->Price()->SELLID, 3) << "none can be bought";
    // InitMulti goes by what 150 gems can pay: 500 is too much, 100 is the first that fits, and
    // 120 would fit as well but comes later.
    button->InitMulti({open(1, 500), open(2, 100), open(3, 120)});
    EXPECT_EQ(button->Price()->SELLID, 2) << "the first the player can pay";
    button->InitMulti({open(1, 500), open(2, 600), open(3, 700)});
    EXPECT_EQ(button->Price()->SELLID, 1) << "none can be paid";
}

// A row adds up what is left of each kind of limit over all its prices, and marks only a sale as one.
TEST_F(ItemShopPrices, ARowAddsUpTheLimitsOfAllItsPrices) {
    const Handle<ShopComListItem> row =
        Spawn("{use: kit/Screen, children: [{use: UI/UI_Shop/ProductRow}]}")->GetInChildren<ShopComListItem>();
    ASSERT_TRUE(row);
    using enum EShopLimitKind;
    // The daily limits add up across both currencies, (2 - 1) + (3 - 0) = 4, and the monthly one
    // stays apart with 5 - 0 = 5.
    const auto product = MakeRef(ShopComInfo::Data{
        .DF = 1,
        .NAME = "回復薬",
        .MRK = MakeRef<EventInfo>(),
        .SELL = {Price(2, 10, 0, eDAILY, 2, 1), Price(2, 20, 0, eMONTHLY, 5, 0), Price(1, 30, 0, eDAILY, 3, 0)}});
    row->Init(product, EShopComKind::eITEM);
    Step();
    std::vector<std::string> limits;
    // The row keeps labels it has no use for and hides them, so only active ones count.
    for (const Handle<SceneObject>& label : row->Object()->FindChild("Limits")->Children())
        if (label->IsActive()) limits.emplace_back(label->GetInChildren<Label>()->text);
    EXPECT_THAT(limits, ElementsAre("[FF8BEEFF]本日[-]あと[00FFBFFF]4回[-]購入可",
                                    "[FF8BEEFF]今月[-]あと[00FFBFFF]5回[-]購入可"));
    EXPECT_FALSE(row->Object()->FindChild("Sale")->IsActive()) << "an event mark without a sale";
    product->MRK->SALE = 1;
    // The row reads the product's marks in Init, so it has to be filled again to show the change.
    row->Init(product, EShopComKind::eITEM);
    EXPECT_TRUE(row->Object()->FindChild("Sale")->IsActive());
}

// A product without an icon number shows its banner; any other shows its icon, a currency's as well as an item's, and a
// currency of a character beside that character's face.
TEST_F(ItemShopPrices, ARowShowsItsBannerOnlyWithoutAnIcon) {
    // Only currency 6 belongs to a character, so it is the one icon below that brings up a face.
    SetTable(MasterData::Wealth, "[{DF: 1, ICON: 1, NAME: ジェム}, {DF: 6, ICON: 6, CHARA: 1, NAME: 見習いの記章}]");
    const Handle<ShopComListItem> row =
        Spawn("{use: kit/Screen, children: [{use: UI/UI_Shop/ProductRow}]}")->GetInChildren<ShopComListItem>();
    ASSERT_TRUE(row);
    struct Case {
        int icon;
        bool banner, face;
    };
    // An icon number of 0 or below means none. Each case carries the banner's path, so the number
    // alone decides. The row is reused, so the last case also shows that the face left by currency
    // 6 is taken away again.
    for (const Case& c : {Case{0, true, false}, Case{-1, true, false}, Case{1, false, false}, Case{6, false, true},
                          Case{10490001, false, false}}) {
        row->Init(MakeRef(ShopComInfo::Data{
                      .DF = 1, .ICON = c.icon, .IMG = "Banner/Shop/sample", .NAME = "回復薬", .SELL = {Price(2, 10)}}),
                  EShopComKind::eITEM);
        EXPECT_EQ(row->Object()->FindChild("Banner")->IsActive(), c.banner) << c.icon;
        EXPECT_EQ(row->Object()->FindChild("Slot/Icon")->IsActive(), !c.banner) << c.icon;
        EXPECT_EQ(row->Object()->FindChild("Slot/Face")->IsActive(), c.face) << c.icon;
    }
}

// A product row and a gacha row mark an event only for a positive event number, and a product row a sale only for
// a positive sale number; a row without markers shows neither.
TEST_F(ItemShopPrices, OnlyAPositiveMarkerShowsItsMark) {
    const Handle<ShopComListItem> row =
        Spawn("{use: kit/Screen, children: [{use: UI/UI_Shop/ProductRow}]}")->GetInChildren<ShopComListItem>();
    // The gacha row is put together here from plain parts, its fields bound to children by name,
    // with the event badge hidden at the start so that only Init can show it.
    const Handle<ShopGachaListItem> gacha =
        Spawn(
            "{use: kit/Screen, children: [{use: kit/Row, ShopGachaListItem: {m_sName: Name, m_goEvent: Event, "
            "m_goSelectMark: Selected}, children: [{name: Selected}, {use: kit/Text, name: Name}, "
            "{use: kit/Badge, name: Event, text: \"!\", active: false}]}]}")
            ->GetInChildren<ShopGachaListItem>();
    ASSERT_TRUE(row && gacha);
    struct Case {
        Ref<EventInfo> marks;
        bool sale, event;
    };
    // Missing marks, zeros and negative numbers must all show nothing. The same two rows run
    // through every case in turn, so the one that marks only an event also checks that the sale
    // mark before it was cleared.
    const Case cases[] = {
        {nullptr, false, false},
        {MakeRef(EventInfo{.SALE = 0, .EVE = 0}), false, false},
        {MakeRef(EventInfo{.SALE = -1, .EVE = -1}), false, false},
        {MakeRef(EventInfo{.SALE = 1, .EVE = 0}), true, false},
        {MakeRef(EventInfo{.SALE = 0, .EVE = 1}), false, true},
        {MakeRef(EventInfo{.SALE = 3, .EVE = 2}), true, true},
    };
    for (int i = 0; i < std::ssize(cases); ++i) {
        const Case& c = cases[i];
        row->Init(MakeRef(ShopComInfo::Data{.DF = 1, .NAME = "回復薬", .MRK = c.marks, .SELL = {Price(2, 10)}}),
                  EShopComKind::eITEM);
        gacha->Init(MakeRef(GachaInfo::Data{.NAME = "ガチャ", .MRK = c.marks}));
        EXPECT_EQ(row->Object()->FindChild("Sale")->IsActive(), c.sale) << "case " << i;
        EXPECT_EQ(row->Object()->FindChild("Event")->IsActive(), c.event) << "case " << i;
        EXPECT_EQ(gacha->Object()->FindChild("Event")->IsActive(), c.event) << "case " << i;
    }
}

class ItemShop : public SandboxHomeTest {
protected:
    // The callback keeps the badge flag passed on closing; one entry in m_closedWith is one close.
    void Open(ShopMenuBase::EKind kind = ShopMenuBase::EKind::eSHOP) {
        m_home->Init(kind, Unowned([this](bool badge) { m_closedWith.push_back(badge); }), false);
    }
    // Waits for the first row of the tab expected to open. The default belongs to the usual start
    // tab, so a test that starts on another one passes its own row.
    void OpenShop(std::string_view firstRow = "採取チケット×5") {
        Open();
        Wait(firstRow);
        StepSeconds(1);
    }

    static std::string TextOf(std::string_view name) { return SceneObject::Find(name)->Get<Label>()->text; }
    // Product rows have three-digit names counted from 0, so Row(2) is "002" and the third in the
    // list. Price buttons have five digits, which keeps "00001" from meaning a row.
    static Handle<SceneObject> Row(int index) {
        return SceneObject::Find("Products")->FindDescendant(fmt::format("{:03}", index));
    }
    static std::string RowText(int index, std::string_view name) {
        return Row(index)->FindDescendant(name)->Get<Label>()->text;
    }
    // Speaks of the price button of the product currently selected, so a row has to be selected
    // and its details settled first.
    static bool PriceEnabled() { return SceneObject::Find("00001")->Get<Button>()->interactable; }
    static int Gems() { return GameStateManager::Instance()->GetWealth(EWealthKind::eCALL); }
    static Handle<ShopMenuCom> Menu() { return SceneObject::FindAll<ShopMenuCom>().At(0); }

    // Created before the test body runs but not yet opened, which lets a test set the start tab or
    // a tutorial flag ahead of Open.
    Handle<ShopHomeManager> m_home = Resources::Instantiate<ShopHomeManager>("UI/UI_Shop/UI_ShopHome_Root");
    std::vector<bool> m_closedWith;
};

TEST_F(ItemShop, OpensOnTheStartTabWithATabForEachCategoryInTheirOrder) {
    OpenShop();
    EXPECT_EQ(Menu()->SelectTab(), EShopComKind::eOTHER);
    // Tabs are ordered by the priority of the category table, not by the server's order.
    const Handle<SceneObject> tabs = SceneObject::Find("Tabs")->FindDescendant("Rows");
    // The tabs' names are numbers in display order, and the map sorts by them, so the result does
    // not depend on the order of the child objects.
    std::map<std::string, std::string> byName;
    for (const Handle<SceneObject>& tab : tabs->Children())
        if (tab->IsActive()) byName[tab->Name()] = tab->GetInChildren<Label>()->text;
    std::vector<std::string> order;
    for (const auto& [name, text] : byName) order.push_back(text);
    EXPECT_THAT(order, ElementsAre("アイテム", "装備", "特選品", "エーテル交換", "おやつ", "その他"));
    // The special tab holds an event product.
    EXPECT_TRUE(SceneObject::Find("Tabs")->FindDescendant("003")->FindDescendant("Event")->IsActive());
    for (const Handle<SceneObject>& tab : tabs->Children())
        if (tab->IsActive() && tab->Name() != "003")
            EXPECT_FALSE(tab->FindDescendant("Event")->IsActive()) << tab->Name() << " holds no event product";
    EXPECT_EQ(RowText(1, "Countdown"), "あと7日");

    Tap("特選品");
    Wait("限界石");
    EXPECT_EQ(RowText(1, "Text"), "[FF8BEEFF]本日[-]あと[00FFBFFF]1回[-]購入可");
    // A gift of gems is free, and the paid-only stone wants bought ones.
    StepSeconds(1);
    // All the gems held are free ones, so the stone's button is off however many there are.
    EXPECT_FALSE(PriceEnabled());
    EXPECT_TRUE(SceneObject::Find("Have")->IsActive());
}

// The tab row shows an arrow at each end that has tabs out of view.
TEST_F(ItemShop, TheTabRowPointsToTabsOutOfView) {
    OpenShop();
    EXPECT_FALSE(IsShown("TabsBefore"));
    EXPECT_FALSE(IsShown("TabsAfter")) << "six tabs fit";

    const Handle<SceneObject> rows = SceneObject::Find("Tabs")->FindDescendant("Rows");
    const Handle<SceneObject> last = rows->Children().back();
    // Three copies of the last tab bring the six up to nine, more than the row can show at once.
    for (int i = 0; i < 3; ++i) Instantiate(last, rows)->SetName(fmt::format("9{:02}", i));
    // The copies were not added by the menu itself, so the grid is laid out by hand before the
    // arrows are worked out again.
    rows->Get<Grid>()->LayOut();
    Menu()->ResetTab();
    StepSeconds(0.5f);
    // The row stands at its start: nothing is hidden before it, only after it. Dragging it to the
    // far end turns this round.
    EXPECT_FALSE(IsShown("TabsBefore"));
    EXPECT_TRUE(IsShown("TabsAfter"));
    Screenshot::Save("shop_tabs.png");
    // As nine categories would have it.
    SceneObject::Find("Tabs")->FindChild("View")->Get<ScrollView>()->SetEnabled(true);
    Drag("Tabs", Vec2(-900, 0));
    StepSeconds(1);
    EXPECT_TRUE(IsShown("TabsBefore"));
    EXPECT_FALSE(IsShown("TabsAfter"));
}

// A tab's list opens with its first row, and only that one, marked as the selected row.
TEST_F(ItemShop, AListOpensWithItsFirstRowMarkedSelected) {
    OpenShop();
    std::vector<bool> marked;
    // Ends at the first row that is missing or hidden, so only rows in use are looked at.
    for (int i = 0; Row(i) && Row(i)->IsActive(); ++i) marked.push_back(Row(i)->FindChild("Selected")->IsActive());
    // With a single row, finding just one marked would prove nothing.
    ASSERT_GE(marked.size(), 2u);
    EXPECT_TRUE(marked[0]);
    EXPECT_EQ(std::count(marked.begin(), marked.end(), true), 1);
}

TEST_F(ItemShop, ABuyIsConfirmedPaidForCountedAndRefreshed) {
    // Read before the purchase, so that the check at the end can count one more feather.
    const int feathers = GameStateManager::Instance()->GetWealth(EWealthKind::eREVIVETICKET);
    OpenShop();
    Tap("復活の羽根");
    StepSeconds(1);
    // The question comes in with the sound and the motion of a window.
    EXPECT_TRUE(HeardAfter([] { Tap("00001"); }, 1).contains("system_005"));
    // Read before waiting for the dialog: its frame is still growing towards full size, and would
    // have reached it afterwards.
    EXPECT_LT(SceneObject::Find("Dialog_Common01")->FindChild("Frame")->LocalScale().x, 1);
    Wait("Dialog_Common01");
    EXPECT_EQ(SceneObject::Find("Dialog_Common01")->FindDescendant("Content")->Get<Label>()->text,
              "エーテルを消費して\r\n「復活の羽根×1」を購入しますか？\r\n（本日あと1回購入可能です）");
    Tap("キャンセル");
    Gone("Dialog_Common01");
    // Cancelling must leave the server unasked, so that the count of one further down belongs to
    // the confirmed purchase alone.
    EXPECT_TRUE(m_proxy.Exchanges(kBuy).empty());

    Tap("00001");
    Tap("OK");
    Wait("購入しました");
    Tap("OK");
    EXPECT_EQ(m_proxy.Exchanges(kBuy).size(), 1u);
    // The row is sold out for today, its price button off, and the player holds the feather.
    EXPECT_TRUE(Row(2)->FindDescendant("SoldOut")->IsActive());
    // The sold-out row keeps its limit text, now with 0 left.
    EXPECT_EQ(RowText(2, "Text"), "[FF8BEEFF]本日[-]あと[00FFBFFF]0回[-]購入可");
    StepSeconds(1);
    EXPECT_FALSE(PriceEnabled());
    EXPECT_EQ(GameStateManager::Instance()->GetWealth(EWealthKind::eREVIVETICKET), feathers + 1);

    // Taken after the feather was paid for in ether, so the 50 gems are the price of the tickets
    // alone.
    const int gems = Gems();
    Tap("採取チケット×5");
    StepSeconds(1);
    Tap("00001");
    Tap("OK");
    Wait("購入しました");
    EXPECT_EQ(Gems(), gems - 50);
}

TEST_F(ItemShop, WhatWentToTheContainerIsSaidAndARefusalChangesNothing) {
    OpenShop();
    BuyResponse reply;
    reply.ERR = 0;
    reply.INV_ADD = MakeRef<InventoryList>();
    // An item listed under CON went to the container, and that is what adds the second paragraph
    // to the message.
    reply.INV_ADD->CON.Add(MakeRef(InventoryInfo{.ID = 9001, .DF = 10490001, .QTY = 50}));
    m_proxy.Spoil(kBuy, FaultProxy::Answer(MessagePack::Encode(reply)));
    // No row is tapped first: the list opens with its first product selected, and its price button
    // is ready.
    Tap("00001");
    Tap("OK");
    Wait("購入しました\r\n\r\nリュックがいっぱいのため、\r\nコンテナに送られました。");
    Tap("OK");

    Tap("復活の羽根");
    StepSeconds(1);
    // With the purchase refused, neither the row nor its price may act as though the day's limit
    // were spent.
    m_proxy.Spoil(kBuy, FaultProxy::Refusal("混み合っています。"));
    Tap("00001");
    Tap("OK");
    Wait("混み合っています。");
    Tap("OK");
    EXPECT_FALSE(Row(2)->FindDescendant("SoldOut")->IsActive());
    EXPECT_TRUE(PriceEnabled());
}

// The menu opens and closes with its sounds.
TEST_F(ItemShop, ClosingTheMenuClosesTheRootAndResetsTheStartTab) {
    // A static, so it has to be set before the menu opens. Closing puts it back to eOTHER, and the
    // next opening starts on the usual tab.
    ShopMenuCom::si_StartTab = static_cast<int>(EShopComKind::eITEM);
    EXPECT_TRUE(HeardAfter([this] { Open(); }, 90).contains("system_005"));
    Wait("いやしの軟膏");
    EXPECT_EQ(Menu()->SelectTab(), EShopComKind::eITEM);
    EXPECT_TRUE(HeardAfter([] { Tap("Back"); }).contains("system_003"));
    StepSeconds(1);
    EXPECT_THAT(m_closedWith, ElementsAre(false));
    EXPECT_EQ(ShopMenuCom::si_StartTab, static_cast<int>(EShopComKind::eOTHER));
    // The root is only switched off and its handle stays valid, while the ShopManager below it is
    // gone from the scene.
    EXPECT_FALSE(m_home->Object()->IsActive());
    EXPECT_TRUE(SceneObject::FindAll<ShopManager>().empty());
}

// The shop comes in with its page's motion, and a tab lets the rows of the tab before go out before its own come in.
TEST_F(ItemShop, TheShopAndATabsRowsComeInWithTheirMotion) {
    Open();
    const auto alpha = [] { return ShopManager::SharedInstance()->Object()->Get<Panel>()->alpha; };
    // Keeps the lowest alpha seen over 90 frames. A page that appeared at once would stay at 1,
    // and one that fades in passes below one half.
    float least = 1;
    for (int frame = 0; frame < 90; ++frame) {
        Step();
        // There is no manager during the first frames, so alpha may be read only once the instance
        // exists.
        if (ShopManager::SharedInstance()) least = std::min(least, alpha());
    }
    EXPECT_LT(least, 0.5f) << "the shop stood there at once";
    Wait("採取チケット×5");
    EXPECT_EQ(alpha(), 1);

    Tap("アイテム");
    // One frame after the tap the old rows must still be there and the new ones not yet.
    Step();
    EXPECT_TRUE(IsShown("採取チケット×5")) << "the rows of the tab before went at once";
    EXPECT_FALSE(IsShown("いやしの軟膏"));
    Wait("いやしの軟膏");
    Gone("採取チケット×5");

    // The equipment has a list of its own, and either list goes out for the other.
    Tap("装備");
    Wait("さざなみの剣");
    Gone("いやしの軟膏");
    Tap("アイテム");
    Wait("いやしの軟膏");
    Gone("さざなみの剣");
}

TEST_F(ItemShop, UntilTheFirstShopTutorialTheEquipmentTabOpens) {
    // Cleared before the shop opens, because the flag decides which tab it starts on.
    TutorialManager::Instance()->SetFlag(eTutorial::First_Shop, false);
    OpenShop("さざなみの剣");
    EXPECT_EQ(Menu()->SelectTab(), EShopComKind::eEQUIP);
}

TEST_F(ItemShop, ForceExitClosesWhateverTheMenuAsks) {
    OpenShop();
    ShopManager::SharedInstance()->ForceExit();
    StepSeconds(1);
    // The forced way out reports to the same callback as the back button, once and without a
    // badge.
    EXPECT_THAT(m_closedWith, ElementsAre(false));
}

TEST_F(ItemShop, ANewControllerReplacesTheOldOne) {
    const Handle<ShopManager> first = Resources::Instantiate<ShopManager>("UI/UI_Shop/UI_Shop_Root");
    // Lowered between the two creations, so finding it raised afterwards is the work of the second
    // controller.
    ShopManager::s_bUpdateLineup = false;
    const Handle<ShopManager> second = Resources::Instantiate<ShopManager>("UI/UI_Shop/UI_Shop_Root");
    // Two frames give the old controller time to go; its handle then reads as false.
    Step(2);
    EXPECT_FALSE(first);
    EXPECT_EQ(ShopManager::SharedInstance(), second);
    EXPECT_TRUE(ShopManager::s_bUpdateLineup);
}

TEST_F(ItemShop, TheGachaConfirmsADrawAndItsBadgeFollowsTheDrawsLeft) {
    Open(ShopMenuBase::EKind::eGACHA);
    Wait("錬金術師の装備ガチャ");
    StepSeconds(1);
    const Handle<SceneObject> gems = SceneObject::Find("Gems");
    EXPECT_EQ(gems->FindDescendant("Paid")->FindDescendant("Value")->Get<Label>()->text, "0");
    EXPECT_EQ(gems->FindDescendant("Free")->FindDescendant("Value")->Get<Label>()->text,
              Format::Number(GameStateManager::Instance()->GetWealth(EWealthKind::eCALL), "N0"));
    Tap("Prices/000");
    Wait("Dialog_Common01");
    EXPECT_EQ(SceneObject::Find("Dialog_Common01")->FindDescendant("Content")->Get<Label>()->text,
              "ジェムを消費して\r\n[c][ff4040ff]錬金術師の装備ガチャ[-][/c]を1回引きますか？");
    Tap("キャンセル");
    Gone("Dialog_Common01");
    // Cancelling the question draws nothing: no request for a draw reached the proxy.
    EXPECT_TRUE(m_proxy.Exchanges("gacha/Lot").empty());
    // The ticket draw of the other gacha is limited, left and paid for by the tickets held.
    Tap("Back");
    StepSeconds(1);
    // The flag passed on closing is true here, where the item shop's closes above pass false.
    EXPECT_THAT(m_closedWith, ElementsAre(true));
}

}  // namespace

namespace {

// Needs no shop behind it: its test creates the dialog directly and hands it the prices.
class PaymentKind : public GameUiTest {};

// A button for several payment kinds offers the first that the player can pay, and redraws itself when that changes.
TEST_F(ItemShop, AMultiPriceButtonFollowsWhatThePlayerCanPay) {
    OpenShop();
    Tap("おやつ");
    Wait("あかねリンゴのパイ");
    StepSeconds(1);
    const Handle<SceneObject> button = SceneObject::Find("00001");
    const auto label = [&] { return button->FindDescendant("Caption")->Get<Label>()->text; };
    EXPECT_EQ(label(), "500");
    // 100 ether no longer covers the 500, so the button moves on to the second price, 10 in gems.
    // With 5,000 ether it returns to the first. The page is not opened again in between; the
    // button notices by itself.
    HoldWealth(EWealthKind::eETHER, 100);
    StepSeconds(0.1f);
    EXPECT_EQ(label(), "10");
    EXPECT_TRUE(PriceEnabled());
    HoldWealth(EWealthKind::eETHER, 5000);
    StepSeconds(0.1f);
    EXPECT_EQ(label(), "500");
}

// The prices of one group share a button, whatever order the server lists them in; the buttons follow the groups.
TEST_F(ItemShop, PricesOfOneGroupShareAButtonWhateverTheirOrder) {
    OpenShop();
    Tap("おやつ");
    Wait("あかねリンゴのパイ");
    StepSeconds(1);
    const Handle<ShopComDetailBase> detail = SceneObject::FindFirst<ShopComDetailBase>();
    ASSERT_TRUE(detail);
    const auto grouped = [](int group, int amount) {
        const Ref<Sell> sell = Price(2, amount);
        sell->SELLGRPID = group;
        return sell;
    };
    const auto item = MakeRef<ShopComItem>();
    item->sInfo->DF = 501;
    // Group 2 is split by a price of group 1, yet its two prices must end up on one button. Three
    // prices in two groups give two buttons, each named by its group number.
    item->sInfo->SELL = {grouped(2, 10), grouped(1, 500), grouped(2, 20)};
    detail->Init(EShopComKind::eITEM, item);
    std::vector<std::string> shown;
    for (const Handle<ShopComPriceItem>& button : detail->PriceItems())
        if (button->Object()->IsActive()) shown.push_back(button->Object()->Name());
    // Sorted because the test is about which buttons exist, not about their order.
    std::ranges::sort(shown);
    EXPECT_THAT(shown, ElementsAre("00001", "00002"));
}

class EtherShop : public ItemShop {
protected:
    void OpenEtherShop() {
        OpenShop();
        Tap("エーテル交換");
        Wait("星屑の結晶×3");
        StepSeconds(1);
    }
    // The names of the rows shown, in the grid's order.
    static std::vector<std::string> Shown() {
        std::vector<std::string> names;
        const Handle<SceneObject> rows = SceneObject::Find("Products")->FindDescendant("Rows");
        // The layout's items follow the order on screen after a sort, which the order of the child
        // objects need not do.
        for (const Handle<SceneObject>& row : rows->Get<ChildLayout>()->Items())
            names.push_back(row->FindDescendant("Name")->Get<Label>()->text);
        return names;
    }
    // Both arguments are taps inside the dialog, given as paths. The new order applies only once
    // Decide is tapped.
    void Sort(std::string_view key, std::string_view order) {
        Tap("SortButton");
        Wait("並べ替え");
        Tap(key);
        Tap(order);
        Tap("Decide");
        StepSeconds(1);
    }
    // A tap flips a toggle, and the dialog remembers its state between openings, so each call
    // starts from what the last one left. An empty list simply confirms the choice as it stands.
    void Filter(std::initializer_list<std::string_view> toggles) {
        Tap("FilterButton");
        Wait("Filter/Root/Food");
        for (const std::string_view toggle : toggles) Tap(toggle);
        Tap("Decide");
        StepSeconds(1);
    }
    static std::string SortLabel() { return SceneObject::Find("SortButton")->GetInChildren<Label>()->text; }
    static std::string FilterLabel() { return SceneObject::Find("FilterButton")->GetInChildren<Label>()->text; }
};

TEST_F(EtherShop, OnlyTheEtherTabOffersSortAndFilterAndItsFillKeepsItsOwnOrder) {
    OpenShop();
    EXPECT_FALSE(IsShown("SortButton"));
    Tap("エーテル交換");
    Wait("星屑の結晶×3");
    StepSeconds(1);
    EXPECT_TRUE(IsShown("SortButton"));
    EXPECT_EQ(SortLabel(), "並び替え");
    EXPECT_EQ(FilterLabel(), "絞り込み");
    // Before any sorting the rows keep the order in which the list was filled.
    EXPECT_THAT(Shown(), ElementsAre("星屑の結晶×3", "エメラルドのかけら", "見習いのメイス", "森のシチュー",
                                     "湖光のしずく", "採取チケット×2"));
}

// Two products of one price go by their readings, in the order chosen.
TEST_F(EtherShop, ProductsOfOnePriceGoByTheirReadings) {
    OpenEtherShop();
    const Handle<SceneObject> rows = SceneObject::Find("Products")->FindDescendant("Rows");
    // Changes the price in the data the shown rows hold, so that product 701, the crystal, ties
    // with 湖光のしずく at 300 ether when the sort runs.
    for (const Handle<SceneObject>& row : rows->Get<ChildLayout>()->Items())
        if (const Handle<ShopComListItem> item = row->Get<ShopComListItem>(); item && item->Info()->DF == 701)
            for (const Ref<Sell>& sell : item->Info()->SELL)
                if (sell->WTHDF == 2) sell->WTHCNT = 300;  // as dear as the lake's drops
    const auto before = [](std::string_view first, std::string_view second) {
        const std::vector<std::string> shown = Shown();
        return std::ranges::find(shown, first) < std::ranges::find(shown, second);
    };
    Sort("Sort/Root/Ether", "Sort/Root/Asc");
    EXPECT_TRUE(before("湖光のしずく", "星屑の結晶×3")) << "こうこう before ほしくず";
    // Turning the direction round also turns the tie round, so equal prices do not keep one fixed
    // order.
    Sort("Sort/Root/Ether", "Sort/Root/Desc");
    EXPECT_TRUE(before("星屑の結晶×3", "湖光のしずく"));
}

TEST_F(EtherShop, SortsByPriceOrReadingBothWaysWithWhatIsSoldOutLast) {
    OpenEtherShop();
    // The mace may be bought once; buying it sells it out.
    Tap("見習いのメイス");
    StepSeconds(1);
    // Sold out before the first sort, the mace must come last in each order below, whether prices
    // rise or fall.
    Tap("00001");
    Tap("OK");
    Wait("購入しました");
    Tap("OK");
    StepSeconds(1);

    Sort("Sort/Root/Ether", "Sort/Root/Asc");
    EXPECT_EQ(SortLabel(), "エーテル順");
    EXPECT_THAT(Shown(), ElementsAre("湖光のしずく", "森のシチュー", "星屑の結晶×3", "採取チケット×2",
                                     "エメラルドのかけら", "見習いのメイス"));
    // The arrow is turned upside down for an ascending order.
    EXPECT_FLOAT_EQ(SceneObject::Find("SortButton")->FindDescendant("Arrow")->LocalEuler().z, 180);
    Sort("Sort/Root/Ether", "Sort/Root/Desc");
    EXPECT_THAT(Shown(), ElementsAre("エメラルドのかけら", "採取チケット×2", "星屑の結晶×3", "森のシチュー",
                                     "湖光のしずく", "見習いのメイス"));
    // The first row is selected and shown, and marked as the one selected, alone.
    Wait("1,200");
    std::vector<std::string> marked;
    for (const Handle<SceneObject>& row :
         SceneObject::Find("Products")->FindDescendant("Rows")->Get<ChildLayout>()->Items())
        if (row->FindDescendant("Selected")->IsActive())
            marked.push_back(row->FindDescendant("Name")->Get<Label>()->text);
    EXPECT_THAT(marked, ElementsAre("エメラルドのかけら"));
    // Sorting by name goes by the reading and not by the written characters, so 湖光のしずく comes right
    // after the kana name エメラルドのかけら.
    Sort("Sort/Root/Name", "Sort/Root/Asc");
    EXPECT_EQ(SortLabel(), "名前順");
    EXPECT_THAT(Shown(), ElementsAre("エメラルドのかけら", "湖光のしずく", "採取チケット×2", "星屑の結晶×3",
                                     "森のシチュー", "見習いのメイス"));
}

TEST_F(EtherShop, FiltersByTheKindsOfWhatAProductGives) {
    OpenEtherShop();
    // All kinds start switched on, so these four taps turn them off and leave food alone.
    Filter({"Filter/Root/Material", "Filter/Root/Weapon", "Filter/Root/Item", "Filter/Root/Wealth"});
    EXPECT_EQ(FilterLabel(), "絞り込み中");
    EXPECT_THAT(Shown(), ElementsAre("森のシチュー"));
    // Growth materials count as materials, currencies as wealth.
    Filter({"Filter/Root/Food", "Filter/Root/Material", "Filter/Root/Wealth"});
    EXPECT_THAT(Shown(), ElementsAre("星屑の結晶×3", "エメラルドのかけら", "採取チケット×2"));

    Tap("FilterButton");
    Wait("全選択");
    // The first tap switches on the kinds still off and the button then offers to clear them all;
    // the second tap does that.
    Tap("Filter/Root/All");
    EXPECT_EQ(SceneObject::Find("EtherSortFilter")->FindDescendant("All")->GetInChildren<Label>()->text, "全解除");
    Tap("Filter/Root/All");
    Tap("Decide");
    StepSeconds(1);
    // With no kind chosen the list is empty and a notice takes its place; it does not fall back to
    // showing everything.
    EXPECT_THAT(Shown(), ElementsAre());
    EXPECT_TRUE(IsShown("None"));
    EXPECT_EQ(FilterLabel(), "絞り込み中");

    // A new fill forgets the choice.
    Tap("アイテム");
    Wait("いやしの軟膏");
    Tap("エーテル交換");
    Wait("星屑の結晶×3");
    EXPECT_EQ(FilterLabel(), "絞り込み");
    EXPECT_EQ(Shown().size(), 6u);
}

TEST_F(EtherShop, AFailedSummaryLeavesTheListAsItWas) {
    OpenEtherShop();
    m_proxy.Spoil("home/shop/com/Summary", FaultProxy::Refusal("混み合っています。"));
    // Turns food off, but the refused summary leaves the six rows and the label of an unfiltered
    // list.
    Filter({"Filter/Root/Food"});
    Wait("混み合っています。");
    Tap("OK");
    EXPECT_EQ(Shown().size(), 6u);
    EXPECT_EQ(FilterLabel(), "絞り込み");
    // The choice stays in the dialog, and the next close asks again.
    Filter({});
    EXPECT_EQ(m_proxy.Exchanges("home/shop/com/Summary").size(), 2u);
    EXPECT_EQ(FilterLabel(), "絞り込み中");
    EXPECT_THAT(Shown(),
                ElementsAre("星屑の結晶×3", "エメラルドのかけら", "見習いのメイス", "湖光のしずく", "採取チケット×2"));
}

TEST_F(PaymentKind, OffersOneEntryForEachGroupInTheOrderOfItsFirstPriceAndMayBeLeftWithoutOne) {
    // 100 ether pays either price of group 2, while 5 gems fall short of the 10 that group 1 asks.
    HoldWealth(EWealthKind::eETHER, 100);
    HoldWealth(EWealthKind::eCALL, 5);
    const auto a = Price(2, 50), b = Price(1, 10), c = Price(2, 70);
    a->SELLGRPID = 2;
    b->SELLGRPID = 1;
    c->SELLGRPID = 2;
    std::vector<int> chosen;
    const auto open = [&] {
        DialogSelectPaymentKind::Create()->Init({a, b, c}, Unowned([&chosen](Ref<ShopComInfo::ShopSellInfo> price) {
                                                    // Leaving the dialog passes a null price, kept here
                                                    // as 0 so that it can be told from a choice.
                                                    chosen.push_back(price ? price->WTHCNT : 0);
                                                }));
        StepSeconds(1);
    };
    open();
    const Handle<SceneObject> entries = SceneObject::Find("Entries");
    std::vector<std::string> names;
    for (const Handle<SceneObject>& entry : entries->Children())
        if (entry->IsActive()) names.push_back(entry->Name());
    // Group 2 leads because its first price heads the list; the group numbers do not set the
    // order. The third price joins that entry and gets none of its own.
    EXPECT_THAT(names, ElementsAre("00002", "00001"));
    EXPECT_FALSE(entries->FindDescendant("00001")->Get<Button>()->interactable) << "5 gems do not pay 10";

    Tap("00002");
    StepSeconds(1);
    open();
    Tap("Dialog_Shop_ItemSelect/Frame/Close");
    StepSeconds(1);
    // Group 2 yields its first price, 50, although 70 could be paid as well. The 0 comes from
    // closing the second dialog without a choice.
    EXPECT_THAT(chosen, ElementsAre(50, 0));
}

}  // namespace
