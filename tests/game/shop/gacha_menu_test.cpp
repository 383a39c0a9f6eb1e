/*
 * Checks the rules by which gachas are ordered and their sells are offered, tagged, badged and
 * confirmed, then the price button that shows one sell. Most cases build sells in memory with
 * MakeSell and pass them straight to static functions, so no menu is opened for them. The wealth
 * held and the lesson's flag are state outside the sells, and a test that depends on them sets
 * them before it asks. The canned replies and the buttons need frames to pass, so those tests step
 * the game before they read a result.
 */
#include <gmock/gmock.h>

#include <ranges>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/core/boot/scene_tools.h"
#include "game/shop/gacha/shop_gacha_equip_info.h"
#include "game/shop/gacha/shop_gacha_list.h"
#include "game/shop/gacha/shop_menu_gacha.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/connecting_icon.h"
#include "support/game_ui_fixture.h"
#include "support/wealth.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Sell = GachaInfo::SellInfo;

// The id and group given here replace whatever the fields hold, and a field left out keeps its
// default. Designated initializers have to follow the order in which SellInfo declares its
// members, or the call does not compile.
Ref<Sell> MakeSell(int id, int group, Sell fields = {}) {
    fields.SELLID = id;
    fields.SELLGRPID = group;
    return MakeRef(fields);
}

class GachaRules : public GameTest {
protected:
    GachaRules() { MasterData::LoadFromFolder(); }
};

// The daily sell has 3 - 1 = 2 draws left today. The second sell is alone in its group, so its
// whole limit is counted, with 1 left. The third has the same limit but shares group 3 with two
// more sells, so its text ends without a count. The sells must be in the gacha's SELL list for
// their groups to be seen.
TEST_F(GachaRules, TheConfirmationCountsWhatIsLeftOfADailyOrALoneWholeLimit) {
    GachaInfo::Data gacha{.NAME = "星のガチャ"};
    const auto daily = MakeSell(1, 1, {.WTHDF = 1, .LOTCNT = 10, .DAY_LMT = 3, .DAY_CNT = 1});
    const auto once = MakeSell(2, 2, {.WTHDF = 1, .LOTCNT = 1, .WL_LMT = 1});
    const auto stepUp = MakeSell(3, 3, {.WTHDF = 2, .LOTCNT = 1, .WL_LMT = 1});
    gacha.SELL = {daily, once, stepUp, MakeSell(4, 3), MakeSell(5, 3)};
    const std::string head = "ジェムを消費して\r\n[c][ff4040ff]星のガチャ[-][/c]を";
    EXPECT_EQ(ShopMenuGacha::GetBuyConfirmText(gacha, *daily),
              head + "10回引きますか？\r\n本日はあと2回購入可能です）");
    EXPECT_EQ(ShopMenuGacha::GetBuyConfirmText(gacha, *once), head + "1回引きますか？\r\n（あと1回購入可能です）");
    EXPECT_EQ(ShopMenuGacha::GetBuyConfirmText(gacha, *stepUp),
              "エーテルを消費して\r\n[c][ff4040ff]星のガチャ[-][/c]を1回引きますか？");
}

TEST_F(GachaRules, GachasAreOrderedByDisplayOrderThenTheLaterStartThenId) {
    const auto gacha = [](int df, const char* order, const char* start) {
        auto data = MakeRef(GachaInfo::Data{.DF = df, .DISPORDER = order});
        // An empty start leaves PRD unset, so the sort also has to deal with gachas that have no
        // period.
        if (*start) data->PRD = MakeRef(ProductionInfo{.STA = start});
        return data;
    };
    // The list goes in as the exact reverse of the expected order. Gachas 1 and 2 tie on order and
    // start, so the id decides; 3 started earlier and follows them; 4 has the higher display
    // order; 5 has none and comes last, although its start is the latest.
    List<Ref<GachaInfo::Data>> gachas{gacha(5, "", "2024-05-01"), gacha(4, "02", ""), gacha(3, "01", "2024-01-01"),
                                      gacha(2, "01", "2024-03-01"), gacha(1, "01", "2024-03-01")};
    ShopMenuGacha::SortGachas(gachas);
    EXPECT_THAT(gachas.Map([](const auto& data) { return data->DF; }), ElementsAre(1, 2, 3, 4, 5));
}

TEST_F(GachaRules, TheBadgeWantsALimitedDrawThatIsLeftAndCanBePaid) {
    // The last number is the paid part of the gems. With 80 of them a paid-only price of 80 earns
    // the badge and one of 100 does not, even though 500 others are held.
    HoldWealth(EWealthKind::eCALL, 500, 80);
    EXPECT_FALSE(ShopMenuGacha::IsWorthABadge(*MakeSell(1, 1, {.WTHDF = 1, .WTHCNT = 50})));
    EXPECT_TRUE(ShopMenuGacha::IsWorthABadge(*MakeSell(1, 1, {.WTHDF = 1, .WTHCNT = 50, .DAY_LMT = 1})));
    EXPECT_FALSE(ShopMenuGacha::IsWorthABadge(*MakeSell(1, 1, {.WTHDF = 1, .WTHCNT = 50, .DAY_LMT = 1, .DAY_CNT = 1})));
    EXPECT_FALSE(ShopMenuGacha::IsWorthABadge(*MakeSell(1, 1, {.WTHDF = 1, .PAYONLY = 1, .WTHCNT = 100, .WL_LMT = 1})));
    EXPECT_TRUE(ShopMenuGacha::IsWorthABadge(*MakeSell(1, 1, {.WTHDF = 1, .PAYONLY = 1, .WTHCNT = 80, .WL_LMT = 1})));
}

TEST_F(GachaRules, AGroupOffersItsFirstSellLeftWithItsStep) {
    // The sells are listed as c, a, b, but a is offered first: within a group the lowest id that
    // is still left wins, not the place in the list.
    const auto a = MakeSell(11, 1, {.WL_LMT = 1}), b = MakeSell(12, 1, {.WL_LMT = 1}),
               c = MakeSell(13, 1, {.WL_LMT = 1});
    // Its whole limit is used up while its day has room, 1 of 5. The group's offer leaves it out,
    // yet IsEnableLottery still allows it.
    const auto tied = MakeSell(21, 2, {.WL_LMT = 1, .WL_CNT = 1, .DAY_LMT = 5, .DAY_CNT = 1});
    const List<Ref<Sell>> sells{c, a, b, tied};
    // The offers are worked out anew at each call, so they follow the draws that AddLottery counts
    // in between.
    const auto offered = [&] {
        std::vector<std::pair<int, int>> offers;
        for (const auto& offer : ShopGachaPriceList::Offers(sells)) offers.emplace_back(offer.sell->SELLID, offer.step);
        return offers;
    };
    EXPECT_THAT(offered(), ElementsAre(std::pair{11, 1}));
    a->AddLottery();
    EXPECT_THAT(offered(), ElementsAre(std::pair{12, 2}));
    b->AddLottery();
    c->AddLottery();
    EXPECT_THAT(offered(), ElementsAre());
    EXPECT_TRUE(tied->IsEnableLottery()) << "the daily limit decides alone";
}

// Groups come in the order their first sell stands in the list, whatever their ids; a step counts every draw made in
// the group, the offered sell's own among them; a sell whose day is used up is passed over though its whole limit
// has room.
TEST_F(GachaRules, GroupsComeInTheListsOrderAndAStepCountsEveryDrawOfItsGroup) {
    const List<Ref<Sell>> sells{MakeSell(31, 9, {.WL_LMT = 3, .WL_CNT = 2}),
                                MakeSell(5, 4, {.WL_LMT = 10, .WL_CNT = 2, .DAY_LMT = 3, .DAY_CNT = 3}),
                                MakeSell(30, 9, {.WL_LMT = 1, .WL_CNT = 1}), MakeSell(6, 4)};
    std::vector<std::pair<int, int>> offers;
    for (const auto& offer : ShopGachaPriceList::Offers(sells)) offers.emplace_back(offer.sell->SELLID, offer.step);
    // Group 9 has 2 + 1 = 3 draws behind it, so sell 31 is offered as step 4. In group 4, sell 5
    // has used its day, 3 of 3, and sell 6 takes its place; the 2 draws in sell 5's whole count
    // still make it step 3.
    EXPECT_THAT(offers, ElementsAre(std::pair{31, 4}, std::pair{6, 3}));
}

TEST_F(GachaRules, TheTagNamesADailyLimitOrTheStep) {
    EXPECT_EQ(ShopGachaPriceItem::LimitText(*MakeSell(1, 1, {.DAY_LMT = 2}), 1), "1日2回限定");
    EXPECT_EQ(ShopGachaPriceItem::LimitText(*MakeSell(1, 1, {.WL_LMT = 3}), 2), "2回目");
    EXPECT_EQ(ShopGachaPriceItem::LimitText(*MakeSell(1, 1, {.WL_LMT = 1}), 1), "1回目") << "the list's first step";
    // Step 0 stands for a sell outside any series of steps, so the tag names the limit itself,
    // with a wording of its own for a limit of one.
    EXPECT_EQ(ShopGachaPriceItem::LimitText(*MakeSell(1, 1, {.WL_LMT = 1}), 0), "初回限定");
    EXPECT_EQ(ShopGachaPriceItem::LimitText(*MakeSell(1, 1, {.WL_LMT = 3}), 0), "3回限定");
    EXPECT_EQ(ShopGachaPriceItem::LimitText(*MakeSell(1, 1), 1), "");
}

// Before the gacha's lesson is done, the list and a gacha's detail are canned: each comes a few frames later, never
// inside the call that asks, with the connecting indicator up meanwhile.
TEST_F(GachaRules, BeforeTheLessonTheCannedRepliesComeAfterAWaitUnderTheIndicator) {
    TutorialManager::Instance()->SetFlag(eTutorial::Main07_Gacha001, false);
    const Handle<SceneObject> indicator = SceneObject::FindFirst<ConnectingIcon>()->Object();
    const auto shown = [&] { return indicator->Children().Exists([](const auto& part) { return part->IsActive(); }); };

    Ref<GachaInfoResponse> list;
    Ref<ShopGachaShowResponse> detail;
    GlobalCoroutine::Go(ShopMenuGacha::TutorialWait(Unowned([&list](Ref<GachaInfoResponse> res) { list = res; })));
    GlobalCoroutine::Go(
        ShopGachaList::TutorialWait(1, Unowned([&detail](Ref<ShopGachaShowResponse> res) { detail = res; })));
    // Both are read before any frame has passed, so a reply given inside the starting call would
    // show here.
    EXPECT_FALSE(list);
    EXPECT_FALSE(detail);
    int frames = 0;
    bool indicated = false;
    // The loop ends when both replies are in, so the frame count measures the later one. The cap
    // of 60 keeps a reply that does not come from hanging the test.
    while ((!list || !detail) && frames < 60) {
        Step();
        // The indicator is sampled on each frame and remembered, because it may be down again by
        // the time the replies are in.
        indicated = indicated || shown();
        ++frames;
    }
    ASSERT_TRUE(list && detail);
    EXPECT_TRUE(indicated);
    // The wait is turned into frames at 30 a second, and one frame less is accepted.
    EXPECT_GE(frames, static_cast<int>(ShopMenuGacha::kTutorialWaitSec * 30) - 1);
    EXPECT_EQ(list->ERR, 0);
    ASSERT_TRUE(list->API);
    EXPECT_FALSE(list->API->CTG.empty());
    EXPECT_EQ(detail->ERR, 0);
    // The free pull's item page shows its item at the level that the page's caution line names.
    ASSERT_TRUE(detail->API && detail->API->PKU && !detail->API->PKU->ITM.empty());
    EXPECT_THAT(ShopGachaEquipInfo::kItemCaution,
                HasSubstr("Lv" + std::to_string(detail->API->PKU->ITM[0]->LV) + "の"));
}

// A price button: the tickets held, shown up to 99,999; a tag as wide as its text; and a price that only the paid
// gems may pay, which the free ones do not open.
class GachaPriceButton : public GameUiTest {
protected:
    GachaPriceButton() { MasterData::LoadFromFolder(); }

    Handle<ShopGachaPriceItem> Make(Sell fields, int step) {
        const Handle<ShopGachaPriceItem> item = Spawn("use: UI/UI_Shop/GachaPrice")->Get<ShopGachaPriceItem>();
        item->Init(MakeSell(1, 1, fields), step);
        // A frame passes before the button is handed back, so the tests read it after its first
        // update.
        Step();
        return item;
    }
    static std::string Text(const Handle<ShopGachaPriceItem>& item, std::string_view path) {
        Handle<SceneObject> object = item->Object();
        for (const auto part : std::views::split(path, '/'))
            object = object->FindChild(std::string_view(part.begin(), part.end()));
        return object->Get<Label>()->text;
    }
    static float TagWidth(const Handle<ShopGachaPriceItem>& item) {
        return item->Object()->FindChild("Limit")->Get<Sprite>()->size.x;
    }
};

TEST_F(GachaPriceButton, ShowsTheTicketsHeldUpTo99999AndATagAsWideAsItsText) {
    HoldWealth(EWealthKind::eTICKET, 123456);
    const Handle<ShopGachaPriceItem> ticket = Make({.WTHDF = 3, .WTHCNT = 1, .LOTCNT = 1, .WL_LMT = 3}, 1);
    EXPECT_EQ(Text(ticket, "Ticket/Held"), "99,999");
    EXPECT_EQ(Text(ticket, "Limit/Text"), "1回目");
    // The tag is 21 wide for each character, digit or kanji alike, plus 45: three characters give
    // 108 here, and the six of the daily tag give 171.
    EXPECT_FLOAT_EQ(TagWidth(ticket), 21 * 3 + 45);
    const Handle<ShopGachaPriceItem> daily = Make({.WTHDF = 2, .WTHCNT = 100, .LOTCNT = 1, .DAY_LMT = 2}, 1);
    EXPECT_FLOAT_EQ(TagWidth(daily), 21 * 6 + 45) << "1日2回限定";
}

TEST_F(GachaPriceButton, APriceForPaidGemsOnlyOpensWithEnoughOfThem) {
    HoldWealth(EWealthKind::eCALL, 500, 99);
    const Handle<ShopGachaPriceItem> paid = Make({.WTHDF = 1, .PAYONLY = 1, .WTHCNT = 100, .LOTCNT = 1}, 1);
    const Handle<ShopGachaPriceItem> any = Make({.WTHDF = 1, .WTHCNT = 100, .LOTCNT = 1}, 1);
    EXPECT_FALSE(paid->Get<Button>()->interactable);
    EXPECT_TRUE(any->Get<Button>()->interactable);
    // The buttons are not initialised again: a frame after the wealth changes, the paid one has to
    // open by itself. Holding exactly the price, 100, is enough.
    HoldWealth(EWealthKind::eCALL, 500, 100);
    Step();
    EXPECT_TRUE(paid->Get<Button>()->interactable);
}

}  // namespace
