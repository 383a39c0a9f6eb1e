// The gem shop and its age check, against a real sandbox and the platform's stand-in store.
#include <gmock/gmock.h>

#include <ranges>

#include "engine/base/format.h"
#include "engine/device/settings.h"
#include "engine/widgets/label.h"
#include "engine/widgets/ui_rect.h"
#include "game/platform/orv_manager.h"
#include "game/shop/product_check_age.h"
#include "game/shop/product_manager.h"
#include "support/fault_proxy.h"
#include "support/sandbox_home_fixture.h"

namespace {

using namespace UiDriver;
using testing::ElementsAre;
using testing::IsEmpty;
using AgeRange = ProductCheckAgeItem::AgeRange;

// Plays the gem shop as a player would, tapping buttons by name or path and reading back labels,
// the player's wealth and the requests that went through the proxy. The first tests need no shop:
// they call the functions that build its texts. The others open the shop either by its normal
// request or by fetching the product list, changing it in the answer's callback and handing it to
// a new manager. Network calls and window motions advance only while frames are stepped, so each
// tap is followed by a wait or some seconds of stepping before results are read.
constexpr const char* kRegister = "com/product/register/Age";

// A lower bound of 0 drops the "from" half of the text and an upper bound of 999 drops the "to"
// half, while 999999999 yen reads as no limit.
TEST(GemShopAges, EachRangeReadsAsItsBoundsAndLimit) {
    const auto texts = [](int lower, int upper, int limit) {
        const AgeRange range{.ageLowerLimit = lower, .ageUpperLimit = upper, .purchaseLimit = limit};
        return ProductCheckAgeItem::AgeTextOf(range) + " " + ProductCheckAgeItem::LimitTextOf(range);
    };
    EXPECT_EQ(texts(0, 12, 5000), "満12歳以下 月　5,000円まで");
    EXPECT_EQ(texts(13, 19, 20000), "満13～19歳 月　20,000円まで");
    EXPECT_EQ(texts(20, 999, 999999999), "満20歳以上 制限なし");
    // 998 lies one below the bound that reads as open, so it is still written out.
    EXPECT_EQ(texts(0, 998, 5000), "満998歳以下 月　5,000円まで");
}

class GemShopDetail : public GameTest {
protected:
    // DetailText takes names such as いやしの軟膏 from the master data, so the tables must be loaded
    // before a test body runs.
    GemShopDetail() { MasterData::LoadFromFolder(); }
};

TEST_F(GemShopDetail, ListsEveryItemAndWealthOfAPack) {
    // Type 1 is an item and type 2 a currency, each picked by its DF. For gems, paid is the bought
    // part and count the free part on top of it.
    const auto reward = [](int type, int df, int count, int paid = 0) {
        const auto line = MakeRef<RewardInfoExt>();
        line->TYPE = type;
        line->DF = df;
        line->CNT = count;
        line->PRC = paid;
        return line;
    };
    ProductInfo pack;
    // The gem line adds both parts, 980 paid + 70 free = 1050, and a currency without a paid part
    // shows its plain count.
    pack.rewards = {reward(1, 10490001, 3), reward(2, 1, 70, 980), reward(2, 3, 5)};
    EXPECT_EQ(ProductManager::DetailText(pack),
              "以下のアイテムと財貨が含まれています。\r\n\r\nいやしの軟膏×3\r\nジェム×1050（有償：980＋無償：70）\r\n"
              "採取チケット×5\r\n");
    // Removal runs from the back so that index 1 still means the gems; taking index 1 first would
    // leave two entries and no index 2. With only the item left, the heading no longer speaks of
    // currencies.
    pack.rewards.RemoveAt(2);
    pack.rewards.RemoveAt(1);
    EXPECT_EQ(ProductManager::DetailText(pack), "以下のアイテムが含まれています。\r\n\r\nいやしの軟膏×3\r\n");
}

class GemShop : public SandboxHomeTest {
protected:
    GemShop() { Settings::Set("sandbox_store_outcome", "bought"); }

    // Without ways the callbacks are empty, and the shop then offers neither the ショップへ nor the
    // ガチャへ button. With them, m_went records which one was taken.
    void Open(bool withWays = true) {
        const Callback<> toShop = withWays ? Unowned([this] { m_went.push_back("shop"); }) : Callback<>();
        const Callback<> toGacha = withWays ? Unowned([this] { m_went.push_back("gacha"); }) : Callback<>();
        ProductManager::Request(toShop, toGacha);
        Wait("ジェム120個");
        StepSeconds(1);
    }

    // Opens on a list of our own, with the sandbox's ages and products.
    void OpenWith(int ageClass, int monthlyPay, List<Ref<ProductInfo>> products = {}) {
        // The answer arrives during later frames, so the list is changed and the manager created
        // inside the callback, and the wait below ends once m_shop is set.
        NetworkManager::ProductInfo(Unowned([=, this](Ref<ProductInfoResponse> res) {
            res->API->ageClass = ageClass;
            // Cleared so that the age class given here is enough to buy with; a test that wants
            // the question regardless sets it again after this call.
            res->API->isRegisterAge = 0;
            res->API->monthlyPay = monthlyPay;
            // An empty list stands for the sandbox's own products.
            if (!products.empty()) res->API->productList = products;
            m_shop = ProductManager::Create();
            m_shop->Init(res->API, nullptr, nullptr);
        }));
        ASSERT_TRUE(StepUntil([this] { return static_cast<bool>(m_shop); }));
        StepSeconds(1);
    }

    static std::string Text(std::string_view path) { return RowText("UI_CallShop_Root", path); }
    // `path` is the names of a descendant of the row and of its descendants in turn.
    static std::string RowText(std::string_view row, std::string_view path) {
        Handle<SceneObject> object = SceneObject::Find(row);
        // Each step searches only below the object found before it, so "Total/Value" and
        // "Paid/Value" reach different labels although both end in the same name.
        for (const auto part : std::views::split(path, '/'))
            object = object->FindDescendant(std::string_view(part.begin(), part.end()));
        return object->Get<Label>()->text;
    }
    // Counts paid and free gems together: a pack of 480 paid and 120 free raises it by 600.
    static int Gems() { return GameStateManager::Instance()->GetWealth(EWealthKind::eCALL); }
    // Rows are named by their display order in five digits, so a product with DSP 7 is "00007".
    // What the tap brings up, the age check, the question or a refusal, is left to the caller to
    // wait for.
    void Buy(std::string_view row) {
        Tap(fmt::format("{}/Buy", row));
        StepSeconds(1);
    }

    // A purchase goes through the platform's store, which knows its own member: the player starts there, as the
    // title has it start.
    static void StartThroughThePlatform() {
        ORVManager::GetInstance()->LoginAndAuth(false, [] {});
        ASSERT_TRUE(StepUntil([] { return !NetworkManager::IsExec() && !ORVManager::GetInstance()->IsInProcess; }));
        // The three requests are issued back to back, and the wait after them lasts until no
        // request is running.
        NetworkManager::UserCreate("ミラ", eRaceKind::Human_Female, nullptr);
        NetworkManager::Login(nullptr);
        NetworkManager::HomeEnter(nullptr);
        ASSERT_TRUE(StepUntil([] { return !NetworkManager::IsExec(); }));
    }

    // Set only by OpenWith. A test that uses Open has to look the manager up in the scene.
    Handle<ProductManager> m_shop;
    std::vector<std::string> m_went;
};

TEST_F(GemShop, ListsThePacksInDisplayOrderWithWhatTheyHoldAndWhatThePlayerHas) {
    Open();
    EXPECT_EQ(RowText("00001", "Buy/Caption"), "￥120");
    EXPECT_EQ(RowText("00001", "Bonus"), "");
    EXPECT_EQ(RowText("00002", "Amount"), "1,050");
    // The bonus splits the 1,050 of the amount into its paid and free parts; the pack above has no
    // free part and leaves the label empty.
    EXPECT_EQ(RowText("00002", "Bonus"), "(ジェム980+無償ジェム70)");
    EXPECT_EQ(RowText("00003", "Buy/Caption"), "￥4,800");
    EXPECT_FALSE(SceneObject::Find("00002")->FindDescendant("Detail")->IsActive()) << "a pack of gems alone";
    EXPECT_FALSE(SceneObject::Find("00002")->FindDescendant("Left")->IsActive()) << "no limit";
    EXPECT_EQ(Text("Total/Value"), Format::Number(Gems(), "N0"));
    // Nothing has been bought yet, so the total consists of free gems alone.
    EXPECT_EQ(Text("Paid/Value"), "0");

    Tap("ガチャへ");
    StepSeconds(1);
    // Taking the way to the gacha calls only that callback, and the shop closes with it.
    EXPECT_THAT(m_went, ElementsAre("gacha"));
    EXPECT_FALSE(IsShown("ジェム120個"));
}

TEST_F(GemShop, APackWithEveryMarkShowsEachApartFromTheOthers) {
    const auto pack = MakeRef<ProductInfo>();
    *pack = {.PRD = "pack",
             .NM = "はじめてのジェムセット",
             .PRC = 12000,
             .DSP = 7,
             .ICON = 3,
             .LMT = 3,
             .CLDT = "2024-04-30"};
    const auto line = [](int type, int df, int count, int paid) {
        const auto reward = MakeRef<RewardInfoExt>();
        reward->TYPE = type;
        reward->DF = df;
        reward->CNT = count;
        reward->PRC = paid;
        return reward;
    };
    // Five-digit counts and an item beside the gems make the labels long and bring up the detail
    // button, which a pack of gems alone does not show.
    pack->rewards = {line(2, 1, 12000, 48000), line(1, 10490001, 3, 0)};
    OpenWith(1, 0, {pack});
    const Handle<SceneObject> row = SceneObject::Find("00007");
    const auto boxOf = [&](std::string_view path) {
        Handle<SceneObject> object = row;
        for (const auto part : std::views::split(path, '/'))
            object = object->FindDescendant(std::string_view(part.begin(), part.end()));
        // A hidden part would still have a box, so its absence has to fail here and not pass as a
        // part that overlaps nothing.
        EXPECT_TRUE(object->IsActiveInHierarchy()) << path;
        // Corners 0 and 2 lie diagonally opposite, which is enough to span the rectangle.
        const std::array<Vec3, 4> corners = object->Get<UiRect>()->WorldCorners();
        return Rect::FromCorners(Vec2(corners[0]), Vec2(corners[2]));
    };
    const std::vector<std::string_view> parts{"Name",         "Amount",     "Detail",  "Bonus",
                                              "Left/Caption", "Left/Value", "Limited", "Buy"};
    for (size_t i = 0; i < parts.size(); ++i) {
        const Rect a = boxOf(parts[i]);
        // Starting after i compares each pair once, 28 pairs for the eight parts, and never a part
        // with itself.
        for (size_t j = i + 1; j < parts.size(); ++j) {
            const Rect b = boxOf(parts[j]);
            // Boxes that merely touch count as apart: one ending at x = 100 and another starting
            // there pass.
            const bool apart = a.Max().x <= b.x || b.Max().x <= a.x || a.Max().y <= b.y || b.Max().y <= a.y;
            EXPECT_TRUE(apart) << parts[i] << " overlaps " << parts[j];
        }
    }
}

TEST_F(GemShop, TheFirstPurchaseAsksTheAgeAndGoesOnOnceItIsRegistered) {
    Open();
    Buy("00001");
    Wait("年齢の確認");
    Tap("満16～19歳");
    Wait("満16～19歳\r\nこの年齢でよろしいですか？");
    Tap("いいえ");
    StepSeconds(1);
    // Turning down the confirmation sends nothing; the age is registered only on はい.
    EXPECT_THAT(m_proxy.Exchanges(kRegister), IsEmpty());

    Tap("満16～19歳");
    Tap("はい");
    Wait("ジェム120個を購入しますか？");
    ASSERT_EQ(m_proxy.Exchanges(kRegister).size(), 1u);
    EXPECT_FALSE(IsShown("年齢の確認"));
    Tap("いいえ");
    StepSeconds(1);

    // The class holds for the rest of this opening.
    Buy("00002");
    Wait("ジェム1050個を購入しますか？");
    EXPECT_FALSE(IsShown("年齢の確認"));
    // Class 2 is the one behind the 満16～19歳 row, so the open shop's own copy of the list was
    // updated too.
    EXPECT_EQ(SceneObject::FindAll<ProductManager>().At(0)->Info()->ageClass, 2);
    // The server keeps the class, and asks again next time since the switch was off.
    Ref<ProductInfoList> stored;
    // Asks the server again, because the shop's copy would not show what was stored.
    NetworkManager::ProductInfo(Unowned([&stored](Ref<ProductInfoResponse> res) { stored = res->API; }));
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(stored); }));
    EXPECT_EQ(stored->ageClass, 2);
    EXPECT_NE(stored->isRegisterAge, 0);
}

// A refused registration keeps the window open; each opening shows only the ages it is given and starts again
// from no answer.
TEST_F(GemShop, TheAgeWindowStaysOpenOnARefusalAndStartsOverEachTime) {
    OpenWith(1, 0);
    const Handle<ProductCheckAge> window = m_shop->GetInChildren<ProductCheckAge>(Inactive::Include);
    const List<Ref<ProductCheckAgeItem::AgeRange>> ages = m_shop->Info()->ageRangeList;
    // With at least three ages, the later opening with two has to hide a row that the first one
    // showed.
    ASSERT_GE(ages.Count(), 3);
    std::vector<std::pair<EButtonKind, int>> answers;
    // Reuses the one window for each opening and counts its active rows only, since rows of an
    // earlier opening may remain hidden.
    const auto opened = [&](List<Ref<ProductCheckAgeItem::AgeRange>> shown) {
        window->Init(shown, Unowned([&](EButtonKind result, int age) { answers.emplace_back(result, age); }));
        StepSeconds(1);
        return window->GetAllInChildren<ProductCheckAgeItem>()
            .FindAll([](const Handle<ProductCheckAgeItem>& row) { return row->Object()->IsActive(); })
            .Count();
    };

    EXPECT_EQ(opened(ages), ages.Count());
    // Spoils one answer only: the same age confirmed again further down is registered.
    m_proxy.Spoil(kRegister, FaultProxy::Refusal("登録できませんでした"));
    const std::string age = ProductCheckAgeItem::AgeTextOf(*ages[1]);
    Tap(age);
    Tap("はい");
    Wait("登録できませんでした");
    Tap("OK");
    StepSeconds(1);
    EXPECT_TRUE(IsShown("年齢の確認"));
    EXPECT_TRUE(answers.empty());
    Tap(age);
    Tap("はい");
    Gone("年齢の確認");
    StepSeconds(1);
    ASSERT_EQ(answers.size(), 1u);
    // The callback gets the age class of the chosen range, not the index of its row, and the
    // refused try added no answer.
    EXPECT_EQ(answers[0], std::pair(EButtonKind::eDECIDE, ages[1]->ageClass));

    EXPECT_EQ(opened({ages[0], ages[1]}), 2);
    Tap("CheckAge/Frame/Close");
    Gone("年齢の確認");
    StepSeconds(1);
    ASSERT_EQ(answers.size(), 2u);
    // Closing answers as well, with a cancel and an age class of 0.
    EXPECT_EQ(answers[1], std::pair(EButtonKind::eCANCEL, 0));
}

// A server that asks for the age every time is answered once for each opening of the shop.
TEST_F(GemShop, AnAgeAskedForEveryTimeIsAskedOnceAnOpening) {
    OpenWith(2, 0);
    // Has to follow OpenWith, which clears this flag.
    m_shop->Info()->isRegisterAge = 1;
    Buy("00001");
    Wait("年齢の確認");
    Tap("満16～19歳");
    Tap("はい");
    Wait("ジェム120個を購入しますか？");
    Tap("いいえ");
    StepSeconds(1);
    // The flag is still set, yet the second purchase goes straight to its question, as this
    // opening already has its answer.
    Buy("00001");
    Wait("ジェム120個を購入しますか？");
    EXPECT_FALSE(IsShown("年齢の確認"));
}

TEST_F(GemShop, ClosingTheAgeCheckBuysNothing) {
    Open(false);
    EXPECT_FALSE(IsShown("ショップへ"));
    EXPECT_FALSE(IsShown("ガチャへ"));
    Buy("00001");
    Wait("年齢の確認");
    Tap("CheckAge/Frame/Close");
    Gone("年齢の確認");
    EXPECT_FALSE(IsShown("ジェム120個を購入しますか？"));
    EXPECT_THAT(m_proxy.Exchanges(kRegister), IsEmpty());
}

TEST_F(GemShop, TheMonthlyLimitMayBeReachedButNotPassed) {
    // Class 1 may spend 5,000 yen a month. 4,880 + 120 makes exactly 5,000 and is let through,
    // while the dearer pack goes over.
    OpenWith(1, 4880);
    Buy("00002");
    Wait("今月の購入制限を超えるため購入できません。");
    Tap("OK");
    Buy("00001");
    Wait("ジェム120個を購入しますか？");
    Tap("いいえ");
    // A class whose limit cannot be found stops the purchase; it does not count as unlimited.
    m_shop->Info()->ageClass = 7;
    Buy("00001");
    Wait("購入制限の情報を取得できませんでした。");
}

TEST_F(GemShop, ALimitedPackShowsWhatIsLeftAndAUsedUpOneIsNotListed) {
    const auto pack = [](int dsp, int limit, int bought) {
        return MakeRef(ProductInfo{.PRD = "quillmere.call.120",
                                   .NM = "ジェム120個",
                                   .PRC = 120,
                                   .DSP = dsp,
                                   .ICON = 1,
                                   .LMT = limit,
                                   .CLDT = "2024-04-30 23:59:59",
                                   .buyCnt = bought});
    };
    // What is left is the limit less the count bought: 2 - 1 leaves 1, and 1 - 1 leaves none and
    // drops the row. A limit of 0 means no limit, so five bought units neither hide the third pack
    // nor show a count.
    OpenWith(3, 0, {pack(1, 2, 1), pack(2, 1, 1), pack(3, 0, 5)});
    EXPECT_EQ(RowText("00001", "Left/Value"), "1");
    EXPECT_TRUE(SceneObject::Find("00001")->FindDescendant("Limited")->IsActive());
    EXPECT_FALSE(SceneObject::Find("00002"));
    EXPECT_FALSE(SceneObject::Find("00003")->FindDescendant("Left")->IsActive());
}

// A booked purchase counts towards the month, shows what the player now holds and takes the pack off the list once
// its last unit is bought.
TEST_F(GemShop, ABoughtPackCountsTowardsTheMonthAndItsLastUnitLeavesTheList) {
    StartThroughThePlatform();
    OpenWith(1, 4500);
    const int before = Gems();
    Buy("00000");
    Tap("はい");
    Wait("購入しました");
    Tap("OK");
    StepSeconds(1);
    EXPECT_EQ(Gems(), before + 600);
    EXPECT_EQ(Text("Total/Value"), Format::Number(before + 600, "N0"));
    // The 600 gems are 480 paid and 120 free, and since the player held only free ones before, the
    // two labels split that way.
    EXPECT_EQ(Text("Paid/Value"), "480");
    EXPECT_EQ(Text("Free/Value"), Format::Number(before + 120, "N0"));
    EXPECT_FALSE(SceneObject::Find("00000")) << "its only unit is bought";
    // 4,500 + 480 + 120 would pass the 5,000 of the month.
    Buy("00001");
    Wait("今月の購入制限を超えるため購入できません。");
}

TEST_F(GemShop, ABoughtPackWithUnitsLeftShowsTheCountTheServerGives) {
    StartThroughThePlatform();
    const auto starter = MakeRef<ProductInfo>();
    NetworkManager::ProductInfo(Unowned([&](Ref<ProductInfoResponse> res) {
        *starter = *res->API->productList.At(0);
        starter->LMT = 2;
    }));
    // The product starts out blank, so a filled PRD shows that the answer has come and been
    // copied.
    ASSERT_TRUE(StepUntil([&] { return !starter->PRD.empty(); }));
    ASSERT_EQ(starter->PRD, "quillmere.call.starter");
    OpenWith(3, 0, {starter});
    EXPECT_EQ(RowText("00000", "Left/Value"), "2");
    Buy("00000");
    Tap("はい");
    Wait("購入しました");
    EXPECT_TRUE(SceneObject::Find("00000")->IsActive());
    // The limit of 2 was set on this copy alone; the count left falls to 1 once the purchase is
    // booked.
    EXPECT_EQ(RowText("00000", "Left/Value"), "1");
}

}  // namespace
