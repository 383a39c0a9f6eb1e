/*
 * Checks the item detail popup by opening it in its different forms and reading what is on screen,
 * what it reports and what it changes in the item. The first group of tests builds its records and
 * player state by hand; the second runs against a server, with a proxy that refuses or replaces
 * chosen replies. A test calls one of the Init methods, taps by visible text or object name, then
 * steps frames until the window's handle turns false or the awaited change arrives.
 */
#include <functional>

#include "engine/render/screenshot.h"
#include "engine/widgets/toggle.h"
#include "game/assets/master/master_enemy.h"
#include "game/items/detail/item_detail_lists.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/sample_items.h"
#include "game/messages/explore/fairy.h"
#include "game/net/api/network_manager.h"
#include "game/shop/fairy_pick_window.h"
#include "support/road_fixture.h"

namespace {

using namespace Sample;
using namespace UiDriver;

// What a popup has reported.
struct Report {
    // Counts the calls, so that a test can tell one report from two or none. The numbers below
    // start at -1, which no test expects: 0 is a real lock state and also means that no recipe was
    // chosen.
    int times = 0;
    int fav = -1;
    int recipe = -1;
    Ref<InventoryList> gained;

    // The callback captures this struct's address, so the struct must stay in place while a window
    // can still report. The new value is built before it is assigned, so times + 1 reads the old
    // count. The items come first in the call but last in the struct.
    ItemDetailWindow::CloseEvent Hear() {
        return Unowned(
            [this](Ref<InventoryList> items, int lock, int chosen) { *this = {times + 1, lock, chosen, items}; });
    }
};

class ItemDetailTest : public ItemUiTest {
protected:
    // Feeds the amount in as a common server reply with no error, the way the game state takes its
    // wealth. It is a new total and not an addition: the ticket test gives 25, then 0, and expects
    // none left.
    static void Give(EWealthKind kind, int amount) {
        const auto held = MakeRef<WealthInfo>();
        held->DF = static_cast<int>(kind);
        held->CHG = MakeRef(WealthInfo::Compensation{.GVN = amount});
        const auto wealth = MakeRef(WealthList{.LIST = {held}});
        State().ModifyResponseData(MakeRef(ResponseDataCommon{.ERR = 0, .WTH = wealth}));
    }

    Handle<ItemDetailWindow> m_window = ItemDetailWindow::Create(m_screen);
    Report m_report;
};

TEST_F(ItemDetailTest, ItReportsOnceWhenItHasClosed) {
    m_window->Init(Owned({.DF = kEmerald, .QTY = 77, .HLD = 1}), m_report.Hear());
    Wait("エメラルドのかけら");
    EXPECT_TRUE(IsShown("ItemCard") && IsShown("77") && IsShown("特性なし") && IsShown("Locked"));
    Tap("Close");
    // The tap starts the closing: from here the lock is out of reach, yet the report waits until
    // the window has gone.
    EXPECT_FALSE(CanTap("ロック"));
    EXPECT_EQ(m_report.times, 0);
    ASSERT_TRUE(StepUntil([&] { return !m_window; }));
    EXPECT_EQ(std::tuple(m_report.times, m_report.fav, m_report.recipe), std::tuple(1, 1, 0));
    EXPECT_TRUE(m_report.gained->AllAndContainer().empty());

    m_window = ItemDetailWindow::Create(m_screen);
    // A record without STT must open too. The window is then destroyed without a tap on its
    // button, and OnExit is called twice by hand, yet the count rises by just one, from 1 to 2.
    m_window->Init(Owned({.DF = kUnknown, .STT = nullptr}), m_report.Hear());
    Destroy(m_window->Object());
    m_window->OnExit();
    m_window->OnExit();
    EXPECT_EQ(m_report.times, 2);
}

TEST_F(ItemDetailTest, AnotherFormReplacesTheFirstEvenWhileItCloses) {
    m_window->Init(Owned({.DF = kSword, .HLD = 1}), m_report.Hear());
    Tap("切り替え");
    EXPECT_TRUE(IsShown("Elements"));
    EXPECT_FALSE(IsShown("Stats"));
    Back();

    // The first form is already closing after Back. The 30 frames give that closing time to
    // finish, so the recipe card would vanish here if the new form had not cancelled it.
    m_window->InitRecipe(kLance);
    Step(30);
    EXPECT_TRUE(IsShown("銀鷺の槍") && IsShown("Stats") && IsShown("AlchemyLevel"));
    EXPECT_FALSE(IsShown("Elements") || IsShown("ロック") || IsShown("Quality"));
    Tap("-520,0");
    ASSERT_TRUE(StepUntil([&] { return !m_window; }));
    // The sword's listener was dropped with its form, so closing the recipe card does not reach
    // it.
    EXPECT_EQ(m_report.times, 0);
}

// Only the form of an owned record offers the lock; samples and plain values never do. None of them is a recipe's card:
// each shows the item's quality, and none the alchemy level that a recipe shows in its place.
TEST_F(ItemDetailTest, OnlyAnOwnedRecordOffersTheLock) {
    // The sample record is held too (HLD = 1), so a missing lock comes from the form and not from
    // the record.
    const std::pair<const char*, std::function<void()>> forms[] = {
        {"owned", [&] { m_window->Init(Owned({.DF = kEmerald, .HLD = 1}), nullptr); }},
        {"sample record", [&] { m_window->InitSample(Owned({.DF = kEmerald, .HLD = 1})); }},
        {"sample id", [&] { m_window->InitSample(kEmerald); }},
        {"plain id", [&] { m_window->Init(kEmerald); }},
        {"plain values", [&] { m_window->Init(kEmerald, 3, 70, kTrait); }},
    };
    for (const auto& [form, open] : forms) {
        open();
        Step(10);
        EXPECT_TRUE(IsShown("エメラルドのかけら")) << form;
        // The string_view makes this compare the text; two plain char pointers would compare
        // addresses.
        EXPECT_EQ(IsShown("ロック"), std::string_view(form) == "owned") << form;
        EXPECT_TRUE(IsShown("Quality") && !IsShown("AlchemyLevel")) << form;
    }
}

TEST_F(ItemDetailTest, AnExpectedTraitIsShownOnlyWhenItIsCertain) {
    const auto expected = MakeRef(AlchemyConfirm::Item{.DF = kSalve, .QTY = 60});
    // The candidates grow by one after each round: none gives NoTrait, one gives Trait, two give
    // Pending. The second candidate is the same trait as the first, so it is their number that
    // counts. The other two parts must be hidden each time, since the window is reused.
    for (const std::string shown : {"NoTrait", "Trait", "Pending"}) {
        m_window->Init(expected);
        Step(10);
        for (const char* part : {"NoTrait", "Trait", "Pending"})
            EXPECT_EQ(IsShown(std::string("TraitBox/") + part), part == shown) << shown << part;
        expected->TRC.Add(MakeRef(AlchemyConfirm::CandidateSkill{kTrait}));
    }
}

TEST_F(ItemDetailTest, AResultCardCannotBeClosedAndAnEnemyCardCan) {
    m_window->InitAlterResult(Owned({.DF = kSalve}));
    // Back has to be ignored here; 30 frames later the card is still up.
    Back();
    Step(30);
    EXPECT_TRUE(IsShown("いやしの軟膏"));
    EXPECT_FALSE(IsShown("Close") || IsShown("ロック"));

    bool closed = false;
    const Ref<EnemyInfo> enemy = MasterData::Enemy->List()[0];
    m_window->Init(enemy, Unowned([&] { closed = true; }));
    Wait(enemy->strName);
    EXPECT_FALSE(IsShown("いやしの軟膏"));
    Tap("Close");
    ASSERT_TRUE(StepUntil([&] { return closed; }));
}

// The enemy form brings in only its card: no shade comes up behind it, and its own button closes it.
TEST_F(ItemDetailTest, AnEnemyCardComesInAlone) {
    bool closed = false;
    const Ref<EnemyInfo> enemy = MasterData::Enemy->List()[0];
    m_window->Init(enemy, Unowned([&] { closed = true; }));
    Wait(enemy->strName);
    // A full second gives a late shade time to appear, so that its absence means something.
    StepSeconds(1);
    Screenshot::Save("enemy_card.png");
    EXPECT_FALSE(IsShown("Shade"));
    Tap("Close");
    ASSERT_TRUE(StepUntil([&] { return closed; }));
}

TEST_F(ItemDetailTest, LearntRecipesComeFirstAndATapChoosesOne) {
    // The herb goes into both the pill and the salve, but just the pill is learnt. The salve's row
    // must then hide its name and refuse the tap.
    State().sAlchemyInfo = MakeRef(AlchemyUserInfo{.ULRCP = {kPill}});
    m_window->InitAlterList(Owned({.DF = kHerb}), m_report.Hear());
    Wait("めざめの丸薬");
    EXPECT_FALSE(IsShown("いやしの軟膏") || IsShown("ItemCard/Close") || CanTap("未習得のレシピ"));
    EXPECT_GT(SceneObject::Find("00000203")->Position().y, SceneObject::Find("99999999")->Position().y);
    Tap("めざめの丸薬");
    ASSERT_TRUE(StepUntil([&] { return !m_window; }));
    EXPECT_EQ(m_report.recipe, kPill);

    // No recipe takes the pie, so the popup falls back to a plain card with its own close button,
    // which the recipe list hides.
    ItemDetailWindow::Create(m_screen)->InitAlterList(Owned({.DF = kPie}), nullptr);
    Wait("ItemCard/Close");
    EXPECT_FALSE(IsShown("RecipeList"));
}

TEST_F(ItemDetailTest, ARecipesStatusGoesByMaterialsAndThenEther) {
    State().sAlchemyInfo = MakeRef(AlchemyUserInfo{.ULRCP = {kSalve}});
    // Lets materials in the container count as well as those in the rucksack; the apple below is
    // put there.
    State().SetUseContainerItem(true);
    const auto herb = Owned({.ID = 1, .DF = kHerb});
    State().Inventory()->RCK = {herb};
    // Its word, on red while something lacks and on teal once it can be made.
    constexpr Color kRed = Color::FromRgb(0xce2727), kTeal = Color::FromRgb(0x02ca98);
    // Opens the list afresh on each call, so the status is worked out from the state as it is at
    // that moment.
    const auto status = [&] {
        m_window->InitAlterList(herb, nullptr);
        const Handle<SceneObject> shown = SceneObject::Find("Status");
        return std::pair(std::string(shown->GetInChildren<Label>()->text), shown->Get<Sprite>()->color);
    };

    // The salve needs a herb, an apple and 10 ether. With no apple and 9 ether both fall short,
    // and the materials are named first. The apple leaves the ether one short, and the tenth ether
    // makes it possible.
    Give(EWealthKind::eETHER, 9);
    EXPECT_EQ(status(), std::pair(std::string("材料不足"), kRed));
    State().Inventory()->CON = {Owned({.ID = 2, .DF = kApple})};
    EXPECT_EQ(status(), std::pair(std::string("エーテル不足"), kRed));
    Give(EWealthKind::eETHER, 10);
    EXPECT_EQ(status(), std::pair(std::string("調合可能"), kTeal));
    // In the field the container is out of reach, so the apple stops counting and the materials
    // fall short again.
    AssumeScene(eSystemMenuKind::Field);
    EXPECT_EQ(status(), std::pair(std::string("材料不足"), kRed));
}

TEST_F(ItemDetailTest, TheHowToListNamesThePlaceAndTheRecipe) {
    // A first value of 0 means no place at all, even with the last value at 1. With a place, a
    // last value of 0 hides its name and the Go button, and the middle value tells the two named
    // places apart.
    const std::tuple<FairyItemInfo, const char*, bool> places[] = {{{0, 0, 1}, "フィールドでは入手できません", false},
                                                                   {{1, 0, 0}, "？？？で採取", false},
                                                                   {{1, 0, 1}, "かがみ湖のほとりで採取", true},
                                                                   {{1, 1, 1}, "星落ちの古井戸で採取", true}};
    for (const auto& [place, title, canGo] : places) {
        m_window->InitHowto(kStone, MakeRef(place), nullptr);
        EXPECT_EQ(TextOf("Place"), title);
        EXPECT_EQ(static_cast<bool>(SceneObject::Find("Go")), canGo) << title;
        // The same window is opened four times, and the count must not grow with it.
        EXPECT_EQ(Named<ItemDetailHowtoGet>("HowtoGet")->UseCount(), 1);
    }
    // The first pair names its type so that the loop can deduce the element type; the bare braces
    // after it could not supply one. Without a place, the text names the alchemy page that makes
    // the item.
    for (const auto& [df, title] : {std::pair{kSword, "調合＞装備で入手可能"},
                                    {kPie, "調合＞料理で入手可能"},
                                    {kSalve, "調合＞アイテムで入手可能"}}) {
        m_window->InitHowto(df, nullptr, nullptr);
        Wait(title);
    }
}

TEST_F(ItemDetailTest, TheTicketCountStaysWithinWhatThePlayerHolds) {
    Give(EWealthKind::eTICKET, 25);
    m_window->InitHowto(kStone, nullptr, nullptr);
    const auto list = Named<ItemDetailHowtoGet>("HowtoGet");
    const auto entry = list->Get(0);
    entry->OnDecTicket();
    EXPECT_EQ(entry->UseNum(), 1);
    // From 1, twenty steps would reach 21, which the 25 held would allow, so the stop at 10 is a
    // limit of its own.
    for (int i = 0; i < 20; ++i) entry->OnAddTicket();
    EXPECT_EQ(entry->UseNum(), 10);
    // Down again, one at a time, to one and no further.
    for (int i = 0; i < 20; ++i) entry->OnDecTicket();
    EXPECT_EQ(entry->UseNum(), 1);
    // With no ticket held the lower limit of one gives way to 0. UpdateInfo changes the existing
    // entry, so the pointer taken above stays good.
    Give(EWealthKind::eTICKET, 0);
    list->UpdateInfo();
    EXPECT_EQ(entry->UseNum(), 0);
}

class ItemPopupOnline : public RoadTest {
protected:
    // The item is a copy of an owned one, as some replies hand out.
    void SetUp() override {
        GoHome();
        NetworkManager::InventorySummary(nullptr);
        // Looks the rucksack up again on each poll, because the summary's reply arrives some
        // frames later.
        const auto carried = [] { return GameStateManager::Instance()->Inventory()->RCK; };
        Game().WaitUntil([&] { return !carried().empty(); }, "the rucksack");
        m_item = carried()[0]->DeepCopy();
        m_window = ItemDetailWindow::Create(nullptr);
    }

    static bool ShowsLocked() { return SceneObject::Find("Favourite")->Get<Toggle>()->Value(); }

    Ref<InventoryInfo> m_item;
    Handle<ItemDetailWindow> m_window;
    Report m_report;
};

TEST_F(ItemPopupOnline, TheLockFollowsTheServersAnswer) {
    m_window->Init(m_item, m_report.Hear());
    Tap("ロック");
    Game().WaitUntil([&] { return m_item->HLD == 1; }, "the lock");

    // Refuses the next unlock alone: the tap after this one goes through. Nothing changes that
    // could be waited for, hence the fixed second.
    Refuse("inventory/Unhold", "できません");
    Tap("ロック");
    Game().StepSeconds(1);
    EXPECT_EQ(Requests("inventory/Unhold"), 1);
    EXPECT_EQ(m_item->HLD, 1);
    EXPECT_TRUE(ShowsLocked());

    Tap("ロック");
    Game().WaitUntil([&] { return m_item->HLD == 0; }, "the unlock");
    EXPECT_FALSE(ShowsLocked());
    Tap("ItemCard/Close");
    Game().WaitUntil([&] { return m_report.times == 1; }, "the report");
    EXPECT_EQ(m_report.fav, 0);
    // Putting the toggle back to locked after the refusal must not count as a tap, or a second
    // Hold would be sent.
    EXPECT_EQ(Requests("inventory/Hold"), 1);
}

TEST_F(ItemPopupOnline, ALockStillReachesTheRecordAfterThePopupHasGone) {
    m_window->Init(m_item, nullptr);
    // Notify::Yes runs the toggle's listener as a tap would. The popup is destroyed before another
    // frame runs, so the answer finds no window and must reach the record by itself. Until then
    // HLD stays 0.
    SceneObject::Find("Favourite")->Get<Toggle>()->SetValue(true, Notify::Yes);
    DestroyImmediate(m_window->Object());
    EXPECT_EQ(m_item->HLD, 0);
    Game().WaitUntil([&] { return m_item->HLD == 1; }, "the lock");
}

TEST_F(ItemPopupOnline, TheFairyScreenOpensOnlyWhenTheServerNamesItsPlaces) {
    const auto place = MakeRef(FairyItemInfo{.FLD = 1, .ABL = 1});
    // Includes inactive objects, so a fairy screen that was created but not yet shown is found
    // too.
    const auto fairyScreen = [&] { return m_window->GetInChildren<FairyPickWindow>(Inactive::Include); };
    m_window->InitHowto(kStone, place, nullptr);

    Refuse("fairy/Area", "できません");
    Tap("妖精に頼む");
    Tap("OK");
    EXPECT_FALSE(fairyScreen());

    FairyAreaResponse reply;
    reply.ERR = 0;
    reply.API = {place};
    // Replaces the server's reply with one that names the place, so the outcome does not depend on
    // the account. The button must also work again after the refusal.
    Proxy().Spoil("fairy/Area", FaultProxy::Answer(MessagePack::Encode(reply)));
    Tap("妖精に頼む");
    Game().WaitUntil([&] { return static_cast<bool>(fairyScreen()); }, "the fairy screen");
}

}  // namespace
