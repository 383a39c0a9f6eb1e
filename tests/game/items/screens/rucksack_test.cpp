/*
 * Drives the rucksack screen at home through its modes of browsing, selling and breaking down, and
 * checks the list, the selection and what the server holds afterwards. The screen works on the
 * player's current inventory, so a test shapes that inventory first and then calls Open. Taps go
 * to tiles named after their index in the shown list, which ties each tap to an item in m_list.
 * Items made up locally are enough for checks of listing and selection, while a sale or a breaking
 * down that should succeed needs items the server knows.
 */
#include "engine/device/preferences.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/scroll_view.h"
#include "game/assets/master/master_item.h"
#include "game/home/academy_manager.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/rucksack/inventory_list_manager.h"
#include "game/items/rucksack/inventory_list_view.h"
#include "game/items/rucksack/inventory_restore.h"
#include "game/items/screens/storage_fixture.h"
#include "game/items/sort/sort_define.h"
#include "game/items/sort/sort_filter_window.h"

using namespace UiDriver;
using enum EInventoryEditKind;

class RucksackTest : public StorageTest {
protected:
    // Passing false for enableBack makes a forced opening, which the player may leave only once
    // the rucksack is within its capacity.
    void Open(EInventoryEditKind kind = eLIST, bool enableBack = true) {
        m_screen->Init(Inventory(), kind, enableBack);
    }
    bool HasBack() const { return m_screen->Object()->FindChild("Bar/Back")->IsActive(); }

    // Scrolls nowhere: the first shown entry that matches must be in view.
    template <class Predicate>
    Ref<InventoryInfo> TapFirst(Predicate matches) {
        const int index = m_list->Shown().FindIndex(matches);
        Tap(fmt::format("Item{}", index));
        // The item is read from the list after the tap, so this holds only while a tap leaves the
        // listing as it was.
        return m_list->Shown()[index];
    }
    Ref<InventoryInfo> TapCarried() {
        // Skipping what is already selected makes a second call pick another item instead of
        // releasing the first.
        return TapFirst([&](const auto& item) { return !item->IsEquip() && !m_list->SelectList().Contains(item); });
    }

    Handle<InventoryListManager> m_screen = Game_UI_Common::Inventory();
    // The screen is not open yet at this point, so the search has to include inactive objects.
    Handle<InventoryListView> m_list = m_screen->GetInChildren<InventoryListView>(Inactive::Include);
};

TEST_F(RucksackTest, SellsTheSelectionAfterWarningOfLockedItems) {
    const int carried = Inventory()->RCK.Count();
    const int money = GameStateManager::Instance()->GetWealth(EWealthKind::eETHER);
    Open();
    Tap("PartingMode");
    // With nothing selected there is nothing to sell, so the button must not react.
    EXPECT_FALSE(CanTap("Part"));
    // Braces evaluate from left to right, so the second call already sees the first item as
    // selected and the two differ.
    const Items sold{TapCarried(), TapCarried()};
    // The lock is set after the tap and only on the local item. It brings up the warning, and the
    // sale still goes through.
    sold[1]->HLD = 1;
    const int price = MasterData::Item->Load(sold[0]->DF)->RST->MN + MasterData::Item->Load(sold[1]->DF)->RST->MN;
    EXPECT_EQ(TextOf(m_screen, "Price", "Value"), std::to_string(price));

    // The first round cancels at the warning and so proves that the selection survives it. The
    // second goes on through the warning, the question and the report.
    Do(R"(tap Part
                   tap キャンセル
                   gone ロック中のアイテム
                   tap Part
                   tap 続ける
                   wait 2個のアイテムを売却しますか？
                   tap はい
                   wait 2個のアイテムを売却しました)");
    EXPECT_EQ(m_list->SelectList().Count(), 0);
    // TextOf keeps the markup, so the colour code between the amount and the capacity is part of
    // the expected text.
    EXPECT_EQ(TextOf(m_screen, "Count", "Amount"), fmt::format("{}[F4D6AAFF]/100", carried - 2));
    EXPECT_EQ(GameStateManager::Instance()->GetWealth(EWealthKind::eETHER), money + price);
    // Asks the server again, since the local list alone could not show that the sale took place
    // there.
    EXPECT_FALSE(FetchInventory()->Find(sold[1]->ID, true));
}

// The title follows the mode; away from a map area the parting is a sale, also when the opener asked to throw away.
TEST_F(RucksackTest, TheTitleFollowsTheModeAndAwayFromTheFieldItemsAreSold) {
    const auto title = [&] { return m_screen->Object()->FindDescendant("Title")->Get<Label>()->text; };
    Open();
    EXPECT_EQ(title(), "アイテム");
    // Browsing, a tap shows the item and selects nothing.
    Tap("Item0");
    Wait("UI_ItemDetails");
    EXPECT_EQ(m_list->SelectList().Count(), 0);
    SceneObject::Find("UI_ItemDetails")->Get<ItemDetailWindow>()->Dismiss();
    Gone("UI_ItemDetails");
    Tap("PartingMode");
    EXPECT_EQ(title(), "売却");
    EXPECT_EQ(TextOf(m_screen, "Parting", "Hint"), "売却するアイテムをタップしてください");
    Back();
    EXPECT_EQ(title(), "アイテム");

    // The title keeps the mode that was asked for, while the button and the price show that the
    // items are sold.
    Open(eDROP, false);
    EXPECT_EQ(title(), "捨てる");
    EXPECT_EQ(TextOf(m_screen, "Part", "Caption"), "売却");
    EXPECT_TRUE(m_screen->Object()->FindDescendant("Parting")->FindChild("Price")->IsActiveInHierarchy());
}

TEST_F(RucksackTest, ARefusedSaleKeepsTheItemsAndTheSelection) {
    // The server does not know this id and so refuses the sale. The item must then stay in the
    // list and stay selected for another try.
    Inventory()->Add(EStorageKind::eRUCK, {Invent(99999, kPebble, ECategory::eMATERIAL)});
    Open(eDISPOSE);
    TapFirst([](const auto& item) { return item->ID == 99999; });
    Do("tap Part\ntap はい\nwait 指定されたアイテムは選択できません。");
    EXPECT_TRUE(Inventory()->Find(99999, false));
    EXPECT_EQ(m_list->SelectList().Count(), 1);
}

TEST_F(RucksackTest, BulkSelectionTakesPlainMaterialsAndReleasesWhatIsShown) {
    const auto pebble = [](int id) { return Invent(id, kPebble, ECategory::eMATERIAL); };
    // Of the four pebbles only 1 and 2 are plain: 3 gets a lock and 4 a trait below. The swords
    // are 5 and 7 in the rucksack and 6 worn.
    Inventory()->RCK = {pebble(1), pebble(2), pebble(3), pebble(4), Invent(5, kSword, ECategory::eWEAPON)};
    Inventory()->RCK[2]->HLD = 1;
    Inventory()->RCK[3]->TRT = 4001;
    Inventory()->RCK.Add(Invent(7, kSword, ECategory::eWEAPON));
    Inventory()->EQU = {Invent(6, kSword, ECategory::eWEAPON)};
    Inventory()->EQU[0]->EC = 1;
    Open();
    Tap("PartingMode");

    // Only plain materials are taken: not the unselected weapon beside them.
    for (const int id : {6, 5, 1}) TapFirst([id](const auto& item) { return item->ID == id; });
    Tap("SelectAll");
    // The worn sword 6 ignored its tap, 5 and 1 were tapped in that order, and the bulk selection
    // added only 2.
    EXPECT_EQ(m_list->SelectList().IDs(), (List<int64_t>{5, 1, 2}));

    // The selection outlasts a tab change, and only what the tab shows is released.
    Do("tap Tabs/Item\ntap SelectAll");
    // The plain pebbles 1 and 2 are already selected here, so the same button releases them. Sword
    // 5 is not on this tab and stays selected.
    EXPECT_EQ(m_list->SelectList().IDs(), (List<int64_t>{5}));

    // Back leaves the mode first, on the same tab.
    Back();
    Wait("PartingMode");
    EXPECT_EQ(m_list->SelectList().Count(), 0);
    // Four is the number of pebbles, which shows that the item tab is still the open one.
    EXPECT_EQ(m_list->ItemNum(), 4);
    Back();
    Game().WaitUntil([&] { return m_screen->IsEnd(); }, "the screen to close");
}

TEST_F(RucksackTest, EachTabShowsItsOwnCategories) {
    Inventory()->EQU.Clear();
    Inventory()->RCK.Clear();
    for (const int category : {11, 12, 13, 14, 15, 16, 17, 20, 21, 31, 32, 40, 50, 51, 52, 53, 54, 55})
        Inventory()->RCK.Add(Invent(category, kPebble, static_cast<ECategory>(category)));
    Open();

    const std::pair<std::string, List<int64_t>> tabs[] = {{"Weapon", {20}},
                                                          {"Armor", {40, 32, 31, 21}},
                                                          {"Item", {16, 14, 13, 12, 11}},
                                                          {"Grow", {55, 54, 53, 52, 51, 50}},
                                                          {"Tool", {15}}};
    for (const auto& [tab, shown] : tabs) {
        Tap("Tabs/" + tab);
        EXPECT_EQ(IDs(m_list->Shown()), shown) << tab;
    }
}

TEST_F(RucksackTest, EachTabKeepsItsOwnOrder) {
    Open();
    Do("tap Tabs/Weapon\ntap SortBar/Sort\ntap " + SortDefine::GetSortName(ESortKind::eQUALITY) + "\nback\nseconds 1");
    // The key contains the tab's name, so a choice made on one tab leaves the other tabs without a
    // stored value.
    EXPECT_EQ(Preferences::GetInt("INVENTORY_eWEAPONSORT", -1), static_cast<int>(ESortKind::eQUALITY));
    EXPECT_FALSE(Preferences::HasKey("INVENTORY_eALLSORT"));
    // With greater the qualities may repeat but never rise from one item to the next.
    EXPECT_TRUE(std::ranges::is_sorted(m_list->Shown(), std::greater(), [](const auto& item) { return item->QTY; }));
    for (const auto& item : m_list->Shown()) EXPECT_EQ(item->CATEG, static_cast<int>(ECategory::eWEAPON));

    Tap("Tabs/All");
    // The tab for everything counts worn items as well as carried ones.
    EXPECT_EQ(m_list->ItemNum(), Inventory()->All().Count());
    Wait(SortDefine::GetSortName(ESortKind::eGET));
}

TEST_F(RucksackTest, EachTabOffersTheFiltersOfItsKinds) {
    Open();
    const std::pair<std::string, std::vector<int>> tabs[] = {{"All", {0, 28, 29}},
                                                             {"Weapon", {0, 28, 29, 31, 32, 33, 34, 35}},
                                                             {"Armor", {0, 28, 29, 36, 37, 38, 39}},
                                                             {"Item", {0, 12, 28, 29, 40, 41, 42, 43}},
                                                             {"Grow", {0, 28, 29, 45, 46, 47}},
                                                             {"Tool", {0, 28, 29}}};
    for (const auto& [tab, filters] : tabs) {
        Do("tap Tabs/" + tab + "\ntap SortBar/Filter\nwait FilterColumn");
        const auto entries = SceneObject::Find("FilterColumn")->GetAllInChildren<SortWindowItem>();
        // Looks only under the filter column, as entries of the same type also make up the column
        // of sorts. The order of the entries counts too.
        EXPECT_EQ(std::vector<int>(entries.Map([](const auto& entry) { return entry->ID(); })), filters) << tab;
        Do("back\nseconds 1");
    }
}

TEST_F(RucksackTest, AForcedOpeningEndsOnlyWithinTheRucksacksCapacity) {
    const int carried = Inventory()->RCK.Count();
    // Two over the limit: with 10 carried the size is 8. The first sale leaves 9, still over, and
    // the second leaves 8, which just fits and brings the back button.
    Inventory()->INFO->RCK->SZ = carried - 2;
    // The container stays over its size throughout, which shows that only the rucksack decides
    // whether the player is held.
    Inventory()->INFO->CON->SZ = 1;
    Open(eDROP, false);
    EXPECT_TRUE(TextOf(m_screen, "Count", "Amount").starts_with("[ff0000]"));

    for (const bool back : {false, true}) {
        EXPECT_FALSE(HasBack());
        TapCarried();
        Do("tap Part\ntap はい\nwait 1個のアイテムを売却しました\ntap OK");
        EXPECT_EQ(HasBack(), back);
    }
    EXPECT_FALSE(TextOf(m_screen, "Count", "Amount").starts_with("[ff0000]"));

    // With only the container over, the player may leave at once.
    Open(eDROP, false);
    EXPECT_TRUE(Inventory()->INFO->IsCapacityOver());
    EXPECT_TRUE(HasBack());
}

TEST_F(RucksackTest, AForcedOpeningKeepsTheBackKeyFromWhatLiesBehind) {
    Do("tap メニュー\nseconds 1");
    Inventory()->INFO->RCK->SZ = 1;
    Open(eDROP, false);
    // The key must not close the forced screen, nor pass through it and close the menu opened
    // behind it.
    Do("seconds 1\nback\nseconds 1");
    EXPECT_TRUE(m_screen->IsActive());
    EXPECT_TRUE(Academy_Manager::GetInst()->IsOpenLauncher());

    // The back button returns behind the report of the sale, so the key is not for it yet.
    Inventory()->INFO->RCK->SZ = Inventory()->RCK.Count() - 1;
    TapCarried();
    Do("tap Part\ntap はい\nwait 1個のアイテムを売却しました\nseconds 1\nback\nseconds 1");
    EXPECT_TRUE(HasBack());
    EXPECT_TRUE(m_screen->IsActive());
}

TEST_F(RucksackTest, BreaksEquipmentDownIntoWhatThePreviewShowed) {
    Open();
    Tap("RestoreMode");
    // Pebbles cannot be broken down, so this mode leaves them out.
    EXPECT_FALSE(m_list->Shown().Exists([](const auto& item) { return item->DF == kPebble; }));
    // Of a quality that shows in more stars than the lowest, so that a material shown without it is told apart.
    const Ref<InventoryInfo> item = TapFirst([](const auto& item) { return !item->IsEquip() && item->QTY >= 60; });
    const int material = MasterData::Item->Load(item->DF)->RST->ITEM[0]->DF;
    // The ids held beforehand tell the newly received material from pieces of the same kind that
    // were already there.
    const List<int64_t> before = IDs(Inventory()->FindRck(material));

    // The item's row shows what it gives in the quality it will have, as the preview does.
    const Handle<ItemBar> row = SceneObject::Find("Item" + std::to_string(m_list->Shown().IndexOf(item)))
                                    ->GetInParents<InventoryListRestoreItem>()
                                    ->Object()
                                    ->FindChild("Yield")
                                    ->GetInChildren<ItemBar>();
    EXPECT_EQ(row->ItemDF(), material);
    // Both qualities are noted before the item is gone and compared at the end with what the
    // server really gave.
    const int inRow = row->ItemQuality();
    Do("tap Preview\nwait 還元結果");
    const Handle<ItemBar> preview = SceneObject::Find("RestorePreview")->GetInChildren<ItemBar>();
    EXPECT_EQ(preview->ItemDF(), material);
    const int inPreview = preview->ItemQuality();
    // Put away, it closes with its sound, takes no tap on its way out, and it comes again.
    Do("back");
    EXPECT_FALSE(CanTap("還元する")) << "a tap on the closing preview would still break the item down";
    Do("sound system_003\ngone 還元結果\ntap Preview\nwait 還元結果");
    Do("tap 還元する\nwait 1個のアイテムを還元しました");
    EXPECT_FALSE(Inventory()->Find(item->ID, true));
    // Whatever has an id that was not there before must come from the breaking down. Exactly one
    // piece is expected.
    const Items received =
        Inventory()->FindRck(material).FindAll([&](const auto& got) { return !before.Contains(got->ID); });
    ASSERT_EQ(received.Count(), 1);
    EXPECT_EQ(received[0]->QTY, item->QTY);
    EXPECT_EQ(inPreview, received[0]->QTY) << "the preview showed another quality than was received";
    EXPECT_EQ(inRow, received[0]->QTY) << "the list showed another quality than was received";
}

// A row of the breaking-down list is tapped anywhere, as its item's tile is: on the item's name too.
TEST_F(RucksackTest, InBreakingDownATapOnAnItemsNameSelectsIt) {
    Open();
    Tap("RestoreMode");
    // Among the rows in view, each of a name that no other row in view has.
    constexpr int kInView = 4;
    const InventoryList::Items shown = m_list->Shown();
    const auto nameOf = [](const Ref<InventoryInfo>& item) {
        return std::string(MasterData::Item->Load(item->DF)->NAME);
    };
    Ref<InventoryInfo> carried;
    for (int i = 0; i < std::min(kInView, shown.Count()) && !carried; ++i) {
        int alike = 0;
        // The count includes the row itself, so 1 means that the name is unique. With the names A,
        // B, A, C the second row is chosen. A name shown twice would leave open which row the tap
        // hits.
        for (int j = 0; j < std::min(kInView, shown.Count()); ++j) alike += nameOf(shown[j]) == nameOf(shown[i]);
        if (!shown[i]->IsEquip() && alike == 1) carried = shown[i];
    }
    ASSERT_TRUE(carried);
    Tap(nameOf(carried));
    ASSERT_EQ(m_list->SelectList().Count(), 1) << "a tap on the name selected nothing";
    EXPECT_EQ(m_list->SelectList().Items()[0]->ID, carried->ID);
    Tap(nameOf(carried));
    EXPECT_EQ(m_list->SelectList().Count(), 0) << "a second tap did not take it back";
}

TEST_F(RucksackTest, ALongListScrollsToItsEndAndFillsATallerWindow) {
    Inventory()->EQU.Clear();
    Inventory()->RCK.Clear();
    // The ids 1 to 61 sit on the tiles Item0 to Item60, so the last tile has the index 60.
    for (int id = 1; id <= 61; ++id) Inventory()->RCK.Add(Invent(id, kPebble, ECategory::eMATERIAL));
    Open();
    // The larger screen shows more rows at once, and tiles as far as Item35 must be there without
    // a scroll.
    Do("wait Item0\nscreen 1024 768\nframes 3\nwait Item35");
    const float view = m_list->GetInChildren<ScrollView>()->GetPanel()->Height();
    // Six to a row, 61 entries take 11 rows of height 120. The bar covers the share of that height
    // which is in view.
    EXPECT_NEAR(m_list->GetInChildren<ScrollBar>()->barSize, view / (11 * 120), 0.01);
    for (int i = 0; i < 3; ++i) Drag("-200,-200", {0, 400});
    Game().StepSeconds(1);
    EXPECT_TRUE(CanTap("Item60"));
    EXPECT_EQ(SceneObject::Find("Item60")->Get<ItemBar>()->Info(), m_list->Shown().back());
    // Tiles are numbered from 0, so an Item61 would be a tile left over beyond the end of the
    // list.
    EXPECT_FALSE(IsShown("Item61"));
}
